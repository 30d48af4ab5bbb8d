#pragma once
// The line page's black line and the steps of the two barcode pages: the barcode kinds, the
// sample run of every kind, the full-width bar (by a dot line or by graphics) and the cut.
//
// Every step checks each driver result with TDriver::Check: a non-zero code ends the caller
// silently (SilentAbort), so the later steps do not run. The waits block (100 ms each); tests
// pass their own wait.

#include <QString>
#include <QStringList>

#include <array>
#include <cstdint>
#include <functional>

class TDriver;

namespace barcodeSteps {

// A blocking pause in milliseconds. Empty: no pause.
using Wait = std::function<void(int ms)>;
// QThread::msleep: the pages' waits block the window, as the device needs the time.
void blockingWait(int ms);

// LineData text of a dot line of `bytes` bytes FF, one character per byte (none for 0 or less).
QString SolidLine(int bytes);

// Which pauses surround the cut: the device barcode page waits before and after, the printer
// barcode page only after it, the two-dimensional barcode pages not at all.
enum class CutWaits { None, After, BeforeAndAfter };

// CutPaper: UseJournalRibbon false, UseReceiptRibbon true, UseSlipDocument false,
// StringQuantity 10, FeedDocument; CutType true (partial), CutCheck; each checked.
void CutPaper(TDriver& d, CutWaits waits, const Wait& wait);

// PrintMaxWidthLine: FontType 1, GetFontMetrics; LineNumber 10 and LineData of PrintWidth div 8
// bytes FF; PrintLine; each checked. Then waits 100 ms when a wait is given (the device page).
void PrintMaxWidthLine(TDriver& d, const Wait& wait);

// PrintMaxWidthGraph: waits 100 ms; LineData of 80 bytes FF loaded as lines 1..10 (LoadLineData
// each); FirstLineNumber 1, LastLineNumber 10, Draw; each checked.
void PrintMaxWidthGraph(TDriver& d, const Wait& wait);

} // namespace barcodeSteps

namespace fmuPrintLine {

// The black line ("Печать черной линии"): FontType 1; W = MaxLineWidth (model parameter 55), or
// when it is 0 PrintWidth div 8 after GetFontMetrics (a failed query ends silently). More bytes
// than W raises UserError "Неверная длина линии" before anything is printed; otherwise LineData
// is byteCount bytes FF (none for a count of 0 or less), LineNumber lineCount, PrintLine (its
// result is left to the result panel).
void PrintBlackLine(TDriver& d, int byteCount, int lineCount);

} // namespace fmuPrintLine

namespace fmuPrintBarcode {

// The items of cbBarcodeType; the item index is the driver's BarcodeType.
QStringList BarcodeTypeItems();
// The items of cbBarcodeAlignment (the lines of one resource text) and of cbPrintBarcodeText.
QStringList AlignmentItems();
QStringList PrintBarcodeTextItems();

} // namespace fmuPrintBarcode

namespace fmuPrintBarcodePrinter {

// A kind of the printer's own barcode command: the code sent as BarcodeType and its list name.
struct TBarcode {
    int32_t BarcodeType;
    const char* Description;
};
// The 18 kinds in list order (codes 9, 18 and 19 do not exist).
extern const std::array<TBarcode, 18> Barcodes;

// One sample of "Печатать все штрих-коды".
struct TBarcodeParams {
    const char* Text;
    const char* Barcode;
    int32_t BarcodeType;
};
// The 17 samples in print order (CODE32 has none).
extern const std::array<TBarcodeParams, 17> Samples;

// PrintBarcode: a line of 35 "-" and the caption by PrintString, then BarcodeType and BarCode of
// the sample and PrintBarcodeUsingPrinter; each checked.
void PrintBarcode(TDriver& d, const TBarcodeParams& params);

// The settings both printer barcode buttons copy first.
struct PrinterBarcodeSettings {
    int32_t lineNumber = 100; // the barcode's height in dots
    int32_t barWidth = 2;
    int32_t hriPosition = 0;
    int32_t fontType = 0; // the font of the human-readable text
};
// LineNumber, BarWidth, HRIPosition, FontType, in this order.
void SetPrinterBarcodeSettings(TDriver& d, const PrinterBarcodeSettings& settings);
// "Печатать все штрих-коды": the settings, then every sample in order; the first failure ends
// the run (SilentAbort). The page then cuts and prints the bar as its boxes say.
void PrintAllBarcodes(TDriver& d, const PrinterBarcodeSettings& settings);

} // namespace fmuPrintBarcodePrinter
