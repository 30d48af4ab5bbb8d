/*
 * Holds printing steps shared by the barcode and line pages: solid lines of 0xFF bytes, a cut with
 * optional pauses, a full-width printed line and graphic, the pages' item lists, and a
 * printer-barcode table printed sample by sample. Checked driver calls go through TDriver::Check,
 * so the first failing one ends the step; pauses go through a Wait callback chosen by the caller,
 * and an empty one skips them.
 */
#include "tester/pages/status-print/barcode_printing.h"

#include "common/code_pages.h"
#include "common/errors.h"
#include "common/lang_utils.h"
#include "driver/untdriver.h"

#include <QByteArray>
#include <QThread>

#include <algorithm>

namespace barcodeSteps {

namespace {

constexpr int kWaitMs = 100;

void pause(const Wait& wait)
{
    if (wait)
        wait(kWaitMs);
}

} // namespace

// A negative count gives an empty line; each byte has all bits set and the bytes become LineData
// text through bytesToText.
QString SolidLine(int bytes) { return bytesToText(QByteArray(std::max(bytes, 0), char(0xFF))); }

void blockingWait(int ms) { QThread::msleep(ulong(std::max(ms, 0))); }

void CutPaper(TDriver& d, CutWaits waits, const Wait& wait)
{
    // BeforeAndAfter pauses on both sides of the cut, any other mode except None only after it.
    if (waits == CutWaits::BeforeAndAfter)
        pause(wait);
    d.setUseJournalRibbon(false);
    d.setUseReceiptRibbon(true);
    d.setUseSlipDocument(false);
    d.setStringQuantity(10);
    TDriver::Check(d.FeedDocument());
    d.setCutType(true);
    TDriver::Check(d.CutCheck());
    if (waits != CutWaits::None)
        pause(wait);
}

void PrintMaxWidthLine(TDriver& d, const Wait& wait)
{
    d.setFontType(1);
    // GetFontMetrics fills PrintWidth for font 1, and dividing by 8 turns it into a byte count: a
    // PrintWidth of 576 gives a 72-byte line.
    TDriver::Check(d.GetFontMetrics());
    d.setLineNumber(10);
    d.setLineData(SolidLine(d.PrintWidth() / 8));
    TDriver::Check(d.PrintLine());
    pause(wait);
}

void PrintMaxWidthGraph(TDriver& d, const Wait& wait)
{
    pause(wait);
    d.setLineData(SolidLine(80));
    for (int line = 1; line <= 10; ++line) {
        d.setLineNumber(line);
        TDriver::Check(d.LoadLineData());
    }
    d.setFirstLineNumber(1);
    d.setLastLineNumber(10);
    TDriver::Check(d.Draw());
}

} // namespace barcodeSteps

namespace fmuPrintLine {

void PrintBlackLine(TDriver& d, int byteCount, int lineCount)
{
    d.setFontType(1);
    int width = d.MaxLineWidth();
    if (width == 0) {
        TDriver::Check(d.GetFontMetrics());
        width = d.PrintWidth() / 8;
    }
    // With a width of 72, a count of 72 passes and 73 is refused before anything is sent.
    if (byteCount > width)
        throw UserError(GetRes("Неверная длина линии"));
    d.setLineData(barcodeSteps::SolidLine(byteCount));
    d.setLineNumber(lineCount);
    d.PrintLine();
}

} // namespace fmuPrintLine

namespace fmuPrintBarcode {

QStringList BarcodeTypeItems()
{
    return {QStringLiteral("0. Code128A (только линии)"),
            QStringLiteral("1. Code128B (только линии)"),
            QStringLiteral("2. Code128C (только линии)"),
            QStringLiteral("3. QR Code (только графика)"),
            QStringLiteral("4. Code128 auto"),
            QStringLiteral("5. Code39"),
            QStringLiteral("6. Code93"),
            QStringLiteral("7. ITF14"),
            QStringLiteral("8. UPCA"),
            QStringLiteral("9. UPCE"),
            QStringLiteral("10. PDF417 (только графика)"),
            QStringLiteral("11. AZTEC (только графика)"),
            QStringLiteral("12. ITF 2 of 5 Interleaved")};
}

// The translated text is split on newlines, so the item order follows the resource string.
QStringList AlignmentItems() { return GetRes("По центру\nВлево\nВправо").split(QLatin1Char('\n')); }

QStringList PrintBarcodeTextItems()
{
    return {QStringLiteral("не печатать"), QStringLiteral("под штрихкодом"), QStringLiteral("над штрихкодом"),
            QStringLiteral("под и над штрихкодом")};
}

} // namespace fmuPrintBarcode

