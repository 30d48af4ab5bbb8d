/*
 * Stores the connection settings between runs in an INI file in the per-user folder, behind a
 * process-wide on/off flag. Loading reads each key on its own and checks it against its type and
 * range. A key that fails leaves that property as it was. Saving writes all seven keys and then
 * flushes the file. A file that cannot be read at all is set aside before anything is loaded from
 * it.
 */
#include "platform/emulator/component_settings.h"

#include "common/lang_utils.h"
#include "common/safe_save.h"
#include "platform/emulator/property_store.h"

#include <QSettings>

#include <atomic>
#include <optional>

namespace emu {

using kelvane::Prop;

namespace {

// Shared by every instance and thread; it starts off, so nothing reads or writes the file until
// keepComponentSettings(true).
std::atomic<bool> g_kept{false};

// The prefix puts every key in the [Connection] section.
const QString kGroup = QStringLiteral("Connection/");
constexpr int kMaxText = 255;

// The value is read as text, trimmed and parsed, so " 7779 " gives 7779. "abc", or 70000 for
// TCPPort (0..65535), gives nullopt and keeps the default.
std::optional<int> readInt(const QSettings& ini, const QString& key, int min, int max)
{
    const QVariant v = ini.value(kGroup + key);
    if (!v.isValid())
        return std::nullopt;
    bool ok = false;
    const int n = v.toString().trimmed().toInt(&ok);
    if (!ok || n < min || n > max)
        return std::nullopt;
    return n;
}

std::optional<QString> readText(const QSettings& ini, const QString& key)
{
    const QVariant v = ini.value(kGroup + key);
    // Only string values of up to 255 characters are accepted; anything longer or of another type
    // is ignored.
    if (!v.isValid() || v.typeId() != QMetaType::QString || v.toString().size() > kMaxText)
        return std::nullopt;
    return v.toString();
}

} // namespace

void keepComponentSettings(bool on) { g_kept = on; }

bool componentSettingsKept() { return g_kept; }

QString componentSettingsFile() { return GetUserZorvanPath() + QStringLiteral("/kelvane.ini"); }

bool setAsideDamagedComponentSettings()
{
    // Short-circuits: when the flag is off the file is not touched and the result is false.
    return g_kept && SetAsideUnreadableIni(componentSettingsFile(), QStringLiteral("Файл настроек драйвера"));
}

void applyStoredSettings(PropertyStore& props)
{
    // A file that was just set aside is not read, so the instance keeps all its defaults.
    if (!g_kept || setAsideDamagedComponentSettings())
        return;
    const QSettings ini(componentSettingsFile(), QSettings::IniFormat);
    if (ini.status() != QSettings::NoError)
        return;
    const struct {
        const char* key;
        Prop prop;
        int min, max;
    } numbers[] = {
        {"ConnectionType", Prop::ConnectionType, 0, 6},
        {"ComNumber", Prop::ComNumber, 1, 256},
        {"BaudRate", Prop::BaudRate, 0, 9},
        {"TCPPort", Prop::TCPPort, 0, 65535},
        {"Timeout", Prop::Timeout, 0, 1000000},
    };
    for (const auto& n : numbers)
        if (const auto v = readInt(ini, QString::fromLatin1(n.key), n.min, n.max))
            props.setInteger(n.prop, *v);
    if (const auto v = readText(ini, QStringLiteral("ComputerName")))
        props.setString(Prop::ComputerName, *v);
    if (const auto v = readText(ini, QStringLiteral("IPAddress")))
        props.setString(Prop::IPAddress, *v);
}

bool storeSettings(const ConnectionSettings& s)
{
    // With the flag off, storing counts as done, so the dialog treats it as a success.
    if (!g_kept)
        return true;
    QSettings ini(componentSettingsFile(), QSettings::IniFormat);
    ini.setValue(kGroup + QStringLiteral("ConnectionType"), s.connectionType);
    ini.setValue(kGroup + QStringLiteral("ComNumber"), s.comNumber);
    ini.setValue(kGroup + QStringLiteral("BaudRate"), s.baudRate);
    ini.setValue(kGroup + QStringLiteral("ComputerName"), s.computerName);
    ini.setValue(kGroup + QStringLiteral("IPAddress"), s.ipAddress);
    ini.setValue(kGroup + QStringLiteral("TCPPort"), s.tcpPort);
    ini.setValue(kGroup + QStringLiteral("Timeout"), s.timeout);
    // Flushing before the status check makes a failed write show up as false.
    ini.sync();
    return ini.status() == QSettings::NoError;
}

} // namespace emu
