#pragma once
// Byte-string helpers: rounding, bits, hexadecimal dumps and little-endian integers.
// Byte strings are QByteArray (one byte per character); text is QString.

#include <QByteArray>
#include <QString>

#include <cstdint>

namespace BinUtils {

// Rounds to a multiple of step, halves away from zero, robust against the binary
// representation: ExRound(2.675, 0.01) is 2.68, ExRound(-2.675, 0.01) is -2.68.
double ExRound(double value, double step);
int32_t Min(int32_t a, int32_t b);
// Decimal digits, "-" in front of a negative value (INT64_MIN included).
QByteArray Int64ToStr(int64_t value);
// Sets a bit of the byte; the bit number counts modulo 32, so bits 8..31 leave the byte alone.
void SetBit(uint8_t& value, int bit);
// True when the bit (number modulo 32) of the value is set.
bool TestBit(int32_t value, int bit);
// Two upper-case hexadecimal digits per byte, one blank between two bytes: "01 02".
QByteArray StrToHex(const QByteArray& data);
// Hexadecimal text back to bytes: pairs need no separator, a blank ends a one-digit byte,
// control characters are skipped; the first thing that is no hexadecimal number ends the
// conversion and the bytes made so far are the result. Never fails.
QByteArray HexToStr(const QByteArray& text);
// The size bytes at the 1-based position as a little-endian integer; 0 for a position outside
// the data, a size beyond its end, or a size outside 1..8.
int64_t BinToInt(const QByteArray& data, int position, int size);
// The size lowest bytes of the value, least significant first; empty unless size is 1..8.
QByteArray IntToBin(int64_t value, int size);
inline QByteArray BytesToString(const QByteArray& bytes) { return bytes; }
inline QByteArray StringToBytes(const QByteArray& bytes) { return bytes; }
// StrToHex of the bytes, as text.
QString BytesToHex(const QByteArray& bytes);
// HexToStr of the text converted to Windows-1251.
QByteArray HexToBytes(const QString& text);

} // namespace BinUtils

// The names that do not collide with the other units' helpers are usable unqualified.
using BinUtils::BinToInt;
using BinUtils::BytesToHex;
using BinUtils::BytesToString;
using BinUtils::ExRound;
using BinUtils::HexToBytes;
using BinUtils::Int64ToStr;
using BinUtils::IntToBin;
using BinUtils::Min;
using BinUtils::SetBit;
using BinUtils::StringToBytes;
