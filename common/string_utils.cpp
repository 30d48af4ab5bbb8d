#include "common/string_utils.h"

#include "common/bin_utils.h"

namespace StringUtils {

QByteArray AddLeadingZeros(const QByteArray& text, int length)
{
    if (length <= 0)
        return {};
    if (text.size() >= length)
        return text.left(length);
    return QByteArray(length - text.size(), '0') + text;
}

QByteArray StrToHex(const QByteArray& data) { return BinUtils::StrToHex(data); }
QByteArray HexToStr(const QByteArray& text) { return BinUtils::HexToStr(text); }

} // namespace StringUtils
