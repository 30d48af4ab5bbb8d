// The log file: line format, encoding, roll-over, the switch, parameter texts and TLogger.
#include "common/code_pages.h"
#include "common/errors.h"
#include "common/log_file.h"
#include "common/logger.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <thread>
#include <vector>

namespace {

using kelvane::Currency;

// Matches the start of every log line: a bracketed day-first stamp with milliseconds, then a
// bracketed number of at least eight digits, each followed by a space. The length of its match is
// used below to cut this header off a line.
const QRegularExpression kHeader(QStringLiteral(R"(^\[\d\d\.\d\d\.\d{4} \d\d:\d\d:\d\d\.\d{3}\] \[\d{8,}\] )"));

// Returns the file's raw bytes, or an empty array when the file cannot be opened, so a missing
// file reads the same as an empty one.
QByteArray readAll(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll();
}

// The lines of a log file as text, without their CR LF (the empty text after the last one dropped).
QStringList linesOf(const QString& path)
{
    // The log is read back as Windows-1251. Only CR LF splits, so a lone LF stays inside its line;
    // "a\r\nb\r\n" splits into "a", "b" and a trailing empty text, which is dropped, leaving two
    // lines.
    const QString text = cp1251::toUnicode(readAll(path));
    QStringList lines = text.split(QStringLiteral("\r\n"));
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

// Each test gets its own temporary folder, a file name "test.log" inside it, and a fresh TLogFile
// that is neither named nor switched on until enable() is called.
class LogFileTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A failed ASSERT in SetUp stops the test before anything is written, so no test writes
        // outside its folder.
        ASSERT_TRUE(dir_.isValid());
        name_ = dir_.filePath("test.log");
    }
    // Tests that replace the clock, the size unit or the limits do so before calling this.
    void enable()
    {
        log_.SetFileName(name_);
        log_.SetEnabled(true);
    }
    // The rolled name is the whole file name plus ".i.log", so "test.log" rolls to
    // "test.log.1.log", and index 1 holds the newest rolled text.
    QString rolled(int i) const { return name_ + QStringLiteral(".%1.log").arg(i); }

    QTemporaryDir dir_;
    QString name_;
    TLogFile log_;
};

// By default the log is off, unnamed, and has both limits at zero. A name alone creates no file,
// and switching on without a name opens nothing.
TEST_F(LogFileTest, StartsDisabledAndWritesNothing)
{
    EXPECT_FALSE(log_.Enabled());
    EXPECT_TRUE(log_.FileName().isEmpty());
    EXPECT_EQ(log_.MaxFileSize(), 0);
    EXPECT_EQ(log_.MaxFileCount(), 0);
    log_.SetFileName(name_);
    log_.Debug(QStringLiteral("Connect"));
    EXPECT_FALSE(QFileInfo::exists(name_));
    EXPECT_FALSE(log_.GetOpened());

    // Enabled without a name: nothing either.
    TLogFile unnamed;
    unnamed.SetEnabled(true);
    unnamed.Info(QStringLiteral("x"));
    EXPECT_FALSE(unnamed.GetOpened());
    // Counting the folder's files shows that the unnamed log created none inside it.
    EXPECT_EQ(QDir(dir_.path()).entryList(QDir::Files).size(), 0);
}

TEST_F(LogFileTest, ExactLineWithAFixedClock)
{
    // With a fixed clock the stamp can be matched exactly: the day comes first, and 42
    // milliseconds show as "042".
    log_.setClock([] { return QDateTime(QDate(2026, 12, 9), QTime(14, 5, 7, 42)); });
    enable();
    log_.Debug(QStringLiteral("Connect"));
    log_.Trace(QStringLiteral("t"));
    log_.Info(QStringLiteral("i"));
    log_.Error(QStringLiteral("e"));
    const QByteArray content = readAll(name_);
    const QStringList lines = linesOf(name_);
    ASSERT_EQ(lines.size(), 4);
    // The level tag is always five characters wide, so INFO gets a leading space. The number in
    // the second brackets is only checked for eight or more digits.
    const QRegularExpression exact(
        QStringLiteral(R"(^\[09\.12\.2026 14:05:07\.042\] \[(\d{8,})\] \[DEBUG\] Connect$)"));
    EXPECT_TRUE(exact.match(lines[0]).hasMatch()) << lines[0].toStdString();
    EXPECT_TRUE(lines[1].endsWith(QStringLiteral("] [TRACE] t")));
    EXPECT_TRUE(lines[2].endsWith(QStringLiteral("] [ INFO] i")));
    EXPECT_TRUE(lines[3].endsWith(QStringLiteral("] [ERROR] e")));
    // Each line ends with CR LF, and the file does not start with a UTF-8 byte-order mark.
    EXPECT_TRUE(content.endsWith("\r\n"));
    EXPECT_FALSE(content.startsWith("\xEF\xBB\xBF"));
}

