// The graphics memory: its five loads, the drawings from it and from the 512-dot buffer, picture
// files read by the component, and dot lines.
#include "common/code_pages.h"
#include "driver/kelvane.h"
#include "platform/emulator/area_graphics.h"
#include "platform/emulator/emulator_codes.h"
#include "platform/emulator/emulator_control.h"

#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using emu::EmulatorControl;
using emu::GraphicsState;
using emu::PaperLine;
using kelvane::Kelvane;
using kelvane::Method;
namespace codes = emu::codes;

namespace {

// Each value is cut to a single char, so 0xFF and 0x98 land as the raw bytes and 0x00 stays in the
// array rather than ending it.
QByteArray bytesOf(std::initializer_list<int> values)
{
    QByteArray out;
    for (int v : values)
        out.append(char(v));
    return out;
}

class EmulatorGraphics : public ::testing::Test {
protected:
    emu::EmulatorScope scope;
    Kelvane k;

    // Copies the graphics state inside withDevice and returns the copy, so the checks run on a
    // snapshot taken after the call under test.
    static GraphicsState graphics()
    {
        GraphicsState copy;
        EmulatorControl::withDevice([&](emu::EmulatedDevice& d) { copy = d.state<GraphicsState>(); });
        return copy;
    }

    // Raw bytes go through bytesToText, the same conversion the round trip in the first test
    // checks, so NUL and high bytes reach the component unchanged.
    void setLineData(const QByteArray& bytes) { k.setLineData(bytesToText(bytes)); }

    // Sets the range before calling the chosen member, so one helper serves Draw, DrawEx,
    // DrawScale and PrintGraphics512.
    int32_t drawRange(int32_t (Kelvane::*method)(), int first, int last)
    {
        k.setFirstLineNumber(first);
        k.setLastLineNumber(last);
        return (k.*method)();
    }
};

TEST_F(EmulatorGraphics, LineDataComesBackAsWrittenNulBytesIncluded)
{
    const QByteArray bytes = bytesOf({0x00, 0x98, 0xFF, 0x00, 0x41});
    setLineData(bytes);
    EXPECT_EQ(textToBytes(k.LineData()), bytes);
    k.setLineNumber(3);
    ASSERT_EQ(k.LoadLineData(), 0);
    EXPECT_EQ(graphics().memory.at(3), bytes);
}

TEST_F(EmulatorGraphics, PlainLoadTakesOneLineOfTheFirstTwoHundred)
{
    struct Case {
        int line;
        int bytes;
        int32_t code;
    };
    const Case cases[] = {
        {1, 40, 0},
        {200, 64, 0},
        {10, 80, 0},
        {0, 40, codes::kInvalidValue},
        {201, 40, codes::kInvalidValue},
        {5, 0, codes::kInvalidValue},
        {5, 256, codes::kInvalidValue},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.line << "/" << c.bytes);
        k.setLineNumber(c.line);
        setLineData(QByteArray(c.bytes, char(0x5A)));
        EXPECT_EQ(k.LoadLineData(), c.code);
        EXPECT_EQ(graphics().memory.count(c.line) == 1, c.code == 0);
    }
}

TEST_F(EmulatorGraphics, ExtendedLoadTakesBlocksOfFortyByteLinesWithinTheCommandLength)
{
    QByteArray block;
    for (int i = 0; i < 6; ++i)
        block += QByteArray(40, char(i + 1));
    // Six lines starting at 1195 end exactly at 1200; the refused case starting at 1196 would need
    // 1201.
    k.setLineNumber(1195);
    setLineData(block); // 6 lines, 250 bytes of command: fits 256
    ASSERT_EQ(k.LoadLineDataEx(), 0);
    const GraphicsState g = graphics();
    ASSERT_EQ(g.memory.size(), 6u);
    EXPECT_EQ(g.memory.at(1195), QByteArray(40, char(1)));
    EXPECT_EQ(g.memory.at(1200), QByteArray(40, char(6)));

    struct Case {
        const char* what;
        int line;
        QByteArray data;
    };
    // Data must be a whole, non-zero number of 40-byte lines. Seven lines give 7 × 40 + 10 = 290
    // bytes of command, past 256.
    const Case refused[] = {
        {"past line 1200", 1196, block},    {"not whole lines", 1, QByteArray(41, 'x')},
        {"empty", 1, QByteArray()},         {"longer than the command", 1, block + QByteArray(40, 'x')},
        {"line 0", 0, QByteArray(40, 'x')},
    };
    for (const Case& c : refused) {
        k.setLineNumber(c.line);
        setLineData(c.data);
        EXPECT_EQ(k.LoadLineDataEx(), codes::kInvalidValue) << c.what;
    }
    // Model parameter 53 caps the command length. At 49, even one line (40 + 10 = 50) no longer
    // fits, and the description names the cap.
    EmulatorControl::presetModelParam(53, int32_t(49));
    k.setLineNumber(1);
    setLineData(QByteArray(40, 'x'));
    EXPECT_EQ(k.LoadLineDataEx(), codes::kInvalidValue) << "a single line needs 50 bytes of command";
    EXPECT_EQ(k.ResultCodeDescription(), QStringLiteral("Команда длиннее 49 байт"));
}

