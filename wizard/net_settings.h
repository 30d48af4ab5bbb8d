#pragma once
// The register's network settings as the operator-link pages read and write them: addresses in
// table 16 one octet per field (row 1), and the checks every input passes before anything is
// written.

#include <QString>

#include <array>

namespace wizard {

using Octets = std::array<int, 4>;

// "a.b.c.d".
QString OctetsText(const Octets& octets);
// Four fields of table 16 from firstField on, as "a.b.c.d".
QString ReadAddressFields(int firstField);
// The four octets into fields firstField.. of table 16.
void WriteAddressFields(int firstField, const Octets& octets);

// What an address typed into an address edit is.
inline const QString kAddressRule = QStringLiteral("Введите четыре числа от 0 до 255 через точку");

// A dotted address of four numbers 0-255 (one to three digits each); anything else raises
// UserError "Некорректное значение в поле \"<field>\"" with kAddressRule on a line of its own.
Octets ParseIPv4(const QString& text, const QString& field);
// Whether typing on at the end of the text can still make an address ParseIPv4 takes: false once
// it holds a character other than a digit or a dot, more than four parts, or a part of more than
// three digits or above 255. An empty part is still to be typed.
bool CanBecomeIPv4(const QString& text);
// A TCP port 1-65535: a text that is no integer, or a number outside the range, raises UserError
// "Некорректное значение в поле \"Порт\"".
int ParsePort(const QString& text);

} // namespace wizard
