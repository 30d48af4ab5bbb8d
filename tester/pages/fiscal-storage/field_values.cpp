#include "tester/pages/fiscal-storage/field_values.h"

#include "common/errors.h"
#include "common/lang_utils.h"
#include "common/util.h"

#include <QLabel>
#include <QLocale>

#include <cmath>
#include <limits>

namespace fieldValues {

QString FieldName(const QWidget* page, const char* labelName)
{
    const auto* label = page->findChild<const QLabel*>(QString::fromLatin1(labelName));
    QString text = label ? label->text() : QString();
    if (text.endsWith(QLatin1Char(':')))
        text.chop(1);
    return text;
}

void RefuseFieldValue(const QString& field)
{
    throw UserError(GetRes("Некорректное значение в поле") + QStringLiteral("\r\n\"") + field + QLatin1Char('"'));
}

namespace {
// StrToInt64 of the text, a text that is no integer refused with the field's message.
int64_t IntegerValue(const QString& text, const QString& field)
{
    try {
        return StrToInt64(text);
    } catch (const UserError&) {
        RefuseFieldValue(field);
    }
}
} // namespace

uint8_t ByteValue(const QString& text, const QString& field)
{
    const int64_t value = IntegerValue(text, field);
    if (value < 0 || value > 0xFF)
        RefuseFieldValue(field);
    return uint8_t(value);
}

int32_t Int32Value(const QString& text, const QString& field)
{
    const int64_t value = IntegerValue(text, field);
    if (value < int64_t(std::numeric_limits<int32_t>::min()) || value > int64_t(std::numeric_limits<uint32_t>::max()))
        RefuseFieldValue(field);
    return int32_t(uint32_t(uint64_t(value)));
}

int64_t KopecksValue(const QString& text, const QString& field)
{
    // The point is the decimal separator here whatever the program's settings; nothing global
    // is changed for it.
    QLocale c = QLocale::c();
    c.setNumberOptions(QLocale::RejectGroupSeparator);
    bool ok = false;
    const double value = c.toDouble(QString(text).replace(QLatin1Char(','), QLatin1Char('.')), &ok);
    if (!ok)
        RefuseFieldValue(field);
    const double kopecks = value * 100.0;
    // Within the range of an int64 before rounding (2^63 is exactly representable).
    if (!std::isfinite(kopecks) || std::fabs(kopecks) >= 9223372036854775808.0)
        RefuseFieldValue(field);
    // Under the default rounding mode: halves to the even neighbour (12.5 -> 12).
    return int64_t(std::nearbyint(kopecks));
}

} // namespace fieldValues
