#pragma once
// The register under the load of long receipt runs: a print takes time, and so does the storage's
// writing of a document. While the printer is still printing, the fiscal operations that wait for
// it (an item, a subtotal, a closing of the older protocol, the shift report) answer 80 and do
// nothing; while the storage is still writing, the extended closing (FNCloseCheckEx) answers 50.
// WaitForPrinting waits the print out. Runs that generate receipts call these operations again
// until the register takes them.
//
// The load is off on a new register (every command ends with its print and its document). Tests
// turn it on through the register's state:
//
//     d.state<RegisterLoadState>().printCalls = 2;   // two refusals after every print
//     d.state<RegisterLoadState>().storageCalls = 1; // one refused closing after every document

#include "platform/emulator/method_table.h"

#include <cstdint>

namespace emu {

namespace codes {
inline constexpr int32_t kPrinterBusy = 0x50; // 80: the previous command is still printing
inline constexpr int32_t kStorageBusy = 0x32; // 50: the storage is still writing the previous document
} // namespace codes

struct RegisterLoadState {
    // How long a print lasts: the number of waiting operations it refuses after it (0: none).
    int printCalls = 0;
    // How long the storage writes a document: the number of closings it refuses after it.
    int storageCalls = 0;
    // Refusals still to come.
    int printerBusy = 0;
    int storageBusy = 0;
};

// Runs the handler of the call under the register's load (the method dispatch calls it for every
// modelled method): refuses a waiting operation while the printer or the storage is busy, and
// makes them busy after a command that printed or made a document.
int32_t runUnderLoad(CallContext& ctx, Handler handler);

} // namespace emu
