#pragma once
// Value types of the driver component's properties: money, OLE dates, the variant.
// Header-only, and in common/ so that the text helpers use them without the binding.

#include <QDateTime>
#include <QString>

#include <cmath>
#include <compare>
#include <cstdint>
#include <optional>
#include <utility>
#include <variant>

namespace kelvane {

// Money: a 64-bit integer with four decimals (raw 123456 is 12.3456). Never goes through double.
struct Currency {
    int64_t raw = 0;

    static constexpr int64_t kScale = 10000;
    static constexpr Currency fromRaw(int64_t r) { return Currency{r}; }
    static constexpr Currency fromUnits(int64_t units) { return Currency{units * kScale}; }

    friend constexpr bool operator==(Currency, Currency) = default;
    friend constexpr auto operator<=>(Currency, Currency) = default;

    // Exact decimal text with four decimals and the given separator: "-12.3456".
    QString toString(QChar separator = QLatin1Char('.')) const
    {
        const bool neg = raw < 0;
        // Work in unsigned so that INT64_MIN is exact.
        const uint64_t mag = neg ? uint64_t(0) - uint64_t(raw) : uint64_t(raw);
        const uint64_t units = mag / kScale, frac = mag % kScale;
        return QString(neg ? "-" : "") + QString::number(units) + separator +
               QStringLiteral("%1").arg(frac, 4, 10, QLatin1Char('0'));
    }

    // Exact parse of "[-]digits[.digits]" (at most four decimals; '.' or ','), no exponent.
    static std::optional<Currency> fromString(QStringView text)
    {
        text = text.trimmed();
        if (text.isEmpty())
            return std::nullopt;
        bool neg = false;
        qsizetype i = 0;
        if (text[0] == QLatin1Char('-') || text[0] == QLatin1Char('+')) {
            neg = text[0] == QLatin1Char('-');
            ++i;
        }
        uint64_t units = 0, frac = 0;
        int fracDigits = 0, intDigits = 0;
        bool inFrac = false;
        for (; i < text.size(); ++i) {
            const QChar c = text[i];
            if (c == QLatin1Char('.') || c == QLatin1Char(',')) {
                if (inFrac)
                    return std::nullopt;
                inFrac = true;
                continue;
            }
            if (c < QLatin1Char('0') || c > QLatin1Char('9'))
                return std::nullopt;
            const unsigned d = unsigned(c.unicode() - '0');
            if (inFrac) {
                if (++fracDigits > 4)
                    return std::nullopt;
                frac = frac * 10 + d;
            } else {
                ++intDigits;
                if (units > (uint64_t(INT64_MAX) / kScale) / 10 + 1)
                    return std::nullopt;
                units = units * 10 + d;
            }
        }
        if (intDigits == 0 && fracDigits == 0)
            return std::nullopt;
        for (int k = fracDigits; k < 4; ++k)
            frac *= 10;
        const uint64_t limit = neg ? uint64_t(INT64_MAX) + 1 : uint64_t(INT64_MAX);
        if (units > limit / kScale || units * kScale > limit - frac)
            return std::nullopt;
        const uint64_t mag = units * kScale + frac;
        return Currency{neg ? int64_t(uint64_t(0) - mag) : int64_t(mag)};
    }
};

// An OLE date: days since 1899-12-30 00:00 as a double, the time of day as the fraction.
// Below zero the fraction still counts forward from midnight: -1.25 is 1899-12-29 06:00.
struct OleDateTime {
    double days = 0.0;

    friend bool operator==(OleDateTime, OleDateTime) = default;

    // 1899-12-30 by its Julian day number, which takes no calendar arithmetic.
    static constexpr QDate epoch() { return QDate::fromJulianDay(2415019); }

    // The day counts of 0100-01-01 00:00 and of the last millisecond of 9999-12-31: the dates a
    // date-time edit holds.
    static constexpr double kMinDays = -657434.0;
    static constexpr double kMaxDays = 2958465.0 + 86399999.0 / 86400000.0;
    bool inRange() const { return days >= kMinDays && days <= kMaxDays; }

