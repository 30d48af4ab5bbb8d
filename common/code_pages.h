#pragma once
// The two 8-bit code pages of the program, through our own 256-entry tables:
// Windows-1251 (the "ANSI" code page) and CP866 (the "OEM" one).
//
// Byte -> text is lossless for every byte of both tables. Windows-1251 leaves 0x98 unassigned;
// it maps to U+0098 and back, so all 256 bytes round-trip. Text -> bytes turns a character that
// the code page lacks into "?" (one "?" per character, a surrogate pair counting as one).
//
// Byte strings carried one byte per character in the driver's text properties (TLV data, data
// blocks, raster lines, table strings, ...) use the Windows-1251 mapping: bytesToText() and
// textToBytes() below. The emulated component and the pages must both use these two, so that
// a byte string put into a property comes out unchanged.

#include <QByteArray>
#include <QChar>
#include <QString>

#include <cstdint>

namespace cp1251 {
// The character of one byte.
QChar toChar(uint8_t byte);
// The byte of one character, or -1 when the code page lacks it.
int fromChar(char16_t ch);
QString toUnicode(const QByteArray& bytes);
QByteArray fromUnicode(const QString& text);
} // namespace cp1251

namespace cp866 {
QChar toChar(uint8_t byte);
int fromChar(char16_t ch);
QString toUnicode(const QByteArray& bytes);
QByteArray fromUnicode(const QString& text);
} // namespace cp866

// A byte string as text for a driver property, one character per byte (Windows-1251).
inline QString bytesToText(const QByteArray& bytes) { return cp1251::toUnicode(bytes); }
// The bytes of a driver text property (Windows-1251; a character outside it becomes "?").
inline QByteArray textToBytes(const QString& text) { return cp1251::fromUnicode(text); }
