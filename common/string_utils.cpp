/*
 * Pads or cuts a byte text to a fixed width, passes hex conversion on to BinUtils, and trims
 * blanks and control characters from both ends of a text.
 */
#include "common/string_utils.h"

#include "common/bin_utils.h"

namespace StringUtils {

QByteArray AddLeadingZeros(const QByteArray& text, int length)
{
    if (length <= 0)
        return {};
    // A longer text keeps its first characters: "12345" with length 3 gives "123", while "7" with
    // length 3 gives "007".
    if (text.size() >= length)
        return text.left(length);
    return QByteArray(length - text.size(), '0') + text;
}

QByteArray StrToHex(const QByteArray& data) { return BinUtils::StrToHex(data); }
QByteArray HexToStr(const QByteArray& text) { return BinUtils::HexToStr(text); }

QString TrimControls(const QString& text)
{
    qsizetype begin = 0, end = text.size();
    while (begin < end && text[begin].unicode() <= 0x20)
        ++begin;
    while (end > begin && text[end - 1].unicode() <= 0x20)
        --end;
    return text.mid(begin, end - begin);
}

} // namespace StringUtils
