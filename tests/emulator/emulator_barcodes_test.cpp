// Barcodes: EAN-13 by the register, barcodes drawn as lines or graphics, the printer's own
// barcode command, and two-dimensional barcodes from loaded blocks or given whole.
#include "driver/kelvane.h"
#include "platform/emulator/area_barcodes.h"
#include "platform/emulator/emulator_codes.h"
#include "platform/emulator/emulator_control.h"

#include <gtest/gtest.h>

using emu::BarcodePrint;
using emu::BarcodeState;
using emu::EmulatorControl;
using kelvane::Kelvane;
using kelvane::Method;
namespace codes = emu::codes;

namespace {

// Each test gets its own emulator through scope. Keep scope declared before k: members are built
// in declaration order and destroyed in reverse, so the emulator outlives the Kelvane object.
class EmulatorBarcodes : public ::testing::Test {
protected:
    emu::EmulatorScope scope;
    Kelvane k;

    // Returns a copy of the barcode state taken under withDevice, so later calls do not change
    // what the test inspects.
    static BarcodeState barcodes()
    {
        BarcodeState copy;
        EmulatorControl::withDevice([&](emu::EmulatedDevice& d) { copy = d.state<BarcodeState>(); });
        return copy;
    }

    // Settings every drawn barcode accepts.
    void drawnDefaults()
    {
        k.setBarCode(QStringLiteral("12345678901234567890"));
        k.setLineNumber(100);
        k.setBarWidth(2);
        k.setBarcodeAlignment(0);
        k.setPrintBarcodeText(0);
        k.setFirstLineNumber(1);
    }

    // Loads one type-0 block and returns LoadBlockData's code, which the tests expect to be 0 on
    // success.
    int32_t loadBlock(int number, const QString& hex)
    {
        k.setBlockType(0);
        k.setBlockNumber(number);
        k.setBlockDataHex(hex);
        return k.LoadBlockData();
    }