namespace fmuPrintBarcodePrinter {

// The codes are not contiguous, so a position in this table is not the BarcodeType code.
const std::array<TBarcode, 18> Barcodes = {{
    {0, "UPC-A"},
    {1, "UPC-E"},
    {2, "EAN13 (JAN)"},
    {3, "EAN8 (JAN)"},
    {4, "CODE39"},
    {5, "ITF"},
    {6, "CODABAR"},
    {7, "CODE93"},
    {8, "CODE128"},
    {10, "PDF417"},
    {11, "GS1 Omnidirectional"},
    {12, "GS1 Truncated"},
    {13, "GS1 Limited"},
    {14, "GS1 Expanded"},
    {15, "GS1 Stacked"},
    {16, "GS1 Stacked Omnidirectional"},
    {17, "GS1 Expanded Stacked"},
    {20, "CODE32"},
}};

// Each sample carries its caption, its data and its BarcodeType; CODE32 (20) appears in Barcodes
// but has no sample here.
const std::array<TBarcodeParams, 17> Samples = {{
    {"UPC-A: ", "123456789012", 0},
    {"UPC-E: ", "123456789012", 1},
    {"EAN13: ", "123456789012", 2},
    {"EAN8: ", "1234567", 3},
    {"CODE39: ", "123456789012", 4},
    {"ITF25: ", "123456789012", 5},
    {"CODABAR: ", "A123456789012D", 6},
    {"CODE93: ", "123456789012", 7},
    {"CODE128: ", "123456789012", 8},
    {"PDF417: ", "123456789012", 10},
    {"GS1 DataBar Omnidirectional: ", "1234567890123", 11},
    {"GS1 DataBar Truncated: ", "1234567890123", 12},
    {"GS1 DataBar Limited: ", "1234567890123", 13},
    {"GS1 DataBar Expanded: ", "123456789012", 14},
    {"GS1 DataBar Stacked: ", "1234567890123", 15},
    {"GS1 DataBar Stacked Omnidirectional: ", "1234567890123", 16},
    {"GS1 DataBar Expanded Stacked: ", "123456789012", 17},
}};

void PrintBarcode(TDriver& d, const TBarcodeParams& params)
{
    // Each barcode is preceded by a 35-dash line and its caption, so the printed samples are
    // separated and labelled.
    d.setStringForPrinting(QString(35, QLatin1Char('-')));
    TDriver::Check(d.PrintString());
    d.setStringForPrinting(QString::fromLatin1(params.Text));
    TDriver::Check(d.PrintString());
    d.setBarcodeType(params.BarcodeType);
    d.setBarCode(QString::fromLatin1(params.Barcode));
    TDriver::Check(d.PrintBarcodeUsingPrinter());
}

void SetPrinterBarcodeSettings(TDriver& d, const PrinterBarcodeSettings& settings)
{
    d.setLineNumber(settings.lineNumber);
    d.setBarWidth(settings.barWidth);
    d.setHRIPosition(settings.hriPosition);
    d.setFontType(settings.fontType);
}

void PrintAllBarcodes(TDriver& d, const PrinterBarcodeSettings& settings)
{
    // The settings are sent once, before the loop, so every sample prints with the same line
    // number, bar width, HRI position and font.
    SetPrinterBarcodeSettings(d, settings);
    for (const TBarcodeParams& sample : Samples)
        PrintBarcode(d, sample);
}

} // namespace fmuPrintBarcodePrinter
