/*
 * Exercises the GS1 element-string support used by the fiscal-storage pages. It covers parse_gs1,
 * which fills a TMarkingDesc with flags, offsets and sizes and returns a result code. It also
 * covers the AI width rule, the AI lookup table, GetGTIN on QString input and GS1DecodeBraces.
 * Fixed case tables pin down length classification, separator handling and result codes. A seeded
 * generator builds element strings from the parser's own tag table and compares exact offsets, and
 * a replay feeds every stored fuzz seed through the parser, GetGTIN and the decoder.
 */
#include "tester/pages/fiscal-storage/gs1_parser.h"
#include "tests/support/test_data.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <gtest/gtest.h>

#include <string>

namespace {

// The GS1 group separator byte, which ends a variable-length value.
const std::string GS = "\x1D";

// Passes the string's bytes as unsigned with their full size, so embedded GS bytes reach the
// parser.
int parse(const std::string& s, TMarkingDesc& d)
{
    return parse_gs1(reinterpret_cast<const std::uint8_t*>(s.data()), s.size(), d);
}

QByteArray bytes(const std::string& s) { return QByteArray(s.data(), static_cast<qsizetype>(s.size())); }

// A standard marking code: GTIN, serial, crypto key and crypto signature.
const std::string kGtin = "04601234567893";
const std::string kSerial = "5HjK3tV9aBcDe"; // 13-character serial, as in drug codes
const std::string kKey = "EE07";
const std::string kSign = std::string(44, 'Q');
// The layout is 16 bytes for AI 01, then 15 for AI 21 and 1 for GS, then 6 for AI 91 and 1 for GS,
// then 46 for AI 92: 85 bytes in all.
const std::string kStandard = "01" + kGtin + "21" + kSerial + GS + "91" + kKey + GS + "92" + kSign;

} // namespace

// The width is the digit count of an AI given its numeric value. The tags 24, 25, 40, 41, 240 and
// 402 take 3 digits, and 70, 80, 700, 7003 and 8005 take 4. The others here, including 0, 1, 123
// and 9999, take 2.
TEST(GS1AiSize, WidthRule)
{
    struct Case {
        std::uint16_t ai;
        int width;
    } cases[] = {
        {7003, 4}, {240, 3}, {8005, 4}, {1, 2},   {123, 2}, {24, 3}, {25, 3}, {40, 3},
        {41, 3},   {70, 4},  {80, 4},   {700, 4}, {402, 3}, {21, 2}, {0, 2},  {9999, 2},
    };
    for (const auto& c : cases)
        EXPECT_EQ(gs1_check_ai_size(c.ai), c.width) << c.ai;
}

// Inputs of 8, 13 and 14 bytes are typed by length alone. A 20-byte input is a fur code only in
// the RU-dddddd- shape; otherwise, even as a valid element string, it returns 5 with type 0. A
// 29-byte input is a crypto-tobacco DataMatrix, and empty input is a DataMatrix with result 0.
TEST(GS1Parse, ClassifiesByLength)
{
    struct Case {
        std::string code;
        int result;
        std::uint16_t type;
        bool tobacco;
    } cases[] = {
        {"12345678", 0, kCodeTypeEan8, false},
        {"ABCDEFGHIJKLM", 0, kCodeTypeEan13, false}, // letters: not checked
        {"12345678901234", 0, kCodeTypeItf14, false},
        {std::string(29, 'x'), 0, kCodeTypeDataMatrix, true},
        {"RU-430302-ABC1234567", 0, kCodeTypeFur, false},
        {"RU+430302-ABC1234567", 5, 0, false},
        {"RU-4303020ABC1234567", 5, 0, false},
        {"01046012345678932112", 5, 0, false}, // a genuine 20-byte element string
        {"", 0, kCodeTypeDataMatrix, false},
    };
    for (const auto& c : cases) {
        TMarkingDesc d;
        // A nonzero preset proves that serial_size is reset for every kind of result.
        d.serial_size = 77; // cleared by every call
        EXPECT_EQ(parse(c.code, d), c.result) << c.code;
        EXPECT_EQ(d.data_type, c.type) << c.code;
        EXPECT_EQ(d.is_crypto_tobacco, c.tobacco) << c.code;
        EXPECT_EQ(d.serial_size, 0) << c.code;
    }
}

