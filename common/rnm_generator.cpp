/*
 * Builds a registration number: the number padded by AddLeadingZeros to 10, then the decimal CRC
 * of number, INN and serial, padded to 6.
 */
#include "common/rnm_generator.h"

#include "common/string_utils.h"

QByteArray GenerateRNM(const QByteArray& number, const QByteArray& inn, const QByteArray& serial)
{
    const QByteArray head = AddLeadingZeros(number, 10);
    const QByteArray check = head + AddLeadingZeros(inn, 12) + AddLeadingZeros(serial, 20);
    const std::uint16_t crc = CRCCITT16(check, 0x1021, 0xFFFF);
    return head + AddLeadingZeros(QByteArray::number(crc), 6);
}
