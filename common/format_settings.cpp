/*
 * Keeps one process-wide FormatSettings behind a mutex, filled lazily from the default QLocale,
 * with a scope guard that swaps it and restores the exact previous state; also formats dates and
 * times in the default locale's styles.
 */
#include "common/format_settings.h"

#include <QLocale>

#include <mutex>
#include <optional>

namespace {

// An empty current means not yet read from the locale; every access holds the mutex.
struct State {
    std::mutex mutex;
    std::optional<FormatSettings> current;
};

State& state()
{
    static State s;
    return s;
}

} // namespace

FormatSettings FormatSettings::fromProgramLocale()
{
    FormatSettings fs;
    // Only the first character of the locale's decimal point is kept; an empty one leaves the
    // default '.'.
    const QString point = QLocale().decimalPoint();
    if (!point.isEmpty())
        fs.decimalSeparator = point.at(0);
    return fs;
}

FormatSettings formatSettings()
{
    State& s = state();
    std::lock_guard lock(s.mutex);
    if (!s.current)
        s.current = FormatSettings::fromProgramLocale();
    return *s.current;
}

void setFormatSettings(const FormatSettings& settings)
{
    State& s = state();
    std::lock_guard lock(s.mutex);
    s.current = settings;
}

void resetFormatSettings()
{
    State& s = state();
    std::lock_guard lock(s.mutex);
    s.current.reset();
}

ScopedFormatSettings::ScopedFormatSettings(const FormatSettings& settings)
{
    State& s = state();
    std::lock_guard lock(s.mutex);
    // Whether settings existed is saved as well, so the destructor can return to the unread state
    // and the next formatSettings reads the locale again; nested scopes restore correctly only
    // when they end in reverse order.
    hadSettings_ = s.current.has_value();
    if (hadSettings_)
        previous_ = *s.current;
    s.current = settings;
}

ScopedFormatSettings::ScopedFormatSettings(QChar decimalSeparator)
    : ScopedFormatSettings(FormatSettings{decimalSeparator})
{
}

ScopedFormatSettings::~ScopedFormatSettings()
{
    State& s = state();
    std::lock_guard lock(s.mutex);
    if (hadSettings_)
        s.current = previous_;
    else
        s.current.reset();
}

QString DateToStr(const QDate& date) { return QLocale().toString(date, QLocale::ShortFormat); }

QString TimeToStr(const QTime& time)
{
    // The locale's long format less its time zone: each run of "t" and the spaces around it.
    const QString longFormat = QLocale().timeFormat(QLocale::LongFormat);
    QString format;
    // With the long format "HH:mm:ss t", the copy reaches "HH:mm:ss ", the spaces before t are
    // chopped, t and any spaces after it are skipped, leaving "HH:mm:ss".
    for (qsizetype i = 0; i < longFormat.size();) {
        if (longFormat[i] != u't') {
            format += longFormat[i++];
            continue;
        }
        while (!format.isEmpty() && format.back().isSpace())
            format.chop(1);
        while (i < longFormat.size() && longFormat[i] == u't')
            ++i;
        while (i < longFormat.size() && longFormat[i].isSpace())
            ++i;
    }
    return QLocale().toString(time, format.trimmed());
}

QString DateTimeToStr(const QDateTime& dateTime)
{
    QString text = DateToStr(dateTime.date());
    // Only exactly 00:00:00.000 drops the time; one millisecond past midnight shows it.
    if (dateTime.time() != QTime(0, 0))
        text += QLatin1Char(' ') + TimeToStr(dateTime.time());
    return text;
}
