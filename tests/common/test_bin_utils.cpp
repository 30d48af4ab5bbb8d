// Rounding, hexadecimal dumps, little-endian integers and leading zeros.
#include "common/bin_utils.h"
#include "common/code_pages.h"
#include "common/string_utils.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace {

// char(b) keeps the low eight bits, so 0xFF is stored as the byte FF even where char is signed.
QByteArray bytes(std::initializer_list<int> list)
{
    QByteArray out;
    for (int b : list)
        out.append(char(b));
    return out;
}

TEST(ExRound, HalvesAwayFromZero)
{
    struct Case {
        double value, expected;
    };
    // Halves go away from zero, so -2.675 gives -2.68. The doubles nearest 2.675 and 1.005 lie
    // just below the half, yet 2.68 and 1.01 are expected, which a plain multiply-and-round would
    // miss.
    const Case cases[] = {
        {2.675, 2.68}, {-2.675, -2.68}, {2.67499, 2.67}, {0.005, 0.01},     {0.00499, 0.0},   {-0.005, -0.01},
        {1.005, 1.01}, {0.0, 0.0},      {12.344, 12.34}, {-12.345, -12.35}, {1234.5, 1234.5},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(ExRound(c.value, 0.01), c.expected, 1e-9) << c.value;
}

TEST(HexDump, TheThreeStrToHexVariants)
{
    const QByteArray data = bytes({0x01, 0x02});
    // Each byte is two upper-case digits, with single spaces between bytes and none at the end;
    // both StrToHex variants must give the same text.
    EXPECT_EQ(BinUtils::StrToHex(data), QByteArray("01 02"));
    EXPECT_EQ(StringUtils::StrToHex(data), QByteArray("01 02"));
    EXPECT_EQ(BinUtils::StrToHex(QByteArray()), QByteArray());
    EXPECT_EQ(BinUtils::StrToHex(bytes({0xAB})), QByteArray("AB"));
    EXPECT_EQ(BytesToHex(bytes({0x00, 0xFF, 0x5a})), QStringLiteral("00 FF 5A"));
}

TEST(HexToStr, Algorithm)
{
    struct Case {
        QByteArray text;
        QByteArray expected;
    };
    // Traced from the cases: a space ends a pair ("A B" gives 0A 0B), while CR, LF, tab, 0x01 and
    // NUL are skipped inside a pair ("1\n2" gives 12). A lone digit at the end or before a space
    // is a byte on its own ("ABC" gives AB 0C). Any other character stops the conversion and drops
    // a half-read pair ("1G" gives nothing).
    const Case cases[] = {
        {"0a 1B", bytes({0x0A, 0x1B})},
        {"A B", bytes({0x0A, 0x0B})},
        {"ABC", bytes({0xAB, 0x0C})},
        {"12 G1 34", bytes({0x12})},
        {"12\r\n34", bytes({0x12, 0x34})},
        {"1\n2", bytes({0x12})},
        {"1\t2", bytes({0x12})},
        {"12G", bytes({0x12})},
        {"", QByteArray()},
        {"   ", QByteArray()},
        {"0102", bytes({0x01, 0x02})},
        {" 1 2 3", bytes({0x01, 0x02, 0x03})},
        {"1  2", bytes({0x01, 0x02})},
        {"G", QByteArray()},
        {"1G", QByteArray()},
        {"ff\x01"
         "ee",
         bytes({0xFF, 0xEE})},
        {"12 3", bytes({0x12, 0x03})},
        {"12 3 ", bytes({0x12, 0x03})},
        {"12 \xC0", bytes({0x12})},
        {QByteArray("1\0"
                    "2",
                    3),
         bytes({0x12})},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(BinUtils::HexToStr(c.text), c.expected) << c.text.toStdString();
        EXPECT_EQ(StringUtils::HexToStr(c.text), c.expected) << c.text.toStdString();
    }
}

TEST(HexToStr, RoundTripsEveryByte)
{
    QByteArray all;
    for (int b = 0; b < 256; ++b)
        all.append(char(b));
    // All 256 values pass unchanged through both the QByteArray pair and the QString pair of
    // functions.
    EXPECT_EQ(BinUtils::HexToStr(BinUtils::StrToHex(all)), all);
    EXPECT_EQ(HexToBytes(BytesToHex(all)), all);
}

TEST(HexToBytes, TextThroughWindows1251)
{
    EXPECT_EQ(HexToBytes(QStringLiteral("de AD\r\nbe ef")), bytes({0xDE, 0xAD, 0xBE, 0xEF}));
    // A character outside the hexadecimal digits (Cyrillic А here) ends the conversion.
    EXPECT_EQ(HexToBytes(QStringLiteral("01 А2 03")), bytes({0x01}));
    EXPECT_EQ(HexToBytes(QString()), QByteArray());
}

TEST(BinToInt, LittleEndianAndBadArguments)
{
    // The position is 1-based and the lowest byte comes first, so 01 02 from position 1 gives
    // 0x0201 = 513. A start below 1, a range past the end, or a count outside 1..8 gives 0.
    const QByteArray d = bytes({0x01, 0x02});
    EXPECT_EQ(BinToInt(d, 1, 2), 513);
    EXPECT_EQ(BinToInt(d, 1, 1), 1);
    EXPECT_EQ(BinToInt(d, 2, 1), 2);
    EXPECT_EQ(BinToInt(d, 1, 3), 0);
    EXPECT_EQ(BinToInt(d, 0, 1), 0);
    EXPECT_EQ(BinToInt(d, 3, 1), 0);
    EXPECT_EQ(BinToInt(d, 2, 2), 0);
    EXPECT_EQ(BinToInt(d, 1, 0), 0);
    EXPECT_EQ(BinToInt(d, 1, -1), 0);
    EXPECT_EQ(BinToInt(QByteArray(), 1, 1), 0);
    // Eight FF bytes fill all 64 bits and read as -1; nine bytes exceed the limit and give 0.
    EXPECT_EQ(BinToInt(QByteArray(8, char(0xFF)), 1, 8), -1);
    EXPECT_EQ(BinToInt(QByteArray(9, char(0xFF)), 1, 9), 0);
    EXPECT_EQ(BinToInt(bytes({0x00, 0x80}), 1, 2), 0x8000); // not sign-extended below 8 bytes
}

TEST(IntToBin, LowBytesFirst)
{
    // Only the low count bytes are written, lowest first: 0x0102 in one byte is just 02. A count
    // outside 1..8 gives an empty array.
    EXPECT_EQ(IntToBin(-1, 2), bytes({0xFF, 0xFF}));
    EXPECT_EQ(IntToBin(0x0102, 2), bytes({0x02, 0x01}));
    EXPECT_EQ(IntToBin(0x0102, 1), bytes({0x02}));
    EXPECT_EQ(IntToBin(INT64_MIN, 8), bytes({0, 0, 0, 0, 0, 0, 0, 0x80}));
    EXPECT_EQ(IntToBin(5, 0), QByteArray());
    EXPECT_EQ(IntToBin(5, 9), QByteArray());
    EXPECT_EQ(IntToBin(5, -1), QByteArray());
    for (int64_t v : {int64_t(0), int64_t(1), int64_t(-2), INT64_MAX, INT64_MIN, int64_t(0x1234567890)})
        EXPECT_EQ(BinToInt(IntToBin(v, 8), 1, 8), v);
}

TEST(NumberText, Int64ToStrAndMin)
{
    EXPECT_EQ(Int64ToStr(0), QByteArray("0"));
    EXPECT_EQ(Int64ToStr(-42), QByteArray("-42"));
    // INT64_MIN cannot be negated within int64, so its digits test the sign handling at the limit.
    EXPECT_EQ(Int64ToStr(INT64_MIN), QByteArray("-9223372036854775808"));
    EXPECT_EQ(Int64ToStr(INT64_MAX), QByteArray("9223372036854775807"));
    EXPECT_EQ(Min(3, -4), -4);
    EXPECT_EQ(Min(3, 3), 3);
}

TEST(AddLeadingZeros, PadOrCut)
{
    // Shorter text is padded with zeros on the left, and longer text keeps its first characters
    // ("123456" becomes "12345"). Length 0 gives an empty array.
    EXPECT_EQ(AddLeadingZeros("123", 5), QByteArray("00123"));
    EXPECT_EQ(AddLeadingZeros("123456", 5), QByteArray("12345"));
    EXPECT_EQ(AddLeadingZeros("12345", 5), QByteArray("12345"));
    EXPECT_EQ(AddLeadingZeros("", 3), QByteArray("000"));
    EXPECT_EQ(AddLeadingZeros("12", 0), QByteArray());
}

} // namespace
