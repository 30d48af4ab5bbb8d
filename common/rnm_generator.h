#pragma once
// Registration numbers of cash registers: the 10-digit sequence number followed by a
// 6-digit check code, a CRC-16 of the sequence number, the taxpayer's INN and the serial.

#include "common/crc16.h" // CRCCITT16

#include <QByteArray>

// The 16-character registration number of the 8-bit (ANSI) texts of the three inputs.
QByteArray GenerateRNM(const QByteArray& number, const QByteArray& inn, const QByteArray& serial);
