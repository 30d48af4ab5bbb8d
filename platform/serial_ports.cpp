/*
 * Maps QSerialPortInfo's port list to device-manager style records and keeps the process-wide
 * enumerator. PresentPorts only collects the descriptions; SystemPortRecords does the mapping, so
 * it can be fed made-up ports. The installed enumerator is a function-local shared_ptr behind one
 * mutex. It is created as the system enumerator on first request, replaced by SetPortEnumerator
 * and swapped for a scope by ScopedPortEnumerator.
 */
#include "platform/serial_ports.h"

#include <QSerialPortInfo>

#include <algorithm>
#include <mutex>

namespace SerialPorts {

namespace {

std::mutex& enumeratorMutex()
{
    static std::mutex m;
    return m;
}

std::shared_ptr<PortEnumerator>& installed()
{
    static std::shared_ptr<PortEnumerator> e;
    return e;
}

// The number of a "COMn" name; 0 for any other.
int comNameNumber(const QString& name)
{
    // "COM" alone, any other prefix, a non-numeric tail or a number below 1 gives 0; "com12" gives
    // 12.
    if (!name.startsWith(QLatin1String("COM"), Qt::CaseInsensitive) || name.size() == 3)
        return 0;
    bool ok = false;
    const int n = name.mid(3).toInt(&ok);
    return ok && n > 0 ? n : 0;
}

} // namespace

std::vector<SerialDeviceRec> SystemPortRecords(std::vector<SystemPortInfo> ports)
{
    std::sort(ports.begin(), ports.end(),
              [](const SystemPortInfo& a, const SystemPortInfo& b) { return a.portName < b.portName; });
    std::vector<SerialDeviceRec> out;
    int position = 0;
    for (const SystemPortInfo& p : ports) {
        ++position;
        const int com = comNameNumber(p.portName);
        // For example, the sorted names ["COM3", "ttyUSB0"] give COM3, then COM2 from the second
        // port's position.
        const int number = com > 0 ? com : position;
        const QString description = p.description.trimmed().isEmpty() ? p.portName : p.description.trimmed();
        SerialDeviceRec r;
        r.FriendlyName = QStringLiteral("%1 (COM%2)").arg(description).arg(number);
        // Each identifier prints as four uppercase hex digits, so vendor 0x483 gives "0483"; a
        // missing product prints 0000.
        r.HardwareId = p.hasVendor ? QStringLiteral("USB\\VID_%1&PID_%2")
                                         .arg(p.vendor, 4, 16, QLatin1Char('0'))
                                         .arg(p.hasProduct ? p.product : 0, 4, 16, QLatin1Char('0'))
                                         .toUpper()
                                   : QStringLiteral("SERIAL\\") + p.portName;
        r.DevicePath = p.systemLocation;
        out.push_back(r);
    }
    return out;
}

std::vector<SerialDeviceRec> SystemPortEnumerator::PresentPorts()
{
    std::vector<SystemPortInfo> ports;
    for (const QSerialPortInfo& info : QSerialPortInfo::availablePorts())
        ports.push_back({info.portName(), info.description(), info.systemLocation(), info.hasVendorIdentifier(),
                         info.vendorIdentifier(), info.hasProductIdentifier(), info.productIdentifier()});
    return SystemPortRecords(std::move(ports));
}

std::shared_ptr<PortEnumerator> CurrentPortEnumerator()
{
    std::lock_guard lock(enumeratorMutex());
    auto& e = installed();
    // A null left by SetPortEnumerator is replaced here too, which is how null restores the system
    // enumerator.
    if (!e)
        e = std::make_shared<SystemPortEnumerator>();
    // Callers hold a shared_ptr, so an enumerator they got stays alive after another is installed.
    return e;
}

void SetPortEnumerator(std::shared_ptr<PortEnumerator> enumerator)
{
    std::lock_guard lock(enumeratorMutex());
    installed() = std::move(enumerator);
}

ScopedPortEnumerator::ScopedPortEnumerator(std::shared_ptr<PortEnumerator> enumerator)
{
    std::lock_guard lock(enumeratorMutex());
    // Saving and replacing under one lock keeps another install from landing between the two
    // steps.
    previous_ = installed();
    installed() = std::move(enumerator);
}

// A saved null means the system enumerator comes back on the next CurrentPortEnumerator.
ScopedPortEnumerator::~ScopedPortEnumerator() { SetPortEnumerator(std::move(previous_)); }

} // namespace SerialPorts
