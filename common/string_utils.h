#pragma once
// Byte-string helpers of the string unit, and the platform's trimming of a text.

#include <QByteArray>
#include <QString>

namespace StringUtils {
// Cut to the first length characters, or "0" characters in front up to the length.
// A length of 0 or less gives an empty string.
QByteArray AddLeadingZeros(const QByteArray& text, int length);
// As BinUtils::StrToHex and BinUtils::HexToStr.
QByteArray StrToHex(const QByteArray& data);
QByteArray HexToStr(const QByteArray& text);
// The text without the blanks and control characters (every character up to U+0020) at both ends.
QString TrimControls(const QString& text);
} // namespace StringUtils

using StringUtils::AddLeadingZeros;
using StringUtils::TrimControls;
