// Fuzzes the money-text reader, the hexadecimal readers and the two code pages.
#include "common/bin_utils.h"
#include "common/code_pages.h"
#include "common/errors.h"
#include "common/string_utils.h"
#include "common/util.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));

    // Money text, read as UTF-8 and as Windows-1251.
    for (const QString& text : {QString::fromUtf8(bytes), cp1251::toUnicode(bytes)}) {
        try {
            const kelvane::Currency c = GetSumm(text, QStringLiteral("Summ1"));
            // An accepted amount is never above the bound.
            if (c.raw > 109951162770000LL)
                std::abort();
            // It agrees, to the rounding, with the C library's reading of the same text (the
            // fuzzer runs in the "C" locale; an accepted text is plain ASCII).
            QString normalised = text;
            normalised.replace(QLatin1Char(','), QLatin1Char('.')).remove(QLatin1Char(' '));
            const double reference = std::strtod(normalised.toLatin1().constData(), nullptr) * 10000.0;
            if (!std::isfinite(reference) ||
                std::fabs(reference - double(c.raw)) > 101.0 + std::fabs(reference) * 1e-12)
                std::abort();
        } catch (const UserError&) {
        }
    }

    // Hexadecimal text: never more bytes than half the input rounded up, and a dump reads back.
    const QByteArray decoded = BinUtils::HexToStr(bytes);
    if (decoded.size() > (bytes.size() + 1) / 2)
        std::abort();
    if (BinUtils::HexToStr(BinUtils::StrToHex(bytes)) != bytes)
        std::abort();
    if (HexToBytes(BytesToHex(bytes)) != bytes)
        std::abort();
    (void)HexToBytes(QString::fromUtf8(bytes));
    (void)StringUtils::HexToStr(bytes);

    // Code pages: bytes -> text -> bytes is lossless; text -> bytes never grows.
    if (cp1251::fromUnicode(cp1251::toUnicode(bytes)) != bytes || cp866::fromUnicode(cp866::toUnicode(bytes)) != bytes)
        std::abort();
    const QString utf = QString::fromUtf8(bytes);
    if (cp1251::fromUnicode(utf).size() > utf.size() || cp866::fromUnicode(utf).size() > utf.size())
        std::abort();
    (void)Str866To1251(bytes);

    // Little-endian integers at positions taken from the input.
    if (size >= 2) {
        const int pos = int(int8_t(data[0]));
        const int len = int(int8_t(data[1]));
        const int64_t v = BinToInt(bytes, pos, len);
        if (len >= 1 && len <= 8 && pos >= 1 && pos + len - 1 <= bytes.size() &&
            IntToBin(v, len) != bytes.mid(pos - 1, len))
            std::abort();
    }
    return 0;
}
