// The notification report file on a full disk: the old report stays, and the message names the
// file and the system's reason.
#include "tester/pages/fiscal-storage/fn_notification_archive.h"

#include "tests/support/error_text.h"
#include "tests/support/file_size_limit.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// A notification with its CRC-16 at bytes 2..3.
const QByteArray kNotification = QByteArray::fromHex("01029247030405060708");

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
    for (int i = 1; i <= 500; ++i) // over 7000 bytes
        archive.Add(i, kNotification);
    QString message;
    {
        const ScopedFileSizeLimit limit(4096);
        ASSERT_TRUE(limit.active());
        message = errorOf([&] { archive.SaveToFile(name); });
    }
    EXPECT_EQ(message,
              QStringLiteral("Не удалось создать файл \"%1\": Файл слишком велик").arg(QDir::toNativeSeparators(name)));
    QFile kept(name);
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), QByteArray("old report"));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("n.crpt2")});
}

} // namespace
