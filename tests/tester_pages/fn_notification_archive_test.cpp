/*
 * Tests the notification record type and the archive that packs notifications into one report
 * file. Each record keeps a CRC-16 in its bytes 2..3 and is written behind a 4-byte header. The
 * file is a 375-byte header followed by the records in the order they were added. The header
 * carries the program name, two padded text fields, a one-byte value, first and last notification
 * numbers, a count and a zlib CRC-32.
 */
#include "tester/pages/fiscal-storage/fn_notification_archive.h"
#include "tests/support/test_data.h"

#include "common/errors.h"
#include "common/rnm_generator.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <zlib.h>

#include <functional>

namespace {

const QByteArray kFixture = QByteArray::fromHex("01029247030405060708");

// A notification of the given size with a valid CRC-16 at bytes 2..3.
QByteArray validNotification(int size, char fill)
{
    QByteArray data(size, fill);
    // The CRC covers every byte except 2..3 (polynomial 0x1021, start 0xFFFF) and is stored low
    // byte first. For sizes under 4, mid(4) is empty and only the first two bytes count.
    const std::uint16_t crc = CRCCITT16(data.left(2) + data.mid(4), 0x1021, 0xFFFF);
    data[2] = static_cast<char>(crc & 0xFF);
    data[3] = static_cast<char>(crc >> 8);
    return data;
}

// Turns a thrown exception into its text so the tests can compare messages exactly; the sentinel
// makes a missing throw fail visibly.
QString errorOf(const std::function<void()>& f)
{
    try {
        f();
    } catch (const std::exception& e) {
        return exceptionText(e);
    }
    return QStringLiteral("<no exception>");
}

QByteArray readFile(const QString& name)
{
    QFile f(name);
    if (!f.open(QIODevice::ReadOnly))
        return QByteArray();
    return f.readAll();
}

// Builds a little-endian value from the highest byte down; at+3 must be inside b.
std::uint32_t le32(const QByteArray& b, int at)
{
    std::uint32_t v = 0;
    for (int i = 3; i >= 0; --i)
        v = (v << 8) | static_cast<std::uint8_t>(b.at(at + i));
    return v;
}

class NotificationArchive : public ::testing::Test {
protected:
    TFNNotificationArchive archive{"Quenvald: Pennex 1.0.0.0", "0000000001000434", "9999078900001234", 4};
    QTemporaryDir dir;
    QString path(const QString& name) const { return dir.filePath(name); }
};

} // namespace

TEST(Notification, Crc)
{
    // Fixture bytes 2..3 are 0x92, 0x47, read low byte first as 0x4792, so computed and stored CRC
    // agree.
    EXPECT_EQ(TNotification(1, kFixture).GetCRC(), 0x4792);
    EXPECT_EQ(TNotification(1, kFixture).StoredCRC(), 0x4792);
    // With no bytes, the CRC stays at its start value 0xFFFF, while the stored CRC reads as 0
    // because bytes 2..3 are absent.
    EXPECT_EQ(TNotification(1, QByteArray()).GetCRC(), 0xFFFF);
    EXPECT_EQ(TNotification(1, QByteArray()).StoredCRC(), 0);
    const QByteArray three = QByteArray::fromHex("010203");
    EXPECT_EQ(TNotification(1, three).GetCRC(), CRCCITT16(three.left(2), 0x1021, 0xFFFF));
    EXPECT_EQ(TNotification(1, three).StoredCRC(), 0);
    // The record header is Int2ValueTLV(201, 2) followed by the length in two little-endian bytes:
    // 10 gives 0A 00.
    EXPECT_EQ(TNotification(1, kFixture).GetData(), QByteArray::fromHex("C9000A00") + kFixture);
}