// A trailing AI 21 needs no GS. serial_offset 16 is where the 21 begins, and the size counts only
// the 6 value bytes.
TEST(GS1Parse, GtinAndSerialWithoutSeparator)
{
    TMarkingDesc d;
    EXPECT_EQ(parse("01" + kGtin + "21" + "ABC123", d), 0);
    EXPECT_TRUE(d.is_gtin_present);
    EXPECT_TRUE(d.is_serial_present);
    EXPECT_EQ(d.serial_size, 6);
    EXPECT_EQ(d.kiz_id_offset, 0);
    EXPECT_EQ(d.serial_offset, 16);
    EXPECT_EQ(d.data_type, kCodeTypeDataMatrix);
}

TEST(GS1Parse, StandardMarkingCodeWithSeparators)
{
    for (const std::string& sign : {std::string(44, 'Q'), std::string(88, 'Z')}) {
        const std::string code = "01" + kGtin + "21" + kSerial + GS + "91" + kKey + GS + "92" + sign;
        TMarkingDesc d;
        ASSERT_EQ(parse(code, d), 0) << code.size();
        EXPECT_TRUE(d.is_gtin_present);
        EXPECT_TRUE(d.is_serial_present);
        EXPECT_TRUE(d.is_crypto_asymmetric);
        EXPECT_FALSE(d.is_crypto_symmetric);
        EXPECT_EQ(d.kiz_id_offset, 0);
        EXPECT_EQ(d.serial_offset, 16);
        EXPECT_EQ(d.serial_size, kSerial.size());
        // Each offset sits two bytes before its value, at the AI. AI 91 starts at 16+2+13+1 = 32,
        // and AI 92 comes 2 AI digits, 4 key bytes and one GS later, at 39.
        EXPECT_EQ(d.kpkiz_id_offset, 16 + 2 + kSerial.size() + 1);
        EXPECT_EQ(d.kpkiz_sign_offset, d.kpkiz_id_offset + 2 + 4 + 1);
        EXPECT_EQ(code.substr(d.kpkiz_sign_offset + 2), sign);
    }
    EXPECT_EQ(kStandard.size(), 85u);
    EXPECT_EQ(GetGTIN(QString::fromLatin1(bytes(kStandard))), QString::fromStdString(kGtin));
}

TEST(GS1Parse, VariableValueEnds)
{
    // A maximum-length value followed by GS: the GS is consumed and parsing goes on.
    TMarkingDesc d;
    // The serial fills its 20-byte maximum and ends at the GS, so the 01 starts at 2+20+1 = 23.
    EXPECT_EQ(parse("21" + std::string(20, 'S') + GS + "01" + kGtin, d), 0);
    EXPECT_EQ(d.serial_size, 20);
    EXPECT_TRUE(d.is_gtin_present);
    EXPECT_EQ(d.kiz_id_offset, 23);

    // A maximum-length value without GS: the next AI starts right after it.
    EXPECT_EQ(parse("21" + std::string(20, 'S') + "01" + kGtin, d), 0);
    EXPECT_EQ(d.serial_size, 20);
    // Without the GS the 01 starts at 22.
    EXPECT_EQ(d.kiz_id_offset, 22);

    // One byte more than the maximum: the extra byte is read as an AI digit.
    EXPECT_EQ(parse("21" + std::string(21, 'S'), d), 1);

    // Shorter value ended by GS; then the end of input.
    EXPECT_EQ(parse("21ABC" + GS + "8005" + "12", d), 0);
    EXPECT_EQ(d.serial_size, 3);
    // AI 8005 begins at 6, after "21ABC" and the GS. Its offset is 8, two bytes into the
    // four-digit AI, and its value is 2 bytes.
    EXPECT_EQ(d.up_offset, 8);
    EXPECT_EQ(d.up_size, 2);

    // Expiry date is variable here: a 7th digit starts a new AI.
    EXPECT_EQ(parse("17" + std::string("2512319"), d), 0);
    EXPECT_TRUE(d.is_expdate_present);
    // The expiry offset is 0, the start of AI 17.
    EXPECT_EQ(d.expdate_offset, 0);
}

