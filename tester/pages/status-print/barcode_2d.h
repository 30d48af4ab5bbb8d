#pragma once
// The two-dimensional barcode pages' data and steps: the symbologies with their parameter
// captions, a file's bytes cut into numbered 64-byte blocks of spaced hexadecimal text and loaded
// into the device, the print settings, and the PDF417 page's whole-file print.
//
// Driver results are checked with TDriver::Check where the pages check them: a non-zero code
// ends the caller silently (SilentAbort).

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <array>
#include <cstdint>
#include <vector>

class TDriver;

namespace fmu2DBarcode {

// One item of cbBarcodeType: its text, the code sent as BarcodeType, the captions of the five
// parameter labels.
struct Symbology {
    QString item;
    int32_t code;
    std::array<QString, 5> captions;
};
// PDF 417 (0), DATAMATRIX (1), AZTEC (2), QR Code (3), ЕГАИС (131, with the QR Code captions).
std::vector<Symbology> Symbologies();

constexpr int kBlockSize = 64;
// The longest data the length field can take (seBarcodeDataLength).
constexpr int kMaxDataLength = 65535;

// (length + 63) div 64: blocks of a data length.
int BlockCount(qsizetype length);
// Block i (from 0): bytes 64i..64i+63 (the last block the rest), each as two upper-case hex
// digits and a blank, the last byte included; empty for a block beyond the data.
QString BlockHex(const QByteArray& data, int block);
// The whole data the same way, not cut into blocks.
QString DataHex(const QByteArray& data);

// The bytes of a file for the block load. A file longer than maxLength bytes is refused with
// UserError "Файл слишком большой: <n> байт, допустимо не более <maxLength>" (its length would
// not fit the length field); one that cannot be read raises ReadFileData's error.
QByteArray ReadBarcodeFile(const QString& fileName, int maxLength = kMaxDataLength);
// edtStatus after a file is opened: "Файл открыт, длина <n> байт".
QString FileOpenedText(qsizetype length);

// The block load ("Загрузить данные"): for every block, BlockType 0, BlockNumber, BlockDataHex,
// LoadBlockData, checked (the first failure ends it silently). No data: no block. Returns the
// data length for seBarcodeDataLength (the page sets seStartBlockNumber to 0 with it).
int LoadBlockData(TDriver& d, const QByteArray& data);

// The settings SetBarcodeParams copies.
struct Barcode2DSettings {
    int32_t barcodeType = 0; // the code of the selected item
    int32_t startBlockNumber = 0;
    std::array<int32_t, 5> parameters{{0, 0, 6, 0, 2}};
    int32_t alignment = 0; // 0 centre, 1 left, 2 right
    bool delayedPrint = false;
};
// BarcodeType, BarcodeStartBlockNumber, BarcodeParameter1..5, BarcodeAlignment, DelayedPrint.
void SetBarcodeParams(TDriver& d, const Barcode2DSettings& settings);

} // namespace fmu2DBarcode

namespace fmuPDF417 {

// cbColumnCount: "0, autoselect", then "1".."30" (the item index is the column count).
QStringList ColumnCountItems();
// cbModuleWidth and cbSymbolHeight: "2".."8" (the item index + 2 is the value).
QStringList SizeItems();

struct Pdf417Settings {
    int columnIndex = 0;       // cbColumnCount
    int32_t rowCount = 0;      // seRowCount
    int moduleWidthIndex = 1;  // cbModuleWidth ("3")
    int symbolHeightIndex = 1; // cbSymbolHeight ("3")
    int32_t errorCorrectionLevel = 0;
    int alignment = 0; // cbBarcodeAlignment
};

// "Напечатать": BarcodeType 0; BlockDataHex the whole data as spaced hex (empty without data);
// BarcodeParameter1 the column index, 2 the row count, 3 module width index + 2, 4 symbol height
// index + 2, 5 the error-correction level; BarcodeAlignment; LoadAndPrint2DBarcode, checked.
void PrintPDF417(TDriver& d, const QByteArray& data, const Pdf417Settings& settings);

} // namespace fmuPDF417
