#pragma once
// Registration numbers of cash registers: the 10-digit sequence number followed by a
// 6-digit check code, a CRC-16 of the sequence number, the taxpayer's INN and the serial.

#include <QByteArray>

#include <cstdint>

// CRC-16, most significant bit first, no reflection and no final XOR. With polynomial 0x1021
// and initial value 0xFFFF this is CRC-16/CCITT-FALSE.
std::uint16_t CRCCITT16(const QByteArray& data, std::uint16_t polynomial, std::uint16_t initial);

// The 16-character registration number of the 8-bit (ANSI) texts of the three inputs.
QByteArray GenerateRNM(const QByteArray& number, const QByteArray& inn, const QByteArray& serial);
