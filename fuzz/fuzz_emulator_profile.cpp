// Fuzz target: the emulator's profile file. Whatever the text, every value of the profile is
// within its range, length and characters.
#include "platform/emulator/emulator_profile.h"

#include <QHostAddress>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

void check(bool condition)
{
    if (!condition)
        std::abort();
}

// The text must be non-empty, at most maxLength UTF-16 units, and free of C0 controls (below
// 0x20), DEL and C1 controls (0x7F–0x9F). For example, "A\tB" fails on the tab.
bool plain(const QString& t, int maxLength)
{
    if (t.isEmpty() || t.size() > maxLength)
        return false;
    for (const QChar c : t)
        if (c.unicode() < 0x20 || (c.unicode() >= 0x7F && c.unicode() <= 0x9F))
            return false;
    return true;
}

// The text must be non-empty, at most maxLength long, and hold only ASCII 0–9; a sign or a space
// fails.
bool digits(const QString& t, int maxLength)
{
    if (t.isEmpty() || t.size() > maxLength)
        return false;
    for (const QChar c : t)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    return true;
}

bool inRange(int v, int min, int max) { return v >= min && v <= max; }

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray text(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    // The text is read over the defaults, so keys it lacks take default values, and those must
    // pass the same checks.
    const emu::EmulatorProfile p = emu::EmulatorProfile::fromIniText(text, emu::EmulatorProfile::defaults());
    check(inRange(p.modelId, 0, 255) && inRange(p.softBuild, 0, 65535) && inRange(p.fsLifeState, 0, 255));
    check(inRange(p.comNumber, 1, 256) && inRange(p.baudIndex, 0, 9) && inRange(p.tcpPort, 1, 65535));
    check(inRange(p.driverMajor, 0, 65535) && inRange(p.driverMinor, 0, 65535) && inRange(p.driverRelease, 0, 65535) &&
          inRange(p.driverBuild, 0, 65535));
    check(plain(p.modelName, emu::kMaxProfileText) && plain(p.softVersion, emu::kMaxProfileText));
    check(digits(p.serialNumber, 20) && digits(p.rnm, 20) && digits(p.fsSerial, 16));
    // An INN must be exactly 10 or 12 digits; an 11-digit INN passes digits() but fails here.
    check(digits(p.inn, 12) && (p.inn.size() == 10 || p.inn.size() == 12));
    bool ok = false;
    QHostAddress(p.ipAddress).toIPv4Address(&ok);
    // A successful IPv4 parse is not enough on its own; the text must also hold exactly three
    // dots.
    check(ok && p.ipAddress.count(QLatin1Char('.')) == 3);
    check(p.softDate.isValid());
    // The profile needs at least one port name and at most 256, and each one must pass plain().
    check(!p.portNames.isEmpty() && p.portNames.size() <= 256);
    for (const QString& n : p.portNames)
        check(plain(n, emu::kMaxProfileText));
    return 0;
}
