#pragma once
// Area: the link settings of the component and of the register. The register keeps its exchange
// parameters per interface (GetExchangeParam, SetExchangeParam), the TCP port as its one-byte
// code; the component keeps its logical devices (named connection profiles, one of them active)
// and its print-server links, searches the computer's serial ports for a register (FindDevice)
// and waits for a link, a print or a receipt's close.

#include <QString>

#include <cstdint>
#include <map>
#include <vector>

namespace emu {

class EmulatedDevice;
class PropertyStore;

// One interface's exchange parameters as the register keeps them.
struct ExchangeParams {
    int baudRate = 6;        // baud-rate code 0-9
    int timeout = 150;       // milliseconds
    uint8_t tcpPortCode = 0; // the TCP port's one-byte code (DecodeTCPPort)
};

// The register's interfaces: PortNumber 0 RS-232, 1 Bluetooth, 2 USB, 3 WiFi, 128 TCP socket.
struct ExchangeParamsState {
    std::map<int, ExchangeParams> ports;
};
// The register's parameters, filled from its profile on first use (the serial rate it sits on,
// the code of its TCP port).
ExchangeParamsState& exchangeParams(EmulatedDevice& device);

// A logical device: a named connection profile the component keeps for the computer.
struct LogicalDevice {
    int number = 0;
    QString name;
    int comNumber = 1;
    int baudRate = 6;
    QString computerName;
    int timeout = 150;
};

struct LogicalDeviceStore {
    std::vector<LogicalDevice> devices; // in the order they were added
    int active = 0;                     // the active device's number; 0: none
};
// The component's store (under the emulator's lock).
LogicalDeviceStore& logicalDevices();

// A new instance starts from the store: its LDCount, and the connection settings of the active
// logical device when there is one.
void applyLogicalDevices(PropertyStore& props);

// The print-server links: the instance and the computer it is linked to.
struct PrintServerState {
    std::map<uint64_t, QString> links;
};
PrintServerState& printServer();

} // namespace emu
