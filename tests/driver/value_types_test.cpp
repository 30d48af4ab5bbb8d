// Value conversions of the binding: money exact to four decimals, OLE dates, the variant.
#include "common/kelvane_types.h"
#include "tests/support/time_zone_scope.h"

#include <climits>

#include <gtest/gtest.h>

using namespace kelvane;

namespace {

// Currency holds an int64 count of ten-thousandths, so raw 123456 is 12.3456. The cases cover
// zero, a negative below one unit and both int64 limits. Each text must also parse back to the
// same raw value.
TEST(Currency, TextIsExactToFourDecimals)
{
    struct Case {
        int64_t raw;
        const char* text;
    };
    const Case cases[] = {
        {123456, "12.3456"},
        {0, "0.0000"},
        {-1, "-0.0001"},
        {-123456, "-12.3456"},
        {10000, "1.0000"},
        {INT64_MAX, "922337203685477.5807"},
        {INT64_MIN, "-922337203685477.5808"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Currency::fromRaw(c.raw).toString(), QLatin1String(c.text));
        EXPECT_EQ(Currency::fromString(QString::fromLatin1(c.text)), Currency::fromRaw(c.raw)) << c.text;
    }
    // The caller chooses the separator; with ',' raw -123456 prints as -12,3456.
    EXPECT_EQ(Currency::fromRaw(-123456).toString(QLatin1Char(',')), QStringLiteral("-12,3456"));
}

// Parsing accepts '.' or ',' as separator, surrounding spaces, a sign, and a missing integer part.
// It refuses what it cannot hold exactly: more than four decimals, one past either int64 raw limit
// or far beyond, exponents, empty or sign-only text, a second separator and stray letters.
TEST(Currency, ParsingAcceptsShortFormsAndRefusesWhatItCannotHoldExactly)
{
    struct Case {
        const char* text;
        std::optional<int64_t> raw;
    };
    const Case cases[] = {
        {"12", 120000},
        {"12,5", 125000},
        {" -0.5 ", -5000},
        {"+3.0001", 30001},
        {".5", 5000},
        {"12.34567", std::nullopt}, // five decimals would lose a digit
        {"922337203685477.5808", std::nullopt},
        {"-922337203685477.5809", std::nullopt},
        {"99999999999999999999", std::nullopt},
        {"1e3", std::nullopt},
        {"", std::nullopt},
        {"-", std::nullopt},
        {"1.2.3", std::nullopt},
        {"12a", std::nullopt},
    };
    for (const Case& c : cases) {
        const auto v = Currency::fromString(QString::fromLatin1(c.text));
        if (c.raw)
            EXPECT_EQ(v, Currency::fromRaw(*c.raw)) << c.text;
        else
            EXPECT_FALSE(v.has_value()) << c.text;
    }
}

// OLE days count from 1899-12-30. Before that day the integer part counts days backward, but the
// fraction still adds time forward. So -1.25 is 1899-12-29 at 06:00, one day back plus a quarter
// day, not 18:00.
TEST(OleDateTime, DaysAndFractionsOnBothSidesOfTheEpoch)
{
    struct Case {
        double days;
        QDateTime when;
    };
    const Case cases[] = {
        {0.0, QDateTime(QDate(1899, 12, 30), QTime(0, 0), Qt::UTC)},
        {2.75, QDateTime(QDate(1900, 1, 1), QTime(18, 0), Qt::UTC)},
        {-1.25, QDateTime(QDate(1899, 12, 29), QTime(6, 0), Qt::UTC)},
        {-2.5, QDateTime(QDate(1899, 12, 28), QTime(12, 0), Qt::UTC)},
        {1.0, QDateTime(QDate(1899, 12, 31), QTime(0, 0), Qt::UTC)},
        {45000.5, QDateTime(QDate(2023, 3, 15), QTime(12, 0), Qt::UTC)},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(OleDateTime{c.days}.toQDateTime(), c.when) << c.days;
        // Converting back must give the same days value, within EXPECT_DOUBLE_EQ's tolerance.
        EXPECT_DOUBLE_EQ(OleDateTime::fromQDateTime(c.when).days, c.days) << c.days;
    }
}

// 23:59:59.999 is the last millisecond before rounding could spill into the next day. The dates
// lie on both sides of the epoch and include the epoch itself.
TEST(OleDateTime, LastMillisecondOfADayRoundTrips)
{
    for (const QDate& d : {QDate(2024, 5, 1), QDate(1899, 12, 29), QDate(1899, 12, 30), QDate(1850, 6, 1)}) {
        const QDateTime t(d, QTime(23, 59, 59, 999), Qt::UTC);
        EXPECT_EQ(OleDateTime::fromQDateTime(t).toQDateTime(), t) << d.toString(Qt::ISODate).toStdString();
    }
    EXPECT_EQ(OleDateTime::fromTime(QTime(23, 59, 59, 999)).time(), QTime(23, 59, 59, 999));
    EXPECT_EQ(OleDateTime::fromDate(QDate(2024, 2, 29)).date(), QDate(2024, 2, 29));
}

TEST(OleDateTime, RoundsToWholeMilliseconds)
{
    // One millisecond as a fraction of a day. Offsets below half of it round down, and offsets
    // above half round up.
    const double ms = 1.0 / 86400000.0;
    EXPECT_EQ(OleDateTime{0.5 + 0.4 * ms}.time(), QTime(12, 0, 0, 0));
    EXPECT_EQ(OleDateTime{0.5 + 0.6 * ms}.time(), QTime(12, 0, 0, 1));
    // Rounding up at the end of a day moves to the next midnight.
    EXPECT_EQ(OleDateTime{1.0 - 0.2 * ms}.toQDateTime(), QDateTime(QDate(1899, 12, 31), QTime(0, 0), Qt::UTC));
    // Before the epoch the time still counts forward: the end of 1899-12-29 rounds to 1899-12-30.
    EXPECT_EQ(OleDateTime{-2.0 + 0.2 * ms}.toQDateTime(), QDateTime(QDate(1899, 12, 30), QTime(0, 0), Qt::UTC));
    // Just above -1.0 the integer part is 0, so this is the end of 1899-12-30, and rounding moves
    // it to 1899-12-31.
    EXPECT_EQ(OleDateTime{-(1.0 - 0.2 * ms)}.toQDateTime(), QDateTime(QDate(1899, 12, 31), QTime(0, 0), Qt::UTC));
}

// Dates and times are days and milliseconds, without a time zone: a local time that a
// daylight-saving change skips is kept and printed as it stands.
TEST(OleDateTime, ATimeInADaylightSavingGapIsKeptAndPrinted)
{
    // The scope sets a time zone for this test. The assertion stops the test if that zone has no
    // gap at 02:30 on 2024-03-31.
    testsupport::TimeZoneScope berlin;
    ASSERT_FALSE(QDateTime(QDate(2024, 3, 31), QTime(2, 30)).isValid()) << "the zone has no gap there";
    const OleDateTime gap = OleDateTime::fromDateTime(QDate(2024, 3, 31), QTime(2, 30));
    // 2024-03-31 is day 45382, and 02:30 adds 2.5/24 of a day.
    EXPECT_DOUBLE_EQ(gap.days, 45382.0 + 2.5 / 24.0);
    EXPECT_EQ(gap.date(), QDate(2024, 3, 31));
    EXPECT_EQ(gap.time(), QTime(2, 30));
    EXPECT_EQ(variantText(DriverVariant(gap)), QStringLiteral("31.03.2024 02:30:00"));
    // toQDateTime yields UTC, as the earlier cases compare, so the gap time survives the round
    // trip. A UTC QDateTime with the same fields gives the same value.
    EXPECT_EQ(OleDateTime::fromQDateTime(gap.toQDateTime()), gap);
    EXPECT_EQ(OleDateTime::fromQDateTime(QDateTime(QDate(2024, 3, 31), QTime(2, 30), Qt::UTC)), gap);
}

// variantIsTrue is strict: only the boolean true counts. Integers, the text "True", an empty
// variant and 1.0 are all false.
TEST(DriverVariant, OnlyABooleanTrueIsTrue)
{
    EXPECT_TRUE(variantIsTrue(DriverVariant(true)));
    for (const DriverVariant& v : {DriverVariant(false), DriverVariant(int32_t(1)), DriverVariant(int32_t(-1)),
                                   DriverVariant(QStringLiteral("True")), DriverVariant(), DriverVariant(1.0)})
        EXPECT_FALSE(variantIsTrue(v)) << variantText(v).toStdString();
}

// Booleans print as True/False, Currency with four decimals and '.', a double without trailing
// zeros, and an empty variant as a null QString.
TEST(DriverVariant, TextForm)
{
    EXPECT_EQ(variantText(DriverVariant(true)), QStringLiteral("True"));
    EXPECT_EQ(variantText(DriverVariant(false)), QStringLiteral("False"));
    EXPECT_EQ(variantText(DriverVariant(int32_t(-42))), QStringLiteral("-42"));
    EXPECT_EQ(variantText(DriverVariant(Currency::fromRaw(123456))), QStringLiteral("12.3456"));
    EXPECT_EQ(variantText(DriverVariant(0.125)), QStringLiteral("0.125"));
    EXPECT_EQ(variantText(DriverVariant()), QString());
}

} // namespace
