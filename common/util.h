#pragma once
// Helpers the pages share: money input, the long-text check, hexadecimal dumps, the "not set"
// texts, bits, the CP866 -> Windows-1251 conversion and the packed TCP-port code.

#include "common/bin_utils.h"
#include "common/errors.h"
#include "common/kelvane_types.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <cstdint>

namespace untUtil {

// A money text to an amount: every "," becomes ".", every blank is removed, the rest is read as
// a number with "." as the decimal separator whatever the locale (optional sign, digits, optional
// point and fraction, optional exponent), rounded to hundredths with halves away from zero.
// Refused with UserError "Некорректное значение в поле\r\n\"<field>\"": an empty text, a text that
// is no number, a number above 10995116277, and a number that is not finite or whose amount
// does not fit. Negative amounts pass.
kelvane::Currency GetSumm(const QString& text, const QString& field);
// Format of a resource text that keeps the platform's directives: each "%d" or "%s", in order,
// takes the next argument (already formatted as text); "%%" is a percent sign.
QString FormatRes(const QString& format, const QStringList& args);
// The refusal of a number typed into a field: "Некорректное значение в поле \"<field>\"" when
// the field is named, else one that shows the text: "Некорректное целое число: \"<text>\"" for
// an integer, "Некорректное число: \"<text>\"" for any other number.
UserError NumberError(const QString& text, const QString& field, bool integer);
// The platform's integer conversion of an input: leading blanks, an optional sign and decimal
// digits within 32 bits; anything else raises NumberError (naming the field when one is given).
int32_t StrToInt(const QString& text, const QString& field = {});
// The same within 64 bits.
int64_t StrToInt64(const QString& text, const QString& field = {});
// StrToInt of a secret the user typed (a password): a text that does not convert raises
// UserError "Некорректное значение в поле \"<field>\"", naming the field, never the text.
int32_t SecretStrToInt(const QString& text, const QString& field);
// The platform's floating-point conversion of an input under the program's format settings:
// blanks around the text, an optional sign, decimal digits with the settings' decimal separator
// (no group separators) and an optional exponent; anything else, or a number a double cannot
// hold, raises NumberError (naming the field when one is given).
double StrToFloat(const QString& text, const QString& field = {});
// The general currency text: up to four decimals with trailing zeros dropped (no separator for
// a whole amount), the settings' decimal separator, no grouping: "12,5", "-3", "0,0001".
QString CurrToStr(kelvane::Currency amount);
// The platform's money conversion of an input, with the program's decimal separator (format
// settings) and no other: leading and trailing blanks, an optional sign, digits, and optionally
// the separator and more digits; decimals beyond the fourth round half away from zero. Anything
// else, or an amount beyond the money range, raises NumberError (naming the field when one is
// given).
kelvane::Currency StrToCurr(const QString& text, const QString& field = {});
// Refuses a text longer than 1024 characters with UserError
// "Некорректное значение в поле \"<field>\"". Checks nothing else.
void CheckIntStr(const QString& text, const QString& field);
// Two upper-case hexadecimal digits per byte; when spaced, a blank after every byte (the last
// one included): "01 02 ".
QByteArray StrToHex(const QByteArray& data, bool spaced);
// The text itself, or "не задан" when it is empty.
QString GetINN(const QString& text);
QString GetRNM(const QString& text);
// The text itself, or "не введен" when it is empty.
QString GetSerialNumber(const QString& text);
// CP866 to Windows-1251; "?" for the 51 characters Windows-1251 lacks.
uint8_t Char866To1251(uint8_t c);
QByteArray Str866To1251(const QByteArray& text);
// The packed TCP-port code: the high nibble gives bits 12-15, the low one bits 0-3, bits 4-5
// are set. Encoding drops bits 4-11.
uint16_t DecodeTCPPort(uint8_t code);
uint8_t EncodeTCPPort(uint16_t port);
// True when the bit (number modulo 32) of the value is set (one function with BinUtils).
using BinUtils::TestBit;
// BoolToYesNo of TestBit.
QString GetBitStr(int32_t value, int bit);

} // namespace untUtil

namespace untTypes {
// "[да]" or "[нет]", through GetRes.
QString BoolToYesNo(bool value);
} // namespace untTypes

using untTypes::BoolToYesNo;
using untUtil::Char866To1251;
using untUtil::CheckIntStr;
using untUtil::CurrToStr;
using untUtil::DecodeTCPPort;
using untUtil::EncodeTCPPort;
using untUtil::FormatRes;
using untUtil::GetINN;
using untUtil::GetRNM;
using untUtil::GetSerialNumber;
using untUtil::GetSumm;
using untUtil::NumberError;
using untUtil::SecretStrToInt;
using untUtil::Str866To1251;
using untUtil::StrToCurr;
using untUtil::StrToFloat;
using untUtil::StrToInt;
using untUtil::StrToInt64;
