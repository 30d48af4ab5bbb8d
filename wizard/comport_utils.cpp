/*
 * Turns the present serial devices into port records and decides which of them the register search
 * tries. EnumPorts trims each device's names and drops devices with an empty name or no COM
 * number. vid and pid parse the hardware identifier on each call, SearchedPort filters ports by
 * them, and BaudrateToCode maps a rate to the driver's index.
 */
#include "wizard/comport_utils.h"

#include "platform/com_port.h"

namespace wizard {

namespace {

constexpr int kExcludedVendor = 0x0E8D;
constexpr int kExcludedProduct = 0x2012;

// Only trailing whitespace is removed; leading blanks stay.
QString trimmedRight(const QString& s)
{
    qsizetype end = s.size();
    while (end > 0 && s[end - 1].isSpace())
        --end;
    return s.left(end);
}

} // namespace

// For example, "USB Serial (COM12)" gives "12" and so 12; "Port (LPT1)" and "(COMx)" both give -1.
// The nine-digit cap keeps toInt within the range of int.
int ComNumberFromFriendlyName(const QString& friendlyName)
{
    if (friendlyName.contains(QLatin1String("(LPT")))
        return -1;
    const qsizetype start = friendlyName.indexOf(QLatin1String("(COM"));
    if (start < 0)
        return -1;
    const qsizetype from = start + 4;
    const qsizetype end = friendlyName.indexOf(QLatin1Char(')'), from);
    if (end < 0)
        return -1;
    const QString digits = friendlyName.mid(from, end - from);
    if (digits.isEmpty() || digits.size() > 9)
        return -1;
    for (const QChar c : digits)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return -1;
    return digits.toInt();
}

int HardwareIdValue(const QString& hardwareId, const QString& key)
{
    const qsizetype at = hardwareId.indexOf(key, 0, Qt::CaseInsensitive);
    if (at < 0)
        return 0;
    // mid takes up to four characters, so "VID_12A" at the end of the string parses "12A" as
    // 0x12A, which is 298.
    const QString hex = hardwareId.mid(at + key.size(), 4);
    if (hex.isEmpty())
        return 0;
    for (const QChar c : hex)
        if (!c.isDigit() && !(c.toLower() >= QLatin1Char('a') && c.toLower() <= QLatin1Char('f')))
            return 0;
    return hex.toInt(nullptr, 16);
}

int TSerialPortRec::vid() const { return HardwareIdValue(HWStr, QStringLiteral("vid_")); }

int TSerialPortRec::pid() const
{
    // Without a vendor identifier there is no product identifier either.
    if (HWStr.indexOf(QLatin1String("vid_"), 0, Qt::CaseInsensitive) < 0)
        return 0;
    return HardwareIdValue(HWStr, QStringLiteral("pid_"));
}

void TSerialPorts::EnumPorts(SerialPorts::PortEnumerator& enumerator)
{
    // The list is cleared first, so an enumeration with no usable devices leaves it empty.
    clear();
    for (const SerialPorts::SerialDeviceRec& device : enumerator.PresentPorts()) {
        TSerialPortRec r;
        r.FriendlyName = trimmedRight(device.FriendlyName);
        r.HWStr = trimmedRight(device.HardwareId);
        if (r.FriendlyName.isEmpty() || r.HWStr.isEmpty())
            continue; // a device whose names cannot be read
        r.ComNumber = ComNumberFromFriendlyName(r.FriendlyName);
        if (r.ComNumber < 0)
            continue;
        r.Name = QStringLiteral("COM") + QString::number(r.ComNumber);
        push_back(r);
    }
}

bool SearchedPort(const TSerialPortRec& port)
{
    // The port is skipped if either identifier matches. A missing identifier reads as 0 and so
    // never excludes the port.
    return port.ComNumber >= 0 && port.vid() != kExcludedVendor && port.pid() != kExcludedProduct;
}

int BaudrateToCode(int baudrate)
{
    // Returns the first code whose rate equals the argument; a rate with no match, such as 12345,
    // gives 6.
    for (int code = 0; code < ComPort::kBaudRateCount; ++code)
        if (ComPort::IntToBaudRate(code) == baudrate)
            return code;
    return 6;
}

} // namespace wizard
