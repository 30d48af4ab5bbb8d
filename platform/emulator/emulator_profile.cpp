#include "platform/emulator/emulator_profile.h"

#include "common/file_utils.h"
#include "common/inn_check.h"
#include "common/memory_ini.h"
#include "common/rnm_generator.h"
#include "common/safe_save.h"
#include "common/startup_notices.h"

#include <QByteArray>
#include <QDir>
#include <QHostAddress>
#include <QSettings>

#include <algorithm>
#include <functional>
#include <mutex>
#include <vector>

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

// 1..maxLength characters, none of them a control character.
bool plainText(const QString& t, int maxLength)
{
    if (t.isEmpty() || t.size() > maxLength)
        return false;
    for (const QChar c : t)
        if (c.unicode() < 0x20 || (c.unicode() >= 0x7F && c.unicode() <= 0x9F))
            return false;
    return true;
}

// A plain text of at most maxLength characters that passes accept.
void readText(QSettings& s, const char* key, QString& out, int maxLength = kMaxProfileText,
              const std::function<bool(const QString&)>& accept = {})
{
    const QVariant v = s.value(QLatin1String(key));
    if (!v.isValid() || v.typeId() != QMetaType::QString)
        return;
    const QString t = v.toString().trimmed();
    if (plainText(t, maxLength) && (!accept || accept(t)))
        out = t;
}

bool digitsOnly(const QString& t)
{
    for (const QChar c : t)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    return true;
}

// Digits only, of one of the lengths given (or up to the longest, when only one is given).
std::function<bool(const QString&)> digits(std::initializer_list<int> lengths)
{
    const std::vector<int> allowed(lengths);
    return [allowed](const QString& t) {
        if (!digitsOnly(t))
            return false;
        if (allowed.size() == 1)
            return t.size() <= allowed[0];
        return std::find(allowed.begin(), allowed.end(), int(t.size())) != allowed.end();
    };
}

bool ipv4Address(const QString& t)
{
    bool ok = false;
    QHostAddress(t).toIPv4Address(&ok);
    return ok && t.count(QLatin1Char('.')) == 3 && QHostAddress(t).toString() == t;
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

// The values of an INI text over p; what made the text unusable as a whole goes to problem.
EmulatorProfile parseProfile(const QByteArray& text, EmulatorProfile p, QString& problem)
{
    if (text.size() > kMaxProfileFileSize) {
        problem = QStringLiteral("больше %1 байт").arg(kMaxProfileFileSize);
        return p;
    }
    if (!IniTextReadable(text)) {
        problem = QStringLiteral("содержимое не является файлом настроек");
        return p;
    }
    const MemoryIni ini(text);
    if (!ini.settings()) {
        problem = QStringLiteral("текст не удалось прочитать");
        return p;
    }
    QSettings& s = *ini.settings();
    if (s.status() != QSettings::NoError) {
        problem = QStringLiteral("содержимое не является файлом настроек");
        return p;
    }
    const EmulatorProfile base = p;

    s.beginGroup(QStringLiteral("Register"));
    readInt(s, "ModelId", p.modelId, 0, 255);
    readText(s, "ModelName", p.modelName);
    readText(s, "SerialNumber", p.serialNumber, 20, digits({20}));
    readText(s, "INN", p.inn, 12, digits({10, 12}));
    readText(s, "RNM", p.rnm, 20, digits({20}));
    readText(s, "SoftVersion", p.softVersion);
    readInt(s, "SoftBuild", p.softBuild, 0, 65535);
    readDate(s, "SoftDate", p.softDate);
    const bool ownRnm = s.contains(QStringLiteral("RNM"));
    s.endGroup();

    s.beginGroup(QStringLiteral("FiscalStorage"));
    readBool(s, "Present", p.fsPresent);
    readText(s, "SerialNumber", p.fsSerial, 16, digits({16}));
    readInt(s, "LifeState", p.fsLifeState, 0, 255);
    s.endGroup();

    s.beginGroup(QStringLiteral("Operator"));
    readText(s, "Server", p.operatorServer);
    readBool(s, "Online", p.operatorOnline);
    s.endGroup();

    s.beginGroup(QStringLiteral("Connection"));
    readInt(s, "ComNumber", p.comNumber, 1, 256);
    readInt(s, "BaudIndex", p.baudIndex, 0, 9);
    readText(s, "IPAddress", p.ipAddress, 15, ipv4Address);
    readInt(s, "TCPPort", p.tcpPort, 1, 65535);
    {
        // Every name a text of its own; one bad name keeps the default list.
        const QVariant v = s.value(QStringLiteral("PortNames"));
        QStringList names;
        bool ok = v.isValid();
        for (const QString& n : v.toStringList().join(QLatin1Char(',')).split(QLatin1Char(','))) {
            if (n.trimmed().isEmpty())
                continue;
            ok = ok && plainText(n.trimmed(), kMaxProfileText) && names.size() < 256;
            names << n.trimmed();
        }
        if (ok && !names.isEmpty())
            p.portNames = names;
    }
    s.endGroup();

    s.beginGroup(QStringLiteral("Pace"));
    readInt(s, "ExchangeMs", p.exchangeMs, 0, 10000);
    readInt(s, "PrintLinesPerSecond", p.printLinesPerSecond, 0, 1000);
    s.endGroup();

    s.beginGroup(QStringLiteral("Driver"));
    readInt(s, "MajorVersion", p.driverMajor, 0, 65535);
    readInt(s, "MinorVersion", p.driverMinor, 0, 65535);
    readInt(s, "Release", p.driverRelease, 0, 65535);
    readInt(s, "Build", p.driverBuild, 0, 65535);
    s.endGroup();

    // The register's taxpayer and registration numbers as a registration leaves them: an INN
    // that passes its check digits and the RNM the generator makes from it and the serial number
    // (made here when the profile gives none), so that every road of the wizard can be walked.
    const auto generated = [&p] {
        return QString::fromLatin1(GenerateRNM(p.rnm.left(10).toLatin1(), p.inn.toLatin1(), p.serialNumber.toLatin1()));
    };
    if (!ownRnm)
        p.rnm = generated();
    if (ValidINN(p.inn) != InnCheck::Valid) {
        problem = QStringLiteral("ключ [Register] INN: ИНН %1 не проходит проверку контрольных цифр").arg(p.inn);
        return base;
    }
    if (p.rnm != generated()) {
        problem = QStringLiteral("ключ [Register] RNM: РНМ %1 не соответствует ИНН %2 и заводскому номеру %3")
                      .arg(p.rnm, p.inn, p.serialNumber);
        return base;
    }
    return p;
}

// The profile file over p; what made it unusable as a whole goes to problem.
EmulatorProfile readProfile(const QString& path, EmulatorProfile p, QString& problem)
{
    if (path.isEmpty())
        return p;
    // Only a regular file is opened, so a FIFO or a device named as the profile cannot block the
    // start-up.
    QByteArray text;
    if (const QString refusal = TryReadFileData(path, kMaxProfileFileSize, text); !refusal.isEmpty()) {
        problem = refusal;
        return p;
    }
    return parseProfile(text, std::move(p), problem);
}

} // namespace

