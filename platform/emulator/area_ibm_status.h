#pragma once
// The status of a register working in the IBM-printer protocol mode: eight status bytes, the
// flags and the open session's start as the component reports them. The counters come from the
// register (document number, receipt counts in operation registers 64-67, cash in money register
// 241). One per register: device.state<IBMStatusState>(); tests set any value there.

#include <array>
#include <cstdint>
#include <optional>

namespace emu {

struct IBMStatusState {
    // IBMStatusByte1..8: command complete; the reserved bits that read 1; byte 6 the line count.
    std::array<int32_t, 8> statusBytes = {0x01, 0x08, 0x00, 0x00, 0x20, 0x00, 0x20, 0x00};
    // IBMFlags; unset: made from the register (bit 0 serialised, 1 fiscalised, 2 activated,
    // 3 session open, 4 the session's 24 hours are over).
    std::optional<int32_t> flags;
    // IBMSessionDay, Month, Year, Hour, Min, Sec; unset: the open session's start (the year in
    // full, as the component gives it), zeros while no session is open.
    std::optional<std::array<int32_t, 6>> sessionStart;
};

} // namespace emu