TEST_F(LogFileTest, HeaderWithTheRealClock)
{
    enable();
    log_.Debug(QStringLiteral("Connect"));
    const QStringList lines = linesOf(name_);
    ASSERT_EQ(lines.size(), 1);
    EXPECT_TRUE(kHeader.match(lines[0]).hasMatch()) << lines[0].toStdString();
    EXPECT_TRUE(lines[0].endsWith(QStringLiteral("] [DEBUG] Connect")));
}

TEST_F(LogFileTest, TimeStampPadsEveryField)
{
    // A three-digit year is padded to four digits, the other fields to two, and the milliseconds
    // to three.
    EXPECT_EQ(TLogFile::GetTimeStamp(QDateTime(QDate(987, 1, 2), QTime(3, 4, 5, 6))),
              QStringLiteral("02.01.0987 03:04:05.006"));
}

TEST_F(LogFileTest, WrittenInWindows1251)
{
    enable();
    // The Cyrillic letters and the euro sign each come out as one Windows-1251 byte. A character
    // that code page lacks is written as '?'.
    log_.Info(QStringLiteral("Касса €"));
    EXPECT_TRUE(readAll(name_).endsWith("[ INFO] \xCA\xE0\xF1\xF1\xE0 \x88\r\n"));
    log_.Info(QStringLiteral("漢"));
    EXPECT_TRUE(readAll(name_).endsWith("[ INFO] ?\r\n"));
}

// Existing content is kept, because the log appends to the file rather than replacing it.
TEST_F(LogFileTest, AppendsToAnExistingFileAndMakesOneFolderLevel)
{
    {
        QFile f(name_);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("old\r\n");
    }
    enable();
    log_.Info(QStringLiteral("new"));
    EXPECT_TRUE(readAll(name_).startsWith("old\r\n"));
    EXPECT_TRUE(readAll(name_).endsWith("new\r\n"));

    // One missing parent folder is created when the file is opened.
    TLogFile sub;
    const QString oneLevel = dir_.filePath("sub/one.log");
    sub.SetFileName(oneLevel);
    sub.SetEnabled(true);
    sub.Info(QStringLiteral("x"));
    EXPECT_TRUE(QFileInfo::exists(oneLevel));

    // Two missing folder levels are not created, so the write is dropped and the file stays
    // closed.
    TLogFile deep;
    const QString twoLevels = dir_.filePath("a/b/two.log");
    deep.SetFileName(twoLevels);
    deep.SetEnabled(true);
    deep.Info(QStringLiteral("x")); // cannot be opened: nothing happens
    EXPECT_FALSE(QFileInfo::exists(twoLevels));
    EXPECT_FALSE(deep.GetOpened());
    QDir().mkpath(dir_.filePath("a/b"));
    // A failed open is not remembered: once the folders exist, the next write opens the file. Only
    // "y" lands, since "x" was lost.
    deep.Info(QStringLiteral("y")); // the next write tries again
    EXPECT_EQ(linesOf(twoLevels).size(), 1);
}

// Switching the log off closes the file, and lines written while it is off are dropped, so only
// "a" and "b" are kept. Changing the name also closes the file; the next line opens the new file,
// and the old one keeps its two lines.
TEST_F(LogFileTest, SwitchAndNameChangeCloseTheFile)
{
    enable();
    log_.Info(QStringLiteral("a"));
    EXPECT_TRUE(log_.GetOpened());
    log_.SetEnabled(false);
    EXPECT_FALSE(log_.GetOpened());
    log_.Info(QStringLiteral("dropped"));
    log_.SetEnabled(true);
    log_.Info(QStringLiteral("b"));
    EXPECT_EQ(linesOf(name_).size(), 2);

    const QString other = dir_.filePath("other.log");
    log_.SetFileName(other);
    EXPECT_FALSE(log_.GetOpened());
    log_.Info(QStringLiteral("c"));
    EXPECT_EQ(linesOf(other).size(), 1);
    EXPECT_EQ(linesOf(name_).size(), 2);
}

