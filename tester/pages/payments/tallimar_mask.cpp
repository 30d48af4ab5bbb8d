#include "tester/pages/payments/tallimar_mask.h"

#include <QUrl>

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <string_view>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

// Texts are masked as UTF-8 bytes, read as the UTF-16 text they stand for: a lone surrogate (from a
// \u escape, or in a QString) is kept in its 3-byte form (ED A0..BF xx), and a high one followed
// by a low one in the 4-byte form of their pair, so that equal texts have equal bytes. Every
// character this code looks for is ASCII, apart from the spaces and the two letters below that
// fold to ASCII ones; those are matched as byte sequences that can only start at a character.

// Strings inside strings are searched this deep; a deeper one that names a secret is masked whole.
constexpr int kMaxDepth = 16;

constexpr std::string_view kMasked = "\"***\"";
constexpr std::string_view kStars = "***";

using Byte = unsigned char;

// A byte buffer that grows by doubling and is handed over as a QByteArray without a copy.
class Buffer {
public:
    qsizetype size() const { return size_; }
    const char* data() const { return ptr_; }
    std::string_view view() const { return {ptr_, size_t(size_)}; }
    void clear() { size_ = 0; }
    void reserve(qsizetype capacity)
    {
        if (capacity > capacity_)
            grow(capacity);
    }
    void append(const char* p, qsizetype n)
    {
        if (n <= 0)
            return;
        reserve(size_ + n);
        char* to = ptr_ + size_;
        size_ += n;
        if (n > 16) {
            std::memcpy(to, p, size_t(n));
            return;
        }
        // Short pieces are the most, between replacements and escapes: copied without a call.
        for (qsizetype k = 0; k < n; ++k)
            to[k] = p[k];
    }
    void append(std::string_view s) { append(s.data(), qsizetype(s.size())); }
    void append(char c)
    {
        reserve(size_ + 1);
        ptr_[size_++] = c;
    }
    void shrink(qsizetype by) { size_ -= by; }
    char* data() { return ptr_; }
    char* end() { return ptr_ + size_; }
    // Bytes past the size (within the capacity) are kept as they are written, until the size
    // takes them in.
    void setSize(qsizetype size)
    {
        reserve(size);
        size_ = size;
    }
    // Appends length bytes to be written at the pointer returned.
    char* extend(qsizetype length)
    {
        setSize(size_ + length);
        return ptr_ + size_ - length;
    }
    QByteArray take()
    {
        data_.resize(size_);
        ptr_ = nullptr;
        size_ = capacity_ = 0;
        return std::move(data_);
    }

private:
    void grow(qsizetype capacity)
    {
        capacity_ = std::max(capacity, capacity_ * 2);
        data_.resize(capacity_);
        ptr_ = data_.data();
    }

    QByteArray data_;
    char* ptr_ = nullptr;
    qsizetype size_ = 0;
    qsizetype capacity_ = 0;
};

// The length of the character that starts with this byte.
qsizetype sequenceLength(Byte lead) { return lead < 0xC0 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4; }

bool isHighSurrogateAt(const char* p) { return Byte(p[0]) == 0xED && (Byte(p[1]) & 0xF0) == 0xA0; }
bool isLowSurrogateAt(const char* p) { return Byte(p[0]) == 0xED && (Byte(p[1]) & 0xF0) == 0xB0; }

// Appends one UTF-16 code unit; a low surrogate right after a high one (at floor or after) makes
// their pair.
void appendUnit(Buffer& out, char16_t u, qsizetype floor = 0)
{
    if (u < 0x80) {
        out.append(char(u));
        return;
    }
    if (u < 0x800) {
        const char bytes[] = {char(0xC0 | u >> 6), char(0x80 | (u & 0x3F))};
        out.append(bytes, 2);
        return;
    }
    if (QChar::isLowSurrogate(u) && out.size() - 3 >= floor && isHighSurrogateAt(out.end() - 3)) {
        const char* h = out.end() - 3;
        const char16_t high = char16_t(0xD000 | (Byte(h[1]) & 0x3F) << 6 | (Byte(h[2]) & 0x3F));
        const char32_t c = QChar::surrogateToUcs4(high, u);
        out.shrink(3);
        const char bytes[] = {char(0xF0 | c >> 18), char(0x80 | (c >> 12 & 0x3F)), char(0x80 | (c >> 6 & 0x3F)),
                              char(0x80 | (c & 0x3F))};
        out.append(bytes, 4);
        return;
    }
    const char bytes[] = {char(0xE0 | u >> 12), char(0x80 | (u >> 6 & 0x3F)), char(0x80 | (u & 0x3F))};
    out.append(bytes, 3);
}

// Reading of a text by index, with the bounds checked by the caller.
class Text {
public:
    Text() : p_(nullptr), n_(0) {}
    Text(const char* p, qsizetype n) : p_(p), n_(n) {}
    explicit Text(std::string_view s) : p_(s.data()), n_(qsizetype(s.size())) {}

    qsizetype size() const { return n_; }
    const char* data() const { return p_; }
    char operator[](qsizetype i) const { return p_[i]; }
    std::string_view mid(qsizetype i, qsizetype length) const { return {p_ + i, size_t(length)}; }

    // Whether [begin, end) holds these few bytes.
    bool is(qsizetype begin, qsizetype end, std::string_view bytes) const
    {
        if (end - begin != qsizetype(bytes.size()))
            return false;
        for (size_t k = 0; k < bytes.size(); ++k)
            if (p_[begin + qsizetype(k)] != bytes[k])
                return false;
        return true;
    }

    // The first a or b in [from, to), or to: sixteen bytes at a time where the processor can.
    qsizetype find(char a, char b, qsizetype from, qsizetype to) const
    {
        // What is looked for often stands close: the first few bytes one by one.
        for (const qsizetype near = std::min(from + 8, to); from < near; ++from)
            if (p_[from] == a || p_[from] == b)
                return from;
#if defined(__SSE2__)
        const __m128i va = _mm_set1_epi8(a), vb = _mm_set1_epi8(b);
        for (; from + 16 <= to; from += 16) {
            const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p_ + from));
            const int hits = _mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi8(bytes, va), _mm_cmpeq_epi8(bytes, vb)));
            if (hits != 0)
                return from + __builtin_ctz(unsigned(hits));
        }
