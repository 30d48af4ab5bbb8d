// Raster lines of pictures (bit order, widths, colours, every BMP depth) and the two
// black-and-white conversions.
#include "common/errors.h"
#include "tester/pages/status-print/raster_conversion.h"

#include <QFile>
#include <QImageReader>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <vector>

using namespace fmuPrintImage;

namespace {

// Opaque black and white in QRgb form, alpha in the top byte.
constexpr QRgb kBlack = 0xFF000000u;
constexpr QRgb kWhite = 0xFFFFFFFFu;

// Every test picture starts as a 32-bit ARGB image filled with one colour, white unless told
// otherwise.
QImage picture(int w, int h, QRgb fill = kWhite)
{
    QImage img(w, h, QImage::Format_ARGB32);
    img.fill(fill);
    return img;
}

QImage grey(int w, int h, int level) { return picture(w, h, qRgb(level, level, level)); }

// Each int is truncated to one char, so 0xFF becomes the byte 0xFF.
QByteArray bytes(std::initializer_list<int> values)
{
    QByteArray out;
    for (int v : values)
        out.append(char(v));
    return out;
}

// A line of n bytes: the given ones first, zeros after.
QByteArray line(int n, std::initializer_list<int> first = {})
{
    QByteArray out = bytes(first);
    return out + QByteArray(n - out.size(), '\0');
}

// A BMP file of any depth (bottom-up rows, no compression): `value` gives the palette index for
// 1, 4 and 8 bits, the raw 5-5-5 word for 16 bits and the colour for 24 and 32 bits.
QByteArray bmpFile(int w, int h, int bpp, const std::vector<QRgb>& palette,
                   const std::function<uint32_t(int, int)>& value)
{
    // Rows are padded to a multiple of four bytes. For example, 10 dots at 1 bit give (10 + 31) /
    // 32 * 4 = 4 bytes, and 10 dots at 24 bits give 30 bytes rounded up to 32.
    const int rowSize = ((w * bpp + 31) / 32) * 4;
    const int paletteBytes = bpp <= 8 ? int(palette.size()) * 4 : 0;
    // Pixel data starts after the 14-byte file header, the 40-byte info header and four bytes per
    // palette entry.
    const int offset = 14 + 40 + paletteBytes;
    QByteArray out;
    const auto le = [&](uint32_t v, int n) {
        for (int i = 0; i < n; ++i)
            out.append(char((v >> (8 * i)) & 0xFF));
    };
    out += "BM";
    // The header fields follow in order: file size, reserved, pixel offset, info header size,
    // width, and a positive height (which means bottom-up rows). Then come one plane, the depth,
    // compression 0, image size, two resolutions in pixels per metre, the palette count and zero
    // important colours.
    le(uint32_t(offset + rowSize * h), 4);
    le(0, 4);
    le(uint32_t(offset), 4);
    le(40, 4);
    le(uint32_t(w), 4);
    le(uint32_t(h), 4);
    le(1, 2);
    le(uint32_t(bpp), 2);
    le(0, 4);
    le(uint32_t(rowSize * h), 4);
    le(2835, 4);
    le(2835, 4);
    le(bpp <= 8 ? uint32_t(palette.size()) : 0, 4);
    le(0, 4);
    if (bpp <= 8)
        for (QRgb c : palette)
            le(c & 0x00FFFFFFu, 4); // B, G, R, 0
    // The file stores the bottom row first, so y runs downwards from h - 1.
    for (int y = h - 1; y >= 0; --y) {
        QByteArray row(rowSize, '\0');
        for (int x = 0; x < w; ++x) {
            const uint32_t v = value(x, y);
            if (bpp < 8) {
                const int bit = x * bpp;
                // Sub-byte pixels are packed from the most significant bit. At 4 bits, x = 0 lands
                // in the high nibble (shift 4) and x = 1 in the low nibble (shift 0); at 1 bit, x
                // = 0 shifts by 7.
                row[bit / 8] = char(uint8_t(row[bit / 8]) | (v << (8 - bpp - bit % 8)));
            } else {
                // Wider pixels are written little-endian, so a 0xRRGGBB colour is stored as B, G,
                // R, and at 32 bits its fourth byte is 0.
                for (int i = 0; i < bpp / 8; ++i)
                    row[x * (bpp / 8) + i] = char((v >> (8 * i)) & 0xFF);
            }
        }
        out += row;
    }
    return out;
}

// A failed open is reported through EXPECT_TRUE, but the path is still returned so the caller goes
// on.
QString writeFile(const QTemporaryDir& dir, const QString& name, const QByteArray& data)
{
    const QString path = dir.filePath(name);
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(data);
    return path;
}

// Each case checks LineLength and GetLineData for the first row. Unlimited lines are 40 bytes for
// buffer type 0 and 64 for type 1. Limited lines take ceil(width / 8) bytes, capped at those
// sizes. Dot x is bit x % 8 of byte x / 8, so dot 9 is 0x02 in byte 1. Only exact RGB 0, 0, 0
// prints, whatever the alpha.
TEST(RasterLine, BitsRunLeastSignificantFirstAndOnlyExactBlackPrints)
{
    struct Case {
        const char* what;
        QImage image;
        int bufferType;
        bool limited;
        QByteArray expected;
    };
    const auto withBlack = [](int w, std::initializer_list<int> xs, QRgb colour = kBlack) {
        QImage img = picture(w, 1);
        for (int x : xs)
            img.setPixel(x, 0, colour);
        return img;
    };
    // 330 dots is 41 full bytes plus 2 dots (0x03). Type 0 caps this at 40 bytes, while type 1
    // keeps all 42 and, unlimited, pads to 64.
    QImage allBlack = picture(330, 1, kBlack);
    const Case cases[] = {
        {"dot 0", withBlack(10, {0}), 0, false, line(40, {0x01})},
        {"dot 7", withBlack(10, {7}), 0, false, line(40, {0x80})},
        {"dot 8", withBlack(10, {8}), 0, false, line(40, {0x00, 0x01})},
        {"width 10 limited", withBlack(10, {0, 9}), 0, true, bytes({0x01, 0x02})},
        {"buffer type 1", withBlack(10, {9}), 1, false, line(64, {0x00, 0x02})},
        {"RGB 1,1,1 is not black", withBlack(10, {0}, qRgb(1, 1, 1)), 0, false, line(40)},
        {"transparent black is black", withBlack(10, {0}, qRgba(0, 0, 0, 0)), 0, false, line(40, {0x01})},
        {"330 black dots, type 0", allBlack, 0, false, QByteArray(40, char(0xFF))},
        {"330 black dots, type 0 limited", allBlack, 0, true, QByteArray(40, char(0xFF))},
        {"330 black dots, type 1", allBlack, 1, false,
         QByteArray(41, char(0xFF)) + bytes({0x03}) + QByteArray(22, '\0')},
        {"330 black dots, type 1 limited", allBlack, 1, true, QByteArray(41, char(0xFF)) + bytes({0x03})},
        {"600 black dots, type 1", picture(600, 1, kBlack), 1, true, QByteArray(64, char(0xFF))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(LineLength(c.bufferType, c.image.width(), c.limited), c.expected.size());
        EXPECT_EQ(GetLineData(c.image, 0, c.bufferType, c.limited), c.expected);
    }
    // Another format is read through its colours.
    QImage mono(10, 1, QImage::Format_Mono);
    mono.setColorTable({kWhite, kBlack});
    mono.fill(0);
    mono.setPixel(2, 0, 1);
    EXPECT_EQ(GetLineData(mono, 0, 0, true), bytes({0x04, 0x00}));
    // No picture: white lines, no line at all when limited.
    EXPECT_EQ(GetLineData(QImage(), 0, 0, false), line(40));
    EXPECT_EQ(GetLineData(QImage(), 0, 1, true), QByteArray());
    EXPECT_EQ(GetAllLines(QImage()), QByteArray());
}

TEST(RasterLine, EveryBmpDepthGivesTheSameLines)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // 10 x 3: black at (0,0), (9,0) and (3,2); near black at (5,1); white elsewhere.
    const auto kind = [](int x, int y) {
        if ((x == 0 && y == 0) || (x == 9 && y == 0) || (x == 3 && y == 2))
            return 1; // black
        return x == 5 && y == 1 ? 2 : 0;
    };
    // The palette has black at index 1, so a bit follows the colour, not the index.
    const std::vector<QRgb> palette = {kWhite, kBlack, qRgb(1, 1, 1)};
    const QRgb colours[] = {kWhite, kBlack, qRgb(1, 1, 1)};
    struct Case {
        int bpp;
        std::vector<QRgb> palette;
        std::function<uint32_t(int, int)> value;
    };
    const Case cases[] = {
        {1, {kWhite, kBlack}, [&](int x, int y) { return uint32_t(kind(x, y) == 1 ? 1 : 0); }},
        {4, palette, [&](int x, int y) { return uint32_t(kind(x, y)); }},
        {8, palette, [&](int x, int y) { return uint32_t(kind(x, y)); }},
        {16,
         {},
         [&](int x, int y) {
             // In 5-5-5 words, 0x7FFF is white, 0 is black and 0x0001 is the lowest blue step,
             // which is near black.
             return uint32_t(std::array<int, 3>{0x7FFF, 0x0000, 0x0001}[size_t(kind(x, y))]);
         }},
        {24, {}, [&](int x, int y) { return uint32_t(colours[kind(x, y)] & 0xFFFFFF); }},
        {32, {}, [&](int x, int y) { return uint32_t(colours[kind(x, y)] & 0xFFFFFF); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bpp);
        const QString path =
            writeFile(dir, QStringLiteral("p%1.bmp").arg(c.bpp), bmpFile(10, 3, c.bpp, c.palette, c.value));
        const QImage img = LoadPicture(path);
        // LoadPicture hands back 32-bit ARGB whatever the file's depth.
        ASSERT_EQ(img.format(), QImage::Format_ARGB32);
        ASSERT_EQ(img.size(), QSize(10, 3));
        // Row 0 has dots 0 and 9 (0x01, 0x02), row 1 holds only the near-black pixel and stays
        // blank, and row 2 has dot 3 (0x08). GetAllLines joins the rows top to bottom as unlimited
        // type-0 lines.
        EXPECT_EQ(GetLineData(img, 0, 0, false), line(40, {0x01, 0x02}));
        EXPECT_EQ(GetLineData(img, 1, 0, false), line(40));
        EXPECT_EQ(GetLineData(img, 2, 0, false), line(40, {0x08}));
        EXPECT_EQ(GetAllLines(img), line(40, {0x01, 0x02}) + line(40) + line(40, {0x08}));
    }
}

TEST(RasterLine, PicturesThatCannotBeOpenedRaiseTheProgramsError)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // Returns the UserError message, or "<opened>" when LoadPicture throws nothing; any other
    // exception type is not caught here.
    const auto message = [](const QString& path) {
        try {
            LoadPicture(path);
        } catch (const UserError& e) {
            return e.message();
        }
        return QStringLiteral("<opened>");
    };
    // Only the missing-file message text is fixed; the other bad files just must not open.
    EXPECT_TRUE(message(dir.filePath(QStringLiteral("none.bmp"))).startsWith(QStringLiteral("Cannot open file")));
    EXPECT_NE(message(writeFile(dir, QStringLiteral("text.bmp"), "plain text")), QStringLiteral("<opened>"));
    // A PNG is no bitmap, whatever its name.
    QImage png = picture(4, 4);
    const QString pngPath = dir.filePath(QStringLiteral("png.bmp"));
    ASSERT_TRUE(png.save(pngPath, "PNG"));
    EXPECT_NE(message(pngPath), QStringLiteral("<opened>"));
    // A header that promises more pixels than the file holds.
    QByteArray truncated = bmpFile(1, 1, 24, {}, [](int, int) { return 0u; });
    for (int i = 0; i < 4; ++i) {
        // Offsets 18 and 22 hold the width and height in the info header; both become 30000 while
        // the data stays one pixel.
        truncated[18 + i] = char((30000 >> (8 * i)) & 0xFF);
        truncated[22 + i] = char((30000 >> (8 * i)) & 0xFF);
    }
    EXPECT_NE(message(writeFile(dir, QStringLiteral("truncated.bmp"), truncated)), QStringLiteral("<opened>"));
    // A 1-bit picture the reader may decode but whose 32-bit form passes its allocation limit
    // (1 MB here: 600 x 600 x 4 bytes) is refused before it is converted.
    const int limit = QImageReader::allocationLimit();
    QImageReader::setAllocationLimit(1);
    const QString big =
        writeFile(dir, QStringLiteral("big.bmp"), bmpFile(600, 600, 1, {kWhite, kBlack}, [](int, int) { return 0u; }));
    const QString refused = message(big);
    const QString fits = message(writeFile(dir, QStringLiteral("fits.bmp"),
                                           bmpFile(500, 500, 1, {kWhite, kBlack}, [](int, int) { return 1u; })));
    QImageReader::setAllocationLimit(limit);
    EXPECT_TRUE(refused.contains(QStringLiteral("предел выделения памяти (1 МБ)"))) << refused.toStdString();
    EXPECT_EQ(fits, QStringLiteral("<opened>"));
}

// GetBlockData takes a first row counted from 1 and a row count, and writes whether the block
// reached the last row and how many rows it gave. The block is clipped at the picture's end: 7 + 6
// gives rows 7 to 10, a count of 4, and marks the block last.
TEST(RasterLine, BlocksOfTheBufferLoad)
{
    QImage img = picture(100, 10);
    for (int y = 0; y < 10; ++y)
        img.setPixel(y, y, kBlack); // row y has dot y
    struct Case {
        int first, rows;
        bool isLast;
        int count;
        std::vector<int> expectedRows; // rows from 1
    };
    const Case cases[] = {
        {1, 6, false, 6, {1, 2, 3, 4, 5, 6}},
        {7, 6, true, 4, {7, 8, 9, 10}},
        {5, 6, true, 6, {5, 6, 7, 8, 9, 10}}, // ends exactly at the last row
        {10, 1, true, 1, {10}},
        {1, 0, false, 0, {}},
        {1, -3, false, -3, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.first << "+" << c.rows);
        // The outputs start opposite to the expected values (and at -99 for the count), so the
        // checks prove that GetBlockData writes both.
        bool isLast = !c.isLast;
        int count = -99;
        QByteArray expected;
        for (int r : c.expectedRows)
            expected += GetLineData(img, r - 1, 0, true);
        EXPECT_EQ(GetBlockData(img, 0, c.first, c.rows, isLast, count), expected);
        EXPECT_EQ(isLast, c.isLast);
        EXPECT_EQ(count, c.count);
    }
    // Limited lines of a 100-dot picture are 13 bytes.
    bool isLast = false;
    int count = 0;
    // Limited lines of 100 dots are ceil(100 / 8) = 13 bytes, so two rows give 26.
    EXPECT_EQ(GetBlockData(img, 0, 1, 2, isLast, count).size(), 26);
}

TEST(Monochrome, MeanThresholdTurnsDarkerPixelsBlackAndTheMeanItselfWhite)
{
    QImage two = picture(2, 1);
    two.setPixel(0, 0, kBlack);
    // Black scores 0 and white 195075, so the mean is 97537.5. Black is below it and turns black;
    // white is above it and stays white.
    EXPECT_DOUBLE_EQ(GetAvColor(two), 97537.5);
    MonochromeImage(two);
    EXPECT_EQ(two.pixel(0, 0), kBlack);
    EXPECT_EQ(two.pixel(1, 0), kWhite);

    QImage uniform = grey(3, 3, 77);
    MonochromeImage(uniform);
    // The comparison is strict: a pixel equal to the mean turns white.
    EXPECT_EQ(uniform, picture(3, 3)) << "every pixel is at the mean";

    // P of 0, 1 and 2: the mean is 1, so only the 0 turns black.
    QImage three = picture(3, 1);
    three.setPixel(0, 0, qRgb(0, 0, 0));
    three.setPixel(1, 0, qRgb(1, 0, 0));
    three.setPixel(2, 0, qRgb(1, 1, 0));
    MonochromeImage(three);
    EXPECT_EQ(three.pixel(0, 0), kBlack);
    EXPECT_EQ(three.pixel(1, 0), kWhite);
    EXPECT_EQ(three.pixel(2, 0), kWhite);

    // A sum past 2^31 (12000 white pixels): one black pixel stays black, the white stay white.
    QImage wide = picture(12001, 1);
    wide.setPixel(5000, 0, qRgb(250, 250, 250));
    wide.setPixel(0, 0, kBlack);
    MonochromeImage(wide);
    EXPECT_EQ(wide.pixel(0, 0), kBlack);
    EXPECT_EQ(wide.pixel(5000, 0), kBlack) << "below the mean of a nearly white picture";
    EXPECT_EQ(wide.pixel(12000, 0), kWhite);
}

TEST(Monochrome, ProgressRunsUpToItsMaximum)
{
    for (bool neighbours : {false, true}) {
        SCOPED_TRACE(neighbours);
        QImage img = grey(37, 11, 90);
        int maximum = -1;
        std::vector<int> positions;
        // The first callback receives the maximum and the second each position. The mean
        // conversion reports the width (37) as its maximum, the neighbour conversion twice the
        // width (74); positions never go down and end at maximum - 1.
        const Progress progress{[&](int m) { maximum = m; }, [&](int p) { positions.push_back(p); }};
        if (neighbours)
            MonochromeImage2(img, progress);
        else
            MonochromeImage(img, progress);
        EXPECT_EQ(maximum, neighbours ? 74 : 37);
        ASSERT_FALSE(positions.empty());
        EXPECT_EQ(positions.back(), maximum - 1);
        EXPECT_TRUE(std::is_sorted(positions.begin(), positions.end()));
    }
}

// In the neighbour rule a pixel's channel sum C is compared with S, the sum over its eight
// neighbours: 8 C < S turns it black, otherwise white. Row 0 and column 0 are thresholded by grey
// at 128, and the last row and column always come out white.
TEST(Monochrome, NeighboursCompareEachPixelWithTheEightAroundItInTheOriginalPicture)
{
    // Uniform dark grey: the processed region turns white (8 C = S), row 0 and column 0 keep
    // their grey until the switch to one bit maps it to black.
    QImage uniform = grey(5, 5, 100);
    MonochromeImage2(uniform);
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 5; ++x)
            EXPECT_EQ(uniform.pixel(x, y), x == 0 || y == 0 ? kBlack : kWhite) << x << "," << y;

