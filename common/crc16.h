#pragma once
// The 16-bit check sum of registration numbers and of the fiscal storage's marking notifications.

#include <QByteArray>

#include <cstdint>

// CRC-16, most significant bit first, no reflection and no final XOR. With polynomial 0x1021
// and initial value 0xFFFF this is CRC-16/CCITT-FALSE.
std::uint16_t CRCCITT16(const QByteArray& data, std::uint16_t polynomial, std::uint16_t initial);