#endif
        for (; from < to; ++from)
            if (p_[from] == a || p_[from] == b)
                return from;
        return std::max(from, to);
    }
    qsizetype find(char c, qsizetype from, qsizetype to) const { return find(c, c, from, to); }

    // Whether the byte at i is a quote that a secret name may follow: one before p or t in either
    // case (only these ASCII letters start a name).
    bool isNameQuote(qsizetype i) const
    {
        const Byte next = Byte(p_[i + 1]) | 0x20;
        return p_[i] == '"' && (next == 'p' || next == 't');
    }

#if defined(__SSE2__)
    // The mask of such quotes in the sixteen bytes from i (the byte after them is read too).
    unsigned nameQuotes(qsizetype i) const
    {
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p_ + i));
        const __m128i next =
            _mm_or_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p_ + i + 1)), _mm_set1_epi8(0x20));
        const __m128i hits = _mm_and_si128(
            _mm_cmpeq_epi8(bytes, _mm_set1_epi8('"')),
            _mm_or_si128(_mm_cmpeq_epi8(next, _mm_set1_epi8('p')), _mm_cmpeq_epi8(next, _mm_set1_epi8('t'))));
        return unsigned(_mm_movemask_epi8(hits));
    }
#endif

    qsizetype indexOf(char c, qsizetype from) const
    {
        const qsizetype i = find(c, from, n_);
        return i < n_ ? i : -1;
    }

    // The length of the whitespace character at i (QChar::isSpace), or 0.
    qsizetype spaceAt(qsizetype i) const
    {
        const Byte c = Byte(p_[i]);
        if (c < 0x80)
            return c == ' ' || (c >= '\t' && c <= '\r') ? 1 : 0;
        if (c == 0xC2) // U+0085, U+00A0
            return i + 1 < n_ && (Byte(p_[i + 1]) == 0x85 || Byte(p_[i + 1]) == 0xA0) ? 2 : 0;
        if (c < 0xE1 || c > 0xE3 || i + 2 >= n_)
            return 0;
        const Byte c1 = Byte(p_[i + 1]), c2 = Byte(p_[i + 2]);
        if (c == 0xE1) // U+1680
            return c1 == 0x9A && c2 == 0x80 ? 3 : 0;
        if (c == 0xE3) // U+3000
            return c1 == 0x80 && c2 == 0x80 ? 3 : 0;
        if (c1 == 0x80) // U+2000..U+200A, U+2028, U+2029, U+202F
            return c2 <= 0x8A || c2 == 0xA8 || c2 == 0xA9 || c2 == 0xAF ? 3 : 0;
        return c1 == 0x81 && c2 == 0x9F ? 3 : 0; // U+205F
    }
    bool isSpace(qsizetype i) const { return spaceAt(i) > 0; }

    qsizetype skipSpaces(qsizetype i) const
    {
        // Most often there is none: a byte that is no space and starts none.
        if (i < n_ && Byte(p_[i]) > ' ' && Byte(p_[i]) < 0x80)
            return i;
        while (i < n_) {
            const qsizetype length = spaceAt(i);
            if (length == 0)
                break;
            i += length;
        }
        return i;
    }

    // The index after the closing quote of the JSON string that starts at i, or -1 when it does
    // not close; escapes counts the backslashes inside that escape the byte after them.
    qsizetype stringEnd(qsizetype i, qsizetype& escapes) const;

    qsizetype stringEnd(qsizetype i) const
    {
        qsizetype escapes;
        return stringEnd(i, escapes);
    }

    // The end of the JSON value that starts at i: a string, an object or array (to its matching
    // bracket, or the end of the text), or a bare word up to the next delimiter.
    qsizetype skipValue(qsizetype i) const
    {
        if (i >= n_)
            return i;
        if (p_[i] == '"') {
            const qsizetype end = stringEnd(i);
            return end < 0 ? n_ : end;
        }
        if (p_[i] == '{' || p_[i] == '[') {
            int depth = 0;
            while (i < n_) {
                const char c = p_[i];
                if (c == '"') {
                    const qsizetype end = stringEnd(i);
                    if (end < 0)
                        return n_;
                    i = end;
                    continue;
                }
                if (c == '{' || c == '[')
                    ++depth;
                else if ((c == '}' || c == ']') && --depth == 0)
                    return i + 1;
                ++i;
            }
            return i;
        }
        while (i < n_ && !isSpace(i) && p_[i] != ',' && p_[i] != '}' && p_[i] != ']')
            ++i;
        return i;
    }

    // The backslashes right before position i.
    qsizetype backslashesBefore(qsizetype i) const
    {
        qsizetype n = 0;
        while (i - n > 0 && p_[i - n - 1] == '\\')
            ++n;
        return n;
    }

    bool backslashesThenQuote(qsizetype i, qsizetype count) const
    {
        if (i + count >= n_ || p_[i + count] != '"')
            return false;
        for (qsizetype k = i; k < i + count; ++k)
            if (p_[k] != '\\')
                return false;
        return true;
    }

    static constexpr std::string_view kPassword = "password";
    static constexpr std::string_view kToken = "token";

    // The first eight bytes of a name as a number read from memory, or the mask of its bytes.
    static constexpr quint64 eightBytes(std::string_view name, bool mask)
    {
        quint64 value = 0;
        for (size_t k = 0; k < name.size() && k < 8; ++k) {
            const quint64 byte = mask ? 0xFF : Byte(name[k]);
            value |= byte << (std::endian::native == std::endian::little ? 8 * k : 56 - 8 * k);
        }
        return value;
    }

    // The length of the name (in lower-case ASCII letters) at i in any letter case, or 0: a letter
    // matches itself in either case and the characters that fold to it (U+017F to s, U+212A to k).
    qsizetype nameAt(qsizetype i, std::string_view name, quint64 value, quint64 mask) const
    {
        const qsizetype start = i;
        // In ASCII letters, compared eight bytes at a time (a byte ORed with 0x20 is a lower-case
        // letter only where it was a letter).
        if (i + 8 <= n_) {
            quint64 bytes;
            std::memcpy(&bytes, p_ + i, 8);
            if (((bytes | 0x2020202020202020ULL) & mask) == value)
                return qsizetype(name.size());
        }
        for (const char letter : name) {
            if (i >= n_)
                return 0;
            const Byte c = Byte(p_[i]);
            if ((c | 0x20) == Byte(letter))
                ++i;
            else if (letter == 's' && c == 0xC5 && i + 1 < n_ && Byte(p_[i + 1]) == 0xBF)
                i += 2;
            else if (letter == 'k' && c == 0xE2 && i + 2 < n_ && Byte(p_[i + 1]) == 0x84 && Byte(p_[i + 2]) == 0xAA)
                i += 3;
            else
                return 0;
        }
        return i - start;
    }

    // The length of a secret key name at i ("password" or "token" in any letter case), or 0.
    qsizetype secretNameAt(qsizetype i) const
    {
        if (i >= n_)
            return 0;
        // Only these ASCII letters start a name.
        const Byte c = Byte(p_[i]) | 0x20;
        constexpr quint64 password = eightBytes(kPassword, false), passwordMask = eightBytes(kPassword, true);
        constexpr quint64 token = eightBytes(kToken, false), tokenMask = eightBytes(kToken, true);
        if (c == 'p')
            return nameAt(i, kPassword, password, passwordMask);
        if (c == 't')
            return nameAt(i, kToken, token, tokenMask);
        return 0;
    }

    bool isSecretKey() const { return n_ > 0 && secretNameAt(0) == n_; }

    bool namesSecret() const
    {
        for (qsizetype i = 0; i < n_; ++i)
            if (secretNameAt(i) > 0)
                return true;
        return false;
    }

    // The UTF-16 code units of the character at i, and its length in bytes.
    qsizetype unitsAt(qsizetype i, char16_t (&units)[2], int& count) const
    {
        const Byte c = Byte(p_[i]);
        const qsizetype length = std::min(sequenceLength(c), n_ - i);
        char32_t u = length == 1 ? c : c & (0x7F >> length);
        for (qsizetype k = 1; k < length; ++k)
            u = u << 6 | (Byte(p_[i + k]) & 0x3F);
        if (u >= 0x10000) {
            units[0] = QChar::highSurrogate(u);
            units[1] = QChar::lowSurrogate(u);
            count = 2;
        } else {
            units[0] = char16_t(u);
            count = 1;
        }
        return length;
    }

