#pragma once
// The serial ports present on the computer, as the device manager lists them: a friendly name
// ("USB Serial Device (COM3)") and a hardware identifier ("USB\VID_0483&PID_5740"). Callers read
// port numbers and USB identifiers from these two texts themselves.
//
// Which enumerator answers is chosen at start-up: the programs install the one that fits the
// driver component in use (the emulated register's ports on this platform); tests install fakes.

#include <QString>

#include <memory>
#include <vector>

namespace SerialPorts {

struct SerialDeviceRec {
    QString FriendlyName;
    QString HardwareId;
    QString DevicePath; // where the system keeps the device ("/dev/ttyUSB0", "COM3"); may be empty
};

class PortEnumerator {
public:
    virtual ~PortEnumerator() = default;
    // The present devices of the "Ports" class, in the system's order.
    virtual std::vector<SerialDeviceRec> PresentPorts() = 0;
};

// The system's serial ports through QSerialPortInfo. The port number in the friendly name is
// the number of a "COMn" port, otherwise the position in the list sorted by name, from 1; the
// hardware identifier is "USB\VID_%04X&PID_%04X" for a USB device and "SERIAL\<name>" for others.
class SystemPortEnumerator : public PortEnumerator {
public:
    std::vector<SerialDeviceRec> PresentPorts() override;
};

struct SystemPortInfo {
    QString portName;
    QString description;
    QString systemLocation;
    bool hasVendor = false;
    quint16 vendor = 0;
    bool hasProduct = false;
    quint16 product = 0;
};
// The records for ports as QSerialPortInfo describes them (the mapping of SystemPortEnumerator).
std::vector<SerialDeviceRec> SystemPortRecords(std::vector<SystemPortInfo> ports);

// The installed enumerator; the system one until another is installed.
std::shared_ptr<PortEnumerator> CurrentPortEnumerator();
// Installs an enumerator; null restores the system one.
void SetPortEnumerator(std::shared_ptr<PortEnumerator> enumerator);

// Installs an enumerator for the life of a scope and restores the previous one.
class ScopedPortEnumerator {
public:
    explicit ScopedPortEnumerator(std::shared_ptr<PortEnumerator> enumerator);
    ~ScopedPortEnumerator();
    ScopedPortEnumerator(const ScopedPortEnumerator&) = delete;
    ScopedPortEnumerator& operator=(const ScopedPortEnumerator&) = delete;

private:
    std::shared_ptr<PortEnumerator> previous_;
};

} // namespace SerialPorts
