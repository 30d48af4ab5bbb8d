#pragma once
// A scope under another time zone of the process: TZ set and the C library told (tzset), the
// zone before back at the end. Europe/Berlin by default: its spring change skips 02:00-03:00, so
// on 31.03.2024 a local 02:30 does not exist.

#include <QByteArray>
#include <QtGlobal>

#include <ctime>

namespace testsupport {

class TimeZoneScope {
public:
    explicit TimeZoneScope(const char* zone = "Europe/Berlin")
        : hadZone_(qEnvironmentVariableIsSet("TZ")), previous_(qgetenv("TZ"))
    {
        qputenv("TZ", zone);
        tzset();
    }
    ~TimeZoneScope()
    {
        if (hadZone_)
            qputenv("TZ", previous_);
        else
            qunsetenv("TZ");
        tzset();
    }
    TimeZoneScope(const TimeZoneScope&) = delete;
    TimeZoneScope& operator=(const TimeZoneScope&) = delete;

private:
    bool hadZone_;
    QByteArray previous_;
};

} // namespace testsupport
