#pragma once
// Bit rates of the driver's baud-rate codes (header-only: the emulated component uses it too).

#include <array>
#include <cstddef>
#include <cstdint>

namespace ComPort {

// The codes 0..9 in order.
inline constexpr int kBaudRateCount = 10;

// 0..9 → 2400, 4800, 9600, 19200, 38400, 57600, 115200, 230400, 460800, 921600; any other
// code gives 4800.
constexpr int32_t IntToBaudRate(int32_t code)
{
    constexpr std::array<int32_t, kBaudRateCount> rates = {2400,  4800,   9600,   19200,  38400,
                                                           57600, 115200, 230400, 460800, 921600};
    if (code < 0 || code >= kBaudRateCount)
        return 4800;
    return rates[std::size_t(code)];
}

} // namespace ComPort
