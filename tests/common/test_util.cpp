// Money input, the long-text check, the "not set" texts, bits, TCP-port codes and CP866.
#include "common/bin_utils.h"
#include "common/errors.h"
#include "common/format_settings.h"
#include "common/util.h"

#include <QLocale>

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace {

using kelvane::Currency;

const QString kSummMessage = QStringLiteral("Некорректное значение в поле\r\n\"Summ1\"");

struct SummCase {
    const char* text;
    // One unit is 10000 raw, so "1 234,5" gives 1234.5 × 10000 = 12345000.
    int64_t raw; // ten-thousandths
};

TEST(GetSumm, AcceptedAmounts)
{
    // Amounts are rounded to whole hundredths, halves away from zero. "2,675" becomes 2.68 (raw
    // 26800) and "-2,675" becomes -26800, while "2.67499" gives 2.67 and "0,00499" gives 0. Both
    // ',' and '.' work as the separator, and spaces anywhere are dropped. The largest accepted
    // amount is 10995116277 and the smallest is -1000000000000.
    const SummCase cases[] = {
        {"1 234,5", 12345000},
        {"-5", -50000},
        {"0,005", 100},
        {"0,00499", 0},
        {"2,675", 26800},
        {"-2,675", -26800},
        {"2.67499", 26700},
        {"1e3", 10000000},
        {"+7", 70000},
        {".5", 5000},
        {"5.", 50000},
        {" 1 2 3 ", 1230000},
        {"0", 0},
        {"10995116277", 109951162770000},
        {"1E-2", 100},
        {"1e-400", 0},
        {"-1000000000000", -10000000000000000},
    };
    // Mantissas longer than a double holds, read together with their exponent.
    const std::string zeros(400, '0');
    // The mantissa alone is a 1 followed by 400 zeros, far beyond a double, but with the exponent
    // it is exactly 1, so the raw value is 10000. The two tiny cases come to 1e-396, which rounds
    // to 0.
    const std::string one = "1" + zeros + "e-400";
    const std::string tiny = "0." + zeros + "1e5";
    const std::string tinyNegative = "-0." + zeros + "1e5";
    const SummCase longCases[] = {{one.c_str(), 10000}, {tiny.c_str(), 0}, {tinyNegative.c_str(), 0}};
    // The two spans let the fixed cases and the built strings share one loop; the std::string
    // objects must outlive it, since only their c_str() is stored.
    for (const auto& list : {std::span<const SummCase>(cases), std::span<const SummCase>(longCases)}) {
        for (const SummCase& c : list) {
            // A refusal is turned into a failure that names the text, so one bad case does not
            // stop the rest from being checked.
            try {
                EXPECT_EQ(GetSumm(QString::fromUtf8(c.text), QStringLiteral("Summ1")), Currency::fromRaw(c.raw))
                    << c.text;
            } catch (const UserError& e) {
                ADD_FAILURE() << c.text << ": " << e.what();
            }
        }
    }
}

TEST(GetSumm, RefusedTextsNameTheField)
{
    // Only ordinary spaces are dropped: tabs and line ends are refused. Also refused are NaN and
    // infinities in any spelling, empty or broken exponents, a lone sign or point, hexadecimal,
    // full-width digits, and any value past the limits of the accepted cases, such as
    // "10995116277.01" or "-1e15".
    const char* cases[] = {
        "",
        " ",
        "12a",
        "1\t2",
        "\t1",
        "nan",
        "NaN",
        "inf",
        "-inf",
        "infinity",
        "1e400",
        "-1e300",
        "-1e15",
        "10995116277.01",
        "10995116278",
        "1e11",
        "1..2",
        "1,2,3",
        "--1",
        "+-1",
        "e5",
        "1e",
        "1e+",
        ".",
        "-",
        "0x10",
        "１２",
        "1\n",
    };
    std::vector<std::string> texts(std::begin(cases), std::end(cases));
    // Too large for a double although the exponent is negative.
    const std::string huge = "1" + std::string(400, '0');
    // huge + "e-1" is still 1e399, and huge + ".5e-90" is about 1e310, so all three overflow a
    // double.
    texts.insert(texts.end(), {huge + "e-1", "-" + huge + "e-1", huge + ".5e-90"});
    for (const std::string& text : texts) {
        try {
            GetSumm(QString::fromUtf8(text), QStringLiteral("Summ1"));
            ADD_FAILURE() << "accepted: " << text;
        } catch (const UserError& e) {
            EXPECT_EQ(e.message(), kSummMessage) << text;
        }
    }
}

TEST(GetSumm, NulCharacterIsRefused)
{
    // The text is valid up to the NUL character, so the whole input has to be checked, not only up
    // to a terminator.
    EXPECT_THROW(GetSumm(QString(QStringLiteral("12")) + QChar(0) + QStringLiteral("3"), QStringLiteral("Summ1")),
                 UserError);
}

TEST(GetSumm, IgnoresTheProcessLocale)
{
    // The name is copied into a std::string because a later setlocale call may overwrite the
    // buffer it returns.
    const std::string saved = std::setlocale(LC_NUMERIC, nullptr);
    const QLocale savedQt;
    // Any German locale present on the machine; with none, C keeps the check meaningful for Qt.
    const char* german = std::setlocale(LC_NUMERIC, "de_DE.UTF-8");
    if (!german)
        german = std::setlocale(LC_NUMERIC, "de_DE");
    // If neither German C locale exists, the C locale stays, but Qt's default locale is still
    // German, so the check keeps its point.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));

    Currency comma{}, point{};
    bool threw = false;
    try {
        comma = GetSumm(QStringLiteral("1 234,56"), QStringLiteral("Summ1"));
        point = GetSumm(QStringLiteral("7.25"), QStringLiteral("Summ1"));
    } catch (const UserError&) {
        threw = true;
    }
    // Both locales are restored before the expectations; the catch above keeps an exception from
    // skipping this step.
    std::setlocale(LC_NUMERIC, saved.c_str());
    QLocale::setDefault(savedQt);

    EXPECT_FALSE(threw);
    // "1 234,56" gives 12345600 and "7.25" gives 72500: the group blank and both separators are
    // read the same way under a German locale.
    EXPECT_EQ(comma, Currency::fromRaw(12345600));
    EXPECT_EQ(point, Currency::fromRaw(72500));
}

TEST(CheckIntStr, LimitIs1024Characters)
{
    // An empty text is within the limit.
    EXPECT_NO_THROW(CheckIntStr(QString(), QStringLiteral("Password")));
    // Counted in characters, not in UTF-8 bytes.
    EXPECT_NO_THROW(CheckIntStr(QString(1024, QChar(0x0416)), QStringLiteral("Password")));
    try {
        CheckIntStr(QString(1025, QLatin1Char('x')), QStringLiteral("Количество"));
        ADD_FAILURE() << "1025 characters accepted";
    } catch (const UserError& e) {
        // Unlike GetSumm's message, this one has no line break before the quoted field name.
        EXPECT_EQ(e.message(), QStringLiteral("Некорректное значение в поле \"Количество\""));
    }
}

TEST(UtilStrToHex, SpacedHasATrailingBlank)
{
    const QByteArray bytes("\x01\x02", 2);
    // In spaced mode a blank follows each byte, including the last one. Digits are uppercase, and
    // empty input gives empty output even when spaced.
    EXPECT_EQ(untUtil::StrToHex(bytes, true), QByteArray("01 02 "));
    EXPECT_EQ(untUtil::StrToHex(bytes, false), QByteArray("0102"));
    EXPECT_EQ(untUtil::StrToHex(QByteArray("\xAB\xff", 2), false), QByteArray("ABFF"));
    EXPECT_EQ(untUtil::StrToHex(QByteArray(), true), QByteArray());
}

TEST(NotSetTexts, EmptyTextGivesTheNotSetText)
{
    EXPECT_EQ(GetINN(QString()), QStringLiteral("не задан"));
    EXPECT_EQ(GetRNM(QString()), QStringLiteral("не задан"));
    EXPECT_EQ(GetSerialNumber(QString()), QStringLiteral("не введен"));
    // Only an empty text is replaced; a blank or any other text comes back unchanged.
    EXPECT_EQ(GetINN(QStringLiteral(" ")), QStringLiteral(" "));
    EXPECT_EQ(GetRNM(QStringLiteral("0000000001")), QStringLiteral("0000000001"));
    EXPECT_EQ(GetSerialNumber(QStringLiteral("12345")), QStringLiteral("12345"));
}

TEST(Bits, TestBitTakesTheBitNumberModulo32)
{
    struct Case {
        int32_t value;
        int bit;
        bool set;
    };
    // The bit number is taken modulo 32: bit 33 tests bit 1, while 32 and -32 both test bit 0.
    // INT32_MIN has only bit 31 set.
    const Case cases[] = {
        {0x2, 1, true},        {0x2, 33, true},        {0x2, 0, false}, {-1, 31, true},
        {INT32_MIN, 31, true}, {INT32_MIN, 30, false}, {0x1, 32, true}, {0x1, -32, true},
    };
    for (const Case& c : cases) {
        // Both helpers must agree on every case.
        EXPECT_EQ(untUtil::TestBit(c.value, c.bit), c.set) << c.value << " bit " << c.bit;
        EXPECT_EQ(BinUtils::TestBit(c.value, c.bit), c.set) << c.value << " bit " << c.bit;
    }
    // GetBitStr gives the same bracketed yes/no texts as BoolToYesNo.
    EXPECT_EQ(untUtil::GetBitStr(0x4, 2), QStringLiteral("[да]"));
    EXPECT_EQ(untUtil::GetBitStr(0x4, 1), QStringLiteral("[нет]"));
    EXPECT_EQ(BoolToYesNo(true), QStringLiteral("[да]"));
    EXPECT_EQ(BoolToYesNo(false), QStringLiteral("[нет]"));
}

TEST(Bits, SetBitOnAByte)
{
    struct Case {
        uint8_t before;
        int bit;
        uint8_t after;
    };
    // The bit number is reduced modulo 32 and then applied to the byte. Bits 9 and 31 fall outside
    // its eight bits and change nothing, while 32 becomes bit 0.
    const Case cases[] = {
        {0x00, 7, 0x80}, {0x00, 0, 0x01}, {0x10, 9, 0x10}, {0x00, 31, 0x00}, {0x00, 32, 0x01}, {0x01, 0, 0x01},
    };
    for (const Case& c : cases) {
        uint8_t b = c.before;
        SetBit(b, c.bit);
        EXPECT_EQ(b, c.after) << "bit " << c.bit;
    }
}

TEST(TcpPort, PackedCode)
{
    // The code's high nibble goes to bits 12–15 and its low nibble to bits 0–3, and 0x0030 is
    // always set. So 0xFF gives 0xF000 + 0x000F + 0x0030 = 0xF03F.
    EXPECT_EQ(DecodeTCPPort(0x12), 0x1032);
    EXPECT_EQ(DecodeTCPPort(0x00), 0x0030);
    EXPECT_EQ(DecodeTCPPort(0xFF), 0xF03F);
    // Encoding keeps only bits 12–15 and 0–3: 4146 is 0x1032 and 7778 is 0x1E62, and both become
    // 0x12.
    EXPECT_EQ(EncodeTCPPort(4146), 0x12);
    EXPECT_EQ(EncodeTCPPort(7778), 0x12);
    // Every code survives the round trip.
    for (int code = 0; code < 256; ++code)
        EXPECT_EQ(EncodeTCPPort(DecodeTCPPort(uint8_t(code))), code);
}

TEST(Cp866To1251, Table)
{
    struct Case {
        uint8_t from, to;
    };
    const Case cases[] = {
        {0x41, 0x41}, {0x00, 0x00}, {0x7F, 0x7F}, {0x80, 0xC0}, {0x9F, 0xDF}, {0xA0, 0xE0}, {0xAF, 0xEF},
        {0xE0, 0xF0}, {0xEF, 0xFF}, {0xF0, 0xA8}, {0xF1, 0xB8}, {0xF2, 0xAA}, {0xF3, 0xBA}, {0xF4, 0xAF},
        {0xF5, 0xBF}, {0xF6, 0xA1}, {0xF7, 0xA2}, {0xF8, 0xB0}, {0xFA, 0xB7}, {0xFC, 0xB9}, {0xFD, 0xA4},
        {0xFF, 0xA0}, {0xB0, '?'},  {0xB3, '?'},  {0xDF, '?'},  {0xF9, '?'},  {0xFB, '?'},  {0xFE, '?'},
    };
    // Bytes below 0x80 pass through unchanged, and bytes with no counterpart become '?'.
    for (const Case& c : cases)
        EXPECT_EQ(Char866To1251(c.from), c.to) << std::hex << int(c.from);

    // '?' maps to itself, so it is left out, and only the bytes that have no counterpart are
    // counted.
    int questionMarks = 0;
    for (int b = 0; b < 256; ++b)
        if (Char866To1251(uint8_t(b)) == '?' && b != '?')
            ++questionMarks;
    EXPECT_EQ(questionMarks, 51);

    // A string is converted byte by byte. The unmapped 0xB3 turns into '?', and the blank and '!'
    // stay the same.
    EXPECT_EQ(Str866To1251(QByteArray("\x8F\xE0\xA8\xA2\xA5\xE2 \xB3!", 9)),
              QByteArray("\xCF\xF0\xE8\xE2\xE5\xF2 ?!", 9));
}

} // namespace

