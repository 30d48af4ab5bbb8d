#pragma once
// Marking notifications read from the fiscal storage and their report file: a 375-byte
// header, one TLV record (tag 201) per notification, protected by a CRC-32.

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <vector>

// One notification as the fiscal storage gives it: bytes 2..3 hold its own CRC-16.
class TNotification {
public:
    TNotification(std::int32_t number, const QByteArray& data) : FNumber(number), FData(data) {}

    std::int32_t Number() const { return FNumber; }
    const QByteArray& Data() const { return FData; }

    // CRC-16/CCITT-FALSE over bytes 0..1 and 4..end (the stored CRC left out).
    std::uint16_t GetCRC() const;
    // The value stored at bytes 2..3, low byte first; 0 when the data is shorter.
    std::uint16_t StoredCRC() const;
    // The notification's record: tag 201 and the length as 16-bit words, then the data.
    QByteArray GetData() const;

private:
    std::int32_t FNumber;
    QByteArray FData;
};

// The ordered list of notifications.
class TNotifications {
public:
    int Count() const { return static_cast<int>(FItems.size()); }
    const TNotification& Items(int index) const { return FItems.at(static_cast<std::size_t>(index)); }
    void InsertItem(const TNotification& item) { FItems.push_back(item); }

private:
    std::vector<TNotification> FItems;
};

class TFNNotificationArchive {
public:
    // The length field of a record is 16 bits.
    static constexpr int MaxNotificationSize = 0xFFFF;
    static constexpr int HeaderSize = 375;
    static constexpr int CrcOffset = 371;

    TFNNotificationArchive(const QByteArray& progName, const QByteArray& rnm, const QByteArray& fnSerial,
                           std::uint32_t ffdVersion);

    // Checks the notification's size and CRC-16 and appends it; a notification that fails a
    // check raises UserError and is not added.
    void Add(std::int32_t number, const QByteArray& data);
    // The file's bytes; raises UserError "Нет ни одного уведомления" for an empty list.
    QByteArray FileData() const;
    // Writes the file at once: a failure leaves no file or the old one unchanged.
    void SaveToFile(const QString& fileName) const;

    const TNotifications& Notifications() const { return FNotifications; }

private:
    QByteArray FProgName;
    QByteArray FRNM;
    QByteArray FFNSerial;
    std::uint32_t FFFDVersion;
    TNotifications FNotifications;
};

// The low size bytes of value, least significant first; size 1..8, else "to large data".
QByteArray Int2ValueTLV(std::int64_t value, int size);