    // One dark pixel in white turns black; all black turns white on the last row and column.
    QImage dot = picture(5, 5);
    // The dot scores 30 against 8 x 765 = 6120 and turns black. Its neighbour (1,1) has 8 x 765 =
    // 6120 against 7 x 765 + 30 = 5385 and turns white.
    dot.setPixel(2, 2, qRgb(10, 10, 10));
    MonochromeImage2(dot);
    EXPECT_EQ(dot.pixel(2, 2), kBlack);
    EXPECT_EQ(dot.pixel(1, 1), kWhite);
    // All black gives 0 against 0, not strictly less, so the interior turns white while column 0
    // stays black through its grey.
    QImage black = picture(4, 4, kBlack);
    MonochromeImage2(black);
    for (int i = 1; i < 4; ++i) {
        EXPECT_EQ(black.pixel(3, i), kWhite);
        EXPECT_EQ(black.pixel(i, 3), kWhite);
        EXPECT_EQ(black.pixel(0, i), kBlack);
    }

    // Strictly darker: 8 C = 240 against S = 243 is black; the lighter pixel itself is white.
    QImage field = grey(4, 4, 10);
    field.setPixel(2, 1, qRgb(11, 11, 11));
    MonochromeImage2(field);
    // (1,1) has the neighbour (2,1) of 33 among its eight, so S = 7 x 30 + 33 = 243 against 8 x 30
    // = 240, and it turns black.
    EXPECT_EQ(field.pixel(1, 1), kBlack);
    EXPECT_EQ(field.pixel(1, 2), kBlack);
    EXPECT_EQ(field.pixel(2, 1), kWhite);

