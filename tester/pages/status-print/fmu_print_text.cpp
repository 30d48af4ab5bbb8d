/*
 * Builds the "Текст" page and its handlers. There is a group for printing one line in four ways, a
 * group that opens and closes a non-fiscal document, and a memo of text with buttons to print it,
 * load it from a file and save it. Each one-line print runs under an OperationScope, sets the
 * flags and the line through setLine, then calls one driver method. The memo print runs through
 * run_, which "Прервать" stops; PrintLines gets that run so it can end early. The line-count label
 * follows every text change in the memo and is refreshed whenever the page is shown.
 */
#include "tester/pages/status-print/fmu_print_text.h"

#include "driver/untdriver.h"
#include "tester/page_form.h"
#include "tester/page_helpers.h"
#include "tester/pages/status-print/print_flags.h"
#include "tester/pages/status-print/text_printing.h"

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>

namespace {

// Default text of the memo, fourteen lines each ending in a newline, decoded as UTF-8 in the
// constructor.
const char* const kVerse = "«Мой дядя самых честных правил,\n"
                           "Когда не в шутку занемог,\n"
                           "Он уважать себя заставил\n"
                           "И лучше выдумать не мог.\n"
                           "Его пример другим наука;\n"
                           "Но, боже мой, какая скука\n"
                           "С больным сидеть и день и ночь,\n"
                           "Не отходя ни шагу прочь!\n"
                           "Какое низкое коварство\n"
                           "Полуживого забавлять,\n"
                           "Ему подушки поправлять,\n"
                           "Печально подносить лекарство,\n"
                           "Вздыхать и думать про себя:\n"
                           "Когда же черт возьмет тебя!»\n";

} // namespace

TfmPrintText::TfmPrintText(QWidget* parent) : TPage(parent)
{
    using T = TfmPrintText;
    PageForm f(this, "fmPrintText", "Текст", Texts::Resource);
    f.group("Печать строк", [&] {
        f.form([&] {
            // The line that all four one-line prints send as StringForPrinting, capped at 4096
            // characters.
            edtStringForPrinting =
                f.edit("edtStringForPrinting", "Строка:", R("Строка для печати"), {.maxLength = 4096});
            seFontType = f.spin("seFontType", "Шрифт:", 1, 1, 9);
        });
        // The print-flag boxes; setLine and btnPrintClick both read their flags through
        // boxes.flags() before every print.
        boxes.add(f, true);
        f.buttonRow([&] {
            btnPrintString = f.button("btnPrintString", "Печать строки", "PrintString", &T::btnPrintStringClick);
            btnPrintWideString =
                f.button("btnPrintWideString", "Жирная строка", "PrintWideString", &T::btnPrintWideStringClick);
            btnPrintStringWithFont = f.button("btnPrintStringWithFont", "Строка шрифтом", "PrintStringWithFont",
                                              &T::btnPrintStringWithFontClick);
            btnPrintStringWithWrap = f.button("btnPrintStringWithWrap", "Печать строки c переносом",
                                              "PrintStringWithWrap", &T::btnPrintStringWithWrapClick);
        });
    });
    // The document's two buttons above the text, which takes the rest of the height.
    f.group("Нефискальный документ", [&] {
        f.buttonRow([&] {
            btnOpenNonfiscalDocument = f.button("btnOpenNonfiscalDocument", "Открыть нефискальный документ",
                                                "OpenNonFiscalDocument", &T::btnOpenNonfiscalDocumentClick);
            btnCloseNonFiscalDocument = f.button("btnCloseNonFiscalDocument", "Закрыть нефискальный документ",
                                                 "CloseNonFiscalDocument", &T::btnCloseNonFiscalDocumentClick);
        });
    });
    f.group("Печать текста", [&] {
        // The buttons above the text, wrapping at the tab's width.
        f.flow([&] {
            // This button shares the "PrintString" tag with btnPrintString, but its handler prints
            // the whole memo line by line.
            btnPrint = f.button("btnPrint", "Печать", "PrintString", &T::btnPrintClick);
            btnOpenFile = f.button("btnOpenFile", "Открыть файл", {}, &T::btnOpenFileClick);
            btnSaveToFile = f.button("btnSaveToFile", "Сохранить в файл", {}, &T::btnSaveToFileClick);
            btnStop = f.button("btnStop", "Прервать", {}, &T::btnStopClick);
        });
        // A stretch of 1 gives the memo all the height left over in the group.
        f.row([&] { Memo = f.listing("Memo", ScrollBars::Both); }, 1);
        f.row([&] {
            f.label("lblStrCountCaption", "Количество строк:");
            lblStrCount = f.label("lblStrCount", QStringLiteral("0"));
            f.stretch();
        });
    });
    // The memo is the text to print: editable, as the listing memo in every other respect.
    Memo->setReadOnly(false);
    // The constant holds UTF-8 bytes, so fromUtf8 is needed to keep the Cyrillic text intact.
    Memo->setPlainText(QString::fromUtf8(kVerse));
    // setPlainText above fired textChanged before this connection existed, so the explicit
    // updateStrCount call below is what counts the default verse.
    connect(Memo, &QPlainTextEdit::textChanged, this, &TfmPrintText::updateStrCount);
    updateStrCount();
    // Ties btnStop to run_ so that a run can enable it; the first slot is left empty.
    run_.setStyle({nullptr, btnStop});
    // Attached only here, since Memo is null until the form above creates it.
    file_ = MemoTextFile(Memo);
}