TEST_F(EmulatorGraphics, WideLoadSplitsTheWholePictureIntoLines)
{
    QByteArray data;
    // 300 lines of 40 bytes is 12000 bytes, far past one extended command, yet the wide load takes
    // it whole and splits it.
    for (int i = 0; i < 300; ++i)
        data += QByteArray(40, char(i));
    k.setLineNumber(5);
    setLineData(data);
    ASSERT_EQ(k.WideLoadLineData(), 0);
    const GraphicsState g = graphics();
    ASSERT_EQ(g.memory.size(), 300u);
    EXPECT_EQ(g.memory.at(5), QByteArray(40, char(0)));
    // The last line lands at 5 + 299 = 304, and its filler 299 & 0xFF is 43.
    EXPECT_EQ(g.memory.at(304), QByteArray(40, char(299 & 0xFF)));
    // 79 bytes is not a whole number of 40-byte lines, so the wide load refuses it.
    setLineData(QByteArray(79, 'x'));
    EXPECT_EQ(k.WideLoadLineData(), codes::kInvalidValue);
}

TEST_F(EmulatorGraphics, Buffer512LoadNeedsLengthTimesCountAndFitsTheCommand)
{
    struct Case {
        const char* what;
        int buffer, lineLength, count, bytes;
        int32_t code;
    };
    // Bytes must equal lineLength × count (239 ≠ 240 is refused). Buffer 1 accepts 13- and 64-byte
    // lines while buffer 0 refuses 64, and 7 × 40 overruns the command.
    const Case cases[] = {
        {"6 lines of 40 into the graphics memory", 0, 40, 6, 240, 0},
        {"18 lines of 13 into the 512 buffer", 1, 13, 18, 234, 0},
        {"64-byte lines in the 512 buffer", 1, 64, 3, 192, 0},
        {"64-byte lines in the graphics memory", 0, 64, 3, 192, codes::kInvalidValue},
        {"data shorter than the lines", 0, 40, 6, 239, codes::kInvalidValue},
        {"longer than the command", 0, 40, 7, 280, codes::kInvalidValue},
        {"no such buffer", 2, 40, 1, 40, codes::kInvalidValue},
        {"no line", 0, 40, 0, 0, codes::kInvalidValue},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        k.setGraphBufferType(c.buffer);
        k.setLineLength(c.lineLength);
        k.setLineNumber(c.count);
        k.setFirstLineNumber(10);
        setLineData(QByteArray(c.bytes, char(0xA5)));
        EXPECT_EQ(k.LoadGraphics512(), c.code);
    }
    const GraphicsState g = graphics();
    EXPECT_EQ(g.memory.size(), 6u);
    EXPECT_EQ(g.buffer512.size(), 18u);
    EXPECT_EQ(g.buffer512.at(27), QByteArray(13, char(0xA5)));
}

