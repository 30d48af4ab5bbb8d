#pragma once
// A value of the settings store that the program reads and never writes: a few bytes kept as
// hexadecimal text (the service passwords of the pages).

#include <QByteArray>
#include <QString>

namespace settings {

// The bytes of the value under key: exactly fallback.size() bytes as pairs of hexadecimal digits,
// blanks allowed between them ("0A 0B 0C 0D"). A missing, unreadable or malformed value gives
// the fallback.
QByteArray ReadHexBytes(const QString& key, const QByteArray& fallback);

} // namespace settings
