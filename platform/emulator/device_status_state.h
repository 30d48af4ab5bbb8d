#pragma once
// Status facts of a register that the long and short status answers report besides its modes
// and sensors: the interface it is reached through, the fiscal memory of a register without a
// fiscal storage, the CashCore flags, the tax-control unit and the last update of the OKP keys.
// One per register: device.state<DeviceStatusState>().

#include <cstdint>

namespace emu {

struct DeviceStatusState {
    // PortNumber: 0 RS-232, 1 USB vCOM, 2 TCP socket, 3 I2C.
    int portNumber = 0;

    // Fiscal memory (registers without a fiscal storage). FMFlags is made from these.
    bool fm24HoursOver = false;
    bool lastFmRecordCorrupted = false;
    bool batteryLow = false;
    bool fmOverflow = false;
    bool fm2Present = false;
    bool fmLicenseEntered = true;

    // CashCore.
    bool aspdMode = false;
    bool corruptedFmRecords = false;
    bool corruptedFiscalizationInfo = false;
    int lastFmRecordType = 0; // 0 fiscalisation, 1 session total

    // Tax-control unit status word (bits 0-11).
    int sknoStatus = 0x0800; // the unit is in order

    // The last update of the OKP keys: result code (0 updated, 254 not needed, 255 no link,
    // else a fiscal-storage error) and status (bits 0-1 update needed, the rest the key count << 2).
    int updateKeysResultCode = 254;
    int updateKeysStatus = 0;
};

// FMFlags from the fiscal-memory facts: bit 0 FM1 present, 1 FM2 present, 2 licence entered,
// 3 overflow, 4 battery low, 5 last record corrupted, 6 session open, 7 24 hours over.
inline int fmFlagsOf(const DeviceStatusState& s, bool fm1Present, bool sessionOpen)
{
    int f = 0;
    f |= fm1Present ? 0x01 : 0;
    f |= s.fm2Present ? 0x02 : 0;
    f |= s.fmLicenseEntered ? 0x04 : 0;
    f |= s.fmOverflow ? 0x08 : 0;
    f |= s.batteryLow ? 0x10 : 0;
    f |= s.lastFmRecordCorrupted ? 0x20 : 0;
    f |= sessionOpen ? 0x40 : 0;
    f |= s.fm24HoursOver ? 0x80 : 0;
    return f;
}

} // namespace emu