// Raw writes of 60 bytes with a limit of 100 bytes: every second write rolls over.
TEST_F(LogFileTest, RollOverKeepsTheNewestFiles)
{
    // The limit is the unit times the size, 100 × 1 = 100 bytes. Each chunk is 58 digits plus CR
    // LF, 60 bytes.
    log_.setSizeUnit(100);
    log_.SetMaxFileSize(1);
    log_.SetMaxFileCount(3);
    enable();
    auto chunk = [](int i) { return QStringLiteral("%1").arg(i, 58, 10, QLatin1Char('0')) + QStringLiteral("\r\n"); };
    // A roll-over happens after the write that takes the file past 100 bytes (60 + 60 = 120), and
    // the rolled files shift up by one. After writes 7 and 8, file .1 holds 7 and 8, .2 holds 5
    // and 6, .3 holds 3 and 4, and 1 and 2 are deleted because the count is 3.
    for (int i = 1; i <= 8; ++i)
        log_.Write(chunk(i));
    EXPECT_EQ(readAll(rolled(1)), (chunk(7) + chunk(8)).toLatin1());
    EXPECT_EQ(readAll(rolled(2)), (chunk(5) + chunk(6)).toLatin1());
    EXPECT_EQ(readAll(rolled(3)), (chunk(3) + chunk(4)).toLatin1());
    EXPECT_FALSE(QFileInfo::exists(rolled(4)));
    EXPECT_TRUE(QFileInfo::exists(name_));
    // After a roll-over the current file exists at once, empty.
    EXPECT_EQ(QFileInfo(name_).size(), 0);
    // The next line starts the new file.
    log_.Write(chunk(9));
    EXPECT_EQ(readAll(name_), chunk(9).toLatin1());
}

TEST_F(LogFileTest, RollOverOnlyPastTheLimit)
{
    log_.setSizeUnit(100);
    log_.SetMaxFileSize(1);
    log_.SetMaxFileCount(2);
    enable();
    // A roll-over needs the size to exceed the limit: 100 bytes stay, and one more byte makes 101,
    // which rolls.
    log_.Write(QString(100, QLatin1Char('x'))); // exactly the limit: no roll-over
    EXPECT_FALSE(QFileInfo::exists(rolled(1)));
    log_.Write(QStringLiteral("y"));
    EXPECT_TRUE(QFileInfo::exists(rolled(1)));
}

TEST_F(LogFileTest, NoRollOverWithoutCountOrSize)
{
    struct Case {
        int size, count;
    };
    // A count of zero or less, or a size of zero, turns rolling off, so 5 × 60 = 300 bytes stay in
    // one file.
    for (const Case c : {Case{1, 0}, Case{0, 3}, Case{1, -1}}) {
        TLogFile log;
        // Each case gets its own name, such as "grow10.log" or "grow1-1.log", so the cases do not
        // share a file.
        const QString name = dir_.filePath(QStringLiteral("grow%1%2.log").arg(c.size).arg(c.count));
        log.setSizeUnit(100);
        log.SetMaxFileSize(c.size);
        log.SetMaxFileCount(c.count);
        log.SetFileName(name);
        log.SetEnabled(true);
        for (int i = 0; i < 5; ++i)
            log.Write(QString(60, QLatin1Char('x')));
        EXPECT_EQ(QFileInfo(name).size(), 300);
        EXPECT_FALSE(QFileInfo::exists(name + QStringLiteral(".1.log")));
    }
}

// With the unit left as it is, a size limit of 1 lets the file grow to one mebibyte of text
// and rolls it over past it.
TEST_F(LogFileTest, TheSizeLimitCountsMebibytesByDefault)
{
    // The default unit is 1024 × 1024 bytes. Writes of mebibyte − 1 bytes and then 1 byte reach
    // the limit exactly and do not roll. The next byte goes into the file before it rolls, so .1
    // holds mebibyte + 1 bytes.
    constexpr qint64 mebibyte = 1024 * 1024;
    log_.SetMaxFileSize(1);
    log_.SetMaxFileCount(2);
    enable();
    log_.Write(QString(mebibyte - 1, QLatin1Char('x')));
    log_.Write(QStringLiteral("x")); // exactly the limit
    EXPECT_FALSE(QFileInfo::exists(rolled(1)));
    EXPECT_EQ(QFileInfo(name_).size(), mebibyte);
    log_.Write(QStringLiteral("y"));
    ASSERT_TRUE(QFileInfo::exists(rolled(1)));
    EXPECT_EQ(QFileInfo(rolled(1)).size(), mebibyte + 1);
    EXPECT_EQ(QFileInfo(name_).size(), 0);
}