EmulatorProfile EmulatorProfile::fromIni(const QString& path, EmulatorProfile p)
{
    QString problem;
    return readProfile(path, std::move(p), problem);
}

EmulatorProfile EmulatorProfile::fromIniText(const QByteArray& text, EmulatorProfile p)
{
    QString problem;
    return parseProfile(text, std::move(p), problem);
}

EmulatorProfile EmulatorProfile::defaults() { return EmulatorProfile{}; }

EmulatorProfile EmulatorProfile::fromIni(const QString& path) { return fromIni(path, EmulatorProfile{}); }

EmulatorProfile EmulatorProfile::programDefaults()
{
    EmulatorProfile p;
    p.exchangeMs = kProgramExchangeMs;
    p.printLinesPerSecond = kProgramPrintLinesPerSecond;
    return fromIni(qEnvironmentVariable("QV_EMULATOR_PROFILE"), p);
}

EmulatorProfile EmulatorProfile::fromEnvironment()
{
    const QString path = qEnvironmentVariable("QV_EMULATOR_PROFILE");
    QString problem;
    EmulatorProfile p = readProfile(path, EmulatorProfile{}, problem);
    if (problem.isEmpty())
        return p;
    // Said once: the emulator's first start reads the profile, a later reset reads it again.
    const QString notice = QStringLiteral("Профиль эмулятора \"%1\" не прочитан (%2); "
                                          "эмулятор работает с профилем по умолчанию.")
                               .arg(QDir::toNativeSeparators(path), problem);
    static std::mutex toldLock;
    static QStringList told;
    const std::lock_guard lock(toldLock);
    if (!told.contains(notice)) {
        told << notice;
        AddStartupNotice(notice);
    }
    return p;
}

QString EmulatorProfile::driverVersionText() const
{
    return QStringLiteral("%1.%2.%3.%4").arg(driverMajor).arg(driverMinor).arg(driverRelease).arg(driverBuild);
}

} // namespace emu
