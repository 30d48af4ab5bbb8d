/*
 * Reads a fixed-length byte value stored as hexadecimal text, falling back whenever the key is
 * absent or the text does not match the expected length.
 */
#include "tester/hex_setting.h"

#include "common/bin_utils.h"
#include "tester/settings_persistence.h"

#include <QRegularExpression>

namespace settings {

QByteArray ReadHexBytes(const QString& key, const QByteArray& fallback)
{
    QByteArray bytes = fallback;
    readParams([&](QSettings& reg) {
        if (!reg.contains(key))
            return;
        const QString text = reg.value(key).toString().trimmed();
        // The pattern needs exactly fallback.size() digit pairs: with 4, "0A 0B 0C 0D" matches,
        // but "0A0B0C" does not and keeps the fallback.
        const QRegularExpression hexBytes(QStringLiteral("^([0-9A-Fa-f]{2}\\s*){%1}$").arg(fallback.size()));
        if (hexBytes.match(text).hasMatch())
            bytes = BinUtils::HexToBytes(text);
    });
    return bytes;
}

} // namespace settings
