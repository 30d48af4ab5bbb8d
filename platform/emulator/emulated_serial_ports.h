#pragma once
// The serial ports of the computer the emulated register runs on: the profile's port names and
// every port a register sits on. Each is listed as a serial port of no USB device.

#include "platform/serial_ports.h"

#include <set>

namespace emu {

// The numbers of those ports, ascending.
std::set<int> emulatedPortNumbers();

class EmulatedPortEnumerator : public SerialPorts::PortEnumerator {
public:
    std::vector<SerialPorts::SerialDeviceRec> PresentPorts() override;
};

} // namespace emu
