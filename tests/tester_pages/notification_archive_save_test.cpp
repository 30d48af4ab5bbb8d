// The notification report file on a full disk: the old report stays, and the message names the
// file and the system's reason.
#include "tester/pages/fiscal-storage/fn_notification_archive.h"
#include "tester/pages/fiscal-storage/rnm_generator.h"

#include "common/errors.h"
#include "tests/support/file_size_limit.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

QByteArray validNotification(int size, char fill)
{
    QByteArray data(size, fill);
    const std::uint16_t crc = CRCCITT16(data.left(2) + data.mid(4), 0x1021, 0xFFFF);
    data[2] = static_cast<char>(crc & 0xFF);
    data[3] = static_cast<char>(crc >> 8);
    return data;
}

TEST(NotificationArchiveSave, AFailedSaveLeavesTheOldReport)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString name = dir.filePath(QStringLiteral("n.crpt2"));
    {
        QFile old(name);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("old report");
    }
    TFNNotificationArchive archive("Quenvald: Pennex 1.0.0.0", "0000000001000434", "9999078900001234", 4);
    archive.Add(1, validNotification(3000, 'a'));
    archive.Add(2, validNotification(3000, 'b'));
    QString message = QStringLiteral("<no exception>");
    {
        const ScopedFileSizeLimit limit(4096);
        ASSERT_TRUE(limit.active());
        try {
            archive.SaveToFile(name);
        } catch (const std::exception& e) {
            message = exceptionText(e);
        }
    }
    EXPECT_TRUE(message.contains(name)) << message.toStdString();
    EXPECT_TRUE(message.contains(QStringLiteral("File too large"))) << message.toStdString();
    QFile kept(name);
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), QByteArray("old report"));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("n.crpt2")});
}

} // namespace