// A refusal shows the text, or names the field when the caller gives one, in Russian.
TEST(StrToIntTest, PlatformConversionOfAnInput)
{
    EXPECT_EQ(StrToInt(QStringLiteral("30")), 30);
    // A leading blank is accepted but a trailing one is refused ("1 "), as are a lone '+',
    // hexadecimal, a decimal point and anything outside the int32 range.
    EXPECT_EQ(StrToInt(QStringLiteral(" -5")), -5);
    EXPECT_EQ(StrToInt(QStringLiteral("2147483647")), 2147483647);
    EXPECT_EQ(StrToInt(QStringLiteral("-2147483648")), INT32_MIN);
    for (const char* bad : {"", "12.", "2147483648", "1 ", "x", "+", "0x10"}) {
        SCOPED_TRACE(bad);
        try {
            StrToInt(QString::fromLatin1(bad));
            ADD_FAILURE() << "accepted";
        } catch (const UserError& e) {
            // With no field name, the message quotes the text; with a field name, it names only
            // the field.
            EXPECT_EQ(e.message(), QStringLiteral("Некорректное целое число: \"%1\"").arg(QString::fromLatin1(bad)));
        }
        try {
            StrToInt(QString::fromLatin1(bad), QStringLiteral("Номер тега"));
            ADD_FAILURE() << "accepted";
        } catch (const UserError& e) {
            EXPECT_EQ(e.message(), QStringLiteral("Некорректное значение в поле \"Номер тега\""));
        }
    }
    // StrToInt64 follows the same rules over the int64 range: 2^63 overflows and is refused.
    EXPECT_EQ(StrToInt64(QStringLiteral(" 2147483649")), 2147483649LL);
    for (const QString& field : {QString(), QStringLiteral("Количество")}) {
        try {
            StrToInt64(QStringLiteral("9223372036854775808"), field);
            ADD_FAILURE() << "accepted";
        } catch (const UserError& e) {
            EXPECT_EQ(e.message(), field.isEmpty() ? QStringLiteral("Некорректное целое число: \"9223372036854775808\"")
                                                   : QStringLiteral("Некорректное значение в поле \"Количество\""));
        }
    }
    // A secret the user typed is never repeated in the message: the message names the field.
    for (const char* bad : {"99999999999", "12a", "", " 7 "}) {
        SCOPED_TRACE(bad);
        try {
            SecretStrToInt(QString::fromLatin1(bad), QStringLiteral("Пароль ЦТО"));
            ADD_FAILURE() << "accepted";
        } catch (const UserError& e) {
            EXPECT_EQ(e.message(), QStringLiteral("Некорректное значение в поле \"Пароль ЦТО\""));
        }
    }
    // The same parsing as StrToInt, with a leading blank allowed and a trailing one refused (" 7
    // ").
    EXPECT_EQ(SecretStrToInt(QStringLiteral(" -30"), QStringLiteral("Пароль ЦТО")), -30);
}