TEST_F(EmulatorGraphics, DrawingsNeedEveryLineOfTheRangeLoadedAndAreKept)
{
    for (int line = 1; line <= 3; ++line) {
        k.setLineNumber(line);
        setLineData(QByteArray(40, char(line)));
        ASSERT_EQ(k.LoadLineData(), 0);
    }
    ASSERT_EQ(drawRange(&Kelvane::Draw, 1, 3), 0);
    EXPECT_EQ(drawRange(&Kelvane::Draw, 1, 4), codes::kInvalidValue);
    EXPECT_EQ(k.ResultCodeDescription(), QStringLiteral("Строка графики 4 не загружена"));
    EXPECT_EQ(drawRange(&Kelvane::DrawEx, 3, 2), codes::kInvalidValue) << "an empty range";
    k.setVertScale(2);
    k.setHorizScale(3);
    // The draw succeeds with a vertical scale of 2, and a zero scale is refused. Each refused draw
    // leaves no print and no paper line behind.
    ASSERT_EQ(drawRange(&Kelvane::DrawScale, 2, 3), 0);
    k.setVertScale(0);
    EXPECT_EQ(drawRange(&Kelvane::DrawScale, 2, 3), codes::kInvalidValue);

    const GraphicsState g = graphics();
    // Exactly two prints survive, Draw 1-3 and DrawScale 2-3, each keeping its method, its loaded
    // lines and its scales; the same two appear on the paper.
    ASSERT_EQ(g.prints.size(), 2u);
    EXPECT_EQ(g.prints[0].method, Method::Draw);
    EXPECT_EQ(g.prints[0].lines,
              std::vector<QByteArray>({QByteArray(40, char(1)), QByteArray(40, char(2)), QByteArray(40, char(3))}));
    EXPECT_EQ(g.prints[1].method, Method::DrawScale);
    EXPECT_EQ(g.prints[1].vertScale, 2);
    EXPECT_EQ(g.prints[1].horizScale, 3);
    const auto paper = EmulatorControl::paper();
    ASSERT_EQ(paper.size(), 2u);
    EXPECT_EQ(paper[0].kind, PaperLine::Kind::Graphics);
    EXPECT_EQ(paper[0].text, QStringLiteral("Draw 1-3"));
}

TEST_F(EmulatorGraphics, Graphics512PrintsFromTheBufferTheInstanceNames)
{
    k.setGraphBufferType(1);
    k.setLineLength(2);
    k.setLineNumber(2);
    k.setFirstLineNumber(1);
    setLineData(bytesOf({1, 2, 3, 4}));
    ASSERT_EQ(k.LoadGraphics512(), 0);
    k.setVertScale(1);
    k.setHorizScale(1);
    ASSERT_EQ(drawRange(&Kelvane::PrintGraphics512, 1, 2), 0);
    EXPECT_EQ(graphics().prints.back().lines, std::vector<QByteArray>({bytesOf({1, 2}), bytesOf({3, 4})}));
    // Buffer type 0 points the print at the graphics memory, which this fixture's fresh emulator
    // left empty.
    k.setGraphBufferType(0);
    EXPECT_EQ(drawRange(&Kelvane::PrintGraphics512, 1, 2), codes::kInvalidValue) << "the graphics memory is empty";
}

TEST_F(EmulatorGraphics, PictureFileIsReadCentredAndReportsItsLines)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // 16 x 3: column 0 black on row 0, column 15 black on row 2, the rest white.
    QImage picture(16, 3, QImage::Format_RGB32);
    picture.fill(Qt::white);
    picture.setPixel(0, 0, qRgb(0, 0, 0));
    picture.setPixel(15, 2, qRgb(100, 100, 100)); // dark grey prints too
    const QString file = dir.filePath(QStringLiteral("p.bmp"));
    // Saved as BMP so that LoadImage reads a real picture file from disk.
    ASSERT_TRUE(picture.save(file, "BMP"));

    for (bool centred : {false, true}) {
        SCOPED_TRACE(centred);
        k.setFileName(file);
        k.setLineNumber(20);
        k.setCenterImage(centred);
        ASSERT_EQ(k.LoadImage(), 0);
        EXPECT_EQ(k.FirstLineNumber(), 20);
        EXPECT_EQ(k.LastLineNumber(), 22);
        const GraphicsState g = graphics();
        // Each row is widened to 72 bytes, which is 576 dots.
        ASSERT_EQ(g.memory.at(20).size(), 72);
        // Dots are packed least significant bit first. Uncentred, column 0 is byte 0 bit 0 and
        // column 15 is byte 1 bit 7; centred, they move to dots 280 and 295, that is byte 35 bit 0
        // and byte 36 bit 7.
        const int offset = centred ? (576 - 16) / 2 : 0; // dot 280: byte 35, bit 0
        QByteArray row0(72, '\0'), row2(72, '\0');
        row0[offset / 8] = char(1 << (offset % 8));
        row2[(offset + 15) / 8] = char(1 << ((offset + 15) % 8));
        EXPECT_EQ(g.memory.at(20), row0);
        EXPECT_EQ(g.memory.at(21), QByteArray(72, '\0'));
        EXPECT_EQ(g.memory.at(22), row2);
    }

    // These preset numbers must survive every failed load below.
    k.setFirstLineNumber(5);
    k.setLastLineNumber(6);
    struct Case {
        const char* what;
        QString file;
        int line;
        int32_t code;
    };
    QFile garbage(dir.filePath(QStringLiteral("bad.bmp")));
    ASSERT_TRUE(garbage.open(QIODevice::WriteOnly));
    garbage.write("not a picture");
    garbage.close();
    const Case failures[] = {
        {"missing file", dir.filePath(QStringLiteral("none.bmp")), 1, codes::kFileError},
        {"no picture", garbage.fileName(), 1, codes::kFileFormat},
        {"past line 1200", file, 1199, codes::kInvalidValue},
    };
    for (const Case& c : failures) {
        SCOPED_TRACE(c.what);
        k.setFileName(c.file);
        k.setLineNumber(c.line);
        EXPECT_EQ(k.LoadImage(), c.code);
        EXPECT_EQ(k.FirstLineNumber(), 5) << "a failure leaves the numbers";
        EXPECT_EQ(k.LastLineNumber(), 6);
    }
}

