#pragma once
// The program's number format settings: one decimal separator for the whole application, taken
// from the program's locale (the default QLocale, which the program sets from its language) on
// first use. Tests pin it with ScopedFormatSettings.

#include <QChar>
#include <QDate>
#include <QDateTime>
#include <QString>
#include <QTime>

struct FormatSettings {
    QChar decimalSeparator = QLatin1Char('.');

    // The settings of the program's locale (the default QLocale).
    static FormatSettings fromProgramLocale();
};

// The application's settings; read from the program's locale on the first call.
FormatSettings formatSettings();
// Replaces the application's settings (tests; a program that wants another separator).
void setFormatSettings(const FormatSettings& settings);
// Forgets the settings so that the next formatSettings() reads the program's locale again.
void resetFormatSettings();

// Installs settings for the life of a scope and restores the previous state.
class ScopedFormatSettings {
public:
    explicit ScopedFormatSettings(const FormatSettings& settings);
    explicit ScopedFormatSettings(QChar decimalSeparator);
    ~ScopedFormatSettings();
    ScopedFormatSettings(const ScopedFormatSettings&) = delete;
    ScopedFormatSettings& operator=(const ScopedFormatSettings&) = delete;

private:
    bool hadSettings_;
    FormatSettings previous_;
};

// Date and time texts of the listings, in the default locale's formats: the short date, the long
// time without its time zone, and a date-time whose midnight shows as the date alone.
QString DateToStr(const QDate& date);
QString TimeToStr(const QTime& time);
QString DateTimeToStr(const QDateTime& dateTime);