// Quantities and percentages: only the settings' decimal separator, no group separators.
TEST(StrToFloatTest, TheSettingsSeparatorOnly)
{
    struct Case {
        const char* text;
        QChar separator;
        double value; // NaN: refused
    };
    // NaN marks a refused case; std::isnan is needed because NaN never compares equal to itself.
    const double refused = std::nan("");
    // Only the separator from the settings is accepted. Blanks at either end, a sign, an exponent
    // and a missing integer or fraction part are all allowed, while group blanks, a second
    // separator and overflow ("1e999") are refused.
    const Case cases[] = {
        {"1,5", QLatin1Char(','), 1.5},       {" -2,25 ", QLatin1Char(','), -2.25}, {"3", QLatin1Char(','), 3.0},
        {",5", QLatin1Char(','), 0.5},        {"1e3", QLatin1Char(','), 1000.0},    {"+4,", QLatin1Char(','), 4.0},
        {"1.5", QLatin1Char('.'), 1.5},       {"1.5", QLatin1Char(','), refused},   {"1,5", QLatin1Char('.'), refused},
        {"1 000", QLatin1Char(','), refused}, {"", QLatin1Char(','), refused},      {"abc", QLatin1Char(','), refused},
        {"1,5,0", QLatin1Char(','), refused}, {"1e999", QLatin1Char(','), refused},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // The separator is set before each case, because parsing reads it from the format
        // settings.
        ScopedFormatSettings format(c.separator);
        const QString text = QString::fromLatin1(c.text);
        if (std::isnan(c.value)) {
            try {
                StrToFloat(text);
                ADD_FAILURE() << "accepted";
            } catch (const UserError& e) {
                EXPECT_EQ(e.message(), QStringLiteral("Некорректное число: \"%1\"").arg(text));
            }
            try {
                StrToFloat(text, QStringLiteral("Кол-во"));
                ADD_FAILURE() << "accepted";
            } catch (const UserError& e) {
                EXPECT_EQ(e.message(), QStringLiteral("Некорректное значение в поле \"Кол-во\""));
            }
        } else {
            EXPECT_EQ(StrToFloat(text), c.value);
        }
    }
}

