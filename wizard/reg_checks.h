#pragma once
// Checks of registration data: the taxpayer number and the registration number.

#include "common/inn_check.h"

#include <QString>

#include <cstdint>

namespace wizard {

using ::InnCheck;
using ::ValidINN;

// The registration-number utility.
namespace RNMUtil {
// CRC-16/CCITT (MSB first, no reflection, no final XOR) over the low byte of each character.
uint16_t CRCCITT16(const QString& text, uint16_t polynomial = 0x1021, uint16_t initial = 0xFFFF);
// "0" put in front of a shorter text up to n characters; a longer text is kept whole.
QString PadWithZeros(const QString& text, int n);
// The number padded to 10, followed by the check code in decimal padded to 6.
QString GenerateRNM(const QString& number, const QString& inn, const QString& serial);
bool CheckRNM(const QString& rnm, const QString& inn, const QString& serial);
} // namespace RNMUtil

} // namespace wizard
