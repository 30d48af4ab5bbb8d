/*
 * Moves network addresses between dotted text and four octet fields of table 16 (row 1), and
 * checks typed addresses and ports. Each failed check raises UserError naming the field, so
 * nothing is written from bad input. CanBecomeIPv4 checks text still being typed, and ParseIPv4
 * builds on it for the final, complete address.
 */
#include "wizard/net_settings.h"

#include "common/errors.h"
#include "common/util.h"
#include "wizard/wizard_driver.h"

#include <QStringList>

namespace wizard {

namespace {

UserError badField(const QString& field)
{
    return UserError(QStringLiteral("Некорректное значение в поле \"%1\"").arg(field));
}

UserError badAddress(const QString& field)
{
    return UserError(QStringLiteral("Некорректное значение в поле \"%1\"\r\n%2").arg(field, kAddressRule));
}

} // namespace

QString OctetsText(const Octets& octets)
{
    return QStringLiteral("%1.%2.%3.%4").arg(octets[0]).arg(octets[1]).arg(octets[2]).arg(octets[3]);
}

QString ReadAddressFields(int firstField)
{
    Octets octets{};
    for (int i = 0; i < 4; ++i)
        octets[size_t(i)] = ReadTableInt(16, 1, firstField + i);
    return OctetsText(octets);
}

void WriteAddressFields(int firstField, const Octets& octets)
{
    for (int i = 0; i < 4; ++i)
        WriteTableValue(16, 1, firstField + i, octets[size_t(i)]);
}

// Splitting "10.0." gives "10", "0" and an empty part, which passes because the empty part can
// still be typed; "10.0.300" fails at 300 and "1.2.3.4.5" fails on its five parts.
bool CanBecomeIPv4(const QString& text)
{
    const QStringList parts = text.trimmed().split(QLatin1Char('.'));
    if (parts.size() > 4)
        return false;
    for (const QString& p : parts) {
        if (p.size() > 3)
            return false;
        for (const QChar c : p)
            if (c < QLatin1Char('0') || c > QLatin1Char('9'))
                return false;
        if (!p.isEmpty() && p.toInt() > 255)
            return false;
    }
    return true;
}

Octets ParseIPv4(const QString& text, const QString& field)
{
    const QStringList parts = text.trimmed().split(QLatin1Char('.'));
    // The character, length and range checks come from CanBecomeIPv4; here exactly four parts are
    // required, and each must be non-empty, so "1.2..4" is rejected.
    if (parts.size() != 4 || !CanBecomeIPv4(text))
        throw badAddress(field);
    Octets out{};
    for (int i = 0; i < 4; ++i) {
        if (parts[i].isEmpty())
            throw badAddress(field);
        out[size_t(i)] = parts[i].toInt();
    }
    return out;
}

int ParsePort(const QString& text)
{
    const QString field = QStringLiteral("Порт");
    const int port = StrToInt(text, field);
    // The range check is separate from StrToInt, so a valid integer such as 0 or 65536 is still
    // refused.
    if (port < 1 || port > 65535)
        throw badField(field);
    return port;
}

} // namespace wizard