TEST(CurrToStrTest, UpToFourDecimalsWithoutTrailingZeros)
{
    ScopedFormatSettings format(QLatin1Char(','));
    // The raw value is divided by 10000 and trailing zeros are dropped, so 125000 prints as
    // "12,5".
    EXPECT_EQ(CurrToStr(Currency::fromRaw(125000)), QStringLiteral("12,5"));
    EXPECT_EQ(CurrToStr(Currency::fromUnits(-3)), QStringLiteral("-3"));
    EXPECT_EQ(CurrToStr(Currency::fromRaw(1)), QStringLiteral("0,0001"));
    EXPECT_EQ(CurrToStr(Currency::fromRaw(-1)), QStringLiteral("-0,0001"));
    EXPECT_EQ(CurrToStr(Currency{}), QStringLiteral("0"));
    // INT64_MIN prints in full, so the sign has to be handled without negating the raw value.
    EXPECT_EQ(CurrToStr(Currency::fromRaw(INT64_MIN)), QStringLiteral("-922337203685477,5808"));
}

TEST(FormatResTest, DirectivesTakeTheArgumentsInOrder)
{
    // Each %d or %s takes the next argument in order, whatever its letter.
    EXPECT_EQ(FormatRes(QStringLiteral(" ТАБЛИЦА %d. %s. Рядов:%d Полей:%d"), {"1", "Тип", "2", "3"}),
              QStringLiteral(" ТАБЛИЦА 1. Тип. Рядов:2 Полей:3"));
    // "%%" gives one percent sign, and a lone trailing '%' is kept as it is.
    EXPECT_EQ(FormatRes(QStringLiteral("100%% %d"), {"5"}), QStringLiteral("100% 5"));
    EXPECT_EQ(FormatRes(QStringLiteral("%d %s"), {"1"}), QStringLiteral("1 ")); // missing argument: empty
    EXPECT_EQ(FormatRes(QStringLiteral("50%"), {}), QStringLiteral("50%"));
}