private:
    const char* p_;
    qsizetype n_;
};

bool operator==(const Text& a, std::string_view b) { return a.mid(0, a.size()) == b; }

#if defined(__SSE2__)
// The bytes of a block of sixteen that a backslash escapes, from the mask of its backslashes; carry
// tells whether its first byte is escaped by a backslash before the block, and is set to whether
// the byte after it is. A backslash escapes the byte after it unless it is escaped itself: in a
// run of backslashes every second one escapes. The runs that start on an even bit are told from
// those that start on an odd one by the carries of a subtraction, all runs at once.
unsigned escapedBytes(unsigned backslashes, unsigned& carry)
{
    constexpr unsigned odd = 0xAAAAAAAAu;
    const unsigned starts = backslashes & ~carry;
    const unsigned escapes = (((starts << 1) | odd) - starts) ^ odd;
    const unsigned escaped = (escapes ^ (backslashes | carry)) & 0xFFFF;
    carry = (escapes & backslashes) >> 15 & 1;
    return escaped;
}

// The bits set in a mask of sixteen: added up in pairs, fours, eights and sixteen.
int bitCount(unsigned m)
{
    m = m - (m >> 1 & 0x5555);
    m = (m & 0x3333) + (m >> 2 & 0x3333);
    m = (m + (m >> 4)) & 0x0F0F;
    return int((m + (m >> 8)) & 0x1F);
}

// The masks of quotes and backslashes in the sixteen bytes at p.
void quotesAndBackslashes(const char* p, unsigned& quotes, unsigned& backslashes)
{
    const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    quotes = unsigned(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, _mm_set1_epi8('"'))));
    backslashes = unsigned(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, _mm_set1_epi8('\\'))));
}
#endif

qsizetype Text::stringEnd(qsizetype i, qsizetype& escapes) const
{
    escapes = 0;
    ++i;
    // An empty string is the most common one that a block does not pay for.
    if (i < n_ && p_[i] == '"')
        return i + 1;
#if defined(__SSE2__)
    // Sixteen bytes at a time: the first quote no backslash escapes closes the string.
    unsigned carry = 0;
    for (; i + 16 <= n_; i += 16) {
        unsigned quotes, backslashes;
        quotesAndBackslashes(p_ + i, quotes, backslashes);
        if ((backslashes | carry) == 0) {
            if (quotes != 0)
                return i + __builtin_ctz(quotes) + 1;
            continue;
        }
        const unsigned escaped = escapedBytes(backslashes, carry);
        const unsigned closing = quotes & ~escaped;
        if (closing != 0) {
            const int k = __builtin_ctz(closing);
            escapes += bitCount(escaped & ((1u << k) - 1));
            return i + k + 1;
        }
        escapes += bitCount(escaped);
    }
    // A byte escaped from the last block on.
    escapes += carry;
    i += carry;
#endif
    for (; i < n_; ++i) {
        if (p_[i] == '"')
            return i + 1;
        if (p_[i] == '\\') {
            ++escapes;
            ++i;
        }
    }
    return -1;
}

// Appends raw text to a string's content (written from floor on); a low surrogate at its start
// joins a high one before.
inline void appendRun(Buffer& out, const char* p, qsizetype n, qsizetype floor)
{
    if (n >= 3 && Byte(p[0]) == 0xED && isLowSurrogateAt(p) && out.size() - 3 >= floor &&
        isHighSurrogateAt(out.end() - 3)) {
        appendUnit(out, char16_t(0xD000 | (Byte(p[1]) & 0x3F) << 6 | (Byte(p[2]) & 0x3F)), floor);
        p += 3;
        n -= 3;
    }
    out.append(p, n);
}