TEST_F(LogFileTest, RolledNameKeepsTheExtension)
{
    // With a unit of 10, a 20-byte write passes the limit, and the rolled name keeps ".log" before
    // ".1.log".
    log_.setSizeUnit(10);
    log_.SetMaxFileSize(1);
    log_.SetMaxFileCount(1);
    const QString name = dir_.filePath("x.log");
    log_.SetFileName(name);
    log_.SetEnabled(true);
    log_.Write(QString(20, QLatin1Char('z')));
    EXPECT_TRUE(QFileInfo::exists(dir_.filePath("x.log.1.log")));
}

TEST_F(LogFileTest, ConcurrentWritersProduceWholeLinesAcrossRollOvers)
{
    // Each line is more than 80 bytes, since Ж is one Windows-1251 byte. The 2000 lines therefore
    // fill several 20000-byte files, and a count of 100 keeps every rolled file.
    log_.setSizeUnit(20000);
    log_.SetMaxFileSize(1);
    log_.SetMaxFileCount(100);
    enable();
    constexpr int kThreads = 4, kLines = 500;
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([this, t] {
            for (int i = 0; i < kLines; ++i)
                log_.Info(QStringLiteral("writer %1 line %2 ").arg(t).arg(i) + QString(20, QChar(0x0416)));
        });
    for (auto& th : threads)
        th.join();
    log_.CloseFile();

    const QRegularExpression line(QStringLiteral(
        R"(^\[\d\d\.\d\d\.\d{4} \d\d:\d\d:\d\d\.\d{3}\] \[\d{8,}\] \[ INFO\] writer (\d) line (\d+) Ж{20}$)"));
    std::vector<std::vector<int>> seen(kThreads);
    QStringList files = {name_};
    // Rolled files are collected up to the first missing index.
    for (int i = 1; QFileInfo::exists(rolled(i)); ++i)
        files << rolled(i);
    // More than two files shows that roll-overs happened while the threads were writing.
    EXPECT_GT(files.size(), 2);
    // Oldest file first, so each writer's lines come in order.
    std::reverse(files.begin(), files.end());
    for (const QString& f : files)
        for (const QString& l : linesOf(f)) {
            const auto m = line.match(l);
            ASSERT_TRUE(m.hasMatch()) << l.toStdString();
            // The captured writer number picks the list, and the line number is appended to it.
            seen[size_t(m.captured(1).toInt())].push_back(m.captured(2).toInt());
        }
    for (int t = 0; t < kThreads; ++t) {
        // Each writer must show exactly 0 to 499 in order, with no line lost, repeated or out of
        // order across the files.
        ASSERT_EQ(seen[size_t(t)].size(), size_t(kLines)) << t;
        for (int i = 0; i < kLines; ++i)
            EXPECT_EQ(seen[size_t(t)][size_t(i)], i);
    }
}

// Printable runs are quoted in single quotes, and each control character becomes #$ plus two
// uppercase hex digits, all joined with no separator; "\r\nx" becomes #$0D#$0A'x'. An empty text
// gives '', a quote inside the text is not doubled, and a space counts as printable.
TEST(LogText, StrToText)
{
    struct Case {
        QString text, expected;
    };
    const Case cases[] = {
        {QString(), QStringLiteral("''")},
        {QStringLiteral("A\tB"), QStringLiteral("'A'#$09'B'")},
        {QStringLiteral("\n"), QStringLiteral("#$0A")},
        {QStringLiteral("\r\nx"), QStringLiteral("#$0D#$0A'x'")},
        {QStringLiteral("it's"), QStringLiteral("'it's'")},
        {QStringLiteral("Касса"), QStringLiteral("'Касса'")},
        {QStringLiteral("a\x1F"), QStringLiteral("'a'#$1F")},
        {QStringLiteral(" "), QStringLiteral("' '")},
        {QString(QChar(0)), QStringLiteral("#$00")},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TLogFile::StrToText(c.text), c.expected) << c.text.toStdString();
}

