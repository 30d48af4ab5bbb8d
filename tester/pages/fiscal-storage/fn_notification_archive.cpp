/*
 * Collects marking notifications and writes them as one report file. Add checks each
 * notification's size and its stored CRC-16 before appending it. FileData lays out a fixed
 * 375-byte header and appends one tagged record per notification, in the order added. It then
 * computes a CRC-32 over everything except the four CRC bytes and writes that value into the
 * header.
 */
#include "tester/pages/fiscal-storage/fn_notification_archive.h"

#include "common/code_pages.h"
#include "common/errors.h"
#include "common/rnm_generator.h"
#include "common/safe_save.h"

#include <zlib.h>

namespace {

constexpr std::int64_t kRecordTag = 201;

// Cut to size bytes or padded with blanks up to it.
QByteArray fitted(const QByteArray& bytes, int size)
{
    QByteArray out = bytes.left(size);
    if (out.size() < size)
        out.append(size - out.size(), ' ');
    return out;
}

// Windows-1251 bytes to CP866 byte for byte ("?" for a character CP866 lacks).
QByteArray ansiToOem(const QByteArray& ansi) { return cp866::fromUnicode(cp1251::toUnicode(ansi)); }

} // namespace

// Writes little-endian through an unsigned copy, so a negative value gives its two's-complement
// bytes. For example, 0x0102 with size 2 gives the bytes 02 01.
QByteArray Int2ValueTLV(std::int64_t value, int size)
{
    if (size < 1 || size > 8)
        throw UserError(QStringLiteral("to large data"));
    QByteArray out(size, '\0');
    const auto u = static_cast<std::uint64_t>(value);
    for (int i = 0; i < size; ++i)
        out[i] = static_cast<char>((u >> (8 * i)) & 0xFF);
    return out;
}

// The two stored CRC bytes are cut out before computing, so the CRC never covers itself.
std::uint16_t TNotification::GetCRC() const { return CRCCITT16(FData.left(2) + FData.mid(4), 0x1021, 0xFFFF); }

std::uint16_t TNotification::StoredCRC() const
{
    if (FData.size() < 4)
        return 0;
    return static_cast<std::uint16_t>(static_cast<std::uint8_t>(FData.at(2)) |
                                      (static_cast<std::uint8_t>(FData.at(3)) << 8));
}

QByteArray TNotification::GetData() const
{
    return Int2ValueTLV(kRecordTag, 2) + Int2ValueTLV(FData.size(), 2) + FData;
}

TFNNotificationArchive::TFNNotificationArchive(const QByteArray& progName, const QByteArray& rnm,
                                               const QByteArray& fnSerial, std::uint32_t ffdVersion)
    : FProgName(progName), FRNM(rnm), FFNSerial(fnSerial), FFFDVersion(ffdVersion)
{
}

void TFNNotificationArchive::Add(std::int32_t number, const QByteArray& data)
{
    const TNotification item(number, data);
    // The size is checked before the CRC, so an oversized notification reports its size even when
    // its CRC is also wrong.
    if (data.size() > MaxNotificationSize) {
        throw UserError(QStringLiteral("Уведомление %1: размер %2 байт больше допустимого (%3 байт)")
                            .arg(number)
                            .arg(data.size())
                            .arg(MaxNotificationSize));
    }
    if (item.GetCRC() != item.StoredCRC())
        throw UserError(QStringLiteral("Notification %1: Invalid CRC").arg(number));
    FNotifications.InsertItem(item);
}

QByteArray TFNNotificationArchive::FileData() const
{
    const int count = FNotifications.Count();
    if (count == 0)
        throw UserError(QStringLiteral("Нет ни одного уведомления"));

    const QByteArray title = cp1251::fromUnicode(QStringLiteral("Отчет о реализации маркированного товара"));
    QByteArray file;
    // The header fields add up as 66 + 256 + 20 + 16 + 1 + 4 + 4 + 4 + 4 = 375 bytes. The last
    // four, at offset 371, hold zero until the CRC replaces them. Texts are padded in Windows-1251
    // before the CP866 conversion.
    file += ansiToOem(fitted(title, 66));
    file += ansiToOem(fitted(FProgName, 256));
    file += fitted(FRNM, 20);
    file += fitted(FFNSerial, 16);
    file += Int2ValueTLV(FFFDVersion & 0xFF, 1);
    // The first and last numbers come from the first and last notifications added, not from the
    // smallest and largest.
    file += Int2ValueTLV(FNotifications.Items(0).Number(), 4);
    file += Int2ValueTLV(FNotifications.Items(count - 1).Number(), 4);
    file += Int2ValueTLV(count, 4);
    file += Int2ValueTLV(0, 4);
    for (int i = 0; i < count; ++i)
        file += FNotifications.Items(i).GetData();

    const auto* bytes = reinterpret_cast<const Bytef*>(file.constData());
    uLong crc = crc32_z(0L, Z_NULL, 0);
    // The CRC covers bytes 0..370 and then everything from byte 375 on, which skips the
    // placeholder.
    crc = crc32_z(crc, bytes, CrcOffset);
    crc = crc32_z(crc, bytes + HeaderSize, static_cast<z_size_t>(file.size() - HeaderSize));
    file.replace(CrcOffset, 4, Int2ValueTLV(static_cast<std::int64_t>(crc), 4));
    return file;
}

void TFNNotificationArchive::SaveToFile(const QString& fileName) const { SaveFileData(fileName, FileData()); }
