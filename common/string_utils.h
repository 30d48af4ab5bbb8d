#pragma once
// Byte-string helpers of the string unit.

#include <QByteArray>

namespace StringUtils {
// Cut to the first length characters, or "0" characters in front up to the length.
// A length of 0 or less gives an empty string.
QByteArray AddLeadingZeros(const QByteArray& text, int length);
// As BinUtils::StrToHex and BinUtils::HexToStr.
QByteArray StrToHex(const QByteArray& data);
QByteArray HexToStr(const QByteArray& text);
} // namespace StringUtils

using StringUtils::AddLeadingZeros;
