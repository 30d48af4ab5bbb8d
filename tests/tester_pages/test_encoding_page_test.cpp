// The encoding page: the three character tables as the memo holds them, printing them exactly
// (no-break spaces and control characters included), the stop and a failure of the printing,
// and the memo's files: nothing lost on a save, the encoding of the file loaded kept; the font
// dialog.
#include "tests/support/page_test_fixture.h"
#include "tests/support/queued_input.h"

#include "common/code_pages.h"
#include "tester/pages/status-print/fmu_test_encoding.h"

#include <QFile>
#include <QLabel>
#include <QSpinBox>
#include <QStringDecoder>

namespace {

using emu::EmulatorControl;
using kelvane::DriverVariant;
using kelvane::Method;
using kelvane::Prop;
using namespace fmuTestEncoding;

// Helpers for reading what was printed and for reading and writing files in the fixture's
// directory.
class TestEncodingPageTest : public PageTest {
protected:
    // Opens the page; it is called again after the window is reset, to get the page of the new
    // window.
    TfmTestEncoding* page() { return open<TfmTestEncoding>(); }

    // The text written to StringForPrinting before each print, in order.
    static QStringList printed()
    {
        // The lines printed, taken from the StringForPrinting each PrintStringWithFont call wrote;
        // other journal entries are skipped.
        QStringList out;
        for (const auto& e : EmulatorControl::journal())
            if (e.method == Method::PrintStringWithFont)
                out << std::get<QString>(*e.written(Prop::StringForPrinting));
        return out;
    }

    // A path in the fixture's directory dir_, where every file of these tests is written.
    QString file(const char* name) const { return dir_.filePath(QString::fromLatin1(name)); }
    static QByteArray contents(const QString& name)
    {
        QFile f(name);
        // A file that cannot be opened reads as empty, so a missing output compares unequal to any
        // non-empty expected content.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    static void write(const QString& name, const QByteArray& data)
    {
        QFile f(name);
        // An ASSERT in a void helper ends only the helper on failure; the test then goes on
        // without the file written.
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(data);
    }
};

// Consecutive UTF-16 code units from `from`: chars(0x10, 16) gives U+0010 to U+001F, the
// characters row 0x10 must hold.
QString chars(int from, int count)
{
    QString s;
    for (int c = from; c < from + count; ++c)
        s += QChar(char16_t(c));
    return s;
}

TEST_F(TestEncodingPageTest, TheThreeTablesLineByLine)
{
    const QStringList codePage = CodePageLines();
    ASSERT_EQ(codePage.size(), 16);
    // Row 0 stops after its prefix "0x00 " since its first character is U+0000.
    EXPECT_EQ(codePage[0], QStringLiteral("0x00 ")) << "cut at U+0000";
    EXPECT_EQ(codePage[1], QStringLiteral("0x10 ") + chars(0x10, 16));
    EXPECT_EQ(codePage[4], QStringLiteral("0x40 @ABCDEFGHIJKLMNO"));
    EXPECT_EQ(codePage[10], QStringLiteral("0xA0 ") + chars(0xA0, 16));
    // Position 5 is the first character after the five-character prefix "0xA0 ", so the row starts
    // with a no-break space that must stay itself.
    EXPECT_EQ(codePage[10][5], QChar(0x00A0));
    EXPECT_EQ(codePage[15], QStringLiteral("0xF0 ") + chars(0xF0, 16));
    EXPECT_EQ(codePage[15].back(), QChar(0x00FF));

    const QStringList refs = EcrCodePageLines();
    ASSERT_EQ(refs.size(), 32);
    // 32 rows of 8 numeric references each, with row prefixes in steps of 8: the last, 0xF8,
    // covers 248 to 255.
    EXPECT_EQ(refs[0], QStringLiteral("0x00 &#0;&#1;&#2;&#3;&#4;&#5;&#6;&#7;"));
    EXPECT_EQ(refs[31], QStringLiteral("0xF8 &#248;&#249;&#250;&#251;&#252;&#253;&#254;&#255;"));

    const QStringList armenian = ArmenianLines();
    ASSERT_EQ(armenian.size(), 12);
    // 12 rows of 8 characters from U+0530, so the last row starts at 0x0530 + 11 × 8 = 0x0588.
    EXPECT_EQ(armenian[0], QStringLiteral("0x0530: ") + chars(0x0530, 8));
    EXPECT_EQ(armenian[11], QStringLiteral("0x0588: ") + chars(0x0588, 8));
}

TEST_F(TestEncodingPageTest, GeneratedTablesGoToTheMemoAndArePrintedExactly)
{
    TfmTestEncoding* p = page();
    struct Case {
        QPushButton* TfmTestEncoding::*button;
        QStringList lines;
    };
    // Each button that fills the memo, with its expected lines. edtFontCodepage is a push button
    // despite its prefix.
    const Case cases[] = {{&TfmTestEncoding::edtFontCodepage, CodePageLines()},
                          {&TfmTestEncoding::edtEcrCodePage, EcrCodePageLines()},
                          {&TfmTestEncoding::btnArmenianText, ArmenianLines()}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lines.first().toStdString());
        // Text left in the memo before each click shows that the table replaces it rather than
        // adding to it; the label then counts the table's lines only.
        memoAdd(p->Memo, QStringLiteral("прежний текст"));
        (p->*c.button)->click();
        EXPECT_EQ(lines(p->Memo), c.lines);
        EXPECT_EQ(p->lblStrCount->text(), QString::number(c.lines.size()));
        // Generating a table calls nothing on the driver.
        EXPECT_TRUE(called().isEmpty());
    }

