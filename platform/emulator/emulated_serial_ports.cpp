/*
 * Turns the profile's port names and the registers' port numbers into one sorted list of numbers,
 * then makes a port record from each number for the enumerator.
 */
#include "platform/emulator/emulated_serial_ports.h"

#include "platform/emulator/emulator_core.h"

namespace emu {

std::set<int> emulatedPortNumbers()
{
    std::set<int> numbers;
    std::lock_guard lock(core().mutex);
    for (const QString& name : core().profile.portNames) {
        bool ok = false;
        // Only names that begin with COM in any case count: "com3" gives 3, while "COM0", "COMX"
        // or "USB1" give nothing.
        const int n = name.startsWith(QLatin1String("COM"), Qt::CaseInsensitive) ? name.mid(3).toInt(&ok) : 0;
        if (ok && n > 0)
            numbers.insert(n);
    }
    // The set merges duplicates, so profile "COM3" and a register on port 3 give a single 3.
    for (const auto& d : core().devices)
        numbers.insert(d->profile().comNumber);
    return numbers;
}

std::vector<SerialPorts::SerialDeviceRec> EmulatedPortEnumerator::PresentPorts()
{
    std::vector<SerialPorts::SerialDeviceRec> out;
    for (int n : emulatedPortNumbers())
        out.push_back({QStringLiteral("Последовательный порт эмулятора (COM%1)").arg(n),
                       QStringLiteral("EMULATOR\\SERIAL\\COM%1").arg(n), QStringLiteral("COM%1").arg(n)});
    return out;
}

} // namespace emu