    // (1,1) is lighter than its neighbours and turns white; (2,2) must still be compared with
    // its old colour: 8 x 301 >= 7 x 300 + 303, so it is white too.
    QImage order = grey(5, 5, 100);
    order.setPixel(1, 1, qRgb(101, 101, 101));
    // (2,2) scores 301, and its neighbour (1,1) keeps its original 303. If (1,1) were already
    // white, S would be 7 x 300 + 765 = 2865 and (2,2) would wrongly turn black.
    order.setPixel(2, 2, qRgb(101, 100, 100));
    MonochromeImage2(order);
    EXPECT_EQ(order.pixel(1, 1), kWhite);
    EXPECT_EQ(order.pixel(2, 2), kWhite);
}

TEST(Monochrome, TheSwitchToOneBitThresholdsTheGreyWithoutDithering)
{
    // Grey 127 falls below 128 and turns black, while 128 turns white; a fully transparent black
    // comes out opaque black.
    QImage img(4, 1, QImage::Format_ARGB32);
    img.setPixel(0, 0, qRgb(127, 127, 127));
    img.setPixel(1, 0, qRgb(128, 128, 128));
    img.setPixel(2, 0, qRgba(0, 0, 0, 0));
    img.setPixel(3, 0, qRgb(255, 0, 0)); // grey 87
    SwitchToOneBit(img);
    EXPECT_EQ(img.pixel(0, 0), kBlack);
    EXPECT_EQ(img.pixel(1, 0), kWhite);
    EXPECT_EQ(img.pixel(2, 0), kBlack) << "opaque now";
    EXPECT_EQ(img.pixel(3, 0), kBlack);
}