    // Defaults for Print2DBarcode: type 3 unless given, parameters 0, 0, 6, 0, 2 and alignment 0.
    // The block test expects exactly these five parameters back in the print record.
    void print2DDefaults(int type = 3)
    {
        k.setBarcodeType(type);
        k.setBarcodeParameter1(0);
        k.setBarcodeParameter2(0);
        k.setBarcodeParameter3(6);
        k.setBarcodeParameter4(0);
        k.setBarcodeParameter5(2);
        k.setBarcodeAlignment(0);
    }
};

// PrintBarCode treats input as EAN-13. Twelve digits gain a check digit, thirteen are accepted
// only if the check digit is right, and shorter input is left-padded with zeros. For "123", the
// padded 000000000123 has weighted sum 3*1 + 2 + 3*3 = 14, giving check digit 6. Refusals add no
// print.
TEST_F(EmulatorBarcodes, Ean13GetsItsCheckDigit)
{
    struct Case {
        QString input;
        int32_t code;
        QByteArray printed;
    };
    const Case cases[] = {
        {QStringLiteral("460123456789"), 0, "4601234567893"},
        {QStringLiteral("4601234567893"), 0, "4601234567893"},
        {QStringLiteral("4601234567890"), codes::kInvalidValue, {}}, // a wrong check digit
        {QStringLiteral("123"), 0, "0000000001236"},
        {QStringLiteral("12345678901234567890"), codes::kInvalidValue, {}},
        {QStringLiteral("12a"), codes::kInvalidValue, {}},
        {QString(), codes::kInvalidValue, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.input.toStdString());
        // The count taken before each call lets the check see whether this call alone added a
        // print.
        const size_t before = barcodes().prints.size();
        k.setBarCode(c.input);
        EXPECT_EQ(k.PrintBarCode(), c.code);
        const BarcodeState st = barcodes();
        ASSERT_EQ(st.prints.size(), before + (c.code == 0 ? 1 : 0));
        if (c.code == 0) {
            EXPECT_EQ(st.prints.back().data, c.printed);
        }
    }
}

// Kinds 0 to 12 are valid for drawing: 0 to 2 only as lines, 3, 10 and 11 only as graphics. Kind
// 13 is refused by both.
TEST_F(EmulatorBarcodes, LinesAndGraphicsTakeOnlyTheirKinds)
{
    drawnDefaults();
    for (int kind = 0; kind <= 13; ++kind) {
        SCOPED_TRACE(kind);
        k.setBarcodeType(kind);
        const bool linesOnly = kind <= 2, graphicsOnly = kind == 3 || kind == 10 || kind == 11;
        EXPECT_EQ(k.PrintBarcodeLine(), kind <= 12 && !graphicsOnly ? 0 : codes::kInvalidValue);
        EXPECT_EQ(k.PrintBarcodeGraph(), kind <= 12 && !linesOnly ? 0 : codes::kInvalidValue);
    }
    // A line barcode records every setting it was given and adds a barcode line to the paper.
    k.setBarcodeType(4);
    k.setLineSwapBytes(true);
    k.setPrintBarcodeText(3);
    k.setBarcodeAlignment(2);
    ASSERT_EQ(k.PrintBarcodeLine(), 0);
    const BarcodePrint p = barcodes().prints.back();
    EXPECT_EQ(p.method, Method::PrintBarcodeLine);
    EXPECT_EQ(p.data, QByteArray("12345678901234567890"));
    EXPECT_EQ(p.height, 100);
    EXPECT_EQ(p.barWidth, 2);
    EXPECT_EQ(p.textPosition, 3);
    EXPECT_EQ(p.alignment, 2);
    EXPECT_TRUE(p.swapBytes);
    const auto paper = EmulatorControl::paper();
    EXPECT_EQ(paper.back().kind, emu::PaperLine::Kind::Barcode);

    struct Case {
        const char* what;
        void (*spoil)(Kelvane&);
    };
    const Case refused[] = {
        {"no data", [](Kelvane& kv) { kv.setBarCode(QString()); }},
        {"no height", [](Kelvane& kv) { kv.setLineNumber(0); }},
        {"no bar width", [](Kelvane& kv) { kv.setBarWidth(0); }},
        {"no such alignment", [](Kelvane& kv) { kv.setBarcodeAlignment(3); }},
        {"no such text position", [](Kelvane& kv) { kv.setPrintBarcodeText(4); }},
        {"graphics past line 1200", [](Kelvane& kv) { kv.setFirstLineNumber(1150); }},
    };
    for (const Case& c : refused) {
        drawnDefaults();
        k.setBarcodeType(4);
        c.spoil(k);
        EXPECT_EQ(k.PrintBarcodeGraph(), codes::kInvalidValue) << c.what;
    }
}

// PrintBarcodeUsingPrinter accepts codes 0 to 8, 10 to 17 and 20, and refuses -1, 9, 18, 19 and
// 21. The last accepted code, 20, is the type in the final print.
TEST_F(EmulatorBarcodes, PrinterCommandKnowsItsOwnCodes)
{
    k.setLineNumber(100);
    k.setBarWidth(2);
    k.setHRIPosition(0);
    k.setBarCode(QStringLiteral("123456789012"));
    for (int code = -1; code <= 21; ++code) {
        SCOPED_TRACE(code);
        k.setBarcodeType(code);
        const bool known = (code >= 0 && code <= 8) || (code >= 10 && code <= 17) || code == 20;
        EXPECT_EQ(k.PrintBarcodeUsingPrinter(), known ? 0 : codes::kInvalidValue);
    }
    EXPECT_EQ(barcodes().prints.back().type, 20);
    k.setBarcodeType(2);
    k.setBarCode(QStringLiteral("A123"));
    // Content is checked per type: type 2 refuses the letter, while type 6 accepts the same text.
    EXPECT_EQ(k.PrintBarcodeUsingPrinter(), codes::kInvalidValue) << "EAN-13 takes digits";
    k.setBarcodeType(6);
    EXPECT_EQ(k.PrintBarcodeUsingPrinter(), 0) << "CODABAR takes letters";
    // HRI position 0 was accepted above, and 4 is refused.
    k.setHRIPosition(4);
    EXPECT_EQ(k.PrintBarcodeUsingPrinter(), codes::kInvalidValue);
}

// Blocks 0 and 1023 are loaded first. The cases then test the limits: at most 64 bytes, numbers 0
// to 1023, block type 0 only, and non-empty data. Bad hex or a lone digit gives kBadParameter
// rather than kInvalidValue. Failed loads keep nothing, so only blocks 0, 1023 and 5 remain.
TEST_F(EmulatorBarcodes, BlocksAreParsedAndKeptByNumber)
{
    ASSERT_EQ(loadBlock(0, QStringLiteral("01 02 03 ")), 0);
    ASSERT_EQ(loadBlock(1023, QStringLiteral("ff")), 0);
    struct Case {
        const char* what;
        int type, number;
        QString hex;
        int32_t code;
    };
    // Each of the 64 groups of three spaces becomes "AB ", giving 64 bytes of 0xAB in spaced hex.
    const QString full = QString(64 * 3, QLatin1Char(' ')).replace(QLatin1String("   "), QLatin1String("AB "));
    const Case cases[] = {
        {"a full block", 0, 5, full, 0},
        {"65 bytes", 0, 5, full + QStringLiteral("01"), codes::kInvalidValue},
        {"block 1024", 0, 1024, QStringLiteral("01"), codes::kInvalidValue},
        {"block -1", 0, -1, QStringLiteral("01"), codes::kInvalidValue},
        {"another block type", 1, 5, QStringLiteral("01"), codes::kInvalidValue},
        {"empty", 0, 5, QString(), codes::kInvalidValue},
        {"bad hex", 0, 5, QStringLiteral("0G"), codes::kBadParameter},
        {"half a byte", 0, 5, QStringLiteral("01 2"), codes::kBadParameter},
    };
    for (const Case& c : cases) {
        k.setBlockType(c.type);
        k.setBlockNumber(c.number);
        k.setBlockDataHex(c.hex);
        EXPECT_EQ(k.LoadBlockData(), c.code) << c.what;
    }
    const BarcodeState st = barcodes();
    EXPECT_EQ(st.blocks.size(), 3u);
    EXPECT_EQ(st.blocks.at(0), QByteArray("\x01\x02\x03"));
    EXPECT_EQ(st.blocks.at(1023), QByteArray("\xFF"));
    EXPECT_EQ(st.blocks.at(5), QByteArray(64, char(0xAB)));
}

// Bytes 0 to 129 are spread over blocks 0, 1 and 2 as 64, 64 and 2 bytes. A print succeeds only
// while start*64 + length stays within the 130 loaded bytes. Block 1 with 66 fits exactly, 67 does
// not, block 3 was never loaded, and length 0 is refused.
TEST_F(EmulatorBarcodes, PrintFromBlocksNeedsEveryByteOfTheLengthLoaded)
{
    QByteArray data;
    for (int i = 0; i < 130; ++i)
        data.append(char(i));
    for (int block = 0; block < 3; ++block) {
        QString hex;
        for (char b : data.mid(block * 64, 64))
            hex += QStringLiteral("%1 ").arg(uint8_t(b), 2, 16, QLatin1Char('0')).toUpper();
        ASSERT_EQ(loadBlock(block, hex), 0);
    }
    struct Case {
        int start, length;
        int32_t code;
        QByteArray printed;
    };
    const Case cases[] = {
        {0, 130, 0, data},
        {1, 66, 0, data.mid(64)},
        {0, 10, 0, data.left(10)},
        {0, 131, codes::kInvalidValue, {}},
        {1, 67, codes::kInvalidValue, {}},
        {3, 1, codes::kInvalidValue, {}},
        {0, 0, codes::kInvalidValue, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.start << "+" << c.length);
        print2DDefaults();
        k.setBarcodeStartBlockNumber(c.start);
        k.setBarcodeDataLength(c.length);
        EXPECT_EQ(k.Print2DBarcode(), c.code);
        if (c.code == 0) {
            const BarcodePrint p = barcodes().prints.back();
            EXPECT_EQ(p.source, BarcodePrint::Source::Blocks);
            EXPECT_EQ(p.data, c.printed);
            EXPECT_EQ(p.startBlock, c.start);
            EXPECT_EQ(p.parameters, (std::array<int32_t, 5>{0, 0, 6, 0, 2}));
        }
    }
}

TEST_F(EmulatorBarcodes, TwoDimensionalSettingsAreChecked)
{
    ASSERT_EQ(loadBlock(0, QStringLiteral("41")), 0);
    k.setBarcodeDataLength(1);
    k.setBarcodeStartBlockNumber(0);
    // Known 2D types are 0 to 3 and 131; 4, 130 and -1 are refused.
    for (int type : {0, 1, 2, 3, 131, 4, 130, -1}) {
        print2DDefaults(type);
        const bool known = type == 131 || (type >= 0 && type <= 3);
        EXPECT_EQ(k.Print2DBarcode(), known ? 0 : codes::kInvalidValue) << type;
    }
    print2DDefaults();
    // Parameter 4 of 256 and alignment 3 are each refused on their own, from otherwise valid
    // defaults.
    k.setBarcodeParameter4(256);
    EXPECT_EQ(k.Print2DBarcode(), codes::kInvalidValue);
    print2DDefaults();
    k.setBarcodeAlignment(3);
    EXPECT_EQ(k.Print2DBarcode(), codes::kInvalidValue);
}

// LoadAndPrint2DBarcode takes its data from whichever of BarCode and BlockDataHex was set last. In
// the first call BarCode follows the hex, so "text" is printed. In the second the hex was set
// afterwards, so its two bytes are printed. Empty hex is refused, a single hex digit gives
// kBadParameter, and neither adds a print.
TEST_F(EmulatorBarcodes, WholeDataComesFromThePropertyWrittenLast)
{
    print2DDefaults();
    k.setBlockDataHex(QStringLiteral("00 FF "));
    k.setBarCode(QStringLiteral("text"));
    ASSERT_EQ(k.LoadAndPrint2DBarcode(), 0);
    print2DDefaults(0);
    k.setBlockDataHex(QStringLiteral("00 FF "));
    ASSERT_EQ(k.LoadAndPrint2DBarcode(), 0);
    print2DDefaults(0);
    k.setBlockDataHex(QString());
    EXPECT_EQ(k.LoadAndPrint2DBarcode(), codes::kInvalidValue) << "no data";
    k.setBlockDataHex(QStringLiteral("0"));
    EXPECT_EQ(k.LoadAndPrint2DBarcode(), codes::kBadParameter);

    const BarcodeState st = barcodes();
    ASSERT_EQ(st.prints.size(), 2u);
    EXPECT_EQ(st.prints[0].source, BarcodePrint::Source::BarCode);
    EXPECT_EQ(st.prints[0].data, QByteArray("text"));
    EXPECT_EQ(st.prints[0].type, 3);
    EXPECT_EQ(st.prints[1].source, BarcodePrint::Source::BlockDataHex);
    // The explicit length 2 keeps the zero byte, where the char-pointer constructor would stop.
    EXPECT_EQ(st.prints[1].data, QByteArray("\x00\xFF", 2));
}

} // namespace