void TfmPrintText::EnableButtons(bool value)
{
    // The base call switches every button together; when enabling, "Прервать" is switched off
    // again, because it only has a use while run_ is active.
    TPage::EnableButtons(value);
    if (value)
        btnStop->setEnabled(false);
}

void TfmPrintText::showEvent(QShowEvent* event)
{
    TPage::showEvent(event);
    updateStrCount();
}

void TfmPrintText::updateStrCount() { lblStrCount->setText(QString::number(memoLines(Memo).size())); }

// withSlipCheck is true for PrintString and PrintStringWithWrap and false for the wide and font
// prints. The flags are set before the line in each case.
void TfmPrintText::setLine(bool withSlipCheck)
{
    SetPrintFlags(Driver(), boxes.flags(), withSlipCheck);
    Driver().setStringForPrinting(edtStringForPrinting->text());
}

void TfmPrintText::btnPrintStringClick()
{
    OperationScope scope(this);
    setLine(true);
    Driver().PrintString();
}

void TfmPrintText::btnPrintWideStringClick()
{
    OperationScope scope(this);
    setLine(false);
    Driver().PrintWideString();
}

void TfmPrintText::btnPrintStringWithFontClick()
{
    OperationScope scope(this);
    setLine(false);
    // Set after setLine and just before the call, so the font spinner only affects this print and
    // the memo print.
    Driver().setFontType(seFontType->value());
    Driver().PrintStringWithFont();
}

void TfmPrintText::btnPrintStringWithWrapClick()
{
    OperationScope scope(this);
    setLine(true);
    Driver().PrintStringWithWrap();
}

void TfmPrintText::btnPrintClick()
{
    // The flags go without the slip check and the font comes from the same spinner, so every memo
    // line is printed in one font. The lines are read from the memo once, when the run starts.
    run_.run([this] {
        TDriver& d = Driver();
        SetPrintFlags(d, boxes.flags(), false);
        d.setFontType(seFontType->value());
        fmuPrintText::PrintLines(d, memoLines(Memo), run_);
    });
}

// Asks run_ to stop; PrintLines sees the request through the run it was given.
void TfmPrintText::btnStopClick() { run_.stop(); }

void TfmPrintText::btnOpenNonfiscalDocumentClick()
{
    OperationScope scope(this);
    Driver().OpenNonfiscalDocument();
}

void TfmPrintText::btnCloseNonFiscalDocumentClick()
{
    OperationScope scope(this);
    Driver().CloseNonFiscalDocument();
}

// Loading through file_ also records the file's encoding, which encoding() then reports for
// saving.
void TfmPrintText::btnOpenFileClick() { file_.open(this); }

void TfmPrintText::btnSaveToFileClick() { file_.save(this); }