// The values are joined by ", " inside parentheses. Texts are quoted, booleans show as True or
// False, and a null pointer shows as NULL. Any other pointer shows as the low 32 bits of its
// address in decimal, computed the same way in ptrText.
TEST(LogText, ParamsAndValues)
{
    int local = 0;
    const void* ptr = &local;
    const QString ptrText = QString::number(uint32_t(reinterpret_cast<uintptr_t>(ptr)));
    EXPECT_EQ(TLogFile::ParamsToStr({5, "ab"}), QStringLiteral("(5, 'ab')"));
    EXPECT_EQ(TLogFile::ParamsToStr({}), QStringLiteral("()"));
    // The Currency is shown as its raw value divided by 10000: 125000 gives 12.5, and −30000 gives
    // −3. The byte array is decoded as Windows-1251, so it shows as the same letter as the string
    // before it.
    EXPECT_EQ(TLogFile::ParamsToStr({int64_t(-9000000000), true, 2.5, Currency::fromRaw(125000), 'c',
                                     QStringLiteral("Ж"), QByteArray("\xC6"), nullptr, ptr}),
              QStringLiteral("(-9000000000, True, 2.5, 12.5, 'c', 'Ж', 'Ж', NULL, ") + ptrText + QStringLiteral(")"));
    EXPECT_EQ(TLogFile::ParamsToStr(QList<LogValue>{1u, false}), QStringLiteral("(1, False)"));
    // An empty LogValue, an empty QVariant and an empty DriverVariant all give NULL. Date-times
    // show without milliseconds, and the largest uint64 prints in full.
    EXPECT_EQ(TLogFile::VariantToStr(LogValue()), QStringLiteral("NULL"));
    EXPECT_EQ(TLogFile::VariantToStr(QVariant()), QStringLiteral("NULL"));
    EXPECT_EQ(TLogFile::VariantToStr(QVariant(7)), QStringLiteral("7"));
    EXPECT_EQ(TLogFile::VariantToStr(QVariant(QStringLiteral("q\r"))), QStringLiteral("'q'#$0D"));
    EXPECT_EQ(TLogFile::VariantToStr(kelvane::DriverVariant{true}), QStringLiteral("True"));
    EXPECT_EQ(TLogFile::VariantToStr(kelvane::DriverVariant{QStringLiteral("s")}), QStringLiteral("'s'"));
    EXPECT_EQ(TLogFile::VariantToStr(kelvane::DriverVariant{}), QStringLiteral("NULL"));
    EXPECT_EQ(TLogFile::VariantToStr(QDateTime(QDate(2026, 1, 2), QTime(3, 4, 5))),
              QStringLiteral("02.01.2026 03:04:05"));
    EXPECT_EQ(TLogFile::VariantToStr(uint64_t(18446744073709551615ULL)), QStringLiteral("18446744073709551615"));
    EXPECT_EQ(TLogFile::VariantToStr(Currency::fromRaw(-30000)), QStringLiteral("-3"));
}

// A name with a list gives name(params), a list plus a result gives name(params)=result, and a
// result alone gives name=result. An empty list still prints "()", and an error follows the text
// after one space.
TEST_F(LogFileTest, ParameterForms)
{
    enable();
    log_.Debug(QStringLiteral("Open"), {1, "COM1"});
    log_.Debug(QStringLiteral("Read"), {2}, LogValue(QStringLiteral("ok")));
    log_.Debug(QStringLiteral("Value"), LogValue(3));
    log_.Info(QStringLiteral("Start"), {});
    log_.Error(QStringLiteral("Failed"), UserError(QStringLiteral("нет связи")));
    const QStringList lines = linesOf(name_);
    ASSERT_EQ(lines.size(), 5);
    EXPECT_TRUE(lines[0].endsWith(QStringLiteral("[DEBUG] Open(1, 'COM1')")));
    EXPECT_TRUE(lines[1].endsWith(QStringLiteral("[DEBUG] Read(2)='ok'")));
    EXPECT_TRUE(lines[2].endsWith(QStringLiteral("[DEBUG] Value=3")));
    EXPECT_TRUE(lines[3].endsWith(QStringLiteral("[ INFO] Start()")));
    EXPECT_TRUE(lines[4].endsWith(QStringLiteral("[ERROR] Failed нет связи")));
}

