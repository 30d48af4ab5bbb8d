/*
 * Reads font metrics, prints a sample, loads, hashes and resets fonts, and writes the results to
 * the memo through the MemoListing member, whose aligned lines the metrics handlers build with
 * AddLine. The metrics reads stop quietly on a non-zero driver result, while the print, load, hash
 * and reset go through Check. The chosen-file and small-font buttons share LoadFont, which reports
 * progress and failure in the memo itself.
 */
#include "tester/pages/service/fmu_font.h"

#include "common/dialogs.h"
#include "common/guard.h"
#include "driver/untdriver.h"
#include "tester/long_run.h"
#include "tester/page_form.h"

#include <QCoreApplication>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>

namespace fmuFont {

QString GetSmallFontFileName()
{
    return QCoreApplication::applicationDirPath() + QStringLiteral("/../Fonts/font_9.spf");
}

} // namespace fmuFont

using namespace fmuFont;

TfmFont::TfmFont(QWidget* parent) : TPage(parent)
{
    using T = TfmFont;
    PageForm f(this, "fmFont", "Шрифты", Texts::Resource);
    // The inputs and the buttons above the listing, which takes the rest of the page.
    f.form([&] { seFontType = f.spin("seFontType", "Номер шрифта:", 1); });
    f.flow([&] {
        btnGetFontMetrics = f.button("btnGetFontMetrics", "Параметры шрифта", {}, &T::btnGetFontMetricsClick);
        btnGetFontsMetrics = f.button("btnGetFontsMetrics", "Параметры шрифтов", {}, &T::btnGetFontsMetricsClick);
        btnTestPrint = f.button("btnTestPrint", "Пробная печать", {}, &T::btnTestPrintClick);
        btnLoadFont = f.button("btnLoadFont", "Загрузить шрифт...*", {}, &T::btnLoadFontClick);
        btnLoadSmallFont = f.button("btnLoadSmallFont", "Загрузить мелкий шрифт", {}, &T::btnLoadSmallFontClick);
        btnReadFontHash = f.button("btnReadFontHash", "Прочитать хэш шрифта", {}, &T::btnReadFontHashClick);
        btnResetFont = f.button("btnResetFont", "Сбросить шрифт", {}, &T::btnResetFontClick);
    });
    f.label("lblUserFontNote", "* Пользовательский шрифт имеет номер 9");
    Memo = f.listing("Memo", listing_, ScrollBars::Vertical);
}

// Reads only the values that the last GetFontMetrics left in the driver, so callers run that first
// and call this only after it succeeds.
void TfmFont::AddFontMetrics(bool withFontCount)
{
    TDriver& d = Driver();
    const MemoListing& L = listing_;
    L.AddLine(R("Ширина печати в точках"), d.PrintWidth());
    L.AddLine(R("Ширина символа в точках"), d.CharWidth());
    L.AddLine(R("Высота символа в точках"), d.CharHeight());
    if (withFontCount)
        L.AddLine(R("Количество шрифтов"), d.FontCount());
    // The division is guarded, so a reported width of 0 leaves out the characters-per-line line.
    // Example: 576 points of print width and 12 per character give 48.
    if (d.CharWidth() > 0)
        L.AddLine(R("Символов в строке"), d.PrintWidth() / d.CharWidth());
}

void TfmFont::btnGetFontMetricsClick()
{
    OperationScope scope(this);
    TDriver& d = Driver();
    memoClear(Memo);
    d.setFontType(seFontType->value());
    // A non-zero result ends the handler with the memo already cleared, so a failed read shows an
    // empty memo.
    if (d.GetFontMetrics() != 0)
        return;
    listing_.AddText(QString());
    AddFontMetrics(true);
}

void TfmFont::btnGetFontsMetricsClick()
{
    OperationScope scope(this);
    TDriver& d = Driver();
    MemoUpdatesSuspended suspended(Memo);
    memoClear(Memo);
    // Font 1 is read first only to learn FontCount, which fixes the loop bound before the loop
    // changes the font type.
    d.setFontType(1);
    if (d.GetFontMetrics() != 0)
        return;
    const MemoListing& L = listing_;
    L.AddText(QString());
    L.AddLine(R("Количество шрифтов"), d.FontCount());
    const int count = d.FontCount();
    for (int font = 1; font <= count; ++font) {
        d.setFontType(font);
        // The first font that fails ends the list, and the fonts listed before it stay shown.
        if (d.GetFontMetrics() != 0)
            break;
        L.AddSeparator();
        L.AddLine(R("Номер шрифта"), font);
        AddFontMetrics(false);
    }
}

void TfmFont::btnTestPrintClick()
{
    OperationScope scope(this);
    TDriver& d = Driver();
    d.setFontType(seFontType->value());
    d.setStringForPrinting(R("Шрифт") + QLatin1Char(' ') + QString::number(d.FontType()));
    Check(d.PrintStringWithFont());
    // 16 rows of 16 characters cover codes 0 to 255, each row headed by its first code; for
    // example, row 10 starts with "0xa0 ". The codes below 32 are sent as they are.
    for (int row = 0; row < 16; ++row) {
        QString chars;
        for (int code = 16 * row; code < 16 * row + 16; ++code)
            chars += QChar(char16_t(code));
        // "0x%.2x": the row's code in lower-case hexadecimal.
        d.setStringForPrinting(QStringLiteral("0x%1 ").arg(16 * row, 2, 16, QLatin1Char('0')) + chars);
        Check(d.PrintStringWithFont());
    }
    // After every line goes through Check, 15 lines are fed to finish the sample.
    d.setStringQuantity(15);
    Check(d.FeedDocument());
}

// The file dialog runs outside any operation scope, which LoadFont opens only after a name is
// chosen; an empty name does nothing.
void TfmFont::btnLoadFontClick()
{
    const QString name =
        dialogs::current().openFileName(this, {QString(), QString(), QString(), QStringLiteral("spf")});
    if (name.isEmpty())
        return;
    LoadFont(name);
}

void TfmFont::btnLoadSmallFontClick() { LoadFont(GetSmallFontFileName()); }

void TfmFont::LoadFont(const QString& fileName)
{
    OperationScope scope(this);
    TDriver& d = Driver();
    Memo->setPlainText(R("Загрузка шрифта..."));
    // Events are processed here so the loading text can be painted before the load runs in this
    // call.
    LongRun::processEvents();
    // Whatever ends the load early, the memo says it failed.
    try {
        d.setFileName(fileName);
        Check(d.LoadFont());
    } catch (...) {
        Memo->setPlainText(R("Ошибка загрузки шрифта"));
        // The same exception goes on after the memo text is set, so the caller still sees the
        // failure.
        throw;
    }
    Memo->setPlainText(R("Шрифт загружен"));
}

void TfmFont::btnReadFontHashClick()
{
    OperationScope scope(this);
    TDriver& d = Driver();
    // Cleared first, so a hash read that fails leaves the memo empty.
    memoClear(Memo);
    Check(d.ReadFontHash());
    Memo->setPlainText(d.FontHashHex());
}

void TfmFont::btnResetFontClick()
{
    OperationScope scope(this);
    Check(Driver().ResetFont());
}
