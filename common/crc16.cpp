/*
 * Computes a 16-bit CRC bit by bit: each byte is XORed into the register's high byte, then eight
 * left shifts apply the polynomial whenever the top bit drops out.
 */
#include "common/crc16.h"

std::uint16_t CRCCITT16(const QByteArray& data, std::uint16_t polynomial, std::uint16_t initial)
{
    std::uint32_t reg = initial;
    for (const char c : data) {
        reg ^= std::uint32_t(static_cast<std::uint8_t>(c)) << 8;
        for (int bit = 0; bit < 8; ++bit) {
            if (reg & 0x8000)
                reg = (reg << 1) ^ polynomial;
            else
                reg <<= 1;
            reg &= 0xFFFF;
        }
    }
    return static_cast<std::uint16_t>(reg);
}