// The two conversions as the algorithm states them, pixel by pixel in column order.
QImage referenceMean(QImage img)
{
    // The sum is kept as a double, so large pictures do not overflow.
    double sum = 0;
    for (int x = 0; x < img.width(); ++x)
        for (int y = 0; y < img.height(); ++y)
            sum += GetPixelColor(img, x, y);
    const double mean = sum / (double(img.width()) * img.height());
    QImage out = img;
    for (int x = 0; x < img.width(); ++x)
        for (int y = 0; y < img.height(); ++y)
            out.setPixel(x, y, mean > GetPixelColor(img, x, y) ? kBlack : kWhite);
    return out;
}

QImage referenceNeighbours(QImage img)
{
    const int w = img.width(), h = img.height();
    // The table is indexed [x][y] and starts white, so pixels that are never processed read as
    // white.
    std::vector<std::vector<uint8_t>> white(size_t(w), std::vector<uint8_t>(size_t(h), 1));
    for (int x = 1; x < w; ++x)
        for (int y = 1; y < h; ++y) {
            // The last row and column are skipped because their 3 x 3 window would reach past the
            // picture.
            if (x == w - 1 || y == h - 1)
                continue;
            int s = 0;
            for (int dx = -1; dx <= 1; ++dx)
                for (int dy = -1; dy <= 1; ++dy)
                    if (dx != 0 || dy != 0)
                        s += ColorToInt(img.pixel(x + dx, y + dy));
            // Neighbours are always read from the unchanged input, never from results already
            // decided.
            white[size_t(x)][size_t(y)] = 8 * ColorToInt(img.pixel(x, y)) < s ? 0 : 1;
        }
    QImage out = img;
    for (int x = 0; x < w; ++x)
        for (int y = 0; y < h; ++y) {
            // Row 0 and column 0 take the same grey threshold at 128 as SwitchToOneBit.
            if (x == 0 || y == 0)
                out.setPixel(x, y, qGray(img.pixel(x, y)) < 128 ? kBlack : kWhite);
            else
                out.setPixel(x, y, white[size_t(x)][size_t(y)] ? kWhite : kBlack);
        }
    return out;
}

