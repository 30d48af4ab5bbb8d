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

Octets ParseIPv4(const QString& text, const QString& field)
{
    const QStringList parts = text.trimmed().split(QLatin1Char('.'));
    if (parts.size() != 4)
        throw badField(field);
    Octets out{};
    for (int i = 0; i < 4; ++i) {
        const QString& p = parts[i];
        if (p.isEmpty() || p.size() > 3)
            throw badField(field);
        for (const QChar c : p)
            if (c < QLatin1Char('0') || c > QLatin1Char('9'))
                throw badField(field);
        const int v = p.toInt();
        if (v > 255)
            throw badField(field);
        out[size_t(i)] = v;
    }
    return out;
}

int ParsePort(const QString& text)
{
    const QString field = QStringLiteral("Порт");
    const int port = StrToInt(text, field);
    if (port < 1 || port > 65535)
        throw badField(field);
    return port;
}

} // namespace wizard
