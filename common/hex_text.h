#pragma once
// Strict reading of hexadecimal byte text ("FF 01 A0 "): every byte two hexadecimal digits of
// either case, blanks (spaces or tabs) anywhere between bytes and at both ends, nothing else.
// Unlike HexToStr (bin_utils.h), which reads as far as it can, this refuses a text that is not
// wholly such bytes.

#include <QByteArray>
#include <QStringView>

#include <optional>

// The bytes of the text, or none when a byte has one digit or another character appears. An
// empty or blank text is no bytes.
std::optional<QByteArray> parseHexBytes(QStringView text);