    p->edtFontCodepage->click();
    // Font 3, then printing: each memo line goes out in its own PrintStringWithFont. The first
    // call also carries the font and the ribbons: receipt, journal and slip document on, slip
    // check off.
    p->seFontType->setValue(3);
    EmulatorControl::clearJournal();
    p->btnPrint->click();
    EXPECT_EQ(printed(), CodePageLines());
    const auto journal = EmulatorControl::journal();
    ASSERT_FALSE(journal.empty());
    EXPECT_EQ(journal[0].written(Prop::FontType), DriverVariant(3));
    EXPECT_EQ(journal[0].written(Prop::UseReceiptRibbon), DriverVariant(true));
    EXPECT_EQ(journal[0].written(Prop::UseJournalRibbon), DriverVariant(true));
    EXPECT_EQ(journal[0].written(Prop::UseSlipDocument), DriverVariant(true));
    EXPECT_EQ(journal[0].written(Prop::UseSlipCheck), DriverVariant(false));
    EXPECT_EQ(panel(), panelText(0));
    // After printing, the stop button is off again.
    EXPECT_FALSE(p->btnStop->isEnabled());
}

TEST_F(TestEncodingPageTest, PrintingStopsInTheMiddleOrAtAFailure)
{
    // The window is shown so the queued click can be delivered to the stop button.
    TfmTestEncoding* p = page();
    window_->show();
    p->btnArmenianText->click();
    int n = 0;
    // Counts the prints; at the third, a click on the stop button is queued. It lands while
    // printing still runs, so exactly three lines go out and no dialog is shown.
    EmulatorControl::script(Method::PrintStringWithFont, [p, &n](emu::CallContext& ctx) {
        if (++n == 3)
            testsupport::queueClick(p->btnStop);
        return ctx.runDefault();
    });
    p->btnPrint->click();
    EXPECT_EQ(printed(), ArmenianLines().mid(0, 3));
    EXPECT_EQ(dialogs_.shown().size(), 0);
    // The script is removed before the failure check so it does not stop that printing as well.
    EmulatorControl::clearScript(Method::PrintStringWithFont);

    // With the print failing, printing stops after its first line. The stop button is named for
    // the fixture's checks of the controls.
    checkFailures(p, {{&TfmTestEncoding::btnPrint, Method::PrintStringWithFont}},
                  {.after = [](TfmTestEncoding*, const auto&) { EXPECT_EQ(printed().size(), 1); },
                   .stopButtons = {&TfmTestEncoding::btnStop}});

    EmulatorControl::clearJournal();
    memoClear(p->Memo);
    p->btnPrint->click();
    EXPECT_TRUE(called().isEmpty()) << "an empty memo prints nothing";
}

TEST_F(TestEncodingPageTest, SavedTablesKeepEveryCharacter)
{
    TfmTestEncoding* p = page();
    // Nothing loaded: a new text file of this system, UTF-8 without a mark, lines ended by LF.
    p->edtEcrCodePage->click();
    dialogs_.answerFiles({file("refs.txt")});
    p->btnSave->click();
    EXPECT_EQ(contents(file("refs.txt")), (EcrCodePageLines().join("\n") + "\n").toUtf8());

    p->edtFontCodepage->click();
    dialogs_.answerFiles({file("table.txt")});
    p->btnSave->click();
    // The character table, control characters and U+00A0 included, is written in UTF-8 with
    // nothing dropped.
    EXPECT_EQ(contents(file("table.txt")), (CodePageLines().join("\n") + "\n").toUtf8());

    // Loaded back whole.
    memoClear(p->Memo);
    dialogs_.answerFiles({file("table.txt")});
    p->btnLoad->click();
    // Loaded back, every line equals the generated one and no message is shown.
    EXPECT_EQ(lines(p->Memo), CodePageLines());
    EXPECT_EQ(dialogs_.messageCount(), 0);
}

TEST_F(TestEncodingPageTest, ASaveKeepsTheEncodingOfTheFileLoaded)
{
    TfmTestEncoding* p = page();
    // A UTF-16LE file with its byte-order mark and CRLF endings. Saving it after the load gives
    // the same bytes, so the mark, the encoding and the line ends are all kept.
    QStringEncoder utf16(QStringConverter::Utf16LE, QStringConverter::Flag::WriteBom);
    write(file("in16.txt"), utf16.encode(QStringLiteral("первая\r\nвторая\r\n")));
    dialogs_.answerFiles({file("in16.txt"), file("out16.txt")});
    p->btnLoad->click();
    EXPECT_EQ(lines(p->Memo), (QStringList{"первая", "вторая"}));
    EXPECT_EQ(p->lblStrCount->text(), QStringLiteral("2"));
    p->btnSave->click();
    EXPECT_EQ(contents(file("out16.txt")), contents(file("in16.txt")));

    // The same for a Windows-1251 file: its bytes come back unchanged.
    write(file("in1251.txt"), cp1251::fromUnicode(QStringLiteral("строка\r\n")));
    dialogs_.answerFiles({file("in1251.txt"), file("out1251.txt")});
    p->btnLoad->click();
    p->btnSave->click();
    EXPECT_EQ(contents(file("out1251.txt")), contents(file("in1251.txt")));

    // Cancelled dialogs change nothing.
    dialogs_.answerFiles({QString(), QString()});
    p->btnLoad->click();
    p->btnSave->click();
    // The memo still holds the line of the 1251 file, and no driver call was made.
    EXPECT_EQ(lines(p->Memo), QStringList{"строка"});
    EXPECT_TRUE(called().isEmpty());
}

// A file in UTF-8 without a mark, as this system's editors write it, loads as its text and is
// saved as it was; one in Windows-1251 still loads as Windows-1251.
TEST_F(TestEncodingPageTest, AFileWithoutAMarkLoadsAsUtf8WhenItIsValidUtf8)
{
    TfmTestEncoding* p = page();
    struct Case {
        const char* in;
        const char* out;
        QByteArray bytes;
    };
    // The same text in two encodings, with CRLF endings. Each file loads as the same two lines and
    // is saved back byte for byte.
    const QString text = QStringLiteral("Строка\r\nвторая ёлка\r\n");
    const Case cases[] = {{"utf8.txt", "utf8-saved.txt", text.toUtf8()},
                          {"ansi.txt", "ansi-saved.txt", cp1251::fromUnicode(text)}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.in);
        write(file(c.in), c.bytes);
        dialogs_.answerFiles({file(c.in), file(c.out)});
        p->btnLoad->click();
        EXPECT_EQ(lines(p->Memo), (QStringList{"Строка", "вторая ёлка"}));
        p->btnSave->click();
        EXPECT_EQ(contents(file(c.out)), c.bytes);
    }
    // Neither load raises a message.
    EXPECT_EQ(dialogs_.messageCount(), 0);
    EXPECT_TRUE(called().isEmpty());
}

