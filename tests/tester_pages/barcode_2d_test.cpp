// Two-dimensional barcodes: a file cut into hexadecimal blocks and loaded, the print from the
// blocks, the symbologies, the PDF417 page's whole-file print, and files at the size limit.
#include "common/errors.h"
#include "platform/emulator/area_barcodes.h"
#include "platform/emulator/emulator_codes.h"
#include "print_driver_fixture.h"
#include "tester/pages/status-print/barcode_2d.h"

#include <QFile>
#include <QTemporaryDir>

using kelvane::Method;
using kelvane::Prop;

namespace {

// Byte i is (i*7+3) mod 256, since the char wraps: 0 gives 0x03, 1 gives 0x0A, 128 gives
// 899-768=131=0x83, and 129 gives 0x8A; as 7 is odd, each run of 256 bytes holds every byte value
// once.
QByteArray counting(int n)
{
    QByteArray out;
    for (int i = 0; i < n; ++i)
        out.append(char(i * 7 + 3));
    return out;
}

class Barcode2D : public PrintDriverTest {
protected:
    // Copies the barcode state out while the emulated device is held, so the test reads it after
    // that access has ended.
    static emu::BarcodeState barcodes()
    {
        emu::BarcodeState copy;
        emu::EmulatorControl::withDevice([&](emu::EmulatedDevice& dev) { copy = dev.state<emu::BarcodeState>(); });
        return copy;
    }

    // Loads the data as the page does, then prints it from block 0 with the QR Code settings.
    void loadAndPrint(const QByteArray& data)
    {
        // The count it returns, the number of bytes loaded, becomes the print's data length.
        const int length = fmu2DBarcode::LoadBlockData(drv(), data);
        fmu2DBarcode::Barcode2DSettings s;
        // 3 is the QR Code code in the symbology list.
        s.barcodeType = 3;
        fmu2DBarcode::SetBarcodeParams(drv(), s);
        drv().setBarcodeDataLength(length);
        TDriver::Check(drv().Print2DBarcode());
    }
};

// 64-byte blocks: 130 bytes make three blocks of 64, 64 and 2 bytes; each byte is written as "XX
// ", so a full block is 192 characters and the last one 6; a block past the end gives an empty
// string.
TEST_F(Barcode2D, FileIsCutIntoSixtyFourByteBlocksOfSpacedHex)
{
    const QByteArray data = counting(130);
    EXPECT_EQ(fmu2DBarcode::BlockCount(130), 3);
    EXPECT_EQ(fmu2DBarcode::BlockCount(128), 2);
    EXPECT_EQ(fmu2DBarcode::BlockCount(0), 0);
    EXPECT_EQ(fmu2DBarcode::BlockHex(data, 0).size(), 192);
    EXPECT_TRUE(fmu2DBarcode::BlockHex(data, 0).startsWith(QStringLiteral("03 0A 11 ")));
    EXPECT_EQ(fmu2DBarcode::BlockHex(data, 2), QStringLiteral("83 8A ")) << "bytes 128 and 129";
    EXPECT_EQ(fmu2DBarcode::BlockHex(data, 3), QString());

    EXPECT_EQ(fmu2DBarcode::LoadBlockData(drv(), data), 130);
    const auto sent = calls(Method::LoadBlockData);
    ASSERT_EQ(sent.size(), 3u);
    EXPECT_EQ(writtenInts(Method::LoadBlockData, Prop::BlockNumber), std::vector<int>({0, 1, 2}));
    EXPECT_EQ(writtenInts(Method::LoadBlockData, Prop::BlockType), std::vector<int>({0, 0, 0}));
    EXPECT_EQ(writtenText(sent[2], Prop::BlockDataHex).size(), 6);
    const emu::BarcodeState st = barcodes();
    EXPECT_EQ(st.blocks.at(0), data.left(64));
    EXPECT_EQ(st.blocks.at(2), data.mid(128));
}

TEST_F(Barcode2D, NoDataLoadsNoBlock)
{
    EXPECT_EQ(fmu2DBarcode::LoadBlockData(drv(), QByteArray()), 0);
    EXPECT_TRUE(emu::EmulatorControl::journal().empty());
}

// The emulator answers 0 to the first block and kInvalidValue to the second, so of the four blocks
// in 200 bytes (64+64+64+8) only two are sent before SilentAbort.
TEST_F(Barcode2D, AFailedBlockEndsTheLoad)
{
    emu::EmulatorControl::forceResults(Method::LoadBlockData, {0, emu::codes::kInvalidValue});
    EXPECT_THROW(fmu2DBarcode::LoadBlockData(drv(), counting(200)), SilentAbort);
    EXPECT_EQ(calls(Method::LoadBlockData).size(), 2u);
}

// The print starts at block 0 with length 130; parameters 3 and 5 come from the defaults of
// Barcode2DSettings, since only the type is set.
TEST_F(Barcode2D, TheLoadedDataIsWhatPrints)
{
    const QByteArray data = counting(130);
    loadAndPrint(data);
    const auto print = calls(Method::Print2DBarcode)[0];
    EXPECT_EQ(writtenInt(print, Prop::BarcodeType), 3);
    EXPECT_EQ(writtenInt(print, Prop::BarcodeStartBlockNumber), 0);
    EXPECT_EQ(writtenInt(print, Prop::BarcodeDataLength), 130);
    EXPECT_EQ(writtenInt(print, Prop::BarcodeParameter3), 6);
    EXPECT_EQ(writtenInt(print, Prop::BarcodeParameter5), 2);
    EXPECT_EQ(barcodes().prints.back().data, data);
}

// 65535 bytes is the largest file taken and 65536 is refused with a message; bytes such as NUL, CR
// and LF come back unchanged; a missing file is a UserError.
TEST_F(Barcode2D, FilesUpToTheLengthFieldAreTakenAndLongerOnesRefused)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const auto write = [&](const QString& name, const QByteArray& data) {
        const QString path = dir.filePath(name);
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(data);
        return path;
    };
    const QByteArray longest = counting(65535);
    const QByteArray binary("\x00\xFF\x0D\x0A\x98", 5);
    EXPECT_EQ(fmu2DBarcode::ReadBarcodeFile(write(QStringLiteral("bin"), binary)), binary);
    EXPECT_EQ(fmu2DBarcode::ReadBarcodeFile(write(QStringLiteral("longest"), longest)), longest);
    try {
        fmu2DBarcode::ReadBarcodeFile(write(QStringLiteral("long"), counting(65536)));
        FAIL() << "taken";
    } catch (const UserError& e) {
        EXPECT_EQ(e.message(), QStringLiteral("Файл слишком большой: 65536 байт, допустимо не более 65535"));
    }
    EXPECT_THROW(fmu2DBarcode::ReadBarcodeFile(dir.filePath(QStringLiteral("missing"))), UserError);
    EXPECT_EQ(fmu2DBarcode::FileOpenedText(65535), QStringLiteral("Файл открыт, длина 65535 байт"));

