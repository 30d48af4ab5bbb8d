// Memo text files: lines, byte-order marks, UTF-8 without a mark, the ANSI code page, line ends,
// saving without losing characters, the form of a new file.
#include "common/code_pages.h"
#include "common/errors.h"
#include "common/memo_text_file.h"

#include <QDir>
#include <QFile>
#include <QStringConverter>
#include <QStringEncoder>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using memofile::LineEnd;
using memofile::TextEncoding;
using memofile::TextFormat;

namespace {

// The form of the older files these tables were written for: lines ended by CR LF.
constexpr TextFormat crlf(TextEncoding e) { return {e, LineEnd::CrLf}; }

// EXPECT is used rather than ASSERT because gtest's fatal assertions only work in functions
// returning void. A failed open records a failure and the test goes on.
QByteArray fileBytes(const QString& name)
{
    QFile f(name);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly));
    return f.readAll();
}

// A failed ASSERT here returns from this helper only, and the calling test keeps running with the
// failure recorded.
void writeBytes(const QString& name, const QByteArray& data)
{
    QFile f(name);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    ASSERT_EQ(f.write(data), data.size());
}

// CR LF, a lone LF and a lone CR each end a line, and a break at the very end adds no empty line.
// "a\r\r\nb" gives "a", an empty line from the CR LF, then "b"; an empty text gives no lines at
// all.
TEST(MemoTextFile, LinesEndAtEveryKindOfBreakAndAFinalBreakAddsNone)
{
    struct Case {
        QString text;
        QStringList lines;
    };
    const Case cases[] = {
        {QString(), {}},
        {QStringLiteral("a"), {QStringLiteral("a")}},
        {QStringLiteral("a\r\n"), {QStringLiteral("a")}},
        {QStringLiteral("a\r\nb"), {QStringLiteral("a"), QStringLiteral("b")}},
        {QStringLiteral("a\n\nb\n"), {QStringLiteral("a"), QString(), QStringLiteral("b")}},
        {QStringLiteral("a\rb\r"), {QStringLiteral("a"), QStringLiteral("b")}},
        {QStringLiteral("a\r\r\nb"), {QStringLiteral("a"), QString(), QStringLiteral("b")}},
        {QStringLiteral("\r\n"), {QString()}},
        {QStringLiteral("a\r\n\r\n"), {QStringLiteral("a"), QString()}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(memofile::splitLines(c.text), c.lines) << c.text.toStdString();
}

TEST(MemoTextFile, ByteOrderMarkNamesTheEncodingElseUtf8WhenValidElseWindows1251)
{
    // The same two lines are expected from every encoding below, so each case checks only how the
    // encoding is picked.
    const QString text = QStringLiteral("Привет €\r\nмир");
    const QStringList lines = {QStringLiteral("Привет €"), QStringLiteral("мир")};
    struct Case {
        const char* what;
        QByteArray data;
        TextEncoding encoding;
    };
    // Encodes the text alone; each case adds its mark by hand, so the mark bytes are fixed by the
    // test.
    const auto encoded = [&](QStringConverter::Encoding e) { return QByteArray(QStringEncoder(e).encode(text)); };
    // The four-byte UTF-32LE mark begins with the same two bytes as the UTF-16LE mark, and its
    // case shows that the whole mark is taken.
    const Case cases[] = {
        {"no mark, Windows-1251", cp1251::fromUnicode(text), TextEncoding::Ansi},
        {"no mark, UTF-8", text.toUtf8(), TextEncoding::Utf8NoMark},
        {"UTF-8", QByteArray("\xEF\xBB\xBF") + text.toUtf8(), TextEncoding::Utf8},
        {"UTF-16LE", QByteArray("\xFF\xFE") + encoded(QStringConverter::Utf16LE), TextEncoding::Utf16LE},
        {"UTF-16BE", QByteArray("\xFE\xFF") + encoded(QStringConverter::Utf16BE), TextEncoding::Utf16BE},
        {"UTF-32LE", QByteArray("\xFF\xFE\x00\x00", 4) + encoded(QStringConverter::Utf32LE), TextEncoding::Utf32LE},
        {"UTF-32BE", QByteArray("\x00\x00\xFE\xFF", 4) + encoded(QStringConverter::Utf32BE), TextEncoding::Utf32BE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const memofile::TextFileContent content = memofile::decodeText(c.data);
        EXPECT_EQ(content.format.encoding, c.encoding);
        EXPECT_EQ(content.lines, lines);
    }
    // Only the first mark is dropped; a mark alone is an empty file of that encoding.
    EXPECT_EQ(memofile::decodeText(QByteArray("\xEF\xBB\xBF\xEF\xBB\xBF"
                                              "a"))
                  .lines,
              QStringList({QStringLiteral("\uFEFFa")}));
    // Only the first mark is dropped; the second one stays as a U+FEFF character at the start of
    // the line. A mark on its own still sets the encoding, with no lines.
    const memofile::TextFileContent markOnly = memofile::decodeText(QByteArray("\xEF\xBB\xBF"));
    EXPECT_EQ(markOnly.format.encoding, TextEncoding::Utf8);
    EXPECT_TRUE(markOnly.lines.isEmpty());
}

// Without a mark only well-formed UTF-8 is read as UTF-8; any flaw makes the file Windows-1251,
// byte by byte.
TEST(MemoTextFile, OnlyWellFormedUtf8WithoutAMarkIsReadAsUtf8)
{
    // isValidUtf8 and decodeText must agree on each case. Empty data and a zero byte count as
    // UTF-8. A cut-off sequence, a lone continuation byte, overlong forms, surrogates, values past
    // U+10FFFF and bytes that never start a sequence do not.
    struct Case {
        const char* what;
        QByteArray data;
        bool utf8;
    };
    const Case cases[] = {
        {"empty", QByteArray(), true},
        {"ASCII", "plain text\r\n", true},
        {"two-byte letters", "\xD0\x96\xD0\xB6", true},
        {"three bytes, the euro", "\xE2\x82\xAC", true},
        {"four bytes, beyond the basic plane", "\xF0\x9F\x98\x80", true},
        {"the last character there is", "\xF4\x8F\xBF\xBF", true},
        {"a zero byte", QByteArray("a\0b", 3), true},
        {"a continuation byte alone", "a\x80", false},
        {"a lead byte cut off at the end", "\xD0\x96\xD0", false},
        {"a three-byte character cut off", "\xE2\x82", false},
        {"a lead byte before ASCII",
         "\xD0"
         "z",
         false},
        {"overlong slash in two bytes", "\xC0\xAF", false},
        {"overlong in three bytes", "\xE0\x80\xAF", false},
        {"overlong in four bytes", "\xF0\x8F\xBF\xBF", false},
        {"a surrogate", "\xED\xA0\x80", false},
        {"beyond U+10FFFF", "\xF4\x90\x80\x80", false},
        {"no UTF-8 byte at all", "\xF8\x88\x80\x80\x80", false},
        {"Windows-1251 Russian", "\xD1\xF2\xF0\xEE\xEA\xE0", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(memofile::isValidUtf8(c.data), c.utf8);
        const memofile::TextFileContent content = memofile::decodeText(c.data);
        EXPECT_EQ(content.format.encoding, c.utf8 ? TextEncoding::Utf8NoMark : TextEncoding::Ansi);
        // The expected lines come from splitting the same bytes decoded the expected way, so each
        // case checks both the choice of encoding and the decoding.
        EXPECT_EQ(content.lines, memofile::splitLines(c.utf8 ? QString::fromUtf8(c.data) : cp1251::toUnicode(c.data)));
    }
}

TEST(MemoTextFile, EveryByteOfWindows1251ComesBackUnchanged)
{
    // The bytes run upward from 0x20, so 0x80 follows the ASCII bytes as a lone continuation byte.
    // That makes the data invalid UTF-8, and it is read as Windows-1251.
    QByteArray all;
    for (int b = 0x20; b < 256; ++b) // no break characters and no mark at the start
        all.append(char(b));
    for (int b = 0; b < 0x20; ++b)
        if (b != '\r' && b != '\n')
            all.append(char(b));
    // Everything is one line, so the round trip shows that each byte maps to a character and back
    // unchanged.
    const memofile::TextFileContent content = memofile::decodeText(all + "\r\n");
    ASSERT_EQ(content.lines.size(), 1);
    EXPECT_EQ(memofile::encodeText(content.lines, content.format), all + "\r\n");
}

// A wanted ANSI save switches to UTF-8 with a mark when a character has no Windows-1251 form, or
// when the ANSI bytes would be read back differently: as valid UTF-8 or as starting with a mark. A
// UTF-8 save without a mark that starts with U+FEFF also gets a mark, so the reader drops the
// added mark and keeps the character. With no lines, UTF-8 still writes its mark, while ANSI
// writes nothing.
TEST(MemoTextFile, SavingWritesTheWantedEncodingUnlessWindows1251WouldLoseCharacters)
{
    struct Case {
        const char* what;
        QStringList lines;
        TextEncoding wanted, used;
        QByteArray bytes;
    };
    const Case cases[] = {
        {"ANSI", {QStringLiteral("Жж€"), QString()}, TextEncoding::Ansi, TextEncoding::Ansi, "\xC6\xE6\x88\r\n\r\n"},
        {"ANSI that would read as UTF-8",
         {QStringLiteral("Ж€")},
         TextEncoding::Ansi,
         TextEncoding::Utf8,
         "\xEF\xBB\xBF\xD0\x96\xE2\x82\xAC\r\n"},
        {"ANSI that cannot hold ░",
         {QStringLiteral("Ж░")},
         TextEncoding::Ansi,
         TextEncoding::Utf8,
         "\xEF\xBB\xBF\xD0\x96\xE2\x96\x91\r\n"},
        {"a character beyond the basic plane",
         {QStringLiteral("😀")},
         TextEncoding::Ansi,
         TextEncoding::Utf8,
         "\xEF\xBB\xBF\xF0\x9F\x98\x80\r\n"},
        {"ANSI that would read as a mark",
         {QStringLiteral("яюж")},
         TextEncoding::Ansi,
         TextEncoding::Utf8,
         "\xEF\xBB\xBF\xD1\x8F\xD1\x8E\xD0\xB6\r\n"},
        {"UTF-16LE",
         {QStringLiteral("A")},
         TextEncoding::Utf16LE,
         TextEncoding::Utf16LE,
         QByteArray("\xFF\xFE"
                    "A\0\r\0\n\0",
                    8)},
        {"UTF-32BE",
         {QStringLiteral("A")},
         TextEncoding::Utf32BE,
         TextEncoding::Utf32BE,
         QByteArray("\0\0\xFE\xFF\0\0\0A\0\0\0\r\0\0\0\n", 16)},
        {"UTF-8 without a mark",
         {QStringLiteral("ж")},
         TextEncoding::Utf8NoMark,
         TextEncoding::Utf8NoMark,
         "\xD0\xB6\r\n"},
        {"UTF-8 without a mark that begins with the mark's character",
         {QStringLiteral("\uFEFFж")},
         TextEncoding::Utf8NoMark,
         TextEncoding::Utf8,
         "\xEF\xBB\xBF\xEF\xBB\xBF\xD0\xB6\r\n"},
        {"no line in UTF-8", {}, TextEncoding::Utf8, TextEncoding::Utf8, "\xEF\xBB\xBF"},
        {"no line in ANSI", {}, TextEncoding::Ansi, TextEncoding::Ansi, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The starting value is one no case expects, so the check shows that encodeText set it.
        TextEncoding used = TextEncoding::Utf32LE;
        EXPECT_EQ(memofile::encodeText(c.lines, crlf(c.wanted), &used), c.bytes);
        EXPECT_EQ(used, c.used);
        // Read back, the same lines; saved again in the form read, the same bytes (an empty or
        // ASCII file is read as UTF-8, whose bytes it also is).
        const memofile::TextFileContent back = memofile::decodeText(c.bytes);
        EXPECT_EQ(back.lines, c.lines);
        EXPECT_EQ(memofile::encodeText(back.lines, back.format), c.bytes);
    }
}

TEST(MemoTextFile, FilesRoundTripInTheEncodingTheyWereReadIn)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // Every character here has a Windows-1251 form, so the ANSI file stays ANSI and saveTextFile
    // reports each encoding unchanged.
    const QStringList lines = {QStringLiteral("«Мой дядя самых честных правил,"), QString(), QStringLiteral("end")};
    for (TextEncoding e : {TextEncoding::Ansi, TextEncoding::Utf8, TextEncoding::Utf16LE, TextEncoding::Utf16BE,
                           TextEncoding::Utf32LE, TextEncoding::Utf32BE, TextEncoding::Utf8NoMark}) {
        SCOPED_TRACE(int(e));
        // The same two names are reused in every round, and each file is overwritten.
        const QString in = dir.filePath(QStringLiteral("in.txt")), out = dir.filePath(QStringLiteral("out.txt"));
        writeBytes(in, memofile::encodeText(lines, crlf(e)));
        const memofile::TextFileContent loaded = memofile::loadTextFile(in);
        EXPECT_EQ(loaded.lines, lines);
        EXPECT_EQ(memofile::saveTextFile(out, loaded.lines, loaded.format), e);
        EXPECT_EQ(fileBytes(out), fileBytes(in));
    }
}

// A file read is saved back in the form it was read in: its encoding, its mark and its line
// ends, byte for byte.
TEST(MemoTextFile, AFileIsSavedBackWithTheEncodingAndLineEndsItWasReadWith)
{
    // The loaded format is compared whole, encoding and line end together. ASCII files load as
    // UTF-8 without a mark, since ASCII bytes are valid UTF-8.
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QStringList russian = {QStringLiteral("Строка один"), QString(), QStringLiteral("три «ёж» €")};
    const QStringList ascii = {QStringLiteral("Line one"), QString(), QStringLiteral("three")};
    // Adds a break after every line, the last included, so each file ends with a break, which adds
    // no line when read.
    const auto withBreaks = [](const QStringList& lines, const char* lineBreak) {
        QString text;
        for (const QString& line : lines)
            text += line + QString::fromLatin1(lineBreak);
        return text;
    };
    // Puts the UTF-16LE mark in front of the text's UTF-16LE bytes.
    const auto utf16le = [](const QString& text) {
        return QByteArray("\xFF\xFE") + QByteArray(QStringEncoder(QStringConverter::Utf16LE).encode(text));
    };
    struct Case {
        const char* what;
        QStringList lines;
        QByteArray bytes;
        TextFormat format;
    };
    const Case cases[] = {
        {"UTF-8, LF", russian, withBreaks(russian, "\n").toUtf8(), {TextEncoding::Utf8NoMark, LineEnd::Lf}},
        {"UTF-8, CR LF", russian, withBreaks(russian, "\r\n").toUtf8(), {TextEncoding::Utf8NoMark, LineEnd::CrLf}},
        {"UTF-8, CR", russian, withBreaks(russian, "\r").toUtf8(), {TextEncoding::Utf8NoMark, LineEnd::Cr}},
        {"Windows-1251, LF",
         russian,
         cp1251::fromUnicode(withBreaks(russian, "\n")),
         {TextEncoding::Ansi, LineEnd::Lf}},
        {"Windows-1251, CR LF",
         russian,
         cp1251::fromUnicode(withBreaks(russian, "\r\n")),
         {TextEncoding::Ansi, LineEnd::CrLf}},
        {"UTF-8 with a mark, LF",
         russian,
         "\xEF\xBB\xBF" + withBreaks(russian, "\n").toUtf8(),
         {TextEncoding::Utf8, LineEnd::Lf}},
        {"UTF-8 with a mark, CR LF",
         russian,
         "\xEF\xBB\xBF" + withBreaks(russian, "\r\n").toUtf8(),
         {TextEncoding::Utf8, LineEnd::CrLf}},
        {"UTF-16LE with its mark, LF",
         russian,
         utf16le(withBreaks(russian, "\n")),
         {TextEncoding::Utf16LE, LineEnd::Lf}},
        {"ASCII, LF", ascii, withBreaks(ascii, "\n").toLatin1(), {TextEncoding::Utf8NoMark, LineEnd::Lf}},
        {"ASCII, CR LF", ascii, withBreaks(ascii, "\r\n").toLatin1(), {TextEncoding::Utf8NoMark, LineEnd::CrLf}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QString in = dir.filePath(QStringLiteral("in.txt")), out = dir.filePath(QStringLiteral("out.txt"));
        writeBytes(in, c.bytes);
        const memofile::TextFileContent loaded = memofile::loadTextFile(in);
        EXPECT_EQ(loaded.lines, c.lines);
        EXPECT_TRUE(loaded.format == c.format);
        memofile::saveTextFile(out, loaded.lines, loaded.format);
        EXPECT_EQ(fileBytes(out), c.bytes);
    }
}

// A file's line end is that of its first line break; a text without one takes this system's.
// A new file is UTF-8 without a mark, each line ended by LF.
TEST(MemoTextFile, TheFirstBreakTellsTheLineEndAndANewFileIsUtf8WithLf)
{
    // The first break decides the line end even if later breaks differ: "a\nb\r\nc" gives Lf, and
    // "a\rb\r\n" gives Cr. A CR at the very end counts as Cr, and here a text with no break gives
    // Lf.
    struct Case {
        const char* text;
        LineEnd lineEnd;
    };
    const Case cases[] = {{"", LineEnd::Lf},          {"one line", LineEnd::Lf}, {"a\r\nb\nc", LineEnd::CrLf},
                          {"a\nb\r\nc", LineEnd::Lf}, {"a\rb\r\n", LineEnd::Cr}, {"\r\n", LineEnd::CrLf},
                          {"a\r", LineEnd::Cr}};
    for (const Case& c : cases)
        EXPECT_EQ(memofile::lineEndOf(QString::fromLatin1(c.text)), c.lineEnd) << c.text;

    // A new file ends every line with a bare LF, the empty line included, in UTF-8 without a mark.
    // The preset ANSI value is replaced to report that.
    TextEncoding used = TextEncoding::Ansi;
    EXPECT_EQ(memofile::encodeText({QStringLiteral("ОТЧЕТ"), QString(), QStringLiteral("ИНН: 7707083893")},
                                   memofile::kNewTextFile, &used),
              QStringLiteral("ОТЧЕТ\n\nИНН: 7707083893\n").toUtf8());
    EXPECT_EQ(used, TextEncoding::Utf8NoMark);
    // A file of one line without a break comes back with LF after it, in the encoding it was read in.
    const memofile::TextFileContent oneLine = memofile::decodeText(cp1251::fromUnicode(QStringLiteral("Чек")));
    EXPECT_EQ(memofile::encodeText(oneLine.lines, oneLine.format), cp1251::fromUnicode(QStringLiteral("Чек\n")));
}

// Both failures raise UserError with the path in native separators and the system's reason. Saving
// does not create a missing folder.
TEST(MemoTextFile, FileErrorsNameTheFile)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString missing = dir.filePath(QStringLiteral("missing.txt"));
    try {
        memofile::loadTextFile(missing);
        FAIL() << "no error";
    } catch (const UserError& e) {
        EXPECT_EQ(e.message(), QStringLiteral("Не удалось открыть файл \"%1\": Нет такого файла или каталога")
                                   .arg(QDir::toNativeSeparators(missing)));
    }
    const QString intoMissingFolder = dir.filePath(QStringLiteral("no/such.txt"));
    try {
        memofile::saveTextFile(intoMissingFolder, {QStringLiteral("x")}, memofile::kNewTextFile);
        FAIL() << "no error";
    } catch (const UserError& e) {
        EXPECT_EQ(e.message(), QStringLiteral("Не удалось создать файл \"%1\": Нет такого файла или каталога")
                                   .arg(QDir::toNativeSeparators(intoMissingFolder)));
    }
}

} // namespace
