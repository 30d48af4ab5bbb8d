/*
 * Builds and checks registration numbers: the number padded to ten characters, then a six-digit
 * decimal CRC over the padded number, taxpayer number and serial.
 */
#include "wizard/reg_checks.h"

namespace wizard {

namespace RNMUtil {

uint16_t CRCCITT16(const QString& text, uint16_t polynomial, uint16_t initial)
{
    uint16_t crc = initial;
    for (const QChar ch : text) {
        // Only the low byte of each character goes into the CRC.
        crc = uint16_t(crc ^ (uint16_t(ch.unicode() & 0xFF) << 8));
        for (int i = 0; i < 8; ++i)
            crc = (crc & 0x8000) ? uint16_t((crc << 1) ^ polynomial) : uint16_t(crc << 1);
    }
    return crc;
}

QString PadWithZeros(const QString& text, int n)
{
    return text.size() >= n ? text : QString(n - text.size(), QLatin1Char('0')) + text;
}

QString GenerateRNM(const QString& number, const QString& inn, const QString& serial)
{
    const QString num = PadWithZeros(number, 10);
    const uint16_t crc = CRCCITT16(num + PadWithZeros(inn, 12) + PadWithZeros(serial, 20));
    // A 16-bit CRC has at most five decimal digits, so it always gets at least one leading zero;
    // for example, 4660 becomes 004660.
    return num + PadWithZeros(QString::number(crc), 6);
}

bool CheckRNM(const QString& rnm, const QString& inn, const QString& serial)
{
    // Only the first 10 characters are regenerated from; the whole rnm must then match.
    return GenerateRNM(rnm.left(10), inn, serial) == rnm;
}

} // namespace RNMUtil

} // namespace wizard
