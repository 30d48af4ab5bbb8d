#pragma once
// What other areas read of the register's device tables.

#include "common/kelvane_types.h"

namespace emu {

class EmulatedDevice;

// The value a cell shows now: written or preset, else its default; an integer 0 for a cell the
// register does not have.
kelvane::DriverVariant tableCellValue(EmulatedDevice& device, int table, int row, int field);

// The wired network's DHCP (old layout, table 16: field 1 0 for DHCP, field 2 its state). When
// DHCP is switched on, or the register restarts with it on, the state reads 0 ("obtaining") for
// `readsToAddress` reads of field 2, then kDhcpObtained with the address the network gives (the
// profile's) in fields 3-18. A test sets readsToAddress through device.state<DhcpState>().
struct DhcpState {
    static constexpr int32_t kDhcpObtained = 10;
    int readsToAddress = 2;
    int pendingReads = -1; // -1: no address being obtained
};
// Starts obtaining an address when the register's wired network is on DHCP; on a static address
// the DHCP state reads 0.
void restartWiredNetwork(EmulatedDevice& device);

} // namespace emu