// Result 3 means a variable value is empty, before a GS or at the end of input. Result 1 means an
// AI is unknown or a non-digit stands where an AI digit is due. Result 0 covers input ending
// inside an AI, a cut-short fixed value and trailing bytes after a 92 or 93 element.
TEST(GS1Parse, ResultCodes)
{
    struct Case {
        std::string code;
        int result;
    } cases[] = {
        {"01" + kGtin + "21" + GS + "91EE07", 3}, // AI 21 followed directly by GS
        {"0104601234567893"
         "21",
         3},                                    // AI 21 with nothing after it
        {"99ABCDEF12", 1},                      // unknown to the parser's table
        {"0104601234567893" + GS + "21ABC", 1}, // GS where an AI digit is due
        {"A1234567890", 1},
        {"031234567890123", 1},
        {"700", 0}, // input ends inside an AI
        {"800", 0},
        {"0", 0},
        {"24", 0},
        {"92", 0}, // crypto signature: parsing stops
        {"93AB" + GS + "garbage!?x", 0},
        {"0112345", 0}, // truncated fixed value is accepted
        {"240" + GS, 3},
        {"94", 0}, // fixed one-byte value cut short
    };
    for (const auto& c : cases) {
        TMarkingDesc d;
        EXPECT_EQ(parse(c.code, d), c.result) << c.code;
        // None of these inputs has a length that is classified by length, so each stays a
        // DataMatrix whatever the result.
        EXPECT_EQ(d.data_type, kCodeTypeDataMatrix) << c.code;
    }
}

TEST(GS1Parse, OffsetsOfLongerAis)
{
    TMarkingDesc d;
    // 8005 at position 0: the value starts at 4, the offset is 2 (inside the AI).
    EXPECT_EQ(parse("8005123456" + GS + "00" + std::string(18, '7') + "93KEY1xyz", d), 0);
    EXPECT_EQ(d.up_offset, 2);
    EXPECT_EQ(d.up_size, 6);
    EXPECT_TRUE(d.is_sscc_present);
    EXPECT_FALSE(d.is_gtin_present);
    EXPECT_EQ(d.kiz_id_offset, 11);
    EXPECT_TRUE(d.is_crypto_symmetric);
    EXPECT_EQ(d.kpkiz_id_offset, 31);
    // A later 00/01 overwrites the offset.
    EXPECT_EQ(parse("01" + kGtin + "01" + kGtin, d), 0);
    // The second 01 starts at 16 and replaces the first offset.
    EXPECT_EQ(d.kiz_id_offset, 16);
}

TEST(GS1Parse, OverlongInputIsRefused)
{
    TMarkingDesc d;
    std::string code = "21ABC" + GS;
    // The code is 6 bytes plus 65538 digits, 65544 in all, and the parser refuses it with 3.
    code += std::string(65536 - code.size() + 8, '1');
    EXPECT_EQ(parse(code, d), 3);
    // Just below the limit, parsing still works.
    std::string ok = "01" + kGtin;
    // Appends 16-byte elements while the total stays at or below 65535. The loop stops at 65520
    // bytes, so the last 01 starts at 65504.
    while (ok.size() + 16 <= 65535)
        ok += "01" + kGtin;
    EXPECT_EQ(parse(ok, d), 0);
    EXPECT_EQ(d.kiz_id_offset, ok.size() - 16);
}

