/*
 * Fills an editable memo with generated character tables or a loaded text file, and prints the
 * memo's lines on the register under the page's LongRun, which "Прервать" stops. Each table button
 * replaces the memo's whole text through SetLines. The line-count label is updated on every text
 * change and each time the page is shown. Printing first sets the font type from the spin box and
 * the ribbon and slip flags on the driver. It then hands the memo's lines and run_ to
 * fmuPrintText::PrintLines.
 */
#include "tester/pages/status-print/fmu_test_encoding.h"

#include "common/code_pages.h"
#include "common/dialogs.h"
#include "common/guard.h"
#include "driver/untdriver.h"
#include "tester/page_form.h"
#include "tester/page_helpers.h"
#include "tester/pages/status-print/text_printing.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QStringEncoder>

namespace fmuTestEncoding {

namespace {

// A line as the memo takes it: up to its first U+0000.
QString memoLine(const QString& line)
{
    // Row 0 of the code-page table starts with U+0000, so its line is cut right after the label
    // and keeps only the "0x" label and a space.
    const qsizetype nul = line.indexOf(QChar(0));
    return nul < 0 ? line : line.left(nul);
}

} // namespace

QStringList CodePageLines()
{
    QStringList lines;
    // Sixteen rows of sixteen codes cover 0 to 255. For example, row 3 holds codes 48 to 63.
    for (int row = 0; row < 16; ++row) {
        QString chars;
        for (int code = 16 * row; code < 16 * row + 16; ++code)
            chars += QChar(char16_t(code));
        lines << memoLine(QStringLiteral("0x") + hex(16 * row, 2) + QLatin1Char(' ') + chars);
    }
    return lines;
}

QStringList EcrCodePageLines()
{
    QStringList lines;
    // Thirty-two rows of eight references cover 0 to 255 as plain text. Row 1 holds "&#8;" through
    // "&#15;", so no control character reaches the memo itself.
    for (int row = 0; row < 32; ++row) {
        QString refs;
        for (int code = 8 * row; code < 8 * row + 8; ++code)
            refs += QStringLiteral("&#%1;").arg(code);
        lines << QStringLiteral("0x") + hex(8 * row, 2) + QLatin1Char(' ') + refs;
    }
    return lines;
}

QStringList ArmenianLines()
{
    QString block;
    // The block U+0530..U+058F has 96 characters, so the loop below makes 12 lines of eight. Each
    // line is labelled with the code of its first character, so the second line starts at U+0538.
    for (char16_t code = 0x0530; code <= 0x058F; ++code)
        block += QChar(code);
    QStringList lines;
    for (qsizetype i = 0; i < block.size(); i += 8)
        lines << QStringLiteral("0x") + hex(block.at(i).unicode(), 4) + QStringLiteral(": ") + block.mid(i, 8);
    return lines;
}

} // namespace fmuTestEncoding

using namespace fmuTestEncoding;

TfmTestEncoding::TfmTestEncoding(QWidget* parent) : TPage(parent)
{
    using T = TfmTestEncoding;
    PageForm f(this, "fmTestEncoding", "Кодировки", Texts::Resource);
    // The buttons above the text, which takes the free room of the page.
    f.flow([&] {
        btnPrint = f.button("btnPrint", "Печать", {}, &T::btnPrintClick);
        btnStop = f.button("btnStop", "Прервать", {}, &T::btnStopClick);
        btnLoad = f.button("btnLoad", "Загрузить", {}, &T::btnLoadClick);
        btnSave = f.button("btnSave", "Сохранить", {}, &T::btnSaveClick);
        edtFontCodepage = f.button("edtFontCodepage", "Кодовая страница", {}, &T::edtFontCodepageClick);
        edtEcrCodePage = f.button("edtEcrCodePage", "Кодовая страница ФР", {}, &T::edtEcrCodePageClick);
        btnArmenianText = f.button("btnArmenianText", "Армянский текст", {}, &T::btnArmenianTextClick);
        btnFont = f.button("btnFont", "Шрифт (Font)", {}, &T::btnFontClick);
    });
    f.label("lblText", "Текст:");
    Memo = f.listing("Memo", ScrollBars::Vertical);
    Memo->setReadOnly(false);
    f.form([&] {
        f.field("Количество строк:", "lblStrCountCaption", [&] { lblStrCount = f.label("lblStrCount", "0"); });
        seFontType = f.spin("seFontType", "Шрифт:", 1, 1, 10);
    });
    connect(Memo, &QPlainTextEdit::textChanged, this, guarded(this, &T::MemoChange));
    run_.setStyle({nullptr, btnStop});
    file_ = MemoTextFile(Memo);
}

void TfmTestEncoding::showEvent(QShowEvent* event)
{
    TPage::showEvent(event);
    // The label is recounted each time the page is shown, as well as on edits.
    MemoChange();
}

void TfmTestEncoding::MemoChange() { lblStrCount->setText(QString::number(memoLines(Memo).size())); }

void TfmTestEncoding::SetLines(const QStringList& lines)
{
    // The memo is cleared first, so a table replaces whatever was loaded or typed.
    memoClear(Memo);
    for (const QString& line : lines)
        memoAdd(Memo, line);
}

void TfmTestEncoding::edtFontCodepageClick() { SetLines(CodePageLines()); }
void TfmTestEncoding::edtEcrCodePageClick() { SetLines(EcrCodePageLines()); }
void TfmTestEncoding::btnArmenianTextClick() { SetLines(ArmenianLines()); }

void TfmTestEncoding::btnStopClick() { run_.stop(); }

void TfmTestEncoding::btnPrintClick()
{
    run_.run([this] {
        TDriver& d = Driver();
        // These properties are set again on every print, so a new font type in the spin box takes
        // effect at the next press.
        d.setFontType(seFontType->value());
        d.setUseReceiptRibbon(true);
        d.setUseJournalRibbon(true);
        d.setUseSlipDocument(true);
        d.setUseSlipCheck(false);
        // The text page's line printing: the same checks and waits.
        fmuPrintText::PrintLines(d, memoLines(Memo), run_);
    });
}

void TfmTestEncoding::btnLoadClick() { file_.open(this); }

void TfmTestEncoding::btnSaveClick() { file_.save(this); }

void TfmTestEncoding::btnFontClick()
{
    if (const std::optional<QFont> font = dialogs::chooseFont(Memo->font(), this))
        Memo->setFont(*font);
}