TEST(Notification, Int2ValueTLV)
{
    EXPECT_EQ(Int2ValueTLV(201, 2), QByteArray::fromHex("C900"));
    // Negative values come out in two's complement, low byte first.
    EXPECT_EQ(Int2ValueTLV(-2, 4), QByteArray::fromHex("FEFFFFFF"));
    EXPECT_EQ(Int2ValueTLV(0x0102030405060708LL, 8), QByteArray::fromHex("0807060504030201"));
    // A size smaller than the value keeps only the low bytes.
    EXPECT_EQ(Int2ValueTLV(0x1234, 1), QByteArray::fromHex("34"));
    // Only sizes 1..8 are accepted.
    for (int size : {0, 9, -1})
        EXPECT_EQ(errorOf([&] { Int2ValueTLV(1, size); }), QStringLiteral("to large data")) << size;
}

TEST_F(NotificationArchive, AddChecksCrc)
{
    archive.Add(7, kFixture);
    EXPECT_EQ(archive.Notifications().Count(), 1);
    for (int i = 0; i < kFixture.size(); ++i) {
        QByteArray bad = kFixture;
        // Flipping one bit in any byte the CRC covers must change the computed CRC.
        bad[i] = static_cast<char>(bad[i] ^ 0x40);
        if (i == 2 || i == 3)
            continue; // bytes of the stored CRC itself: changing them is a mismatch too
        EXPECT_EQ(errorOf([&] { archive.Add(7, bad); }), QStringLiteral("Notification 7: Invalid CRC")) << i;
    }
    QByteArray badCrc = kFixture;
    badCrc[2] = 0;
    EXPECT_EQ(errorOf([&] { archive.Add(-3, badCrc); }), QStringLiteral("Notification -3: Invalid CRC"));
    // Empty data has computed 0xFFFF but stored 0, so it is refused.
    EXPECT_EQ(errorOf([&] { archive.Add(8, QByteArray()); }), QStringLiteral("Notification 8: Invalid CRC"));
    // A refused notification is not kept.
    EXPECT_EQ(archive.Notifications().Count(), 1);
}

TEST_F(NotificationArchive, GoldenFile)
{
    archive.Add(7, kFixture);
    ASSERT_TRUE(dir.isValid());
    archive.SaveToFile(path("n.crpt2"));
    const QByteArray written = readFile(path("n.crpt2"));
    const QByteArray golden = readFile(testDataDir() + "/fn_notifications_7.crpt2");
    // 389 = 375 header bytes + 4 record header bytes + 10 data bytes.
    ASSERT_EQ(golden.size(), 389);
    EXPECT_EQ(written.toHex(' '), golden.toHex(' '));
    EXPECT_EQ(written.left(40).toHex(' ').toUpper(),
              QByteArray("8E E2 E7 A5 E2 20 AE 20 E0 A5 A0 AB A8 A7 A0 E6 A8 A8 20 AC A0 E0 AA A8 E0 AE "
                         "A2 A0 AD AD AE A3 AE 20 E2 AE A2 A0 E0 A0"));
    EXPECT_EQ(le32(written, 371), 0x1DAE0C29u);
    // The same list written twice gives the same bytes.
    archive.SaveToFile(path("again.crpt2"));
    EXPECT_EQ(readFile(path("again.crpt2")), written);
}

TEST_F(NotificationArchive, HeaderFieldsAndCrc32)
{
    TFNNotificationArchive a(QByteArray(300, 'p'), "123", "12345678901234567890", 0x1234);
    a.Add(-5, kFixture);
    a.Add(10, validNotification(100, '\x55'));
    a.Add(9, validNotification(4, '\x01'));
    const QByteArray f = a.FileData();
    // Each record adds 4 header bytes to its data: 14, 104 and 8.
    ASSERT_EQ(f.size(), 375 + 14 + 104 + 8);
    // A 300-byte name is cut to the 256-byte field.
    EXPECT_EQ(f.mid(66, 256), QByteArray(256, 'p'));
    // Short text is padded with spaces to 20 bytes; the 20-character value at 342 is cut to 16.
    EXPECT_EQ(f.mid(322, 20), QByteArray("123") + QByteArray(17, ' '));
    EXPECT_EQ(f.mid(342, 16), QByteArray("1234567890123456"));
    // Only the low byte of 0x1234 is kept.
    EXPECT_EQ(static_cast<std::uint8_t>(f.at(358)), 0x34);
    // The field at 359 holds the first added number and the field at 363 the last; 367 holds the
    // record count.
    EXPECT_EQ(static_cast<std::int32_t>(le32(f, 359)), -5);
    EXPECT_EQ(le32(f, 363), 9u);
    EXPECT_EQ(le32(f, 367), 3u);
    EXPECT_EQ(f.mid(375, 4), QByteArray::fromHex("C9000A00"));
    EXPECT_EQ(f.mid(389, 4), QByteArray::fromHex("C9006400"));
    EXPECT_EQ(f.mid(493, 4), QByteArray::fromHex("C9000400"));
    // CRC-32 over the whole file without its own field.
    const QByteArray rest = f.left(371) + f.mid(375);
    // zlib crc32 seeded with 0 over the file with the 4-byte field at 371 left out.
    EXPECT_EQ(le32(f, 371), crc32(0, reinterpret_cast<const Bytef*>(rest.constData()), uInt(rest.size())));
}

