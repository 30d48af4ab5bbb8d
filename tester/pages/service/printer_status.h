#pragma once
// The memo lines of the printer-status page (the status of the IBM-printer protocol mode, its
// eight status bytes decoded bit by bit) and of the presenter page's state query.

#include <QString>
#include <QStringList>

#include <array>
#include <cstdint>

namespace kelvane {
class Kelvane;
}
class TDriver;

namespace fmuIBMPrinter {

// A line of 37 "-".
QString Separator();
// "Байт состояния N: V = 0xvh" (the hexadecimal digits in lower case).
QString StatusByteText(int n, int32_t value);
// "N.B [x] text": the mark "x" when the bit of the value is set, a blank when not.
QString BitText(int32_t value, int n, int bit, const QString& text);
// "[x] text" with the same mark.
QString BitText2(int32_t value, int bit, const QString& text);
// The value left-aligned in ten characters, a blank, the name.
QString ValueLine(const QString& value, const QString& name);

// The bit names of a status byte 1 to 8, bit 0 first; empty for bytes 4 and 6 (no bit lines).
const std::array<const char*, 8>* BitNames(int n);

// A separator, the eight status-byte lines, a separator.
QStringList StatusBytesLines(const std::array<int32_t, 8>& bytes);
// The bit-by-bit decoding: a separator, byte 1 and its bits; then for bytes 2 to 8 a separator,
// the byte line and its bit lines (byte 4 none, byte 6 its line-count line); a final separator.
QStringList StatusBitsLines(const std::array<int32_t, 8>& bytes);

// The driver's IBMStatusByte1..8.
std::array<int32_t, 8> StatusBytes(kelvane::Kelvane& driver);
// "Краткий запрос" after GetShortIBMStatus answered 0: the operator, the status bytes, the flags
// and their one bit, the decoding.
QStringList ShortStatusLines(kelvane::Kelvane& driver);
// "Длинный запрос" after GetIBMStatus answered 0: the twelve value lines, the status bytes, the
// flags and their five bits, the decoding.
QStringList LongStatusLines(TDriver& driver);

} // namespace fmuIBMPrinter

namespace fmuPresenter {

// After GetECRStatus answered 0: "Бумага на входе в накопитель [да]" and "Бумага на выходе из
// накопителя [нет]" (PresenterIn and PresenterOut).
QStringList StatusLines(kelvane::Kelvane& driver);

} // namespace fmuPresenter
