#include "platform/emulator/emulator_profile.h"

#include <QFileInfo>
#include <QSettings>

namespace emu {

namespace {

void readInt(QSettings& s, const char* key, int& out, int min, int max)
{
    const QVariant v = s.value(QLatin1String(key));
    if (!v.isValid())
        return;
    bool ok = false;
    const int x = v.toString().trimmed().toInt(&ok);
    if (ok && x >= min && x <= max)
        out = x;
}

void readText(QSettings& s, const char* key, QString& out)
{
    const QVariant v = s.value(QLatin1String(key));
    if (v.isValid() && !v.toString().trimmed().isEmpty())
        out = v.toString().trimmed();
}

void readBool(QSettings& s, const char* key, bool& out)
{
    const QVariant v = s.value(QLatin1String(key));
    if (!v.isValid())
        return;
    const QString t = v.toString().trimmed().toLower();
    if (t == QLatin1String("1") || t == QLatin1String("true") || t == QLatin1String("yes"))
        out = true;
    else if (t == QLatin1String("0") || t == QLatin1String("false") || t == QLatin1String("no"))
        out = false;
}

void readDate(QSettings& s, const char* key, QDate& out)
{
    const QVariant v = s.value(QLatin1String(key));
    if (!v.isValid())
        return;
    const QDate d = QDate::fromString(v.toString().trimmed(), Qt::ISODate);
    if (d.isValid())
        out = d;
}

} // namespace

EmulatorProfile EmulatorProfile::fromIni(const QString& path, EmulatorProfile p)
{
    if (path.isEmpty() || !QFileInfo(path).isReadable())
        return p;
    QSettings s(path, QSettings::IniFormat);
    if (s.status() != QSettings::NoError)
        return p;

    s.beginGroup(QStringLiteral("Register"));
    readInt(s, "ModelId", p.modelId, 0, 255);
    readText(s, "ModelName", p.modelName);
    readText(s, "SerialNumber", p.serialNumber);
    readText(s, "INN", p.inn);
    readText(s, "RNM", p.rnm);
    readText(s, "SoftVersion", p.softVersion);
    readInt(s, "SoftBuild", p.softBuild, 0, 65535);
    readDate(s, "SoftDate", p.softDate);
    s.endGroup();

    s.beginGroup(QStringLiteral("FiscalStorage"));
    readBool(s, "Present", p.fsPresent);
    readText(s, "SerialNumber", p.fsSerial);
    readInt(s, "LifeState", p.fsLifeState, 0, 255);
    s.endGroup();

    s.beginGroup(QStringLiteral("Connection"));
    readInt(s, "ComNumber", p.comNumber, 1, 256);
    readInt(s, "BaudIndex", p.baudIndex, 0, 9);
    readText(s, "IPAddress", p.ipAddress);
    readInt(s, "TCPPort", p.tcpPort, 1, 65535);
    {
        const QVariant v = s.value(QStringLiteral("PortNames"));
        QStringList names;
        for (const QString& n : v.toStringList().join(QLatin1Char(',')).split(QLatin1Char(',')))
            if (!n.trimmed().isEmpty())
                names << n.trimmed();
        if (!names.isEmpty())
            p.portNames = names;
    }
    s.endGroup();

    s.beginGroup(QStringLiteral("Driver"));
    readInt(s, "MajorVersion", p.driverMajor, 0, 65535);
    readInt(s, "MinorVersion", p.driverMinor, 0, 65535);
    readInt(s, "Release", p.driverRelease, 0, 65535);
    readInt(s, "Build", p.driverBuild, 0, 65535);
    s.endGroup();
    return p;
}

EmulatorProfile EmulatorProfile::defaults() { return EmulatorProfile{}; }

EmulatorProfile EmulatorProfile::fromIni(const QString& path) { return fromIni(path, EmulatorProfile{}); }

EmulatorProfile EmulatorProfile::fromEnvironment()
{
    const QString path = qEnvironmentVariable("QV_EMULATOR_PROFILE");
    return path.isEmpty() ? EmulatorProfile{} : fromIni(path);
}

QString EmulatorProfile::driverVersionText() const
{
    return QStringLiteral("%1.%2.%3.%4").arg(driverMajor).arg(driverMinor).arg(driverRelease).arg(driverBuild);
}

} // namespace emu