TEST(Monochrome, BothConversionsAgreeWithThePlainAlgorithmOnNoise)
{
    uint32_t seed = 7;
    // A linear congruential generator from a fixed seed gives repeatable noise. Green is the base,
    // red is the base plus 0 to 4, and blue is the base minus 0 to 4, each clamped to 0..255;
    // alpha varies as well.
    const auto noise = [&](int w, int h, int spread) {
        QImage img(w, h, QImage::Format_ARGB32);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                seed = seed * 1664525u + 1013904223u;
                // The base stays within spread / 2 of 128, so spread 4 gives almost flat pictures
                // and 256 covers the whole range.
                const int base = 128 + int(seed >> 24) % spread - spread / 2;
                img.setPixel(x, y,
                             qRgba(std::clamp(base + int(seed >> 8) % 5, 0, 255), std::clamp(base, 0, 255),
                                   std::clamp(base - int(seed >> 12) % 5, 0, 255), int(seed & 0xFF)));
            }
        return img;
    };
    // The sizes include single pixels, single rows and columns, and 2 x 2, where no pixel has a
    // full set of neighbours inside the processed region.
    for (const QSize size : {QSize(1, 1), QSize(1, 5), QSize(5, 1), QSize(2, 2), QSize(7, 3), QSize(37, 11),
                             QSize(67, 23), QSize(130, 9)}) {
        for (int spread : {4, 60, 256}) {
            SCOPED_TRACE(testing::Message() << size.width() << "x" << size.height() << " spread " << spread);
            const QImage img = noise(size.width(), size.height(), spread);
            QImage mean = img, neighbours = img;
            MonochromeImage(mean);
            MonochromeImage2(neighbours);
            EXPECT_EQ(mean, referenceMean(img));
            EXPECT_EQ(neighbours, referenceNeighbours(img));
        }
    }
}

TEST(Monochrome, ColourMeasures)
{
    QImage img = picture(2, 1);
    img.setPixel(0, 0, qRgb(1, 2, 3));
    // ColorToInt adds the three channels: 1 + 2 + 3 = 6, and white gives 765.
    EXPECT_EQ(ColorToInt(img.pixel(0, 0)), 6);
    EXPECT_EQ(ColorToInt(kWhite), 765);
    // GetPixelColor gives 14 for (1, 2, 3) and 195075 for white, which fits the sum of the squared
    // channels.
    EXPECT_EQ(GetPixelColor(img, 0, 0), 14);
    EXPECT_EQ(GetPixelColor(img, 1, 0), 195075);
    EXPECT_DOUBLE_EQ(GetAvColor(img), (14 + 195075) / 2.0);
    // An empty picture has a mean of 0 rather than a division by zero.
    EXPECT_DOUBLE_EQ(GetAvColor(QImage()), 0.0);
}

} // namespace