// TLogger puts its name and a space after the level tag. Sent data is marked "->" and received
// data "<-", each byte as two uppercase hex digits, 20 per line, so 45 bytes make lines of 20, 20
// and 5. Empty data still gives one line, and the method value is written unquoted after ": ".
TEST_F(LogFileTest, LoggerPrefixesItsName)
{
    enable();
    TLogger logger(QStringLiteral("TDataSender"), &log_);
    QByteArray data;
    for (int i = 0; i < 45; ++i)
        data.append(char(i));
    logger.WriteTxData(data);
    logger.WriteRxData(QByteArray());
    logger.Info(QStringLiteral("hello"));
    logger.WriteMethodName(QStringLiteral("Send"));
    logger.WriteMethodValue(QStringLiteral("Amount"), QStringLiteral("it's"));
    logger.WriteSeparator();
    const UserError e(QStringLiteral("timeout"));
    logger.Error(QStringLiteral("failed"), e);
    logger.Error(QStringLiteral("plain"));

    const QStringList lines = linesOf(name_);
    // Ten lines: three for the sent bytes, then one for each of the other seven calls.
    ASSERT_EQ(lines.size(), 10);
    // Removes the header by the length of the kHeader match, leaving the text from the level tag
    // on.
    auto body = [&](int i) { return lines[i].mid(kHeader.match(lines[i]).capturedLength()); };
    EXPECT_EQ(body(0),
              QStringLiteral("[DEBUG] TDataSender -> 00 01 02 03 04 05 06 07 08 09 0A 0B 0C 0D 0E 0F 10 11 12 13"));
    EXPECT_EQ(body(1),
              QStringLiteral("[DEBUG] TDataSender -> 14 15 16 17 18 19 1A 1B 1C 1D 1E 1F 20 21 22 23 24 25 26 27"));
    EXPECT_EQ(body(2), QStringLiteral("[DEBUG] TDataSender -> 28 29 2A 2B 2C"));
    EXPECT_EQ(body(3), QStringLiteral("[DEBUG] TDataSender <- "));
    EXPECT_EQ(body(4), QStringLiteral("[ INFO] TDataSender hello"));
    EXPECT_EQ(body(5), QStringLiteral("[DEBUG] TDataSender Send"));
    EXPECT_EQ(body(6), QStringLiteral("[DEBUG] TDataSender Amount: it's"));
    EXPECT_EQ(body(7), QStringLiteral("[ INFO] TDataSender ") + QString(60, QLatin1Char('-')));
    EXPECT_EQ(body(8), QStringLiteral("[ERROR] TDataSender failed (timeout)"));
    EXPECT_EQ(body(9), QStringLiteral("[ERROR] TDataSender plain"));
}

TEST_F(LogFileTest, LoggerWritesDataInChunksOfTwenty)
{
    enable();
    TLogger logger(QStringLiteral("L"), &log_);
    struct Case {
        int bytes, lines;
    };
    int total = 0;
    // The line count is the byte count divided by 20 and rounded up, but at least one: 0 gives 1,
    // 21 gives 2 and 41 gives 3. The counts add up because every case writes to the same file.
    for (const Case c : {Case{0, 1}, Case{1, 1}, Case{20, 1}, Case{21, 2}, Case{40, 2}, Case{41, 3}}) {
        logger.WriteData(QStringLiteral("> "), QByteArray(c.bytes, 'A'));
        total += c.lines;
        EXPECT_EQ(linesOf(name_).size(), total) << c.bytes;
    }
}

// GlobalLogger returns one shared log, created off. A TLogger made with only a name writes to it.
// FreeLogFile destroys that log, and the next GlobalLogger call makes a new one that starts off.
TEST(GlobalLog, CreatedOnFirstUseAndFreed)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    TLogFile& log = GlobalLogger();
    EXPECT_EQ(&log, &GlobalLogger());
    EXPECT_FALSE(log.Enabled());
    const QString name = dir.filePath("global.log");
    log.SetFileName(name);
    log.SetEnabled(true);
    TLogger(QStringLiteral("Client")).Info(QStringLiteral("via global"));
    FreeLogFile();
    EXPECT_TRUE(linesOf(name).value(0).endsWith(QStringLiteral("[ INFO] Client via global")));
    // A fresh log after freeing starts disabled again.
    EXPECT_FALSE(GlobalLogger().Enabled());
    // The second free leaves no global log behind for later tests.
    FreeLogFile();
}

} // namespace
