// Stored values outside what their control can hold are unreadable: skipped, the default kept.
// Run under the sanitizer build, these also show that no conversion overflows on the way.

#include "main_window_fixture.h"

#include "common/kelvane_types.h"
#include "tester/settings_persistence.h"
#include "tests/support/time_zone_scope.h"

#include <QDateEdit>
#include <QDateTimeEdit>
#include <QSettings>
#include <QTimeEdit>

#include <gtest/gtest.h>

#include <limits>

namespace {

TEST(StoredValues, DatesOutsideTheEditsRangeAreSkipped)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QWidget form;
    form.setObjectName(QStringLiteral("fmTest"));
    auto* edit = new QDateTimeEdit(&form);
    edit->setObjectName(QStringLiteral("dtpStamp"));
    const QDateTime start(QDate(2020, 1, 1), QTime(0, 0));
    const double inf = std::numeric_limits<double>::infinity();
    struct Case {
        QVariant stored;
        QDateTime expected;
    };
    const Case cases[] = {
        {1e15, start},
        {-1e15, start},
        {1e300, start},
        {-1e300, start},
        {inf, start},
        {QStringLiteral("9.3e18"), start},
        {2958466.0, start}, // 10000-01-01: no OLE date
        {-657435.0, start}, // 0099-12-31: no OLE date
        {-657434.0, start}, // 0100-01-01: before the edit's first day, 1752-09-14
        {-53798.5, start},  // 1752-09-13 12:00
        {2958465.5, QDateTime(QDate(9999, 12, 31), QTime(12, 0))},
        {-53797.0, QDateTime(QDate(1752, 9, 14), QTime(0, 0))},
        {45000.25, QDateTime(QDate(2023, 3, 15), QTime(6, 0))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored.toString().toStdString());
        edit->setDateTime(start);
        QSettings reg(dir.filePath(QStringLiteral("s.ini")), QSettings::IniFormat);
        reg.setValue(QStringLiteral("fmTest.dtpStamp"), c.stored);
        settings::LoadControlParams(QStringLiteral("fmTest"), &form, reg);
        EXPECT_EQ(edit->dateTime(), c.expected);
    }
}

// A stored date whose time a daylight-saving change skips in the local zone comes back: a date
// edit takes the date, a time edit the time.
TEST(StoredValues, ADateInADaylightSavingGapIsRestored)
{
    testsupport::TimeZoneScope berlin;
    ASSERT_FALSE(QDateTime(QDate(2024, 3, 31), QTime(2, 30)).isValid()) << "the zone has no gap there";
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QWidget form;
    form.setObjectName(QStringLiteral("fmTest"));
    auto* date = new QDateEdit(QDate(2020, 1, 1), &form);
    date->setObjectName(QStringLiteral("dtpDate"));
    auto* time = new QTimeEdit(QTime(1, 0), &form);
    time->setObjectName(QStringLiteral("dtpTime"));
    QSettings reg(dir.filePath(QStringLiteral("s.ini")), QSettings::IniFormat);
    reg.setValue(QStringLiteral("fmTest.dtpDate"),
                 kelvane::OleDateTime::fromDateTime(QDate(2024, 3, 31), QTime(2, 30)).days);
    reg.setValue(QStringLiteral("fmTest.dtpTime"), kelvane::OleDateTime::fromDateTime(time->date(), QTime(2, 30)).days);
    settings::LoadControlParams(QStringLiteral("fmTest"), &form, reg);
    EXPECT_EQ(date->date(), QDate(2024, 3, 31));
    EXPECT_EQ(time->time(), QTime(2, 30));
}

// The conversion itself holds for any day count: out of range it gives no date, never an overflow.
TEST(StoredValues, OleDateConversionOfHugeDayCounts)
{
    for (const double days : {1e15, -1e15, 1e300, -1e300, 9.3e18, -9.3e18, std::numeric_limits<double>::quiet_NaN(),
                              std::numeric_limits<double>::infinity()}) {
        SCOPED_TRACE(days);
        const kelvane::OleDateTime d{days};
        EXPECT_FALSE(d.inRange());
        EXPECT_FALSE(d.toQDateTime().isValid());
    }
    EXPECT_TRUE(kelvane::OleDateTime{2958465.99}.inRange());
    EXPECT_TRUE(kelvane::OleDateTime{-657434.0}.inRange());
    EXPECT_EQ(kelvane::OleDateTime{1.25}.toQDateTime(), QDateTime(QDate(1899, 12, 31), QTime(6, 0), Qt::UTC));
}

class StoredGeometry : public MainWindowTest {};

TEST_F(StoredGeometry, PositionsAndSizesOutsideWhatAWindowHoldsAreSkipped)
{
    makeWindow();
    const QSize defaultSize = window_->size();
    const QPoint defaultPos = window_->pos();
    window_.reset();
    FreeDriver();
    const qint64 cases[] = {INT32_MIN, INT32_MAX, -20000000, 20000000, qint64(INT32_MAX) + 1};
    for (const qint64 v : cases) {
        SCOPED_TRACE(v);
        {
            QSettings raw(iniPath(), QSettings::IniFormat);
            raw.clear();
            raw.beginGroup(QStringLiteral("Pennex/A4/Param"));
            raw.setValue(QStringLiteral("PageIndex"), 0);
            for (const char* key : {"MPLeft", "MPTop", "MPWidth", "MPHeigth"})
                raw.setValue(QString::fromLatin1(key), v);
        }
        TfmMain& w = makeWindow();
        EXPECT_EQ(w.size(), defaultSize);
        EXPECT_EQ(w.pos(), defaultPos);
        window_.reset();
        FreeDriver();
    }
    // Values a window can hold still come back (fitted to the screen, which the offscreen test
    // screen of 1024 by 768 holds).
    {
        QSettings raw(iniPath(), QSettings::IniFormat);
        raw.clear();
        raw.beginGroup(QStringLiteral("Pennex/A4/Param"));
        raw.setValue(QStringLiteral("MPLeft"), 10);
        raw.setValue(QStringLiteral("MPTop"), 20);
        raw.setValue(QStringLiteral("MPWidth"), 1000);
        raw.setValue(QStringLiteral("MPHeigth"), 700);
    }
    TfmMain& w = makeWindow();
    EXPECT_EQ(w.size(), QSize(1000, 700));
    EXPECT_EQ(w.pos(), QPoint(10, 20));
}

} // namespace