TEST_F(NotificationArchive, ProgramNameConvertedToOem)
{
    // "Тест" in Windows-1251 becomes the CP866 bytes; "Ђ" and the unassigned 0x98, which CP866
    // lacks, become "?"; the field keeps its length.
    TFNNotificationArchive a(QByteArray::fromHex("D2E5F1F28098"), "", "", 0);
    a.Add(1, kFixture);
    const QByteArray f = a.FileData();
    ASSERT_EQ(f.size(), 375 + 14);
    EXPECT_EQ(f.mid(66, 6), QByteArray::fromHex("92A5E1E23F3F"));
    EXPECT_EQ(f.mid(72, 250), QByteArray(250, ' '));
    // Empty strings still fill both fields, 20 and 16 bytes, with spaces.
    EXPECT_EQ(f.mid(322, 36), QByteArray(36, ' '));
}

TEST_F(NotificationArchive, EmptyArchiveWritesNothing)
{
    // The throw happens before any file is created, so the directory stays empty.
    EXPECT_EQ(errorOf([&] { archive.SaveToFile(path("none.crpt2")); }), QStringLiteral("Нет ни одного уведомления"));
    EXPECT_FALSE(QFile::exists(path("none.crpt2")));
    EXPECT_TRUE(QDir(dir.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries).isEmpty());
}

TEST_F(NotificationArchive, FailedWriteLeavesOldFile)
{
    archive.Add(7, kFixture);
    const QString missingDir = path("no-such-dir/n.crpt2");
    // A missing parent directory makes the save fail with this prefix.
    const QString message = errorOf([&] { archive.SaveToFile(missingDir); });
    EXPECT_TRUE(message.startsWith(QStringLiteral("Не удалось создать файл"))) << message.toStdString();
    EXPECT_FALSE(QFile::exists(missingDir));

    // An empty list does not touch an existing report.
    QFile old(path("old.crpt2"));
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("old report");
    old.close();
    TFNNotificationArchive empty("p", "r", "s", 1);
    EXPECT_ANY_THROW(empty.SaveToFile(path("old.crpt2")));
    EXPECT_EQ(readFile(path("old.crpt2")), QByteArray("old report"));
    // A successful save replaces it whole, leaving no temporary file behind.
    archive.SaveToFile(path("old.crpt2"));
    EXPECT_EQ(readFile(path("old.crpt2")).size(), 389);
    // Only the target remains, so no temporary file is left behind.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("old.crpt2")});
}

TEST_F(NotificationArchive, LengthLimit)
{
    // 65535 is the largest length the two-byte length field holds, written as FF FF.
    archive.Add(1, validNotification(65535, 'a'));
    const QByteArray f = archive.FileData();
    EXPECT_EQ(f.mid(375, 4), QByteArray::fromHex("C900FFFF"));
    EXPECT_EQ(f.size(), 375 + 4 + 65535);

    // One byte more is refused and the list keeps its single record.
    const QString message = errorOf([&] { archive.Add(2, validNotification(65536, 'b')); });
    EXPECT_EQ(message, QStringLiteral("Уведомление 2: размер 65536 байт больше допустимого (65535 байт)"));
    EXPECT_EQ(archive.Notifications().Count(), 1);
}