#if defined(__SSE2__)
// Decodes the sixteen bytes at p to to, as far as they decode to themselves or to the byte a \",
// \\ or \/ escape stands for: up to a quote that closes the string, the backslash of another
// escape or of one that the block's end cuts, or the block's end. Returns where it stopped in the
// block, with the bytes written. Reads 32 bytes at p and writes up to 32 at to.
int decodeBlock(const char* p, char* to, qsizetype& written)
{
    const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    unsigned quotes, backslashes;
    quotesAndBackslashes(p, quotes, backslashes);
    if (backslashes == 0) {
        _mm_storeu_si128(reinterpret_cast<__m128i*>(to), bytes);
        const int stop = quotes != 0 ? __builtin_ctz(quotes) : 16;
        written = stop;
        return stop;
    }
    unsigned cut = 0;
    const unsigned escaped = escapedBytes(backslashes, cut);
    const unsigned slashes = unsigned(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, _mm_set1_epi8('/'))));
    const unsigned others = escaped & ~(quotes | backslashes | slashes);
    const unsigned stops = (quotes & ~escaped) | others >> 1 | cut << 15;
    const int stop = stops != 0 ? __builtin_ctz(stops) : 16;
    // The runs between the backslashes left out, sixteen bytes copied for each.
    unsigned dropped = escaped >> 1 & ((1u << stop) - 1);
    int from = 0;
    written = 0;
    for (; dropped != 0; dropped &= dropped - 1) {
        const int k = __builtin_ctz(dropped);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(to + written),
                         _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + from)));
        written += k - from;
        from = k + 1;
    }
    _mm_storeu_si128(reinterpret_cast<__m128i*>(to + written),
                     _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + from)));
    written += stop - from;
    return stop;
}
#endif

// Appends the content of the JSON string token that starts with the quote at i and closes,
// unescaped. With a limit, stops (and says false) once the content is longer.
bool readString(const Text& t, qsizetype i, Buffer& decoded, qsizetype limit = -1)
{
    const qsizetype floor = decoded.size();
    // Whether what was appended last may end in a high surrogate that a low one after it joins: a
    // \u escape or an escaped character that is no ASCII.
    bool joinable = false;
    for (++i; i < t.size();) {
        if (limit >= 0 && decoded.size() - floor > limit)
            return false;
        qsizetype run; // the end of the run of bytes up to the next quote or backslash
#if defined(__SSE2__)
        if (!joinable && i + 32 <= t.size()) {
            decoded.reserve(decoded.size() + 32);
            qsizetype written;
            const int stop = decodeBlock(t.data() + i, decoded.end(), written);
            decoded.setSize(decoded.size() + written);
            if (stop == 16) {
                i += 16;
                continue;
            }
            run = i + stop;
        } else
#endif
        {
            run = t.find('"', '\\', i, t.size());
            if (limit >= 0 && decoded.size() - floor + run - i > limit)
                return false;
            appendRun(decoded, t.data() + i, run - i, floor);
        }
        joinable = false;
        if (run >= t.size() || t[run] == '"')
            break;
        i = run + 1;
        if (i >= t.size())
            break;
        if (t[i] == '"' || t[i] == '\\' || t[i] == '/') {
            decoded.append(t[i++]);
            continue;
        }
        switch (t[i]) {
        case 'n': decoded.append('\n'); ++i; break;
        case 'r': decoded.append('\r'); ++i; break;
        case 't': decoded.append('\t'); ++i; break;
        case 'b': decoded.append('\b'); ++i; break;
        case 'f': decoded.append('\f'); ++i; break;
        case 'u': {
            // The four code units after it, as a UTF-16 text would have them.
            char16_t hex[4];
            qsizetype units = 0;
            qsizetype next = i + 1;
            while (units < 4 && next < t.size()) {
                char16_t c[2];
                int count;
                next += t.unitsAt(next, c, count);
                for (int k = 0; k < count && units < 4; ++k)
                    hex[units++] = c[k];
            }
            const QStringView h(hex, units);
            bool ok = units == 4 && std::all_of(h.begin(), h.end(), [](QChar c) { return c.isLetterOrNumber(); });
            const ushort v = ok ? h.toUShort(&ok, 16) : 0;
            if (ok) {
                appendUnit(decoded, v, floor);
                i = next; // four letters or digits: four characters
                joinable = true;
            } else {
                decoded.append('u');
                ++i;
            }
            break;
        }
        default: { // \" \\ \/ and anything else as itself
            if (Byte(t[i]) < 0x80) {
                decoded.append(t[i++]);
                break;
            }
            const qsizetype length = std::min(sequenceLength(Byte(t[i])), t.size() - i);
            appendRun(decoded, t.data() + i, length, floor);
            i += length;
            joinable = true;
        }
        }
    }
    return limit < 0 || decoded.size() - floor <= limit;
}

// The bytes a byte takes more in a JSON string token: quotes, backslashes and control characters
// are escaped, as \" \\ \n \r \t or \u00xx.
constexpr auto kEscapeExtra = [] {
    std::array<quint8, 256> extra{};
    for (int c = 0; c < 0x20; ++c)
        extra[size_t(c)] = 5;
    for (const char c : {'"', '\\', '\n', '\r', '\t'})
        extra[size_t(Byte(c))] = 1;
    return extra;
}();

// The byte written for a byte that takes at most one byte more: itself, or the letter of its
// escape after the backslash.
constexpr auto kEscapeLetter = [] {
    std::array<char, 256> letter{};
    for (int c = 0; c < 256; ++c)
        letter[size_t(c)] = char(c);
    letter[size_t('\n')] = 'n';
    letter[size_t('\r')] = 'r';
    letter[size_t('\t')] = 't';
    return letter;
}();

// Writes the escape \u00xx of a control character c ending before to; returns where it starts.
char* writeControlEscapeBefore(char* to, Byte c)
{
    static constexpr char kHex[] = "0123456789abcdef";
    *--to = kHex[c & 0xF];
    *--to = kHex[c >> 4];
    *--to = '0';
    *--to = '0';
    *--to = 'u';
    *--to = '\\';
    return to;
}

#if defined(__SSE2__)
// The mask of the bytes among the sixteen at p that escaping doubles (quotes and backslashes);
// false where a control character stands among them.
bool doubledBytes(const char* p, unsigned& mask)
{
    const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    const __m128i control = _mm_cmpeq_epi8(_mm_min_epu8(bytes, _mm_set1_epi8(0x1F)), bytes);
    if (_mm_movemask_epi8(control) != 0)
        return false;
    unsigned quotes, backslashes;
    quotesAndBackslashes(p, quotes, backslashes);
    mask = quotes | backslashes;
    return true;
}
#endif

