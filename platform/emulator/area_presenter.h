#pragma once
// The receipt presenter of a register: where the last receipt was sent and the shutter. The two
// paper sensors are the register's (EmulatedDevice::sensors.presenterIn / presenterOut).
// One per register: device.state<PresenterState>().

namespace emu {

struct PresenterState {
    bool screenOpen = false;      // the shutter in front of the presenter
    int lastOutputType = -1;      // ReceiptOutputType of the last OutputReceipt, -1 before any
    bool receiptRetained = false; // the last receipt is held until it is taken (types 1 and 2)
};

} // namespace emu
