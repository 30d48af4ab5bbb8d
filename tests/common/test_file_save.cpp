// The one save routine: the whole content or nothing, a failure naming the file, and an existing
// file intact after a failed save (a write beyond the file-size limit).
#include "common/errors.h"
#include "common/file_utils.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <csignal>
#include <sys/resource.h>

namespace {

QByteArray contentOf(const QString& name)
{
    QFile f(name);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<unreadable>");
}

TEST(SaveFileData, WholeContentReplacedOrAnErrorNamingTheFile)
{
    QTemporaryDir dir;
    const QString name = dir.filePath(QStringLiteral("out.bin"));
    const QByteArray binary = QByteArray::fromHex("00980DFF0A");
    SaveFileData(name, binary);
    EXPECT_EQ(contentOf(name), binary);
    SaveFileData(name, QByteArray("x"));
    EXPECT_EQ(contentOf(name), QByteArray("x")) << "replaced, not appended";
    SaveFileData(name, QByteArray());
    EXPECT_EQ(contentOf(name), QByteArray());

    const QString missing = dir.filePath(QStringLiteral("no/such/out.bin"));
    try {
        SaveFileData(missing, binary);
        ADD_FAILURE() << "no error";
    } catch (const UserError& e) {
        EXPECT_EQ(e.message(), QStringLiteral("Не удалось создать файл \"%1\": Нет такого файла или каталога")
                                   .arg(QDir::toNativeSeparators(missing)));
    }
}

TEST(SaveFileData, AFailedWriteLeavesTheOldFile)
{
    QTemporaryDir dir;
    const QString name = dir.filePath(QStringLiteral("kept.bin"));
    SaveFileData(name, QByteArray("old content"));

    // Writes beyond the limit fail with EFBIG instead of a signal while the limit holds.
    rlimit previous{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &previous), 0);
    const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = previous;
    small.rlim_cur = 4096;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    bool failed = false;
    try {
        SaveFileData(name, QByteArray(100000, 'n'));
    } catch (const UserError& e) {
        failed = e.message().contains(QStringLiteral("kept.bin"));
    }
    setrlimit(RLIMIT_FSIZE, &previous);
    std::signal(SIGXFSZ, previousHandler);
    EXPECT_TRUE(failed);
    EXPECT_EQ(contentOf(name), QByteArray("old content"));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"kept.bin"}) << "no temporary file left";
}

} // namespace
