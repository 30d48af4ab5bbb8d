/*
 * Provides the 2D-barcode pages' tables and driver steps: the symbology list, file data cut into
 * 64-byte hex blocks, the block-by-block load, and the print parameters, plus PDF417's print of
 * the whole data as one hex string. Each driver result that is checked goes through
 * TDriver::Check, so the first failing block load stops the ones after it.
 */
#include "tester/pages/status-print/barcode_2d.h"

#include "common/errors.h"
#include "common/file_utils.h"
#include "common/lang_utils.h"
#include "common/util.h"
#include "driver/untdriver.h"

#include <QFileInfo>

namespace fmu2DBarcode {

std::vector<Symbology> Symbologies()
{
    const auto R = [](const char* text) { return GetRes(text); };
    // Built once and shared by the QR Code and ЕГАИС items, which differ only in their code.
    const std::array<QString, 5> qr = {R("Версия, 0=авто:"), R("Маска, 0=авто:"), R("Размер точки, 3-8:"),
                                       R("Не используется"), R("Ур. коррекц. ошибок, 0-3:")};
    return {
        {QStringLiteral("PDF 417"),
         0,
         {R("Количество столбцов:"), R("Количество рядов:"), R("Ширина:"), R("Высота:"), R("Ур. коррекц. ошибок:")}},
        {QStringLiteral("DATAMATRIX"),
         1,
         {R("Схема кодирования:"), R("Поворот:"), R("Размер точки:"), R("Размер символа:"), R("Не используется")}},
        {QStringLiteral("AZTEC"),
         2,
         {R("Схема кодирования:"), R("Не используется"), R("Размер точки:"), R("Размер символа:"),
          R("Ур. коррекц. ошибок:")}},
        {QStringLiteral("QR Code"), 3, qr},
        {R("ЕГАИС"), 131, qr},
    };
}

// Rounds up: 64 bytes give 1 block, 65 give 2, 0 give 0.
int BlockCount(qsizetype length) { return int((length + kBlockSize - 1) / kBlockSize); }

QString BlockHex(const QByteArray& data, int block)
{
    // A block whose first byte is at or past the end gives empty text; with 100 bytes block 1
    // starts at 64 and holds 36 bytes, block 2 would start at 128 and gives nothing. The index is
    // widened before multiplying.
    if (block < 0 || qsizetype(block) * kBlockSize >= data.size())
        return {};
    return DataHex(data.mid(qsizetype(block) * kBlockSize, kBlockSize));
}

QString DataHex(const QByteArray& data) { return QString::fromLatin1(untUtil::StrToHex(data, true)); }

QByteArray ReadBarcodeFile(const QString& fileName, int maxLength) { return ReadFileData(fileName, maxLength); }

QString FileOpenedText(qsizetype length)
{
    return FormatRes(GetRes("Файл открыт, длина %d байт"), {QString::number(length)});
}

int LoadBlockData(TDriver& d, const QByteArray& data)
{
    const int blocks = BlockCount(data.size());
    for (int i = 0; i < blocks; ++i) {
        // Blocks are numbered from 0, so 130 bytes send blocks 0, 1 and 2, the last holding 2
        // bytes.
        d.setBlockType(0);
        d.setBlockNumber(i);
        d.setBlockDataHex(BlockHex(data, i));
        TDriver::Check(d.LoadBlockData());
    }
    // Reached only when every block load passed Check.
    return int(data.size());
}

void SetBarcodeParams(TDriver& d, const Barcode2DSettings& s)
{
    d.setBarcodeType(s.barcodeType);
    d.setBarcodeStartBlockNumber(s.startBlockNumber);
    d.setBarcodeParameter1(s.parameters[0]);
    d.setBarcodeParameter2(s.parameters[1]);
    d.setBarcodeParameter3(s.parameters[2]);
    d.setBarcodeParameter4(s.parameters[3]);
    d.setBarcodeParameter5(s.parameters[4]);
    d.setBarcodeAlignment(s.alignment);
    d.setDelayedPrint(s.delayedPrint);
}

} // namespace fmu2DBarcode

namespace fmuPDF417 {

QStringList ColumnCountItems()
{
    QStringList items{QStringLiteral("0, autoselect")};
    for (int i = 1; i <= 30; ++i)
        items << QString::number(i);
    return items;
}

QStringList SizeItems()
{
    QStringList items;
    for (int i = 2; i <= 8; ++i)
        items << QString::number(i);
    return items;
}

void PrintPDF417(TDriver& d, const QByteArray& data, const Pdf417Settings& s)
{
    d.setBarcodeType(0);
    d.setBlockDataHex(fmu2DBarcode::DataHex(data));
    d.setBarcodeParameter1(s.columnIndex);
    d.setBarcodeParameter2(s.rowCount);
    // The combo items start at "2", so index 1 sends 3.
    d.setBarcodeParameter3(s.moduleWidthIndex + 2);
    d.setBarcodeParameter4(s.symbolHeightIndex + 2);
    d.setBarcodeParameter5(s.errorCorrectionLevel);
    d.setBarcodeAlignment(s.alignment);
    TDriver::Check(d.LoadAndPrint2DBarcode());
}

} // namespace fmuPDF417
