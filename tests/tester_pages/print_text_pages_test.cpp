// The five text printing pages against the emulated register: the one-line prints with their
// flags, the memo printed line by line (stopped in the middle, ended by a failure), the memo's
// files in their encodings, the non-fiscal document, the title, cliché and end of document, the
// attributes, the print buffer read line by line or whole, and the printing operations.
#include "tests/support/page_test_fixture.h"
#include "tests/support/queued_input.h"

#include "common/code_pages.h"
#include "common/memo_text_file.h"
#include "driver/kelvane_meta.h"
#include "platform/emulator/area_documents.h"
#include "platform/emulator/emulator_codes.h"
#include "tester/long_run.h"
#include "tester/pages/status-print/fmu_print_attribute.h"
#include "tester/pages/status-print/fmu_print_buffer.h"
#include "tester/pages/status-print/fmu_print_header.h"
#include "tester/pages/status-print/fmu_print_operations.h"
#include "tester/pages/status-print/fmu_print_text.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QStringEncoder>
#include <QTextCursor>

#include <chrono>

namespace {

using emu::EmulatorControl;
using kelvane::DriverVariant;
using kelvane::Method;
using kelvane::Prop;

// Returns the method's name, read as Latin-1 from its metadata. This is the form in which called()
// lists calls, so each case can compare against it and label its trace with it.
QString name(Method m) { return QString::fromLatin1(kelvane::info(m).name); }

// Reads the whole file, or returns an empty array when it cannot be opened. A missing output file
// then shows up as a failed byte comparison.
QByteArray fileBytes(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Writes the bytes in one go, replacing any earlier content.
void writeFile(const QString& path, const QByteArray& data)
{
    QFile f(path);
    // An ASSERT inside a void helper returns from this helper only. The calling test goes on, and
    // its later checks fail on the missing file.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(data);
}

// Adds to PageTest a reading of the emulator's journal: the strings each print call was given.
class PrintTextPagesTest : public PageTest {
protected:
    // The strings sent by the method, in order.
    static QStringList sent(Method m)
    {
        // The journal is walked in call order. Entries of other methods are skipped, and so are
        // entries whose StringForPrinting was not written or holds something other than a QString.
        QStringList out;
        for (const emu::JournalEntry& e : EmulatorControl::journal())
            if (e.method == m)
                if (const auto v = e.written(Prop::StringForPrinting); v && std::holds_alternative<QString>(*v))
                    out << std::get<QString>(*v);
        return out;
    }
};

// ---- Text ----

TEST_F(PrintTextPagesTest, OneLinePrintsSendTheLineWithTheirFlags)
{
    // The four one-line buttons share one set of flags, set once on the page before the loop. The
    // flags are the same in every case; what differs is which of them each method sends.
    TfmPrintText* page = open<TfmPrintText>();
    ASSERT_NE(page, nullptr);
    page->edtStringForPrinting->setText(QStringLiteral("строка"));
    // The journal ribbon is turned off and carrying is turned on. Both are expected in every call,
    // so each method must send both.
    page->boxes.chbUseJournalRibbon->setChecked(false);
    page->boxes.chbCarryStrings->setChecked(true);
    page->boxes.chkUseSlipCheck->setChecked(true);
    page->seFontType->setValue(3);
    // slipCheck says whether the method sends UseSlipCheck at all. font says whether it sends
    // FontType, which takes the 3 set above.
    struct Case {
        QPushButton* button;
        Method method;
        bool slipCheck;
        bool font;
    };
    const Case cases[] = {{page->btnPrintString, Method::PrintString, true, false},
                          {page->btnPrintWideString, Method::PrintWideString, false, false},
                          {page->btnPrintStringWithFont, Method::PrintStringWithFont, false, true},
                          {page->btnPrintStringWithWrap, Method::PrintStringWithWrap, true, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(name(c.method).toStdString());
        // The emulator and its journal are emptied for each case, so called() and written(0, …)
        // refer to this button's call alone.
        EmulatorControl::reset();
        EmulatorControl::clearJournal();
        c.button->click();
        ASSERT_EQ(called(), QStringList{name(c.method)});
        EXPECT_EQ(written(0, Prop::StringForPrinting), DriverVariant(QStringLiteral("строка")));
        EXPECT_EQ(written(0, Prop::UseJournalRibbon), DriverVariant(false));
        EXPECT_EQ(written(0, Prop::CarryStrings), DriverVariant(true));
        // Of the four, only PrintString and PrintStringWithWrap send UseSlipCheck, though the box
        // is checked for all of them.
        EXPECT_EQ(written(0, Prop::UseSlipCheck).has_value(), c.slipCheck);
        // Only PrintStringWithFont sends FontType. For the others the property must be absent, not
        // merely 0.
        EXPECT_EQ(written(0, Prop::FontType), c.font ? std::optional(DriverVariant(3)) : std::nullopt);
        EXPECT_TRUE(EmulatorControl::paperLines().join('\n').contains(QStringLiteral("строка")));
        EXPECT_EQ(panel(), panelText(0));
        // After the print every button but "Stop" is on again, and "Stop" is off.
        EXPECT_TRUE(allEnabled(page, page->btnStop));
        EXPECT_FALSE(page->btnStop->isEnabled());
    }
}

TEST_F(PrintTextPagesTest, MemoLinesArePrintedAsTheListHoldsThem)
{
    TfmPrintText* page = open<TfmPrintText>();
    ASSERT_NE(page, nullptr);
    // The page opens with a fourteen-line default text in the memo.
    EXPECT_EQ(page->lblStrCount->text(), QStringLiteral("14"));
    page->btnPrint->click();
    // The memo print sends each memo line as it stands, one PrintStringWithFont call per line, in
    // order.
    EXPECT_EQ(sent(Method::PrintStringWithFont), lines(page->Memo));
    EXPECT_EQ(sent(Method::PrintStringWithFont).size(), 14);
    EXPECT_EQ(sent(Method::PrintStringWithFont).first(), QStringLiteral("«Мой дядя самых честных правил,"));
    // The memo print sends no UseSlipCheck and uses font 1.
    EXPECT_FALSE(written(0, Prop::UseSlipCheck).has_value());
    EXPECT_EQ(written(0, Prop::FontType), DriverVariant(1));

    struct Case {
        QString text;
        QStringList printed;
    };
    // A final newline ends the last line and adds no empty one. So "a\n\nb\n" gives three lines,
    // "a", "" and "b", and "\n" alone gives one empty line. An empty memo prints nothing.
    const Case cases[] = {{QString(), {}},
                          {QStringLiteral("a\n\nb\n"), {"a", "", "b"}},
                          {QStringLiteral("a\nb"), {"a", "b"}},
                          {QStringLiteral("\n"), {""}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        page->Memo->setPlainText(c.text);
        // The line count follows the memo as soon as its text is set, before any print.
        EXPECT_EQ(page->lblStrCount->text(), QString::number(c.printed.size()));
        EmulatorControl::clearJournal();
        page->btnPrint->click();
        EXPECT_EQ(sent(Method::PrintStringWithFont), c.printed);
        // With an empty memo, no call whose name contains "Print" is made at all.
        if (c.printed.isEmpty()) {
            EXPECT_EQ(called().filter(QStringLiteral("Print")), QStringList());
        }
        EXPECT_TRUE(allEnabled(page, page->btnStop));
        EXPECT_FALSE(page->btnStop->isEnabled());
    }
}

TEST_F(PrintTextPagesTest, StopAfterTheThirdLineAndFailureAtTheSecondEndThePrint)
{
    TfmPrintText* page = open<TfmPrintText>();
    ASSERT_NE(page, nullptr);
    // The window is shown so that the queued click reaches the page.
    window_->show();
    bool stopOn = false, othersOff = false;
    int printed = 0;
    // The default answer runs first, so the third line is really printed. Then the buttons are
    // sampled in the middle of the run and "Stop" is queued. The click is handled when the run
    // next processes its messages, so nothing after line three goes out.
    EmulatorControl::script(Method::PrintStringWithFont, [&](emu::CallContext& ctx) {
        const int32_t code = ctx.runDefault();
        if (++printed == 3) {
            stopOn = page->btnStop->isEnabled();
            othersOff = !page->btnPrint->isEnabled() && !page->btnPrintString->isEnabled();
            testsupport::queueClick(page->btnStop);
        }
        return code;
    });
    page->btnPrint->click();
    EXPECT_TRUE(stopOn);
    EXPECT_TRUE(othersOff);
    EXPECT_EQ(sent(Method::PrintStringWithFont).size(), 3);
    // Stopping changes nothing in the memo: it still holds its fourteen lines.
    EXPECT_EQ(lines(page->Memo).size(), 14) << "the memo is the input: no end line";
    EXPECT_TRUE(allEnabled(page, page->btnStop));
    EXPECT_FALSE(page->btnStop->isEnabled());

    // The next run starts with the flag cleared; a failure at the second line ends it.
    EmulatorControl::clearScript(Method::PrintStringWithFont);
    // The first call succeeds and the second fails. The run ends at the failed line, so exactly
    // two lines are sent.
    EmulatorControl::forceResults(Method::PrintStringWithFont, {0, emu::codes::kNoReceiptPaper});
    EmulatorControl::clearJournal();
    page->btnPrint->click();
    EXPECT_EQ(sent(Method::PrintStringWithFont).size(), 2);
    EXPECT_EQ(panel(), panelText(emu::codes::kNoReceiptPaper));
    // The failure is shown on the panel only; no message box is opened.
    EXPECT_EQ(dialogs_.messageCount(), 0);
    EXPECT_TRUE(allEnabled(page, page->btnStop));
    EXPECT_FALSE(page->btnStop->isEnabled());
}

TEST_F(PrintTextPagesTest, MemoFilesKeepTheirEncodingAndNeverLoseCharacters)
{
    TfmPrintText* page = open<TfmPrintText>();
    ASSERT_NE(page, nullptr);
    const QStringList text = {QStringLiteral("Строка один"), QString(), QStringLiteral("три")};
    struct Case {
        const char* name;
        memofile::TextEncoding encoding;
    };
    // Each encoding is written with CR LF line ends. It is loaded, and then saved under another
    // name.
    const Case cases[] = {{"utf16le", memofile::TextEncoding::Utf16LE},
                          {"ansi", memofile::TextEncoding::Ansi},
                          {"utf8", memofile::TextEncoding::Utf8}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString in = dir_.filePath(QString::fromLatin1(c.name) + QStringLiteral(".txt"));
        const QString out = dir_.filePath(QString::fromLatin1(c.name) + QStringLiteral("-saved.txt"));
        const QByteArray bytes = memofile::encodeText(text, {c.encoding, memofile::LineEnd::CrLf});
        writeFile(in, bytes);
        // Answers are taken in order: the open dialog gets the input path, and the save dialog
        // that follows gets the output path.
        dialogs_.answerFiles({in, out});
        page->btnOpenFile->click();
        EXPECT_EQ(lines(page->Memo), text);
        EXPECT_EQ(page->lblStrCount->text(), QStringLiteral("3"));
        // The page keeps the encoding of the file it loaded. Saving then reproduces the input byte
        // for byte.
        EXPECT_EQ(page->encoding(), c.encoding);
        page->btnSaveToFile->click();
        EXPECT_EQ(fileBytes(out), bytes);
    }
    // The filter is checked on the first dialog shown, the open dialog of the first case.
    EXPECT_EQ(dialogs_.shown().first().request.filter, QStringLiteral("Текстовые файлы (*.txt);;Все файлы (*)"));
    // Loading and saving files makes no driver calls.
    EXPECT_TRUE(called().isEmpty());

    // A text the Windows-1251 of the file last loaded cannot hold goes out as UTF-8 with its mark,
    // and comes back whole.
    TfmPrintText* fresh = open<TfmPrintText>();
    // ansi.txt was written by the loop above, so the fresh page starts with Windows-1251 as its
    // encoding.
    dialogs_.answerFiles({dir_.filePath(QStringLiteral("ansi.txt"))});
    fresh->btnOpenFile->click();
    ASSERT_EQ(fresh->encoding(), memofile::TextEncoding::Ansi);
    // The Japanese characters have no place in Windows-1251, while the Cyrillic ones do.
    fresh->Memo->setPlainText(QStringLiteral("日本 и Россия\n"));
    const QString saved = dir_.filePath(QStringLiteral("wide.txt"));
    // The same path serves both the save and the reopen that follows.
    dialogs_.answerFiles({saved, saved});
    fresh->btnSaveToFile->click();
    // The file starts with the UTF-8 mark EF BB BF. Its line ends in CR LF, as in the file last
    // loaded.
    EXPECT_EQ(fileBytes(saved), "\xEF\xBB\xBF" + QStringLiteral("日本 и Россия\r\n").toUtf8());
    fresh->Memo->clear();
    fresh->btnOpenFile->click();
    EXPECT_EQ(lines(fresh->Memo), QStringList{QStringLiteral("日本 и Россия")});

    // Cancelled dialogs change nothing; a file that cannot be read is shown as an error.
    dialogs_.answerFiles({QString(), dir_.filePath(QStringLiteral("missing.txt"))});
    fresh->btnOpenFile->click();
    EXPECT_EQ(lines(fresh->Memo), QStringList{QStringLiteral("日本 и Россия")});
    fresh->btnOpenFile->click();
    EXPECT_EQ(dialogs_.messageCount(), 1);
    EXPECT_EQ(lines(fresh->Memo), QStringList{QStringLiteral("日本 и Россия")});
}

// Files as the technicians' editors write them, opened on the page and saved again: the memo
// shows the text, and the saved file holds the bytes that were read.
TEST_F(PrintTextPagesTest, MemoFilesWithoutAMarkAreReadAsUtf8WhenTheyAreValidUtf8)
{
    TfmPrintText* page = open<TfmPrintText>();
    ASSERT_NE(page, nullptr);
    const QString russian = QStringLiteral("Строка один\r\n\r\nтри «ёж»\r\n");
    // This encoder builds the body of the UTF-16 case; the FF FE mark is prepended by hand.
    QStringEncoder utf16(QStringConverter::Utf16LE);
    struct Case {
        const char* name;
        QByteArray bytes;
        QStringList lines;
    };
    // In every case the saved file must equal the bytes read. The encoding, the mark and the line
    // ends (CR LF or LF) are all kept. The last line's end is kept as well.
    const Case cases[] = {
        {"utf8", russian.toUtf8(), {QStringLiteral("Строка один"), QString(), QStringLiteral("три «ёж»")}},
        {"cp1251",
         cp1251::fromUnicode(russian),
         {QStringLiteral("Строка один"), QString(), QStringLiteral("три «ёж»")}},
        {"utf8-bom",
         "\xEF\xBB\xBF" + russian.toUtf8(),
         {QStringLiteral("Строка один"), QString(), QStringLiteral("три «ёж»")}},
        {"utf16-bom",
         "\xFF\xFE" + QByteArray(utf16.encode(russian)),
         {QStringLiteral("Строка один"), QString(), QStringLiteral("три «ёж»")}},
        {"ascii", "Line one\r\nline two\r\n", {QStringLiteral("Line one"), QStringLiteral("line two")}},
        // As the editors of this system write them: lines ended by LF, which a save keeps.
        {"utf8-lf",
         QString(russian).replace(QStringLiteral("\r\n"), QStringLiteral("\n")).toUtf8(),
         {QStringLiteral("Строка один"), QString(), QStringLiteral("три «ёж»")}},
        {"cp1251-lf",
         cp1251::fromUnicode(QString(russian).replace(QStringLiteral("\r\n"), QStringLiteral("\n"))),
         {QStringLiteral("Строка один"), QString(), QStringLiteral("три «ёж»")}},
        {"ascii-lf", "Line one\nline two\n", {QStringLiteral("Line one"), QStringLiteral("line two")}},
        // A UTF-8 file cut in the middle of its last letter is no UTF-8: every byte a letter of
        // Windows-1251.
        {"cut-utf8", QStringLiteral("Сё").toUtf8().chopped(1) + "\r\n", {QStringLiteral("РЎС")}},
        // A letter of Windows-1251 in a UTF-8 text makes the whole file Windows-1251.
        {"mixed", QStringLiteral("Привет ").toUtf8() + "\xE6\r\n", {QStringLiteral("РџСЂРёРІРµС‚ ж")}},
    };
    // Each case opens its file, checks the memo's lines, and saves to a second file. The two files
    // are compared byte for byte.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString in = dir_.filePath(QString::fromLatin1(c.name) + QStringLiteral(".txt"));
        const QString out = dir_.filePath(QString::fromLatin1(c.name) + QStringLiteral("-saved.txt"));
        writeFile(in, c.bytes);
        dialogs_.answerFiles({in, out});
        page->btnOpenFile->click();
        EXPECT_EQ(lines(page->Memo), c.lines);
        page->btnSaveToFile->click();
        EXPECT_EQ(fileBytes(out), c.bytes);
    }
    // No case, not even the two read as Windows-1251, produces an error message.
    EXPECT_EQ(dialogs_.messageCount(), 0);

    // A UTF-8 file edited on the page is saved in UTF-8 again, without a mark, its lines ended
    // by LF as they were.
    writeFile(dir_.filePath(QStringLiteral("notes.txt")), QStringLiteral("Заметка\n").toUtf8());
    // The first answer opens notes.txt and the second names the save target.
    dialogs_.answerFiles(
        {dir_.filePath(QStringLiteral("notes.txt")), dir_.filePath(QStringLiteral("notes-saved.txt"))});
    page->btnOpenFile->click();
    // The new line is added at the end, after the existing LF. The saved text then has two
    // LF-ended lines.
    page->Memo->moveCursor(QTextCursor::End);
    page->Memo->insertPlainText(QStringLiteral("Вторая строка\n"));
    page->btnSaveToFile->click();
    EXPECT_EQ(fileBytes(dir_.filePath(QStringLiteral("notes-saved.txt"))),
              QStringLiteral("Заметка\nВторая строка\n").toUtf8());

    // A text typed on the page, no file loaded, is saved as a new file of this system: UTF-8
    // without a mark, lines ended by LF.
    TfmPrintText* fresh = open<TfmPrintText>();
    // The typed text has no final newline. The save adds one, so "конец" becomes "конец\n".
    fresh->Memo->setPlainText(QStringLiteral("Новый текст\n\nконец"));
    dialogs_.answerFiles({dir_.filePath(QStringLiteral("new.txt"))});
    fresh->btnSaveToFile->click();
    EXPECT_EQ(fileBytes(dir_.filePath(QStringLiteral("new.txt"))), QStringLiteral("Новый текст\n\nконец\n").toUtf8());
    // Like loading, saving typed text makes no driver calls.
    EXPECT_TRUE(called().isEmpty());
}

// A long text loaded from a file (150 lines, some 7,000 characters) is kept whole to the next
// start of the program, and printed whole then.
TEST_F(PrintTextPagesTest, ALoadedLongTextComesBackWholeAfterARestart)
{
    TfmPrintText* page = open<TfmPrintText>();
    ASSERT_NE(page, nullptr);
    QStringList text;
    // Lines are numbered 001 to 150 with three zero-padded digits. Each is about 45 characters, so
    // the text is well over 6,500 characters.
    for (int i = 1; i <= 150; ++i)
        text << QStringLiteral("%1. Мой дядя самых честных правил, когда не").arg(i, 3, 10, QLatin1Char('0'));
    const QString in = dir_.filePath(QStringLiteral("long.txt"));
    writeFile(in, (text.join(QLatin1Char('\n')) + QLatin1Char('\n')).toUtf8());
    // This guards the size the test depends on, in case the sample line is shortened.
    ASSERT_GT(text.join(QLatin1Char('\n')).size(), 6500);
    dialogs_.answerFiles({in});
    page->btnOpenFile->click();
    ASSERT_EQ(lines(page->Memo), text);

    // Destroying the window ends the program's session. Opening the page again builds it from the
    // saved settings.
    window_.reset(); // the program ends, saving its settings
    page = open<TfmPrintText>();
    ASSERT_NE(page, nullptr);
    const QStringList back = lines(page->Memo);
    EXPECT_EQ(back.size(), text.size());
    // EXPECT_TRUE on the comparison keeps a failure's output short. The last line kept is shown to
    // tell where the text was cut.
    EXPECT_TRUE(back == text) << "the last line kept: " << back.value(back.size() - 1).toStdString();
    EXPECT_EQ(page->lblStrCount->text(), QStringLiteral("150"));
    page->btnPrint->click();
    // The print after the restart sends all 150 lines, in order.
    EXPECT_TRUE(sent(Method::PrintStringWithFont) == text);
    EXPECT_EQ(panel(), panelText(0));
}

TEST_F(PrintTextPagesTest, NonfiscalDocumentOpensAndCloses)
{
    TfmPrintText* page = open<TfmPrintText>();
    ASSERT_NE(page, nullptr);
    page->btnOpenNonfiscalDocument->click();
    bool open = false;
    // The document's state is read straight from the emulated device, not through the driver.
    device([&](emu::EmulatedDevice& d) { open = d.state<emu::DocumentsState>().nonfiscalOpen; });
    EXPECT_TRUE(open);
    EXPECT_EQ(panel(), panelText(0));
    page->btnCloseNonFiscalDocument->click();
    device([&](emu::EmulatedDevice& d) { open = d.state<emu::DocumentsState>().nonfiscalOpen; });
    EXPECT_FALSE(open);
    EXPECT_EQ(called(), QStringList({"OpenNonfiscalDocument", "CloseNonFiscalDocument"}));
    EXPECT_FALSE(page->btnStop->isEnabled());
}

TEST_F(PrintTextPagesTest, TextPageFailures)
{
    // Each button is paired with the call whose failure it must show. For the memo print, that is
    // PrintStringWithFont.
    checkFailures(open<TfmPrintText>(),
                  {{&TfmPrintText::btnPrintString, Method::PrintString},
                   {&TfmPrintText::btnPrintWideString, Method::PrintWideString},
                   {&TfmPrintText::btnPrintStringWithFont, Method::PrintStringWithFont},
                   {&TfmPrintText::btnPrintStringWithWrap, Method::PrintStringWithWrap},
                   {&TfmPrintText::btnPrint, Method::PrintStringWithFont},
                   {&TfmPrintText::btnOpenNonfiscalDocument, Method::OpenNonfiscalDocument},
                   {&TfmPrintText::btnCloseNonFiscalDocument, Method::CloseNonFiscalDocument}},
                  {.stopButton = &TfmPrintText::btnStop});
}

// ---- Header ----

TEST_F(PrintTextPagesTest, TitleShowsTheThroughNumberOrClearsIt)
{
    TfmPrintHeader* page = open<TfmPrintHeader>();
    ASSERT_NE(page, nullptr);
    // The second title button exists on the page but is not shown.
    EXPECT_FALSE(page->btnPrintDocumentTitle2->isVisible());
    page->edtDocumentName->setText(QStringLiteral("Накладная"));
    page->seDocumentNumber->setValue(7);
    page->btnPrintDocumentTitle->click();
    EXPECT_EQ(called(), QStringList{"PrintDocumentTitle"});
    EXPECT_EQ(written(0, Prop::DocumentNumber), DriverVariant(7));
    EXPECT_EQ(written(0, Prop::DocumentName), DriverVariant(QStringLiteral("Накладная")));
    // The driver is asked for the number of the open document. The page's field must show that
    // same number.
    int32_t number = 0;
    {
        TDriver& d = Driver();
        number = d.OpenDocumentNumber();
    }
    EXPECT_EQ(page->edtOpenDocumentNumber->text(), QString::number(number));
    EXPECT_TRUE(EmulatorControl::paperLines().join('\n').contains(QStringLiteral("Накладная")));

    // When the title fails, the field is emptied rather than left with the earlier number.
    EmulatorControl::forceResult(Method::PrintDocumentTitle, emu::codes::kNoReceiptPaper);
    page->btnPrintDocumentTitle->click();
    EXPECT_TRUE(page->edtOpenDocumentNumber->text().isEmpty());
    EXPECT_EQ(panel(), panelText(emu::codes::kNoReceiptPaper));
}

TEST_F(PrintTextPagesTest, ClicheTrailerAndEndOfDocument)
{
    TfmPrintHeader* page = open<TfmPrintHeader>();
    ASSERT_NE(page, nullptr);
    page->btnPrintCliche->click();
    page->btnPrintTrailer->click();
    page->btnFinishDocument->click();
    EXPECT_EQ(called(), QStringList({"PrintCliche", "PrintTrailer", "FinishDocument"}));
    // FinishDocument is the third call. With its box checked, as the page starts, it sends mode 1;
    // unchecked, it sends 0.
    EXPECT_EQ(written(2, Prop::FinishDocumentMode), DriverVariant(1));
    EXPECT_TRUE(EmulatorControl::paperLines().contains(QStringLiteral("СПАСИБО ЗА ПОКУПКУ!")));
    page->chkFinishDocumentMode->setChecked(false);
    EmulatorControl::clearJournal();
    page->btnFinishDocument->click();
    EXPECT_EQ(written(0, Prop::FinishDocumentMode), DriverVariant(0));

    // The hidden title run: ten titles, each waited for.
    EmulatorControl::clearJournal();
    // click() works on the hidden button too. Each of its ten titles is followed by a
    // WaitForPrinting.
    page->btnPrintDocumentTitle2->click();
    EXPECT_EQ(called().count(QStringLiteral("PrintDocumentTitle")), 10);
    EXPECT_EQ(called().count(QStringLiteral("WaitForPrinting")), 10);
}

TEST_F(PrintTextPagesTest, HeaderPageFailures)
{
    checkFailures(open<TfmPrintHeader>(), {{&TfmPrintHeader::btnPrintDocumentTitle, Method::PrintDocumentTitle},
                                           {&TfmPrintHeader::btnPrintCliche, Method::PrintCliche},
                                           {&TfmPrintHeader::btnPrintTrailer, Method::PrintTrailer},
                                           {&TfmPrintHeader::btnFinishDocument, Method::FinishDocument}});
}

// ---- Attributes ----

TEST_F(PrintTextPagesTest, AttributeCarriesTheMemoWithCrLfAndAllAttributesRunToTheEnd)
{
    TfmPrintAttribute* page = open<TfmPrintAttribute>();
    ASSERT_NE(page, nullptr);
    // The page opens with "test1" as the attribute text.
    EXPECT_EQ(page->memAttribute->toPlainText(), QStringLiteral("test1"));
    page->seAttributeNumber->setValue(12);
    page->memAttribute->setPlainText(QStringLiteral("первая\nвторая"));
    page->btnPrintAttribute->click();
    EXPECT_EQ(called(), QStringList{"PrintAttribute"});
    EXPECT_EQ(written(0, Prop::AttributeNumber), DriverVariant(12));
    // Each line break in the memo goes to the driver as CR LF.
    EXPECT_EQ(written(0, Prop::AttributeValue), DriverVariant(QStringLiteral("первая\r\nвторая")));

    // The memo's whole text: a no-break space stays one.
    EmulatorControl::clearJournal();
    page->memAttribute->setPlainText(QStringLiteral("10\u00A0000 руб.\nитог"));
    page->btnPrintAttribute->click();
    EXPECT_EQ(written(0, Prop::AttributeValue), DriverVariant(QStringLiteral("10\u00A0000 руб.\r\nитог")));

    EmulatorControl::clearJournal();
    // PrintAttribute is made to fail, yet the run still makes its 256 calls: a failed attribute
    // does not end it.
    EmulatorControl::forceResult(Method::PrintAttribute, emu::codes::kNoReceiptPaper, 3);
    page->btnPrintAttributes->click();
    // The attributes are numbered 0 to 255, one call each. The last carries a single space as its
    // value.
    EXPECT_EQ(called().size(), 256);
    EXPECT_EQ(written(255, Prop::AttributeNumber), DriverVariant(255));
    EXPECT_EQ(written(255, Prop::AttributeValue), DriverVariant(QStringLiteral(" ")));
    EXPECT_TRUE(allEnabled(page));
}

// The 256 calls run as a long run: the window's messages go through between them (a button of
// another page pressed meanwhile is handled at once), every other run is refused meanwhile, and
// the page's buttons are off until the end.
TEST_F(PrintTextPagesTest, AllAttributesKeepTheWindowAliveAndOtherRunsWait)
{
    TfmPrintAttribute* page = open<TfmPrintAttribute>();
    // Each reading of the clock moves it on by one pace. The run therefore finds time passing at
    // every check and lets the window's messages through.
    LongRun::setClock([t = std::chrono::steady_clock::time_point{}]() mutable { return t += LongRun::kPace; });
    TPage other;
    LongRun otherRun(&other);
    int callsBefore = -1;
    bool buttonsOff = false;
    bool otherRan = false;
    // The action runs after the PrintAttribute call whose number is 10. By then at least the
    // eleven calls for 0 to 10 are in the journal.
    otherOperationAfter(
        Method::PrintAttribute, [](emu::CallContext& ctx) { return ctx.getInt(Prop::AttributeNumber) == 10; },
        [&] {
            callsBefore = int(called().size());
            buttonsOff = !page->btnPrintAttribute->isEnabled() && !page->btnPrintAttributes->isEnabled();
            // A run on another page is refused while this one lasts, and a warning names the
            // running page.
            otherRan = otherRun.run([] {});
        });
    page->btnPrintAttributes->click();
    // The default clock is restored, so later tests are not paced by this one.
    LongRun::setClock({});

    EXPECT_EQ(called().size(), 256);
    EXPECT_GE(callsBefore, 11);
    EXPECT_LT(callsBefore, 256) << "the window's messages went through during the run";
    EXPECT_TRUE(buttonsOff);
    EXPECT_FALSE(otherRan);
    EXPECT_EQ(dialogs_.texts(testsupport::ScriptedDialogs::Kind::Warning),
              QStringList{"Выполняется операция на странице \"Реквизиты\". Новая операция не начата: дождитесь ее "
                          "окончания."});
    EXPECT_TRUE(allEnabled(page));
    // When the 256 calls end, no long run is left marked as running.
    EXPECT_FALSE(LongRun::anyRunning());
}

// ---- Buffer ----

TEST_F(PrintTextPagesTest, BufferCountLineAndWholeBuffer)
{
    TfmPrintBuffer* page = open<TfmPrintBuffer>();
    ASSERT_NE(page, nullptr);
    EXPECT_FALSE(page->btnStop->isEnabled());
    // An empty buffer: two count lines, an empty whole buffer.
    EXPECT_EQ(press(page->btnReadPrintBufferLineNumber, page->Memo),
              QStringList({"Количество строк в буфере печати : 0", "Количество напечатаных строк : 0"}));
    EXPECT_EQ(press(page->btnReadPrintBuffer, page->Memo), QStringList());

    // Twelve lines are printed through the driver directly, to fill the print buffer.
    for (int i = 0; i < 12; ++i) {
        Driver().setStringForPrinting(QStringLiteral("line %1").arg(i));
        ASSERT_EQ(Driver().PrintString(), 0);
    }
    EmulatorControl::clearJournal();
    const QStringList whole = press(page->btnReadPrintBuffer, page->Memo);
    ASSERT_EQ(whole.size(), 12);
    // The whole-buffer read numbers each line with three digits and a colon, starting from 000.
    EXPECT_EQ(whole.first(), QStringLiteral("000: line 0"));
    EXPECT_EQ(whole.last(), QStringLiteral("011: line 11"));
    // Reading the whole buffer makes one ReadPrintBufferLine call per line.
    EXPECT_EQ(called().count(QStringLiteral("ReadPrintBufferLine")), 12);
    EXPECT_FALSE(page->btnStop->isEnabled());
    EXPECT_TRUE(allEnabled(page, page->btnStop));

    page->seLineNumber->setValue(4);
    // The line number and format chosen on the page are what the single-line read sends.
    page->cbPrintBufferFormat->setCurrentIndex(2);
    EmulatorControl::clearJournal();
    EXPECT_EQ(press(page->btnReadPrintBufferLine, page->Memo), QStringList{"line 4"});
    EXPECT_EQ(written(0, Prop::LineNumber), DriverVariant(4));
    EXPECT_EQ(written(0, Prop::PrintBufferFormat), DriverVariant(2));
    EXPECT_FALSE(page->btnStop->isEnabled());

    // After the twelve prints, both counts read 12.
    EXPECT_EQ(press(page->btnReadPrintBufferLineNumber, page->Memo),
              QStringList({"Количество строк в буфере печати : 12", "Количество напечатаных строк : 12"}));

    // "Очистить" empties the memo only; "Очистить буфер печати" the buffer.
    EmulatorControl::clearJournal();
    EXPECT_EQ(press(page->btnClear, page->Memo), QStringList());
    EXPECT_TRUE(called().isEmpty());
    page->btnClearPrintBuffer->click();
    EXPECT_EQ(called(), QStringList{"ClearPrintBuffer"});
    // Once the buffer is cleared, the whole-buffer read comes back empty.
    EXPECT_EQ(press(page->btnReadPrintBuffer, page->Memo), QStringList());
}

TEST_F(PrintTextPagesTest, WholeBufferStopsInTheMiddle)
{
    TfmPrintBuffer* page = open<TfmPrintBuffer>();
    ASSERT_NE(page, nullptr);
    window_->show();
    for (int i = 0; i < 10; ++i) {
        Driver().setStringForPrinting(QStringLiteral("line %1").arg(i));
        ASSERT_EQ(Driver().PrintString(), 0);
    }
    bool stopOn = false;
    EmulatorControl::script(Method::ReadPrintBufferLine, [&](emu::CallContext& ctx) {
        const int32_t code = ctx.runDefault();
        if (ctx.getInt(Prop::LineNumber) == 4) {
            stopOn = page->btnStop->isEnabled() && !page->btnReadPrintBuffer->isEnabled();
            testsupport::queueClick(page->btnStop);
        }
        return code;
    });
    const QStringList memo = press(page->btnReadPrintBuffer, page->Memo);
    EXPECT_TRUE(stopOn);
    ASSERT_EQ(memo.size(), 5) << "stopped silently after line 4";
    EXPECT_EQ(memo.last(), QStringLiteral("004: line 4"));
    EXPECT_FALSE(page->btnStop->isEnabled());
    EXPECT_TRUE(allEnabled(page, page->btnStop));
}

TEST_F(PrintTextPagesTest, BufferPageFailures)
{
    TfmPrintBuffer* page = open<TfmPrintBuffer>();
    // The whole-buffer read begins with ReadPrintBufferLineNumber, so that is the call whose
    // failure it must show. A failure empties the memo.
    checkFailures(page,
                  {{&TfmPrintBuffer::btnReadPrintBufferLineNumber, Method::ReadPrintBufferLineNumber},
                   {&TfmPrintBuffer::btnReadPrintBufferLine, Method::ReadPrintBufferLine},
                   {&TfmPrintBuffer::btnReadPrintBuffer, Method::ReadPrintBufferLineNumber}},
                  {.clearedMemo = &TfmPrintBuffer::Memo, .stopButton = &TfmPrintBuffer::btnStop});
    // Clearing the buffer leaves the memo as it was.
    checkFailures(page, {{&TfmPrintBuffer::btnClearPrintBuffer, Method::ClearPrintBuffer}},
                  {.stopButton = &TfmPrintBuffer::btnStop,
                   .before = [](TfmPrintBuffer* p, const auto&) { p->Memo->setPlainText(QStringLiteral("old\n")); },
                   .after = [](TfmPrintBuffer* p, const auto&) { EXPECT_EQ(lines(p->Memo), QStringList{"old"}); }});
}

// ---- Operations ----

TEST_F(PrintTextPagesTest, OperationsSendTheirProperties)
{
    TfmPrintOperations* page = open<TfmPrintOperations>();
    ASSERT_NE(page, nullptr);
    // Three lines are fed on the receipt ribbon only; the slip document is off.
    page->seStringQuantity->setValue(3);
    page->chbUseJournalRibbon2->setChecked(false);
    page->btnFeedDocument->click();
    EXPECT_EQ(written(0, Prop::StringQuantity), DriverVariant(3));
    EXPECT_EQ(written(0, Prop::UseReceiptRibbon), DriverVariant(true));
    EXPECT_EQ(written(0, Prop::UseJournalRibbon), DriverVariant(false));
    EXPECT_EQ(written(0, Prop::UseSlipDocument), DriverVariant(false));

    // Each click adds one journal entry. written(n, …) follows the call order: FeedDocument is 0,
    // Test is 1, the two cuts are 4 and 5, and JournalOperation is 6.
    page->sePeriod->setValue(2);
    page->btnTest->click();
    EXPECT_EQ(written(1, Prop::RunningPeriod), DriverVariant(2));
    page->btnInterruptTest->click();
    page->btnContinuePrint->click();
    page->btnCutCheck->click();
    // The first cut, at index 0 of the combo box, sends false; index 1 sends true.
    EXPECT_EQ(written(4, Prop::CutType), DriverVariant(false));
    page->cbCutType->setCurrentIndex(1);
    page->btnCutCheck->click();
    EXPECT_EQ(written(5, Prop::CutType), DriverVariant(true));
    page->cbJrnOperationType->setCurrentIndex(1);
    page->btnJournalOperation->click();
    EXPECT_EQ(written(6, Prop::OperationType), DriverVariant(1));
    EXPECT_EQ(called(), QStringList({"FeedDocument", "Test", "InterruptTest", "ContinuePrint", "CutCheck", "CutCheck",
                                     "JournalOperation"}));
    // After the seven operations, every button on the page is enabled.
    EXPECT_TRUE(allEnabled(page));
}

TEST_F(PrintTextPagesTest, OperationsPageFailures)
{
    checkFailures(open<TfmPrintOperations>(), {{&TfmPrintOperations::btnFeedDocument, Method::FeedDocument},
                                               {&TfmPrintOperations::btnContinuePrint, Method::ContinuePrint},
                                               {&TfmPrintOperations::btnTest, Method::Test},
                                               {&TfmPrintOperations::btnInterruptTest, Method::InterruptTest},
                                               {&TfmPrintOperations::btnCutCheck, Method::CutCheck},
                                               {&TfmPrintOperations::btnJournalOperation, Method::JournalOperation}});
}

} // namespace