    // Whole milliseconds since the epoch, rounded; exact for every representable time. A day
    // count outside the range counts as the nearest end of it.
    int64_t toMSecs() const
    {
        if (!inRange())
            return OleDateTime{days > 0 ? kMaxDays : kMinDays}.toMSecs();
        const double whole = std::trunc(days);
        const double frac = std::fabs(days - whole);
        int64_t ms = std::llround(frac * 86400000.0);
        int64_t d = int64_t(whole);
        if (ms >= 86400000) { // rounding reached the next midnight, later in time on either side
            ms -= 86400000;
            d += 1;
        }
        // For negative days the fraction is the time forward from the midnight of day d.
        return d * 86400000LL + ms;
    }

    static OleDateTime fromMSecs(int64_t msecs)
    {
        // A time on a day before the epoch still counts forward from that day's midnight.
        const auto [d, ms] = splitMSecs(msecs);
        const double frac = double(ms) / 86400000.0;
        return OleDateTime{d >= 0 ? double(d) + frac : double(d) - frac};
    }

    // The day and the time of day of a millisecond count (the time never negative).
    static constexpr int64_t kMSecsPerDay = 86400000;
    static std::pair<int64_t, int> splitMSecs(int64_t msecs)
    {
        int64_t d = msecs / kMSecsPerDay, t = msecs % kMSecsPerDay;
        if (t < 0) {
            t += kMSecsPerDay;
            d -= 1;
        }
        return {d, int(t)};
    }

    // The date and the time as they stand, by arithmetic on days and milliseconds: an OLE date
    // has no time zone, so none is looked up (and no local time in a daylight-saving gap is
    // lost). No date (an invalid one) outside the range.
    QDate date() const { return inRange() ? epoch().addDays(splitMSecs(toMSecs()).first) : QDate(); }
    QTime time() const { return inRange() ? QTime::fromMSecsSinceStartOfDay(splitMSecs(toMSecs()).second) : QTime(); }
    // Both in a QDateTime of UTC: a date-time without a zone, whose parts are the ones above.
    QDateTime toQDateTime() const
    {
        if (!inRange())
            return {};
        const auto [d, t] = splitMSecs(toMSecs());
        return QDateTime(epoch().addDays(d), QTime::fromMSecsSinceStartOfDay(t), Qt::UTC);
    }

    static OleDateTime fromDateTime(const QDate& date, const QTime& time)
    {
        return fromMSecs(epoch().daysTo(date) * kMSecsPerDay + time.msecsSinceStartOfDay());
    }
    // The date-time's own date and time, whatever its time zone.
    static OleDateTime fromQDateTime(const QDateTime& dt) { return fromDateTime(dt.date(), dt.time()); }
    static OleDateTime fromDate(const QDate& date) { return fromDateTime(date, QTime(0, 0)); }
    static OleDateTime fromTime(const QTime& time) { return fromDateTime(epoch(), time); }
};

// The value of a variant property (only ModelParamValue) and of the generic get/set.
using DriverVariant = std::variant<std::monostate, int32_t, bool, double, Currency, OleDateTime, QString>;

// The variant's text form: booleans "True"/"False", integers in decimal, money exact, empty for none.
inline QString variantText(const DriverVariant& v)
{
    struct Visitor {
        QString operator()(std::monostate) const { return {}; }
        QString operator()(int32_t i) const { return QString::number(i); }
        QString operator()(bool b) const { return b ? QStringLiteral("True") : QStringLiteral("False"); }
        QString operator()(double d) const { return QString::number(d, 'g', 15); }
        QString operator()(Currency c) const { return c.toString(); }
        QString operator()(OleDateTime d) const
        {
            return d.toQDateTime().toString(QStringLiteral("dd.MM.yyyy hh:mm:ss"));
        }
        QString operator()(const QString& s) const { return s; }
    };
    return std::visit(Visitor{}, v);
}

// Compared with Boolean true: only a Boolean that is true equals it (an integer 1 does not).
inline bool variantIsTrue(const DriverVariant& v)
{
    const bool* b = std::get_if<bool>(&v);
    return b && *b;
}

} // namespace kelvane
