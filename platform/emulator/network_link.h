#pragma once
// Where a TCP link (ConnectionType 6) reaches a register. A register answers at the address of
// its profile and at the address its network tables publish (the old table layout: the address
// in fields 3-6 of table 16, the port in field 4 of table 21), as a register does after it has
// been given new network settings and restarted.
//
// The emulator opens no sockets, with one exception: a link to 127.0.0.1 is made only when a
// real TCP connection to that port succeeds within the instance's TCPConnectionTimeout, so that
// a loopback listener can stand in for the register's network presence and a closed loopback
// port is unreachable. No other address is ever connected to.

#include <QString>

#include <memory>

namespace emu {

class EmulatedDevice;

// The register reached at host:port; null when none answers there. Called under the
// emulator's lock.
std::shared_ptr<EmulatedDevice> deviceOnNetwork(const QString& host, int port, int connectionTimeoutMs);

// The address a register's network tables publish, as "a.b.c.d" and port; false on the new
// table layout (it keeps no wired network table).
bool publishedAddress(EmulatedDevice& device, QString& address, int& port);

} // namespace emu