// The memo's text is kept whole across a restart: the no-break space of row 0xA0 comes back as
// itself, and is printed so.
TEST_F(TestEncodingPageTest, TheTableComesBackWholeAfterARestart)
{
    TfmTestEncoding* p = page();
    p->edtFontCodepage->click();
    // The window is destroyed and a new page opened, whose memo comes back from the saved
    // settings.
    window_.reset(); // the program ends, saving its settings
    p = page();
    EXPECT_EQ(lines(p->Memo), CodePageLines());
    p->btnPrint->click();
    const QStringList out = printed();
    ASSERT_EQ(out.size(), 16);
    // Row 0xA0's no-break space is still U+00A0 after the settings round trip, and goes out so to
    // the driver.
    EXPECT_EQ(out[10].at(5), QChar(0x00A0));
    EXPECT_EQ(out, CodePageLines());
}

// A text the encoding cannot hold goes out in UTF-8 that once: the next text it holds is saved in
// it again, on both memo pages alike.
TEST_F(TestEncodingPageTest, ASaveInUtf8DoesNotChangeTheEncodingOfLaterSaves)
{
    TfmTestEncoding* p = page();
    write(file("in1251.txt"), cp1251::fromUnicode(QStringLiteral("строка\r\n")));
    dialogs_.answerFiles({file("in1251.txt")});
    p->btnLoad->click();
    // The loaded 1251 file sets the page's encoding to Ansi.
    ASSERT_EQ(p->encoding(), memofile::TextEncoding::Ansi);
    p->btnArmenianText->click();
    dialogs_.answerFiles({file("armenian.txt")});
    p->btnSave->click();
    // The Armenian table cannot be written in 1251, so this save starts with the UTF-8 mark EF BB
    // BF; the page's encoding stays Ansi.
    EXPECT_TRUE(contents(file("armenian.txt")).startsWith("\xEF\xBB\xBF"));
    EXPECT_EQ(p->encoding(), memofile::TextEncoding::Ansi);

    p->Memo->setPlainText(QStringLiteral("строка"));
    dialogs_.answerFiles({file("line.txt")});
    p->btnSave->click();
    // The next Cyrillic line fits 1251 and goes out in it, with CRLF.
    EXPECT_EQ(contents(file("line.txt")), cp1251::fromUnicode(QStringLiteral("строка\r\n")));

    // Both dialogs offer text files and every file, those without an extension too.
    for (const auto& shown : dialogs_.shown()) {
        // Every file dialog recorded in this test, the load and the saves alike, must show files
        // with and without an extension.
        EXPECT_TRUE(testsupport::filterShows(shown.request.filter, QStringLiteral("notes.txt")));
        EXPECT_TRUE(testsupport::filterShows(shown.request.filter, QStringLiteral("notes")));
    }
    EXPECT_TRUE(called().isEmpty());
}

TEST_F(TestEncodingPageTest, TheFontDialogShowsTheMemoInTheFontChosen)
{
    TfmTestEncoding* p = page();
    // The chosen font differs from the memo's in size and weight. The second queued answer,
    // nullopt, cancels the next dialog.
    const QFont before = p->Memo->font();
    QFont chosen = before;
    chosen.setPointSize(before.pointSize() + 7);
    chosen.setBold(true);
    dialogs_.answerFonts({chosen, std::nullopt});
    p->btnFont->click();
    ASSERT_EQ(dialogs_.count(testsupport::ScriptedDialogs::Kind::Font), 1);
    EXPECT_EQ(dialogs_.shown().last().font, before) << "preset with the memo's font";
    EXPECT_EQ(p->Memo->font(), chosen);

    // Cancelled: the font stays.
    p->btnFont->click();
    EXPECT_EQ(dialogs_.count(testsupport::ScriptedDialogs::Kind::Font), 2);
    // The second dialog opens with the font chosen the first time, since it is now the memo's.
    EXPECT_EQ(dialogs_.shown().last().font, chosen);
    EXPECT_EQ(p->Memo->font(), chosen);
    EXPECT_TRUE(called().isEmpty());
}

} // namespace