TEST(StrToCurrTest, OnlyTheProgramsDecimalSeparator)
{
    struct Case {
        QChar separator;
        const char* text;
        std::optional<int64_t> raw; // none: refused
    };
    // Unlike StrToFloat, an exponent is refused here. Extra decimals round to four places:
    // "1,23456" gives 12346 and "1,23454" gives 12345. The range ends exactly at INT64_MAX raw.
    const Case cases[] = {
        {QLatin1Char(','), "12,5", 125000},
        {QLatin1Char(','), " -0,0001 ", -1},
        {QLatin1Char(','), "12.5", {}},
        {QLatin1Char(','), "7", 70000},
        {QLatin1Char(','), ",25", 2500},
        {QLatin1Char(','), "1,23456", 12346},
        {QLatin1Char(','), "1,23454", 12345},
        {QLatin1Char(','), "", {}},
        {QLatin1Char(','), ",", {}},
        {QLatin1Char(','), "1,2,3", {}},
        {QLatin1Char(','), "1e3", {}},
        {QLatin1Char('.'), "12.5", 125000},
        {QLatin1Char('.'), "12,5", {}},
        {QLatin1Char('.'), "922337203685477.5807", INT64_MAX},
        {QLatin1Char('.'), "922337203685477.5808", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        ScopedFormatSettings format(c.separator);
        // An accepted case skips the two refusal checks that follow.
        if (c.raw) {
            EXPECT_EQ(StrToCurr(QString::fromLatin1(c.text)).raw, *c.raw);
            continue;
        }
        try {
            StrToCurr(QString::fromLatin1(c.text));
            ADD_FAILURE() << "accepted";
        } catch (const UserError& e) {
            EXPECT_EQ(e.message(), QStringLiteral("Некорректное число: \"%1\"").arg(QLatin1String(c.text)));
        }
        try {
            StrToCurr(QString::fromLatin1(c.text), QStringLiteral("Цена"));
            ADD_FAILURE() << "accepted";
        } catch (const UserError& e) {
            EXPECT_EQ(e.message(), QStringLiteral("Некорректное значение в поле \"Цена\""));
        }
    }
}
