// Amounts as text: two decimals rounded half away from zero with the program's separator, or whole
// units cut toward zero when the register works without decimals.
#include "tdriver_fixture.h"

#include "common/format_settings.h"

#include <QLocale>

using kelvane::Currency;

namespace {

using AmountText = TDriverFixture;

TEST_F(AmountText, TableOfCases)
{
    struct Case {
        int64_t raw;
        bool pointPosition;
        char separator;
        const char* expected;
    };
    const std::vector<Case> cases = {
        {123456, true, '.', "12.35"},
        {123456, false, '.', "12"},
        {-129000, false, '.', "-12"},
        {123456, true, ',', "12,35"},
        {-123456, true, ',', "-12,35"},
        {123450, true, '.', "12.35"},   // a half goes up
        {-123450, true, '.', "-12.35"}, // and away from zero below it
        {123449, true, '.', "12.34"},
        {123350, true, '.', "12.34"}, // no binary rounding: 12.335 is exact here
        {0, true, '.', "0.00"},
        {-49, true, '.', "0.00"}, // no negative zero
        {-50, true, '.', "-0.01"},
        {5, true, '.', "0.00"},
        {-5000, false, '.', "0"},
        {99999, false, '.', "9"},
        {995000, true, '.', "99.50"},
        {999950, true, '.', "100.00"},
        {INT64_MAX, true, '.', "922337203685477.58"},
        {INT64_MIN, true, '.', "-922337203685477.58"},
        {INT64_MIN, false, '.', "-922337203685477"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.raw);
        ScopedFormatSettings fs{QLatin1Char(c.separator)};
        drv().setPointPosition(c.pointPosition);
        EXPECT_EQ(drv().AmountToStr(Currency::fromRaw(c.raw)), QString::fromLatin1(c.expected));
    }
}

TEST(FormatSettingsTest, ProgramLocaleSeparatorAndScopedOverride)
{
    resetFormatSettings();
    const QString point = QLocale().decimalPoint();
    EXPECT_EQ(formatSettings().decimalSeparator, point.at(0));
    {
        ScopedFormatSettings fs{QLatin1Char(',')};
        EXPECT_EQ(formatSettings().decimalSeparator, QLatin1Char(','));
        {
            ScopedFormatSettings inner{QLatin1Char('.')};
            EXPECT_EQ(formatSettings().decimalSeparator, QLatin1Char('.'));
        }
        EXPECT_EQ(formatSettings().decimalSeparator, QLatin1Char(','));
    }
    EXPECT_EQ(formatSettings().decimalSeparator, point.at(0));
    setFormatSettings(FormatSettings{QLatin1Char(',')});
    EXPECT_EQ(formatSettings().decimalSeparator, QLatin1Char(','));
    resetFormatSettings();
    EXPECT_EQ(formatSettings().decimalSeparator, point.at(0));
}

} // namespace