// The length of s as a JSON string token: in quotes, with quotes, backslashes and control
// characters escaped.
qsizetype encodedSize(const Text& s)
{
    qsizetype size = s.size() + 2;
    qsizetype i = 0;
#if defined(__SSE2__)
    for (unsigned doubled; i + 16 <= s.size(); i += 16) {
        if (doubledBytes(s.data() + i, doubled)) {
            size += bitCount(doubled);
            continue;
        }
        for (qsizetype k = i; k < i + 16; ++k)
            size += kEscapeExtra[Byte(s[k])];
    }
#endif
    for (; i < s.size(); ++i)
        size += kEscapeExtra[Byte(s[i])];
    return size;
}

// Writes the byte c of a string's content at to as a JSON string token has it; returns where the
// next one goes.
char* writeEscaped(char* to, Byte c)
{
    const quint8 extra = kEscapeExtra[c];
    if (extra > 1) {
        to += extra + 1;
        writeControlEscapeBefore(to, c);
        return to;
    }
    // Without a branch: a backslash that the byte after it overwrites unless it is escaped.
    *to = '\\';
    to += extra;
    *to++ = kEscapeLetter[c];
    return to;
}

// Writes s as a JSON string token at to.
void writeEncoded(char* to, const Text& s)
{
    *to++ = '"';
    qsizetype i = 0;
#if defined(__SSE2__)
    // Sixteen bytes at a time, a backslash written before each quote and backslash. The runs
    // between them are copied sixteen bytes each: the bytes past a run are written over next, and
    // the token goes on at least sixteen bytes past it.
    for (; i + 32 <= s.size(); i += 16) {
        const char* p = s.data() + i;
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        const __m128i control = _mm_cmpeq_epi8(_mm_min_epu8(bytes, _mm_set1_epi8(0x1F)), bytes);
        if (_mm_movemask_epi8(control) != 0) {
            for (int k = 0; k < 16; ++k)
                to = writeEscaped(to, Byte(p[k]));
            continue;
        }
        unsigned quotes, backslashes;
        quotesAndBackslashes(p, quotes, backslashes);
        int from = 0;
        for (unsigned escaped = quotes | backslashes; escaped != 0; escaped &= escaped - 1) {
            const int k = __builtin_ctz(escaped);
            _mm_storeu_si128(reinterpret_cast<__m128i*>(to),
                             _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + from)));
            to += k - from;
            *to++ = '\\';
            from = k;
        }
        _mm_storeu_si128(reinterpret_cast<__m128i*>(to), _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + from)));
        to += 16 - from;
    }
#endif
    for (; i < s.size(); ++i)
        to = writeEscaped(to, Byte(s[i]));
    *to = '"';
}

// Copies n bytes to a place before them, over them where the two overlap.
void moveDown(char* to, const char* from, qsizetype n)
{
    if (n > 16) {
        std::memmove(to, from, size_t(n));
        return;
    }
    for (qsizetype k = 0; k < n; ++k)
        to[k] = from[k];
}

// A text rewritten from a source, in pieces between the replacements. Out of place, the result
// goes to a buffer from the first replacement on (until then the source itself is the result). In
// place, the source stands in the buffer past where the result is written; where a replacement
// would overtake the reading, the result goes on in a spare buffer.
class Rewrite {
public:
    // The replacements of the token pass differ from what they replace and cannot start or end as
    // it does, so the first one makes the texts differ; those of the pair pass are compared.
    Rewrite(const Text& source, Buffer& out, bool replacementsDiffer = false)
        : source_(source), out_(&out), replacementsDiffer_(replacementsDiffer)
    {
    }
    Rewrite(const Text& source, Buffer& in, qsizetype at, Buffer& spare)
        : source_(source), out_(&in), spare_(&spare), replacementsDiffer_(true), inPlace_(true), at_(at),
          written_(at)
    {
    }

    // Where source[begin, end) goes in the result, for length bytes to be written at the
    // pointer returned.
    char* replace(qsizetype begin, qsizetype end, qsizetype length)
    {
        replaced_ = true;
        if (inPlace_) {
            const qsizetype gap = begin - copied_;
            // Where source[end] stands in the buffer: the result must not pass it.
            const qsizetype limit = source_.data() - out_->data() + end;
            if (written_ + gap + length <= limit) {
                char* p = out_->data();
                moveDown(p + written_, source_.data() + copied_, gap);
                written_ += gap + length;
                copied_ = end;
                return p + written_ - length;
            }
            spare_->clear();
            spare_->reserve(written_ - at_ + source_.size() - copied_ + gap + length + 64);
            spare_->append(out_->data() + at_, written_ - at_);
            out_ = spare_;
            inPlace_ = false;
            started_ = true;
        } else if (!started_) {
            out_->clear();
            out_->reserve(source_.size() + 64);
            started_ = true;
        }
        out_->append(source_.data() + copied_, begin - copied_);
        copied_ = end;
        return out_->extend(length);
    }
    void replace(qsizetype begin, qsizetype end, std::string_view with)
    {
        std::memcpy(replace(begin, end, qsizetype(with.size())), with.data(), with.size());
    }

    // Out of place: where the replacement of source[begin, ...) will stand in the buffer, with
    // room for length bytes there. They can be written before replace(begin, end, length) is
    // called for them.
    qsizetype placeOf(qsizetype begin, qsizetype length)
    {
        if (!started_)
            out_->clear();
        const qsizetype place = out_->size() + begin - copied_;
        out_->reserve(std::max(source_.size() + 64, place + length));
        return place;
    }
    Buffer& buffer() { return *out_; }

    // Where source[i], at or after the end of the last replacement, stands in the result.
    qsizetype resultIndex(qsizetype i) const
    {
        return (inPlace_ ? written_ - at_ : started_ ? out_->size() : 0) + i - copied_;
    }

    // Whether the result differs from the source.
    bool finish()
    {
        if (inPlace_) {
            if (replaced_) {
                const qsizetype rest = source_.size() - copied_;
                std::memmove(out_->data() + written_, source_.data() + copied_, size_t(rest));
                written_ += rest;
            }
            return replaced_;
        }
        if (!started_)
            return false;
        out_->append(source_.data() + copied_, source_.size() - copied_);
        return replacementsDiffer_ || !(source_ == out_->view());
    }

