/*
 * Reads hex byte text one character at a time, pairing digits into bytes and refusing any other
 * character, a blank between the two digits of a byte, or a lone digit left at the end.
 */
#include "common/hex_text.h"

namespace {

int hexDigit(char16_t c)
{
    if (c >= u'0' && c <= u'9')
        return c - u'0';
    if (c >= u'A' && c <= u'F')
        return c - u'A' + 10;
    if (c >= u'a' && c <= u'f')
        return c - u'a' + 10;
    return -1;
}

} // namespace

std::optional<QByteArray> parseHexBytes(QStringView text)
{
    QByteArray out;
    out.reserve(text.size() / 2);
    int high = -1; // the first digit of a byte begun
    for (const QChar qc : text) {
        const char16_t c = qc.unicode();
        if (c == u' ' || c == u'\t') {
            if (high >= 0)
                return std::nullopt;
            continue;
        }
        const int d = hexDigit(c);
        if (d < 0)
            return std::nullopt;
        if (high < 0) {
            high = d;
        } else {
            // For "A0", high is 10 and d is 0, giving byte 160.
            out.append(char(high * 16 + d));
            high = -1;
        }
    }
    if (high >= 0)
        return std::nullopt;
    return out;
}
