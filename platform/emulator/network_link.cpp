/*
 * Resolves which emulated register a TCP link reaches. deviceOnNetwork rejects a blank host, and a
 * loopback host whose port does not accept a real connection. It then asks the core for the
 * register bound to that host and port. Failing that, it scans every register for one whose
 * old-layout tables publish the same address and port. publishedAddress builds that address from
 * integer cells read through cellInt.
 */
#include "platform/emulator/network_link.h"

#include "platform/emulator/area_tables.h"
#include "platform/emulator/emulator_core.h"
#include "platform/emulator/model_param_list.h"

#include <QHostAddress>
#include <QTcpSocket>

#include <algorithm>

namespace emu {

namespace {

int cellInt(EmulatedDevice& d, int table, int field)
{
    const kelvane::DriverVariant v = tableCellValue(d, table, 1, field);
    return std::holds_alternative<int32_t>(v) ? std::get<int32_t>(v) : 0;
}

// A real connection to the loopback port, closed at once.
bool loopbackListens(int port, int timeoutMs)
{
    // Ports outside 1..65535 fail without creating a socket.
    if (port < 1 || port > 65535)
        return false;
    QTcpSocket socket;
    socket.connectToHost(QHostAddress(QHostAddress::LocalHost), quint16(port));
    // The wait is clamped to 1..60000 ms, so a zero or negative timeout still waits 1 ms and a
    // huge one waits at most a minute.
    const bool connected = socket.waitForConnected(std::clamp(timeoutMs, 1, 60000));
    socket.abort();
    return connected;
}

} // namespace

bool publishedAddress(EmulatedDevice& d, QString& address, int& port)
{
    if (newTableLayout(d))
        return false;
    address = QStringLiteral("%1.%2.%3.%4")
                  .arg(cellInt(d, 16, 3))
                  .arg(cellInt(d, 16, 4))
                  .arg(cellInt(d, 16, 5))
                  .arg(cellInt(d, 16, 6));
    port = cellInt(d, 21, 4);
    return true;
}

std::shared_ptr<EmulatedDevice> deviceOnNetwork(const QString& host, int port, int connectionTimeoutMs)
{
    const QString h = host.trimmed();
    if (h.isEmpty())
        return nullptr;
    // Only the loopback address is probed. Any other host is matched purely against the emulator's
    // registers.
    if (QHostAddress(h) == QHostAddress(QHostAddress::LocalHost) && !loopbackListens(port, connectionTimeoutMs))
        return nullptr;
    EmulatorCore& c = core();
    if (auto d = c.deviceOnTcp(h, port))
        return d;
    for (const auto& d : c.devices) {
        QString address;
        int published = 0;
        if (publishedAddress(*d, address, published) && published == port && address == h)
            return d;
    }
    return nullptr;
}

} // namespace emu
