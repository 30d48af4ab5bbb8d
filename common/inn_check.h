#pragma once
// The taxpayer number (INN) and its check digits.

#include <QString>

// A taxpayer number is valid, invalid, or holds a non-digit where a digit is examined (each
// caller has its own message for that case).
enum class InnCheck { Valid, Invalid, NotDigits };

// 10 digits (one check digit) or 12 digits (two check digits); any other length is invalid.
InnCheck ValidINN(const QString& inn);