    // The longest file loads as 1024 blocks and prints whole.
    loadAndPrint(longest);
    // 65535 bytes are 1023 full blocks and one last block of 63 bytes.
    EXPECT_EQ(calls(Method::LoadBlockData).size(), 1024u);
    EXPECT_EQ(barcodes().prints.back().data, longest);
}

TEST_F(Barcode2D, SymbologiesSendTheirCodesAndShowTheirCaptions)
{
    // Five symbologies; ЕГАИС (131) shares the QR Code captions, and a parameter a symbology does
    // not use is captioned as not used.
    const auto list = fmu2DBarcode::Symbologies();
    ASSERT_EQ(list.size(), 5u);
    QStringList items;
    for (const auto& s : list)
        items << s.item + QLatin1Char('=') + QString::number(s.code);
    EXPECT_EQ(items,
              QStringList({QStringLiteral("PDF 417=0"), QStringLiteral("DATAMATRIX=1"), QStringLiteral("AZTEC=2"),
                           QStringLiteral("QR Code=3"), QStringLiteral("ЕГАИС=131")}));
    EXPECT_EQ(list[4].captions, list[3].captions);
    EXPECT_EQ(list[3].captions[0], QStringLiteral("Версия, 0=авто:"));
    EXPECT_EQ(list[0].captions[4], QStringLiteral("Ур. коррекц. ошибок:"));
    EXPECT_EQ(list[1].captions[4], QStringLiteral("Не используется"));
    EXPECT_EQ(list[2].captions[1], QStringLiteral("Не используется"));
}

// PDF417 sends the whole file in one LoadAndPrint2DBarcode call: 100 bytes are 300 hex characters;
// the module width index 1 is sent as SizeItems[1]="3", the height index 6 as SizeItems[6]="8",
// and the row count, level and alignment as they stand.
TEST_F(Barcode2D, Pdf417SendsTheWholeFileAndItsSettings)
{
    const QByteArray data = counting(100);
    fmuPDF417::Pdf417Settings s;
    s.columnIndex = 0;
    s.rowCount = 12;
    s.moduleWidthIndex = 1;
    s.symbolHeightIndex = 6;
    s.errorCorrectionLevel = 4;
    s.alignment = 2;
    fmuPDF417::PrintPDF417(drv(), data, s);
    const auto print = calls(Method::LoadAndPrint2DBarcode)[0];
    EXPECT_EQ(writtenInt(print, Prop::BarcodeType), 0);
    EXPECT_EQ(writtenText(print, Prop::BlockDataHex).size(), 300);
    EXPECT_EQ(writtenInt(print, Prop::BarcodeParameter1), 0) << "0, autoselect";
    EXPECT_EQ(writtenInt(print, Prop::BarcodeParameter2), 12);
    EXPECT_EQ(writtenInt(print, Prop::BarcodeParameter3), 3) << "module width \"3\"";
    EXPECT_EQ(writtenInt(print, Prop::BarcodeParameter4), 8) << "item 6";
    EXPECT_EQ(writtenInt(print, Prop::BarcodeParameter5), 4);
    EXPECT_EQ(writtenInt(print, Prop::BarcodeAlignment), 2);
    const emu::BarcodePrint printed = barcodes().prints.back();
    EXPECT_EQ(printed.source, emu::BarcodePrint::Source::BlockDataHex);
    EXPECT_EQ(printed.data, data);

    // No file: an empty text, which the register refuses.
    EXPECT_THROW(fmuPDF417::PrintPDF417(drv(), QByteArray(), s), SilentAbort);
    // Even an empty file sends the call, with empty hex text.
    EXPECT_EQ(writtenText(calls(Method::LoadAndPrint2DBarcode)[1], Prop::BlockDataHex), QString());

    // 31 column counts, the first being automatic selection.
    EXPECT_EQ(fmuPDF417::ColumnCountItems().size(), 31);
    EXPECT_EQ(fmuPDF417::ColumnCountItems().front(), QStringLiteral("0, autoselect"));
    EXPECT_EQ(fmuPDF417::SizeItems(),
              QStringList({QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("4"), QStringLiteral("5"),
                           QStringLiteral("6"), QStringLiteral("7"), QStringLiteral("8")}));
}

} // namespace
