/*
 * Converts user input to numbers and money amounts, formats amounts and resource texts, and
 * supplies small code-page, hexadecimal and bit helpers. GetSumm passes its text to readNumber,
 * which checks it against a strict ASCII grammar in isNumberText before std::from_chars reads it;
 * when the result is out of range, tooLargeForDouble decides between overflow and underflow.
 * GetSumm scales amounts by 10000 into the raw integer of kelvane::Currency, which keeps four
 * decimals. Refusals are thrown as UserError, built by refuseSumm, BadFieldValue or NumberError.
 * The CP866 table is built on first use.
 */
#include "common/util.h"

#include <limits>

#include "common/bin_utils.h"
#include "common/code_pages.h"
#include "common/errors.h"
#include "common/format_settings.h"
#include "common/lang_utils.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <optional>
#include <string>

namespace untUtil {

namespace {

// Upper limit of GetSumm; anything above it is refused before the amount is scaled.
constexpr double kMaxSumm = 10995116277.0;

// [+-]? (digits [. digits?] | . digits) ([eE] [+-]? digits)?, ASCII only.
bool isNumberText(const std::string& s)
{
    size_t i = 0;
    const size_t n = s.size();
    auto digits = [&] {
        const size_t start = i;
        while (i < n && s[i] >= '0' && s[i] <= '9')
            ++i;
        return i - start;
    };
    if (i < n && (s[i] == '+' || s[i] == '-'))
        ++i;
    // mantissa counts the digits on both sides of the point together, so "5." and ".5" pass while
    // "." and "" fail.
    size_t mantissa = digits();
    if (i < n && s[i] == '.') {
        ++i;
        mantissa += digits();
    }
    if (mantissa == 0)
        return false;
    if (i < n && (s[i] == 'e' || s[i] == 'E')) {
        ++i;
        if (i < n && (s[i] == '+' || s[i] == '-'))
            ++i;
        // An exponent marker needs at least one digit, so "1e" and "1e+" fail.
        if (digits() == 0)
            return false;
    }
    // Any character left over, such as a blank or a second point, fails the whole text.
    return i == n;
}

// Whether a number text that a double cannot hold is too large rather than too small: the
// decimal order of its first significant digit plus its exponent. Only for texts that passed
// isNumberText.
bool tooLargeForDouble(const std::string& s)
{
    const size_t start = (s[0] == '+' || s[0] == '-') ? 1 : 0;
    const size_t expPos = s.find_first_of("eE", start);
    const size_t mantissaEnd = expPos == std::string::npos ? s.size() : expPos;
    // point is the index of the '.', or the end of the mantissa when there is none, so the integer
    // digits always lie in [start, point).
    const size_t point = std::min(s.find('.', start), mantissaEnd);
    std::optional<int64_t> order;
    // order is the power of ten of the first nonzero digit: "0012.5" gives 1, while "0.003" finds
    // nothing before the point and gives -3 after it.
    for (size_t k = start; k < point && !order; ++k)
        if (s[k] != '0')
            order = int64_t(point - k - 1);
    for (size_t k = point + 1; k < mantissaEnd && !order; ++k)
        if (s[k] != '0')
            order = -int64_t(k - point);
    if (!order)
        return false; // zero
    int64_t exponent = 0;
    if (expPos != std::string::npos) {
        size_t k = expPos + 1;
        const bool negative = s[k] == '-';
        if (s[k] == '+' || s[k] == '-')
            ++k;
        for (; k < s.size(); ++k)
            exponent = std::min<int64_t>(exponent * 10 + (s[k] - '0'), 1000000000);
        if (negative)
            exponent = -exponent;
    }
    // Order plus exponent is the decimal power of the value: "5e400" gives 400 (too large), and
    // "0.001e-400" gives -403 (too small, so the caller reads it as zero).
    return *order + exponent >= 0;
}

// A number text (the grammar of isNumberText, "." as the decimal point whatever the locale)
// read as a double; a number too small for a double reads as zero. Nothing for a text that is
// no number or a number too large for a double, whatever the sign of its exponent.
std::optional<double> readNumber(const QString& text)
{
    // Non-ASCII characters fail the grammar check; Latin-1 keeps them distinct from digits.
    const std::string ascii = text.toLatin1().toStdString();
    if (ascii.find('\0') != std::string::npos || !isNumberText(ascii))
        return std::nullopt;
    // from_chars does not take a leading "+".
    const char* first = ascii.data();
    const char* last = ascii.data() + ascii.size();
    if (*first == '+')
        ++first;
    double value = 0;
    // chars_format::general accepts both the fixed and the exponent form, which matches the
    // grammar checked above.
    const auto [ptr, ec] = std::from_chars(first, last, value, std::chars_format::general);
    if (ptr != last)
        return std::nullopt;
    // The value cannot be used on this error, so the text itself decides: overflow gives nothing,
    // underflow gives zero.
    if (ec == std::errc::result_out_of_range)
        return tooLargeForDouble(ascii) ? std::nullopt : std::optional<double>(0.0);
    if (ec != std::errc() || !std::isfinite(value))
        return std::nullopt;
    return value;
}

// Always throws, so GetSumm can call it without a return after it.
[[noreturn]] void refuseSumm(const QString& field)
{
    throw UserError(GetRes("Некорректное значение в поле") + QStringLiteral("\r\n\"") + field + QLatin1Char('"'));
}

} // namespace

kelvane::Currency GetSumm(const QString& text, const QString& field)
{
    QString s = text;
    // Every comma becomes a point, so "1,234.5" turns into "1.234.5" and fails the grammar instead
    // of being read as a thousands group.
    s.replace(QLatin1Char(','), QLatin1Char('.'));
    s.remove(QLatin1Char(' '));
    const std::optional<double> number = readNumber(s);
    if (!number)
        refuseSumm(field);
    const double value = *number;
    // Only the top is bounded here; a negative number is held only by the 64-bit check below.
    if (!std::isfinite(value) || value > kMaxSumm)
        refuseSumm(field);
    const double scaled = BinUtils::ExRound(value, 0.01) * 10000.0;
    // The amount must fit in 64 bits: -2^63 <= scaled < 2^63.
    if (!(scaled >= -9223372036854775808.0 && scaled < 9223372036854775808.0))
        refuseSumm(field);
    // llround lands a product that is a hair off a whole number on that number.
    return kelvane::Currency::fromRaw(std::llround(scaled));
}

double StrToFloat(const QString& text, const QString& field)
{
    QString s = text.trimmed();
    // Only the settings' separator marks the fraction: a point is refused where it is not it.
    const QChar separator = formatSettings().decimalSeparator;
    std::optional<double> number;
    // Under a comma separator, "1.5" is refused outright and "1,5" reads as 1.5; under a point
    // separator the replace changes nothing.
    if (separator == QLatin1Char('.') || !s.contains(QLatin1Char('.')))
        number = readNumber(s.replace(separator, QLatin1Char('.')));
    // A number too large for a double also ends here as nothing, while a number too small reads as
    // zero.
    if (!number)
        throw NumberError(text, field, false);
    return *number;
}

QString CurrToStr(kelvane::Currency amount)
{
    const bool negative = amount.raw < 0;
    // The magnitude is taken in unsigned arithmetic, so the most negative raw value, whose
    // negation would overflow int64, still converts.
    const uint64_t mag = negative ? uint64_t(0) - uint64_t(amount.raw) : uint64_t(amount.raw);
    const uint64_t scale = uint64_t(kelvane::Currency::kScale);
    QString text = (negative ? QStringLiteral("-") : QString()) + QString::number(mag / scale);
    // The remainder is padded to four digits and its trailing zeros are dropped: raw 125000 gives
    // whole part 12 and fraction "5000", then "5", so the text is "12,5" under a comma separator.
    QString fraction = QStringLiteral("%1").arg(mag % scale, 4, 10, QLatin1Char('0'));
    while (fraction.endsWith(QLatin1Char('0')))
        fraction.chop(1);
    if (!fraction.isEmpty())
        text += formatSettings().decimalSeparator + fraction;
    return text;
}

namespace {
// The refusal of a field's value that names the field and not what it holds.
UserError BadFieldValue(const QString& field)
{
    return UserError(QStringLiteral("Некорректное значение в поле \"") + field + QLatin1Char('"'));
}
} // namespace

// A named field keeps the typed text out of the message; only an empty field name puts the text in
// it.
UserError NumberError(const QString& text, const QString& field, bool integer)
{
    if (!field.isEmpty())
        return BadFieldValue(field);
    return UserError(
        (integer ? QStringLiteral("Некорректное целое число: \"") : QStringLiteral("Некорректное число: \"")) + text +
        QLatin1Char('"'));
}

void CheckIntStr(const QString& text, const QString& field)
{
    if (text.size() > 1024)
        throw BadFieldValue(field);
}

QByteArray StrToHex(const QByteArray& data, bool spaced)
{
    static constexpr char kDigits[] = "0123456789ABCDEF";
    QByteArray out;
    out.reserve(data.size() * (spaced ? 3 : 2));
    for (const char c : data) {
        const uint8_t b = uint8_t(c);
        // High nibble first: byte 0x3A gives "3A".
        out.append(kDigits[b >> 4]);
        out.append(kDigits[b & 0x0F]);
        if (spaced)
            out.append(' ');
    }
    return out;
}

QString GetINN(const QString& text) { return text.isEmpty() ? QStringLiteral("не задан") : text; }
// Uses the same "не задан" placeholder as GetINN for an empty text.
QString GetRNM(const QString& text) { return GetINN(text); }
QString GetSerialNumber(const QString& text) { return text.isEmpty() ? QStringLiteral("не введен") : text; }

namespace {
// Built from the two code-page tables: a CP866 character that Windows-1251 has keeps its
// meaning; the others (box drawing, shades, blocks, bullet, square root, square) become "?".
std::array<uint8_t, 256> make866To1251()
{
    std::array<uint8_t, 256> table{};
    for (int b = 0; b < 256; ++b) {
        // Each byte goes to its Unicode character through cp866 and back to a byte through cp1251;
        // a negative result means Windows-1251 has no such character.
        const int to = cp1251::fromChar(cp866::toChar(uint8_t(b)).unicode());
        table[size_t(b)] = to < 0 ? uint8_t('?') : uint8_t(to);
    }
    return table;
}
} // namespace

uint8_t Char866To1251(uint8_t c)
{
    // Function-local static, so the table is built once, on the first call.
    static const std::array<uint8_t, 256> table = make866To1251();
    return table[c];
}

QByteArray Str866To1251(const QByteArray& text)
{
    // Converts a copy byte by byte; the length never changes.
    QByteArray out(text);
    for (char& c : out)
        c = char(Char866To1251(uint8_t(c)));
    return out;
}

// Code 0x12 decodes to 0x1032, and EncodeTCPPort(0x1032) gives back 0x12; bits 4-11 of any other
// port are lost on encoding.
uint16_t DecodeTCPPort(uint8_t code) { return uint16_t(((code & 0xF0u) << 8) | 0x30u | (code & 0x0Fu)); }

uint8_t EncodeTCPPort(uint16_t port) { return uint8_t(((port >> 12) << 4) | (port & 0x0Fu)); }

QString GetBitStr(int32_t value, int bit) { return untTypes::BoolToYesNo(TestBit(value, bit)); }

} // namespace untUtil

