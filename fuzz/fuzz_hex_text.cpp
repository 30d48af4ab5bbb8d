// Fuzz target: the strict reader of hexadecimal byte text that the emulated component applies to
// LineDataHex and BlockDataHex.
#include "common/bin_utils.h"
#include "common/hex_text.h"
#include "common/util.h"

#include <QString>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>

namespace {

void check(bool condition)
{
    if (!condition)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray raw(reinterpret_cast<const char*>(data), qsizetype(size));
    const QString text = QString::fromLatin1(raw);
    const std::optional<QByteArray> parsed = parseHexBytes(text);
    if (parsed) {
        check(parsed->size() <= text.size() / 2);
        // Text it accepts is read the same by the lenient reader.
        check(BinUtils::HexToStr(raw) == *parsed);
    }
    // Every byte string, written as spaced or plain hexadecimal text, reads back whole.
    check(parseHexBytes(QString::fromLatin1(untUtil::StrToHex(raw, true))) == raw);
    check(parseHexBytes(QString::fromLatin1(untUtil::StrToHex(raw, false))) == raw);
    return 0;
}
