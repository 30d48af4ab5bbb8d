/*
 * Implements the byte-string helpers declared in the header: hexadecimal dumps and their parsing,
 * little-endian integers at 1-based positions, bit access and rounding to a step. The functions
 * share no state; HexToBytes passes text through the Windows-1251 table before HexToStr, and
 * BytesToHex turns StrToHex's ASCII digits into text.
 */
#include "common/bin_utils.h"

#include "common/code_pages.h"

#include <cmath>

namespace BinUtils {

double ExRound(double value, double step)
{
    const bool negative = value < 0;
    const double c = std::trunc((negative ? value - 0.00001 : value + 0.00001) / step);
    const double e = std::fabs(value / step - c) > 0.49999 ? 1.0 : 0.0;
    return negative ? (c - e) * step : (c + e) * step;
}

int32_t Min(int32_t a, int32_t b) { return a < b ? a : b; }

QByteArray Int64ToStr(int64_t value) { return QByteArray::number(qint64(value)); }

// Masking the bit number with 31 keeps the shift defined for any int, negative ones included.
void SetBit(uint8_t& value, int bit) { value = uint8_t(value | (uint32_t(1) << (unsigned(bit) & 31u))); }

bool TestBit(int32_t value, int bit) { return ((uint32_t(value) >> (unsigned(bit) & 31u)) & 1u) != 0; }

namespace {
constexpr char kHexDigits[] = "0123456789ABCDEF";

int hexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

bool isBlankOrControl(char c) { return uint8_t(c) <= 32; }
} // namespace

QByteArray StrToHex(const QByteArray& data)
{
    QByteArray out;
    if (data.isEmpty())
        return out;
    // Two digits per byte plus one blank between bytes make exactly 3n - 1 characters.
    out.reserve(data.size() * 3 - 1);
    for (qsizetype i = 0; i < data.size(); ++i) {
        if (i > 0)
            out.append(' ');
        const uint8_t b = uint8_t(data[i]);
        out.append(kHexDigits[b >> 4]);
        out.append(kHexDigits[b & 0x0F]);
    }
    return out;
}

QByteArray HexToStr(const QByteArray& text)
{
    QByteArray out;
    // The pending string never holds more than two characters and never a blank or control
    // character at either end, so it is at most two hexadecimal candidates.
    char pending[2];
    int count = 0;
    for (const char c : text) {
        // Append, then trim both ends of characters of code 32 or less: a control character
        // or blank is dropped from the end at once, and the front never holds one.
        if (!isBlankOrControl(c))
            pending[count++] = c;
        // Two digits complete a byte, and a blank completes a single digit, so "1 A2" gives 0x01
        // and then 0xA2.
        if (count > 0 && (count == 2 || c == ' ')) {
            int value = 0;
            for (int k = 0; k < count; ++k) {
                const int d = hexValue(pending[k]);
                if (d < 0)
                    return out;
                value = value * 16 + d;
            }
            out.append(char(value));
            count = 0;
        }
    }
    // A lone trailing digit still becomes a byte; a trailing non-digit is dropped.
    if (count == 1) {
        const int d = hexValue(pending[0]);
        if (d >= 0)
            out.append(char(d));
    }
    return out;
}

int64_t BinToInt(const QByteArray& data, int position, int size)
{
    if (position < 1 || position > data.size() || size < 1 || size > 8 || size > data.size() - position + 1)
        return 0;
    uint64_t result = 0;
    // Reading from the last byte down makes the first byte the least significant: bytes 01 02 at
    // position 1 with size 2 give 0x0201, which is 513.
    for (int i = size - 1; i >= 0; --i)
        result = (result << 8) | uint8_t(data[position - 1 + i]);
    return int64_t(result);
}

QByteArray IntToBin(int64_t value, int size)
{
    QByteArray out;
    if (size < 1 || size > 8)
        return out;
    uint64_t v = uint64_t(value);
    for (int i = 0; i < size; ++i) {
        out.append(char(v & 0xFF));
        v >>= 8;
    }
    return out;
}

QString BytesToHex(const QByteArray& bytes) { return QString::fromLatin1(StrToHex(bytes)); }

QByteArray HexToBytes(const QString& text) { return HexToStr(cp1251::fromUnicode(text)); }

} // namespace BinUtils