    // The result after finish(): the source when nothing was replaced.
    Text result() const
    {
        if (!replaced_)
            return source_;
        return inPlace_ ? Text(out_->data() + at_, written_ - at_) : Text(out_->view());
    }

private:
    const Text& source_;
    Buffer* out_;
    Buffer* spare_ = nullptr;
    bool replacementsDiffer_;
    bool inPlace_ = false;
    qsizetype at_ = 0;      // in place: where the result starts in the buffer
    qsizetype written_ = 0; // in place: where it ends
    qsizetype copied_ = 0;  // source_[0, copied_) is in the result
    bool started_ = false;
    bool replaced_ = false;
};

// The level of escaping of a quote after this many backslashes: 2^k - 1 of them (modulo 2^(k+1))
// make level k; kMaxDepth for more than that counts.
int quoteLevel(qsizetype backslashes) { return std::min(std::countr_zero(quint64(backslashes) + 1), kMaxDepth); }

// The bytes [begin, end) of a text.
struct Span {
    qsizetype begin, end;
};

// The quotes of a text that a secret name may follow, one after another: each block of sixteen
// bytes is compared once, however many quotes it holds.
class NameQuotes {
public:
    explicit NameQuotes(const Text& t) : t_(t) {}

    // The first such quote at or after from, or -1.
    qsizetype next(qsizetype from)
    {
#if defined(__SSE2__)
        if (from >= block_ && from < block_ + 16) {
            const unsigned hits = mask_ & (~0u << (from - block_));
            if (hits != 0)
                return block_ + __builtin_ctz(hits);
            from = block_ + 16;
        }
        for (; from + 17 <= t_.size(); from += 16) {
            const unsigned hits = t_.nameQuotes(from);
            if (hits != 0) {
                block_ = from;
                mask_ = hits;
                return from + __builtin_ctz(hits);
            }
        }
#endif
        for (; from + 1 < t_.size(); ++from)
            if (t_.isNameQuote(from))
                return from;
        return -1;
    }

private:
    const Text& t_;
    qsizetype block_ = -16; // the block compared last, and where it holds such quotes
    unsigned mask_ = 0;
};

// Masks "key": value pairs with a secret key wherever their quotes stand, at any level of
// escaping, whether or not the text around is JSON. A quote escaped to level k is preceded by
// 2^k - 1 backslashes (level 0: a plain quote); a string value at that level ends at the first
// quote whose backslashes count 2^k - 1 modulo 2^(k+1). Only characters inside the value are
// replaced, so the text keeps its structure. The names at the indexes passed, and those after the
// quotes inside a quiet span past its first byte (both in order), are known to need nothing.
bool maskPairs(const Text& t, Buffer& result, const std::vector<qsizetype>& passed, const std::vector<Span>& quiet)
{
    Rewrite out(t, result);
    qsizetype copied = 0; // replacements end here at most
    NameQuotes quotes(t);
    auto next = passed.begin();
    auto span = quiet.begin();
    for (qsizetype quote = quotes.next(0); quote >= 0; quote = quotes.next(quote + 1)) {
        while (span != quiet.end() && span->end <= quote)
            ++span;
        if (span != quiet.end() && span->begin < quote) {
            quote = span->end - 1;
            continue;
        }
        const qsizetype hit = quote + 1;
        if (hit < copied)
            continue;
        while (next != passed.end() && *next < hit)
            ++next;
        if (next != passed.end() && *next == hit)
            continue;
        const qsizetype length = t.secretNameAt(hit);
        if (length == 0)
            continue;
        const int level = quoteLevel(t.backslashesBefore(hit - 1));
        if (level >= kMaxDepth)
            continue;
        const qsizetype escapes = (qsizetype(1) << level) - 1;
        const qsizetype modulus = qsizetype(1) << (level + 1);
        if (!t.backslashesThenQuote(hit + length, escapes))
            continue;
        const qsizetype colon = t.skipSpaces(hit + length + escapes + 1);
        if (colon >= t.size() || t[colon] != ':')
            continue;
        const qsizetype value = t.skipSpaces(colon + 1);
        qsizetype begin = value, end = value;
        std::string_view replacement = kStars;
        if (t.backslashesThenQuote(value, escapes)) {
            // The value ends at its closing quote, or at a quote of an outer level (a value cut
            // short): neither that quote nor its backslashes are masked.
            begin = end = value + escapes + 1;
            for (; end < t.size(); ++end) {
                end = t.indexOf('"', end);
                if (end < 0) {
                    end = t.size();
                    break;
                }
                const qsizetype r = t.backslashesBefore(end);
                if ((r & (modulus - 1)) == escapes) {
                    end -= escapes;
                    break;
                }
                if (quoteLevel(r) < level) {
                    end -= r;
                    break;
                }
            }
            end = std::max(begin, end);
        } else if (level == 0) {
            end = t.skipValue(value);
            replacement = kMasked;
        } else {
            while (end < t.size() && !t.isSpace(end) && t[end] != ',' && t[end] != '}' && t[end] != ']' &&
                   t[end] != '\\' && t[end] != '"')
                ++end;
        }
        if (end == begin || t.is(begin, end, replacement))
            continue;
        out.replace(begin, end, replacement);
        copied = end;
    }
    return out.finish();
}

// The buffers of one masking, kept for its whole run and reused at each depth. A string inside
// the text is decoded into the result's buffer, a little past where its masked form will stand,
// masked there in place and encoded there in place; a string inside that one is decoded into the
// buffer of its depth and masked there the same way. Where masked values outgrow the room left
// before the text, the rest of that pass goes to the depth's spare buffer.
class Masking {
public:
    // Masks t; the result is t or one of the buffers.
    bool maskText(const Text& t, Text& result);

    Buffer& tokens(int depth) { return levels_[size_t(depth)].tokens; }
    Buffer& pairs(int depth) { return levels_[size_t(depth)].pairs; }

private:
    bool maskRegion(Buffer& in, qsizetype at, qsizetype length, int depth, const Text& parent, qsizetype quote,
                    Text& result);
    bool maskTokenValues(Rewrite& out, const Text& t, int depth);
    void maskString(Rewrite& out, const Text& t, qsizetype begin, qsizetype end, qsizetype escapes, int depth);
    void notePairsKept(qsizetype start, qsizetype length, int depth);

    struct Level {
        Buffer decoded, tokens, pairs;
        // The secret names in the token pass's result at which the pair pass has nothing to do,
        // and the spans of it where no name needs anything.
        std::vector<qsizetype> passed;
        std::vector<Span> quiet;
        // Whether the pair pass replaced nothing, the last time.
        bool pairsKept = false;
    };
    std::array<Level, kMaxDepth + 1> levels_;
    Buffer key_;
};