// A 29-character code yields its first 14 characters. A parsed code yields its AI 01 value, even a
// truncated one; with no AI 01 it yields the 14 characters after its first two. Lengths 7, 13 and
// 20, empty input and result 1 all yield an empty string.
TEST(GS1GetGtin, Cases)
{
    struct Case {
        QString code;
        QString gtin;
    } cases[] = {
        {QString(), QString()},
        {QStringLiteral("0104601"), QString()}, // 7 characters
        {QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZ123"), QStringLiteral("ABCDEFGHIJKLMN")},
        {QStringLiteral("4601234567893"), QString()},                           // EAN-13
        {QStringLiteral("RU-430302-ABC1234567"), QString()},                    // fur code
        {QStringLiteral("0104601234567893"), QStringLiteral("04601234567893")}, // 16: parsed
        {QStringLiteral("010460123456789321abc"), QStringLiteral("04601234567893")},
        {QStringLiteral("0104601"), QString()},
        {QStringLiteral("010460123"), QStringLiteral("0460123")},                 // truncated value
        {QStringLiteral("21ABCDEFGHIJKLMNOP"), QStringLiteral("ABCDEFGHIJKLMN")}, // no AI 01
        {QStringLiteral("99ABCDEFGH"), QString()},                                // result 1
    };
    for (const auto& c : cases)
        EXPECT_EQ(GetGTIN(c.code), c.gtin) << c.code.toStdString();
}

TEST(GS1GetGtin, UsesLowByteOfEachCharacter)
{
    // "Н" (U+041D) has the low byte of GS; "а".."й" (U+0430..U+0439) those of the digits.
    QString code = QStringLiteral("01") + QString::fromStdString(kGtin) + QStringLiteral("21ABC") + QChar(0x041D) +
                   QChar(0x0439) + QChar(0x0431) + QStringLiteral("EE07");
    EXPECT_EQ(GetGTIN(code), QString::fromStdString(kGtin));
    // U+0430 and U+0431 have the low bytes of "0" and "1", so together they read as AI 01.
    QString cyrillicAi = QString(QChar(0x0430)) + QChar(0x0431) + QString::fromStdString(kGtin);
    EXPECT_EQ(GetGTIN(cyrillicAi), QString::fromStdString(kGtin));
}

TEST(GS1AiTable, LookupAndSize)
{
    // Lookup matches the exact AI text. "3102" fails because that AI is held as "310", and "0" and
    // the empty string fail as well.
    EXPECT_EQ(GS1AITableSize, 156u);
    TAIREc r{};
    ASSERT_TRUE(GetAI("8003", r));
    EXPECT_EQ(r.min, 15);
    EXPECT_EQ(r.max, 30);
    ASSERT_TRUE(GetAI("30", r));
    EXPECT_EQ(r.min, 8);
    EXPECT_EQ(r.max, 8);
    EXPECT_FALSE(GetAI("3102", r));
    EXPECT_FALSE(GetAI("0", r));
    EXPECT_FALSE(GetAI("", r));
}

// Each recognised AI is wrapped in parentheses and each GS that ends a value is dropped. Input
// already in parentheses comes back unchanged, and a value longer than its maximum is cut, so 25
// L's after AI 10 become 20. An unknown token is skipped up to the next GS, and a lone "0" gives
// nothing.
TEST(GS1DecodeBraces, Cases)
{
    struct Case {
        std::string in;
        std::string out;
    } cases[] = {
        {"", ""},
        {"(01)04601234567893", "(01)04601234567893"},
        {"01" + kGtin + "21" + kSerial + GS + "91" + kKey + GS + "92SIGN",
         "(01)" + kGtin + "(21)" + kSerial + "(91)" + kKey + "(92)SIGN"},
        {"3102001234", "(310)200123"},        // 4-digit AI held as 3 digits
        {"21" + GS + "10LOT", "(21)(10)LOT"}, // min 1: GS right after the AI
        {"391"
         "12" +
             GS + "345" + GS,
         "(391)12" + GS + "345"}, // GS before min-1 stays
        {"10" + std::string(20, 'L') + GS + "17250101", "(10)" + std::string(20, 'L') + "(17)250101"},
        {"10" + std::string(25, 'L'), "(10)" + std::string(20, 'L')},
        {"XY" + GS + "0112", "(01)12"}, // unknown token dropped until GS
        {"0", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(GS1DecodeBraces(bytes(c.in)), bytes(c.out)) << c.in;
}

// Random element strings built from the parser's table give exact offsets.
TEST(GS1Parse, GeneratedElementStrings)
{
    // A fixed seed builds the same 2000 codes on every run, so any failure reproduces.
    QRandomGenerator rng(12345);
    for (int round = 0; round < 2000; ++round) {
        std::string code;
        TMarkingDesc want;
        want.data_type = kCodeTypeDataMatrix;
        const int elements = 1 + rng.bounded(4);
        for (int e = 0; e < elements; ++e) {
            const gs1_tag_desc* tag;
            do {
                // Draws from the first 26 tag entries and skips 92 and 93.
                tag = &gs1_tags[rng.bounded(26)];
            } while (tag->tag == 92 || tag->tag == 93);
            std::string ai = std::to_string(tag->tag);
            // Pads to two digits, so tag 1 becomes "01".
            while (ai.size() < 2)
                ai.insert(0, "0");
            code += ai;
            // Points at the last two AI digits, two bytes before the value, which matches the
            // parser even for the four-digit 8005.
            const std::uint16_t off = static_cast<std::uint16_t>(code.size() - 2);
            // A fixed tag gets exactly len bytes and a variable tag gets 1 to len bytes, all the
            // same random digit.
            const int n = tag->is_fixed ? tag->len : 1 + rng.bounded(int(tag->len));
            code += std::string(std::size_t(n), char('0' + rng.bounded(10)));
            const bool last = e + 1 == elements;
            // A short variable value must be ended by a GS. A maximum-length one gets a GS only at
            // random, and the last element never gets one. For example, a 3-byte serial is always
            // followed by GS unless it comes last.
            if (!tag->is_fixed && (n < tag->len || rng.bounded(2)) && !last)
                code += GS;
            // Only the tags the parser reports are recorded, and a repeated 00 or 01 overwrites
            // kiz_id_offset just as the parser does.
            switch (tag->tag) {
            case 0:
                want.is_sscc_present = true;
                want.kiz_id_offset = off;
                break;
            case 1:
                want.is_gtin_present = true;
                want.kiz_id_offset = off;
                break;
            case 17:
                want.is_expdate_present = true;
                want.expdate_offset = off;
                break;
            case 21:
                want.is_serial_present = true;
                want.serial_offset = off;
                want.serial_size = n;
                break;
            case 91:
                want.is_crypto_asymmetric = true;
                want.kpkiz_id_offset = off;
                break;
            case 8005:
                want.up_offset = off;
                want.up_size = n;
                break;
            default: break;
            }
        }
        // Codes with these total lengths are classified by length instead of being parsed, so they
        // are skipped.
        if (code.size() == 8 || code.size() == 13 || code.size() == 14 || code.size() == 20 || code.size() == 29)
            continue;
        TMarkingDesc d;
        ASSERT_EQ(parse(code, d), 0) << code;
        EXPECT_EQ(d.is_gtin_present, want.is_gtin_present) << code;
        EXPECT_EQ(d.is_sscc_present, want.is_sscc_present) << code;
        EXPECT_EQ(d.kiz_id_offset, want.kiz_id_offset) << code;
        EXPECT_EQ(d.is_serial_present, want.is_serial_present) << code;
        EXPECT_EQ(d.serial_offset, want.serial_offset) << code;
        EXPECT_EQ(d.serial_size, want.serial_size) << code;
        EXPECT_EQ(d.expdate_offset, want.expdate_offset) << code;
        EXPECT_EQ(d.kpkiz_id_offset, want.kpkiz_id_offset) << code;
        EXPECT_EQ(d.up_offset, want.up_offset) << code;
        EXPECT_EQ(d.up_size, want.up_size) << code;
    }
}

// Every seed of the parser's fuzz corpus runs through the parser, GetGTIN and the decoder.
TEST(GS1Parse, FuzzCorpusReplays)
{
    const QByteArray dataDir = testDataDir().toLocal8Bit();
    if (dataDir.isEmpty())
        GTEST_SKIP() << "QV_TEST_DATA is not set";
    // The corpus is found through ../fuzz/corpus/gs1, starting from the directory that contains
    // the test-data path.
    const QDir corpus(QFileInfo(QString::fromLocal8Bit(dataDir)).absolutePath() +
                      QStringLiteral("/../fuzz/corpus/gs1"));
    ASSERT_TRUE(corpus.exists()) << corpus.path().toStdString();
    const QStringList files = corpus.entryList(QDir::Files);
    ASSERT_FALSE(files.isEmpty());
    for (const QString& name : files) {
        QFile f(corpus.filePath(name));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << name.toStdString();
        const QByteArray in = f.readAll();
        TMarkingDesc d;
        const int r = parse_gs1(reinterpret_cast<const std::uint8_t*>(in.constData()), std::size_t(in.size()), d);
        // For any input the parser returns only 0, 1, 3 or 5, and returns 5 exactly when the type
        // stays 0. GetGTIN never returns more than 14 characters.
        EXPECT_TRUE(r == 0 || r == 1 || r == 3 || r == 5) << name.toStdString();
        EXPECT_EQ(r == 5, d.data_type == 0) << name.toStdString();
        EXPECT_LE(GetGTIN(QString::fromLatin1(in)).size(), 14) << name.toStdString();
        // The decoder returns bracketed input unchanged, and any other non-empty output begins
        // with a parenthesised AI.
        const QByteArray braces = GS1DecodeBraces(in);
        if (in.startsWith('(')) {
            EXPECT_EQ(braces, in);
        } else if (!braces.isEmpty()) {
            EXPECT_TRUE(braces.startsWith('(')) << name.toStdString();
        }
    }
}
