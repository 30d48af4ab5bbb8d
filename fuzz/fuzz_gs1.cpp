// Fuzz target: the GS1 code parser, the GTIN of a marking code and the bracket decoder.
#include "tester/pages/fiscal-storage/gs1_parser.h"

#include <QString>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace {

constexpr std::size_t kMaxGs1CodeLength = 0xFFFF;

void check(bool condition)
{
    if (!condition)
        std::abort();
}

void checkGtin(const QString& code)
{
    const QString gtin = GetGTIN(code);
    check(gtin.size() <= 14);
    check(code.size() > 7 || gtin.isEmpty());
    check(gtin.isEmpty() || code.contains(gtin));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    TMarkingDesc d;
    const int r = parse_gs1(data, size, d);
    check(r == 0 || r == 1 || r == 3 || r == 5);
    // Past the longest code the parser answers 3 and gives no type; below it, no type only
    // with result 5.
    if (size > kMaxGs1CodeLength)
        check(r == kGS1BadLength && d.data_type == 0);
    else
        check((r == 5) == (d.data_type == 0));
    check(!d.is_crypto_asymmetric_short && !d.is_crypto_asymmetric_short_legacy);
    if (size == 8 || size == 13 || size == 14 || size == 29)
        check(r == 0);
    check(d.is_crypto_tobacco == (size == 29));
    if (r == 0 && d.data_type == kCodeTypeDataMatrix && size != 29) {
        // Every recorded element lies inside the input.
        if (d.is_gtin_present || d.is_sscc_present)
            check(d.kiz_id_offset + 2u <= size);
        if (d.is_serial_present) {
            check(d.serial_size <= 20);
            check(d.serial_offset + 2u + d.serial_size <= size);
        }
        check(d.up_size <= 6);
        if (d.up_offset)
            check(d.up_offset + 2u + d.up_size <= size);
    }

    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    checkGtin(QString::fromLatin1(bytes));
    // The same bytes read as UTF-16 units, whose low bytes the parser sees.
    QString wide(static_cast<qsizetype>(size / 2), Qt::Uninitialized);
    std::memcpy(wide.data(), data, (size / 2) * 2);
    checkGtin(wide);

    const QByteArray braces = GS1DecodeBraces(bytes);
    if (bytes.startsWith('(') || bytes.isEmpty())
        check(braces == bytes);
    else
        check(braces.isEmpty() || braces.startsWith('('));
    return 0;
}