// A string of this depth encoded anew at start in the token pass's result, length bytes: where the
// pair pass replaced nothing in its masked text, it has nothing to do at the names inside the
// token either, as they are that text's names escaped once more. Only the opening quote, which
// stands for nothing in that text, is looked at as ever.
void Masking::notePairsKept(qsizetype start, qsizetype length, int depth)
{
    if (levels_[size_t(depth) + 1].pairsKept)
        levels_[size_t(depth)].quiet.push_back({start, start + length - 1});
}

// Room left before a decoded text, for replacements longer than what they replace.
qsizetype slackFor(qsizetype length) { return 64 + length / 32; }

// Whether the content of the string token t[begin, end) may hold a quote once decoded: an escaped
// one, or a \u escape.
bool mayHoldQuote(const Text& t, qsizetype begin, qsizetype end)
{
    if (t.find('"', begin + 1, end - 1) < end - 1)
        return true;
    for (qsizetype i = t.find('\\', begin + 1, end - 1); i < end - 2; i = t.find('\\', i + 2, end - 1))
        if (t[i + 1] == 'u')
            return true;
    return false;
}

// Whether b holds a quote from index from on.
bool holdsQuote(const Buffer& b, qsizetype from)
{
    return from < b.size() && std::memchr(b.data() + from, '"', size_t(b.size() - from));
}

// A string token t[begin, end), with this many escapes in it, and its content: kept as written
// unless something inside it was masked.
void Masking::maskString(Rewrite& out, const Text& t, qsizetype begin, qsizetype end, qsizetype escapes, int depth)
{
    if (depth >= kMaxDepth) {
        Text content(t.data() + begin + 1, end - begin - 2);
        Buffer& decoded = levels_[size_t(depth)].decoded;
        if (escapes > 0) {
            decoded.clear();
            readString(t, begin, decoded);
            content = Text(decoded.view());
        }
        if (content.namesSecret() && !t.is(begin, end, kMasked))
            out.replace(begin, end, kMasked);
        return;
    }
    // Without a quote there is no key inside: nothing to mask.
    if (!mayHoldQuote(t, begin, end))
        return;
    const qsizetype slack = slackFor(end - begin);
    if (depth == 0) {
        // Masked and encoded where the string will stand in the result. The masked text is
        // written from at, past room for what escaping it adds (about what the string's escapes
        // take), and the string is decoded past it after some more room.
        Buffer& b = out.buffer();
        const qsizetype size = b.size();
        const qsizetype lead = escapes + slack;
        const qsizetype place = out.placeOf(begin, lead + slack + end - begin);
        const qsizetype at = place + lead;
        b.setSize(at + slack);
        readString(t, begin, b);
        Text masked;
        const bool changed = holdsQuote(b, at + slack) && maskRegion(b, at, b.size() - at - slack, 1, t, begin, masked);
        if (!changed) {
            b.setSize(size);
            return;
        }
        const qsizetype encoded = encodedSize(masked);
        if (masked.data() == b.data() + at) {
            // Encoded forward over itself, from where it stands on by more than escaping adds, so
            // that no byte is written over before it is read (sixteen bytes are read and written
            // at a time, and a control character takes six); moved there first where it is not.
            const qsizetype from = std::max(at, place + encoded - masked.size() + 96);
            b.setSize(std::max(place + encoded, from + masked.size()));
            if (from != at)
                std::memmove(b.data() + from, b.data() + at, size_t(masked.size()));
            masked = Text(b.data() + from, masked.size());
        } else {
            b.setSize(place + encoded);
        }
        notePairsKept(place, encoded, 0);
        writeEncoded(b.data() + place, masked);
        b.setSize(size);
        out.replace(begin, end, encoded); // the bytes are in place already
        return;
    }
    Buffer& decoded = levels_[size_t(depth)].decoded;
    decoded.clear();
    decoded.reserve(slack + end - begin);
    decoded.setSize(slack);
    readString(t, begin, decoded);
    Text masked;
    if (holdsQuote(decoded, slack) && maskRegion(decoded, 0, decoded.size() - slack, depth + 1, t, begin, masked)) {
        const qsizetype start = out.resultIndex(begin);
        const qsizetype encoded = encodedSize(masked);
        writeEncoded(out.replace(begin, end, encoded), masked);
        notePairsKept(start, encoded, depth);
    }
}

// The JSON tokens of a text: values under a secret key, and the strings inside strings.
bool Masking::maskTokenValues(Rewrite& out, const Text& t, int depth)
{
    levels_[size_t(depth)].passed.clear();
    levels_[size_t(depth)].quiet.clear();
    for (qsizetype i = t.indexOf('"', 0); i >= 0 && i < t.size(); i = t.indexOf('"', i)) {
        qsizetype escapes = 0;
        const qsizetype end = t.stringEnd(i, escapes);
        const bool escaped = escapes > 0;
        if (end < 0) // a quote that never closes: the rest is plain text
            break;
        const qsizetype colon = t.skipSpaces(end);
        if (colon < t.size() && t[colon] == ':') {
            // Without a backslash the content is the text between the quotes, with no quote in it.
            bool key;
            if (escaped) {
                // A key name is 10 bytes long at most.
                key_.clear();
                key = readString(t, i, key_, 10) && Text(key_.view()).isSecretKey();
            } else {
                key = Text(t.data() + i + 1, end - i - 2).isSecretKey();
            }
            if (key) {
                // What the value becomes ("***", "" or nothing) is what the pair pass leaves as
                // it is, where it reads the key as the token pass does: as a plain quote, with
                // the name alone inside.
                if (!escaped && (i == 0 || t[i - 1] != '\\'))
                    levels_[size_t(depth)].passed.push_back(out.resultIndex(i) + 1);
                const qsizetype value = t.skipSpaces(colon + 1);
                const qsizetype valueEnd = t.skipValue(value);
                // "" and nothing else decodes to an empty text.
                const bool emptyString = valueEnd == value + 2 && t[value] == '"' && t[value + 1] == '"';
                if (!emptyString && valueEnd != value && !t.is(value, valueEnd, kMasked))
                    out.replace(value, valueEnd, kMasked);
                i = valueEnd;
                continue;
            }
        }
        if (escaped || depth >= kMaxDepth)
            maskString(out, t, i, end, escapes, depth);
        i = end;
    }
    return out.finish();
}