namespace untTypes {
QString BoolToYesNo(bool value) { return value ? GetRes("[да]") : GetRes("[нет]"); }
} // namespace untTypes

int64_t untUtil::StrToInt64(const QString& text, const QString& field)
{
    QStringView s(text);
    while (!s.isEmpty() && s.front().isSpace())
        s = s.mid(1);
    bool ok = false;
    const qlonglong v = s.toLongLong(&ok, 10);
    // An empty rest or a trailing blank is refused here, so " 12" passes while "12 " and "  "
    // fail.
    if (!ok || s.isEmpty() || s.back().isSpace())
        throw NumberError(text, field, true);
    return int64_t(v);
}

int32_t untUtil::StrToInt(const QString& text, const QString& field)
{
    const int64_t v = StrToInt64(text, field);
    // The range is checked on the 64-bit result, so "3000000000" is refused instead of wrapping.
    if (v < std::numeric_limits<int32_t>::min() || v > std::numeric_limits<int32_t>::max())
        throw NumberError(text, field, true);
    return int32_t(v);
}

// The text stays out of the message only while field is named; with an empty field, NumberError
// shows the text.
int32_t untUtil::SecretStrToInt(const QString& text, const QString& field) { return StrToInt(text, field); }

kelvane::Currency untUtil::StrToCurr(const QString& text, const QString& field)
{
    // The lambda is typed to return Currency even though it only throws, so "return refuse()"
    // compiles in every branch.
    const auto refuse = [&]() -> kelvane::Currency { throw NumberError(text, field, false); };
    const QString t = text.trimmed();
    const QChar separator = formatSettings().decimalSeparator;
    qsizetype i = 0;
    // The sign is noted, then skipped; a second sign, a blank or a group separator inside the
    // number fails the scan below.
    const bool neg = !t.isEmpty() && t[0] == QLatin1Char('-');
    if (!t.isEmpty() && (t[0] == QLatin1Char('-') || t[0] == QLatin1Char('+')))
        ++i;
    QString whole, fraction;
    bool inFraction = false;
    for (; i < t.size(); ++i) {
        const QChar c = t[i];
        // Only the first separator opens the fraction; a second one is neither a digit nor an
        // opening separator, so it is refused.
        if (c == separator && !inFraction)
            inFraction = true;
        else if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
            (inFraction ? fraction : whole) += c;
        else
            return refuse();
    }
    // A sign or separator alone has no digits and is refused; ",5" reads as 0.5 and "5," as 5.
    if (whole.isEmpty() && fraction.isEmpty())
        return refuse();
    // Four decimals kept; the fifth decides the rounding (half away from zero).
    const bool roundUp = fraction.size() > 4 && fraction[4] >= QLatin1Char('5');
    const std::optional<kelvane::Currency> magnitude = kelvane::Currency::fromString(
        (whole.isEmpty() ? QStringLiteral("0") : whole) + QLatin1Char('.') + fraction.left(4));
    // Adding one to the largest raw value would overflow, so that case is refused.
    if (!magnitude || (roundUp && magnitude->raw == std::numeric_limits<int64_t>::max()))
        return refuse();
    const int64_t raw = magnitude->raw + (roundUp ? 1 : 0);
    // The sign is applied only after rounding the magnitude, so halves go away from zero:
    // "-0,00005" becomes raw -1.
    return kelvane::Currency::fromRaw(neg ? -raw : raw);
}

QString untUtil::FormatRes(const QString& format, const QStringList& args)
{
    QString out;
    out.reserve(format.size());
    qsizetype next = 0;
    // One pass: "%%" gives one percent sign, and any other '%' (a trailing one too) is copied as
    // it is. For example, FormatRes("%s of %d, 100%%", {"3","5"}) gives "3 of 5, 100%".
    for (qsizetype i = 0; i < format.size(); ++i) {
        const QChar c = format[i];
        if (c == QLatin1Char('%') && i + 1 < format.size()) {
            const QChar k = format[i + 1];
            if (k == QLatin1Char('%')) {
                out += QLatin1Char('%');
                ++i;
                continue;
            }
            if (k == QLatin1Char('d') || k == QLatin1Char('s')) {
                out += next < args.size() ? args[next] : QString();
                // next advances even after the arguments run out, so every later directive also
                // gets empty text.
                ++next;
                ++i;
                continue;
            }
        }
        out += c;
    }
    return out;
}
