#pragma once
// Numbers read from the receipt pages' edits with their ranges checked before anything goes to
// the driver: a value outside its range is refused with the field's message, "Некорректное
// значение в поле" and the field's name in quotes on the next line, instead of being cut to the
// driver property's width.

#include <QString>

#include <cstdint>

class QWidget;

namespace fieldValues {

// The field's name in a refusal: the text of the page's label `labelName` without its colon.
QString FieldName(const QWidget* page, const char* labelName);
// Raises UserError "Некорректное значение в поле\r\n\"<field>\"".
[[noreturn]] void RefuseFieldValue(const QString& field);
// A byte: the text as an integer within 0-255. A text that is no integer, or a number out of its
// range, is refused with the field's message (so are those of Int32Value).
uint8_t ByteValue(const QString& text, const QString& field);
// A 32-bit value: the text as a 64-bit integer within -2^31 .. 2^32-1, passed on as its low 32
// bits (4294967295 gives -1).
int32_t Int32Value(const QString& text, const QString& field);
// An amount in kopecks: every "," read as the decimal point, the number times 100 rounded to
// the nearest integer with halves to even. A text that is no number, and an infinite, undefined
// or too large number, are refused with the field's message.
int64_t KopecksValue(const QString& text, const QString& field);

} // namespace fieldValues
