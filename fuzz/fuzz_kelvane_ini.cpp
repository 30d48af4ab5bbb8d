// Fuzz target: the component's stored connection settings ("kelvane.ini"). Whatever the file
// holds, every setting applied lies within its range, and the texts are taken as text.
#include "common/lang_utils.h"
#include "platform/emulator/component_settings.h"
#include "platform/emulator/property_store.h"

#include <QFile>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

using kelvane::Prop;

void check(bool condition)
{
    if (!condition)
        std::abort();
}

bool inRange(int v, int min, int max) { return v >= min && v <= max; }

// The per-user folder in a private temporary folder, for the life of the process.
const QString& settingsFile()
{
    static QTemporaryDir dir;
    static const QString file = [] {
        resetGlobalLanguageStore(dir.path());
        emu::keepComponentSettings(true);
        return emu::componentSettingsFile();
    }();
    return file;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    QFile f(settingsFile());
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
        f.write(reinterpret_cast<const char*>(data), qint64(size)) != qint64(size))
        return 0;
    f.close();
    emu::PropertyStore props;
    props.setInteger(Prop::ConnectionType, 0);
    props.setInteger(Prop::ComNumber, 1);
    props.setInteger(Prop::BaudRate, 6);
    props.setInteger(Prop::TCPPort, 7778);
    props.setInteger(Prop::Timeout, 150);
    emu::applyStoredSettings(props);
    check(inRange(props.integer(Prop::ConnectionType), 0, 6));
    check(inRange(props.integer(Prop::ComNumber), 1, 256));
    check(inRange(props.integer(Prop::BaudRate), 0, 9));
    check(inRange(props.integer(Prop::TCPPort), 0, 65535));
    check(inRange(props.integer(Prop::Timeout), 0, 1000000));
    return 0;
}