TEST_F(EmulatorGraphics, DotLineTakesTheDataWrittenLast)
{
    k.setLineNumber(10);
    // Hex is accepted in either case and with a trailing space; LineNumber serves as the repeat
    // count.
    k.setLineDataHex(QStringLiteral("FF 0f a0 "));
    ASSERT_EQ(k.PrintLine(), 0);
    setLineData(QByteArray(72, char(0xFF)));
    ASSERT_EQ(k.PrintLine(), 0);
    // LineData and then LineDataHex are written, so the hex written last supplies the data {1, 2}.
    setLineData(bytesOf({1}));
    k.setLineDataHex(QStringLiteral("01 02"));
    k.setLineSwapBytes(true);
    ASSERT_EQ(k.PrintLine(), 0);

    const GraphicsState g = graphics();
    ASSERT_EQ(g.dotLines.size(), 3u);
    EXPECT_TRUE(g.dotLines[0].fromHex);
    EXPECT_EQ(g.dotLines[0].data, bytesOf({0xFF, 0x0F, 0xA0}));
    EXPECT_EQ(g.dotLines[0].repeat, 10);
    EXPECT_FALSE(g.dotLines[1].fromHex);
    EXPECT_EQ(g.dotLines[1].data.size(), 72);
    EXPECT_EQ(g.dotLines[2].data, bytesOf({1, 2}));
    EXPECT_TRUE(g.dotLines[2].swapBytes);

    struct Case {
        const char* what;
        QString hex;
        int repeat;
        int32_t code;
    };
    // A lone digit or a non-hex pair is a bad parameter, while empty data, 73 bytes (one past the
    // head's 72) or zero repeats is an invalid value. None of these adds a dot line.
    const Case refused[] = {
        {"a one-digit byte", QStringLiteral("FF F"), 1, codes::kBadParameter},
        {"no hex", QStringLiteral("FF GG"), 1, codes::kBadParameter},
        {"no data", QStringLiteral("  "), 1, codes::kInvalidValue},
        {"wider than the head", QString(73 * 3, QLatin1Char(' ')).replace(QLatin1String("   "), QLatin1String("FF ")),
         1, codes::kInvalidValue},
        {"no repeat", QStringLiteral("FF"), 0, codes::kInvalidValue},
    };
    for (const Case& c : refused) {
        k.setLineDataHex(c.hex);
        k.setLineNumber(c.repeat);
        EXPECT_EQ(k.PrintLine(), c.code) << c.what;
    }
    EXPECT_EQ(graphics().dotLines.size(), 3u);
}

TEST_F(EmulatorGraphics, DotLineWidthFollowsTheModelsMaximum)
{
    k.setLineNumber(1);
    // Model parameter 55 sets the widest dot line, so 11 bytes exceed a maximum of 10.
    EmulatorControl::presetModelParam(55, int32_t(10));
    setLineData(QByteArray(11, char(0xFF)));
    EXPECT_EQ(k.PrintLine(), codes::kInvalidValue);
    EmulatorControl::presetModelParam(55, int32_t(0)); // unknown: the head's 72 bytes
    setLineData(QByteArray(72, char(0xFF)));
    EXPECT_EQ(k.PrintLine(), 0);
    setLineData(QByteArray(73, char(0xFF)));
    EXPECT_EQ(k.PrintLine(), codes::kInvalidValue);
}

} // namespace