// Both passes over the last length bytes of in, a string's content at this depth, masked in place
// with the result written from in[at] on: the JSON tokens, then the pairs the tokens did not line
// up with (text that is no JSON, escaped quotes). Whether the result differs from the text; the
// string token stands at quote in parent.
bool Masking::maskRegion(Buffer& in, qsizetype at, qsizetype length, int depth, const Text& parent, qsizetype quote,
                         Text& result)
{
    const Text t(in.data() + in.size() - length, length);
    Rewrite out(t, in, at, tokens(depth));
    const bool changed = maskTokenValues(out, t, depth);
    const Text tokens = out.result();
    Level& level = levels_[size_t(depth)];
    level.pairsKept = !maskPairs(tokens, pairs(depth), level.passed, level.quiet);
    if (level.pairsKept) {
        result = tokens;
        return changed;
    }
    result = Text(pairs(depth).view());
    if (!changed)
        return true;
    // The text was masked over: decoded once more to be compared with.
    Buffer& original = levels_[size_t(depth)].decoded;
    original.clear();
    readString(parent, quote, original);
    return !(Text(original.view()) == pairs(depth).view());
}

// The same for the whole text, read where it stands.
bool Masking::maskText(const Text& t, Text& result)
{
    Rewrite out(t, tokens(0), true);
    const bool changed = maskTokenValues(out, t, 0);
    const Text tokens = changed ? Text(this->tokens(0).view()) : t;
    if (!maskPairs(tokens, pairs(0), levels_[0].passed, levels_[0].quiet)) {
        result = tokens;
        return changed;
    }
    result = Text(pairs(0).view());
    return !changed || !(t == pairs(0).view());
}

// Whether the bytes are UTF-8 as QString::fromUtf8 reads them unchanged: well formed, and not
// starting with a byte order mark (which it leaves out).
bool readsUnchanged(const QByteArray& text)
{
    const auto* p = reinterpret_cast<const Byte*>(text.constData());
    const qsizetype n = text.size();
    if (n >= 3 && p[0] == 0xEF && p[1] == 0xBB && p[2] == 0xBF)
        return false;
    qsizetype i = 0;
    while (i < n) {
        // ASCII eight bytes at a time.
        if (i + 8 <= n) {
            quint64 word;
            std::memcpy(&word, p + i, 8);
            if ((word & 0x8080808080808080ULL) == 0) {
                i += 8;
                continue;
            }
        }
        const Byte c = p[i];
        if (c < 0x80) {
            ++i;
            continue;
        }
        qsizetype length;
        Byte low = 0x80, high = 0xBF; // the range of the second byte
        if (c >= 0xC2 && c <= 0xDF) {
            length = 2;
        } else if (c >= 0xE0 && c <= 0xEF) {
            length = 3;
            if (c == 0xE0)
                low = 0xA0;
            else if (c == 0xED)
                high = 0x9F;
        } else if (c >= 0xF0 && c <= 0xF4) {
            length = 4;
            if (c == 0xF0)
                low = 0x90;
            else if (c == 0xF4)
                high = 0x8F;
        } else {
            return false;
        }
        if (i + length > n || p[i + 1] < low || p[i + 1] > high)
            return false;
        for (qsizetype k = 2; k < length; ++k)
            if ((p[i + k] & 0xC0) != 0x80)
                return false;
        i += length;
    }
    return true;
}

// The bytes of a QString in the form masked here (lone surrogates in their 3-byte form).
QByteArray toBytes(const QString& s)
{
    Buffer out;
    out.reserve(s.size() * 3);
    for (const QChar c : s)
        appendUnit(out, c.unicode());
    return out.take();
}

// The QString of masked bytes.
QString fromBytes(const Text& t)
{
    QString out;
    out.reserve(t.size());
    for (qsizetype i = 0; i < t.size();) {
        char16_t units[2];
        int count;
        i += t.unitsAt(i, units, count);
        out.append(reinterpret_cast<const QChar*>(units), count);
    }
    return out;
}

} // namespace

QString MaskSecretsText(const QString& text)
{
    const QByteArray bytes = toBytes(text);
    Masking masking;
    Text out = Text(bytes.constData(), bytes.size());
    if (!masking.maskText(Text(bytes.constData(), bytes.size()), out))
        return text;
    return fromBytes(out);
}

QByteArray MaskSecrets(const QByteArray& text)
{
    // Bytes that are no UTF-8 are read as QString::fromUtf8 reads them, and written back so.
    const QByteArray read = readsUnchanged(text) ? text : QString::fromUtf8(text).toUtf8();
    Masking masking;
    Text out(read.constData(), read.size());
    if (!masking.maskText(Text(read.constData(), read.size()), out))
        return text; // untouched bytes stay as they came
    Buffer& buffer = out.data() == masking.pairs(0).data() ? masking.pairs(0) : masking.tokens(0);
    QByteArray result = buffer.take();
    // A lone surrogate is written as a question mark, as QString::toUtf8 writes it.
    char* p = result.data();
    const qsizetype n = result.size();
    qsizetype w = 0;
    for (qsizetype i = 0; i < n;) {
        const void* hit = std::memchr(p + i, 0xED, size_t(n - i));
        const qsizetype at = hit ? static_cast<const char*>(hit) - p : n;
        if (w != i)
            std::memmove(p + w, p + i, size_t(at - i));
        w += at - i;
        i = at;
        if (i >= n)
            break;
        if (i + 2 < n && (Byte(p[i + 1]) & 0xE0) == 0xA0) {
            p[w++] = '?';
            i += 3;
        } else {
            p[w++] = p[i++];
        }
    }
    result.truncate(w);
    return result;
}

QString UrlWithoutCredentials(const QString& url)
{
    const QUrl parsed(url, QUrl::StrictMode);
    if (parsed.isValid() && !parsed.host().isEmpty())
        return parsed.toString(QUrl::RemoveUserInfo);
    const qsizetype at = url.lastIndexOf(QLatin1Char('@'));
    if (at < 0)
        return url;
    const qsizetype slashes = url.indexOf(QLatin1String("//"));
    return (slashes >= 0 && slashes < at ? url.left(slashes + 2) : QString()) + url.mid(at + 1);
}
