#pragma once
// The serial ports the register search looks at: the port number from the device's friendly
// name, the USB identifiers from its hardware identifier, the ports the search leaves alone,
// and the driver's code of a baud rate.

#include "platform/serial_ports.h"

#include <QString>

#include <vector>

namespace wizard {

struct TSerialPortRec {
    QString Name;         // "COM" + ComNumber
    QString FriendlyName; // trailing blanks removed
    QString HWStr;        // trailing blanks removed
    int ComNumber = -1;

    int vid() const;
    int pid() const;
};

// -1 when the name holds "(LPT"; otherwise the decimal number between "(COM" and the next ")",
// -1 when either is missing or the text between is no number.
int ComNumberFromFriendlyName(const QString& friendlyName);
// The four hexadecimal characters after key ("vid_", "pid_"; found regardless of case) as a
// number; 0 when the key is missing or they are not hexadecimal.
int HardwareIdValue(const QString& hardwareId, const QString& key);

class TSerialPorts : public std::vector<TSerialPortRec> {
public:
    // Refills the list from the enumerator: every device with a port number of 0 or more.
    void EnumPorts(SerialPorts::PortEnumerator& enumerator);
};

// Whether the search tries the port: it has a number and neither the vendor 0E8D nor the
// product 2012.
bool SearchedPort(const TSerialPortRec& port);

// The driver's baud-rate code: 2400 -> 0 ... 921600 -> 9, 6 for any rate without a code.
int BaudrateToCode(int baudrate);

} // namespace wizard
