#include "tester/pages/payments/tallimar_mask.h"

#include <QUrl>

#include <algorithm>
#include <string>

namespace {

// Strings inside strings are searched this deep; a deeper one that names a secret is masked whole.
constexpr int kMaxDepth = 16;

constexpr QStringView kMasked = u"\"***\"";
constexpr QStringView kStars = u"***";

bool isSecretKey(QStringView key)
{
    return key.compare(QLatin1String("password"), Qt::CaseInsensitive) == 0 ||
           key.compare(QLatin1String("token"), Qt::CaseInsensitive) == 0;
}

bool namesSecret(QStringView text)
{
    return text.contains(QLatin1String("password"), Qt::CaseInsensitive) ||
           text.contains(QLatin1String("token"), Qt::CaseInsensitive);
}

// A text rewritten from a source: it is copied once, from the first replacement on, in pieces
// between the replacements. Until then the source itself is the result.
class Rewrite {
public:
    explicit Rewrite(const QString& source) : source_(source) {}

    // Where source[begin, end) goes in the result: everything before it is appended first.
    QString& replace(qsizetype begin, qsizetype end)
    {
        if (!started_) {
            out_.reserve(source_.size() + 16);
            started_ = true;
        }
        out_.append(source_.constData() + copied_, begin - copied_);
        copied_ = end;
        return out_;
    }
    void replace(qsizetype begin, qsizetype end, QStringView with) { replace(begin, end).append(with); }

    // The result, and whether it differs from the source.
    bool finish(QString& result)
    {
        if (!started_) {
            result = source_;
            return false;
        }
        out_.append(source_.constData() + copied_, source_.size() - copied_);
        const bool changed = out_ != source_;
        result = changed ? std::move(out_) : source_;
        return changed;
    }

private:
    const QString& source_;
    QString out_;
    qsizetype copied_ = 0; // source_[0, copied_) is in out_
    bool started_ = false;
};

// Reading of a text by index, with the bounds checked by the caller.
class Text {
public:
    explicit Text(const QString& t) : p_(reinterpret_cast<const char16_t*>(t.utf16())), n_(t.size()) {}

    qsizetype size() const { return n_; }
    char16_t operator[](qsizetype i) const { return p_[i]; }
    QStringView mid(qsizetype i, qsizetype length) const { return QStringView(p_ + i, length); }
    bool isSpace(qsizetype i) const { return QChar::isSpace(p_[i]); }

    qsizetype indexOf(char16_t c, qsizetype from) const
    {
        const auto* hit = std::char_traits<char16_t>::find(p_ + from, n_ - from, c);
        return hit ? hit - p_ : -1;
    }

    qsizetype skipSpaces(qsizetype i) const
    {
        while (i < n_ && isSpace(i))
            ++i;
        return i;
    }

    // The index after the closing quote of the JSON string that starts at i, or -1 when it does
    // not close; escaped tells whether a backslash stands inside.
    qsizetype stringEnd(qsizetype i, bool& escaped) const
    {
        escaped = false;
        for (++i; i < n_; ++i) {
            const char16_t c = p_[i];
            if (c == u'"')
                return i + 1;
            if (c == u'\\') {
                escaped = true;
                ++i;
            }
        }
        return -1;
    }

    qsizetype stringEnd(qsizetype i) const
    {
        bool escaped;
        return stringEnd(i, escaped);
    }

    // The end of the JSON value that starts at i: a string, an object or array (to its matching
    // bracket, or the end of the text), or a bare word up to the next delimiter.
    qsizetype skipValue(qsizetype i) const
    {
        if (i >= n_)
            return i;
        if (p_[i] == u'"') {
            const qsizetype end = stringEnd(i);
            return end < 0 ? n_ : end;
        }
        if (p_[i] == u'{' || p_[i] == u'[') {
            int depth = 0;
            while (i < n_) {
                const char16_t c = p_[i];
                if (c == u'"') {
                    const qsizetype end = stringEnd(i);
                    if (end < 0)
                        return n_;
                    i = end;
                    continue;
                }
                if (c == u'{' || c == u'[')
                    ++depth;
                else if ((c == u'}' || c == u']') && --depth == 0)
                    return i + 1;
                ++i;
            }
            return i;
        }
        while (i < n_ && !isSpace(i) && p_[i] != u',' && p_[i] != u'}' && p_[i] != u']')
            ++i;
        return i;
    }

    // The backslashes right before position i.
    qsizetype backslashesBefore(qsizetype i) const
    {
        qsizetype n = 0;
        while (i - n > 0 && p_[i - n - 1] == u'\\')
            ++n;
        return n;
    }

    bool backslashesThenQuote(qsizetype i, qsizetype count) const
    {
        if (i + count >= n_ || p_[i + count] != u'"')
            return false;
        for (qsizetype k = i; k < i + count; ++k)
            if (p_[k] != u'\\')
                return false;
        return true;
    }

    // The length of a secret key name at i ("password" or "token" in any letter case), or 0.
    qsizetype secretNameAt(qsizetype i) const
    {
        if (i >= n_)
            return 0;
        // Only these ASCII letters start a name; other characters may fold to one.
        const char16_t c = p_[i] | 0x20;
        if (p_[i] < 0x80 && c != u'p' && c != u't')
            return 0;
        const QStringView rest(p_ + i, n_ - i);
        if (rest.startsWith(QLatin1String("password"), Qt::CaseInsensitive))
            return 8;
        if (rest.startsWith(QLatin1String("token"), Qt::CaseInsensitive))
            return 5;
        return 0;
    }

private:
    const char16_t* p_;
    qsizetype n_;
};

// The content of the JSON string token that starts with the quote at i and closes, unescaped.
void readString(const Text& t, qsizetype i, QString& decoded)
{
    decoded.resize(0);
    for (++i; i < t.size(); ++i) {
        // The run up to the next quote or backslash in one piece.
        qsizetype run = i;
        while (run < t.size() && t[run] != u'"' && t[run] != u'\\')
            ++run;
        if (run > i) {
            decoded += t.mid(i, run - i);
            i = run;
        }
        if (t[i] == u'"')
            return;
        ++i;
        switch (t[i]) {
        case u'n': decoded += QLatin1Char('\n'); break;
        case u'r': decoded += QLatin1Char('\r'); break;
        case u't': decoded += QLatin1Char('\t'); break;
        case u'b': decoded += QLatin1Char('\b'); break;
        case u'f': decoded += QLatin1Char('\f'); break;
        case u'u': {
            const QStringView hex = t.mid(i + 1, std::min<qsizetype>(4, t.size() - i - 1));
            bool ok =
                hex.size() == 4 && std::all_of(hex.begin(), hex.end(), [](QChar c) { return c.isLetterOrNumber(); });
            const ushort v = ok ? hex.toUShort(&ok, 16) : 0;
            if (ok) {
                decoded += QChar(v);
                i += 4;
            } else {
                decoded += QLatin1Char('u');
            }
            break;
        }
        default: decoded += QChar(t[i]); break; // \" \\ \/ and anything else as itself
        }
    }
}

// Appends s as a JSON string token: in quotes, with quotes, backslashes and control characters
// escaped; the runs between them in one piece.
void appendEncoded(QString& out, QStringView s)
{
    out += QLatin1Char('"');
    qsizetype run = 0;
    for (qsizetype i = 0; i < s.size(); ++i) {
        const char16_t c = s[i].unicode();
        if (c >= 0x20 && c != u'"' && c != u'\\')
            continue;
        out += s.mid(run, i - run);
        run = i + 1;
        switch (c) {
        case u'"': out += QLatin1String("\\\""); break;
        case u'\\': out += QLatin1String("\\\\"); break;
        case u'\n': out += QLatin1String("\\n"); break;
        case u'\r': out += QLatin1String("\\r"); break;
        case u'\t': out += QLatin1String("\\t"); break;
        default: out += QStringLiteral("\\u%1").arg(int(c), 4, 16, QLatin1Char('0'));
        }
    }
    out += s.mid(run);
    out += QLatin1Char('"');
}

bool maskTokens(const QString& t, int depth, QString& out);

// The level of escaping of a quote after this many backslashes: 2^k - 1 of them (modulo 2^(k+1))
// make level k; kMaxDepth for more than that counts.
int quoteLevel(qsizetype backslashes)
{
    int level = 0;
    while (level < kMaxDepth && ((backslashes + 1) >> level & 1) == 0)
        ++level;
    return level;
}

// The next secret key name that stands right after a quote, at or after from: its index and
// length; -1 when there is none.
qsizetype nextSecretName(const Text& t, qsizetype from, qsizetype& length)
{
    for (qsizetype q = t.indexOf(u'"', std::max<qsizetype>(from - 1, 0)); q >= 0; q = t.indexOf(u'"', q + 1)) {
        length = t.secretNameAt(q + 1);
        if (length > 0)
            return q + 1;
    }
    return -1;
}

// Masks "key": value pairs with a secret key wherever their quotes stand, at any level of
// escaping, whether or not the text around is JSON. A quote escaped to level k is preceded by
// 2^k - 1 backslashes (level 0: a plain quote); a string value at that level ends at the first
// quote whose backslashes count 2^k - 1 modulo 2^(k+1). Only characters inside the value are
// replaced, so the text keeps its structure.
bool maskPairs(const QString& text, QString& result)
{
    const Text t(text);
    Rewrite out(text);
    qsizetype copied = 0; // replacements end here at most
    qsizetype length = 0;
    for (qsizetype hit = nextSecretName(t, 0, length); hit >= 0; hit = nextSecretName(t, hit + 1, length)) {
        if (hit == 0 || hit < copied || t[hit - 1] != u'"')
            continue;
        const int level = quoteLevel(t.backslashesBefore(hit - 1));
        if (level >= kMaxDepth)
            continue;
        const qsizetype escapes = (qsizetype(1) << level) - 1;
        const qsizetype modulus = qsizetype(1) << (level + 1);
        if (!t.backslashesThenQuote(hit + length, escapes))
            continue;
        const qsizetype colon = t.skipSpaces(hit + length + escapes + 1);
        if (colon >= t.size() || t[colon] != u':')
            continue;
        const qsizetype value = t.skipSpaces(colon + 1);
        qsizetype begin = value, end = value;
        QStringView replacement = kStars;
        if (t.backslashesThenQuote(value, escapes)) {
            // The value ends at its closing quote, or at a quote of an outer level (a value cut
            // short): neither that quote nor its backslashes are masked.
            begin = end = value + escapes + 1;
            for (; end < t.size(); ++end) {
                end = t.indexOf(u'"', end);
                if (end < 0) {
                    end = t.size();
                    break;
                }
                const qsizetype r = t.backslashesBefore(end);
                if (r % modulus == escapes) {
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
            while (end < t.size() && !t.isSpace(end) && t[end] != u',' && t[end] != u'}' && t[end] != u']' &&
                   t[end] != u'\\' && t[end] != u'"')
                ++end;
        }
        if (end == begin || t.mid(begin, end - begin) == replacement)
            continue;
        out.replace(begin, end, replacement);
        copied = end;
    }
    return out.finish(result);
}

// A string token t[begin, end) with its content: kept as written unless something inside it
// was masked.
void maskString(Rewrite& out, const Text& t, qsizetype begin, qsizetype end, const QString& decoded, int depth)
{
    if (depth >= kMaxDepth) {
        if (namesSecret(decoded) && t.mid(begin, end - begin) != kMasked)
            out.replace(begin, end, kMasked);
        return;
    }
    // Without a quote there is no key inside: nothing to mask.
    if (!decoded.contains(QLatin1Char('"')))
        return;
    QString masked;
    if (maskTokens(decoded, depth + 1, masked))
        appendEncoded(out.replace(begin, end), masked);
}

// The JSON tokens of a text: values under a secret key, and the strings inside strings.
bool maskTokenValues(const QString& text, int depth, QString& result)
{
    const Text t(text);
    Rewrite out(text);
    QString decoded;
    for (qsizetype i = t.indexOf(u'"', 0); i >= 0; i = t.indexOf(u'"', i)) {
        bool escaped = false;
        const qsizetype end = t.stringEnd(i, escaped);
        if (end < 0) // a quote that never closes: the rest is plain text
            break;
        // Without a backslash the content is the text between the quotes, with no quote in it.
        QStringView content = t.mid(i + 1, end - i - 2);
        if (escaped) {
            readString(t, i, decoded);
            content = decoded;
        }
        const qsizetype colon = t.skipSpaces(end);
        if (colon < t.size() && t[colon] == u':' && isSecretKey(content)) {
            const qsizetype value = t.skipSpaces(colon + 1);
            const qsizetype valueEnd = t.skipValue(value);
            // "" and nothing else decodes to an empty text.
            const bool emptyString = valueEnd == value + 2 && t[value] == u'"' && t[value + 1] == u'"';
            if (!emptyString && valueEnd != value && t.mid(value, valueEnd - value) != kMasked)
                out.replace(value, valueEnd, kMasked);
            i = valueEnd;
            continue;
        }
        if (escaped || depth >= kMaxDepth) {
            if (!escaped)
                decoded = content.toString();
            maskString(out, t, i, end, decoded, depth);
        }
        i = end;
    }
    return out.finish(result);
}

// Both passes: the JSON tokens, then the pairs the tokens did not line up with (text that is no
// JSON, escaped quotes). Whether out differs from t.
bool maskTokens(const QString& t, int depth, QString& out)
{
    QString tokens;
    const bool changed = maskTokenValues(t, depth, tokens);
    if (!maskPairs(tokens, out))
        return changed;
    return !changed || out != t;
}

} // namespace

QString MaskSecretsText(const QString& text)
{
    QString out;
    maskTokens(text, 0, out);
    return out;
}

QByteArray MaskSecrets(const QByteArray& text)
{
    QString in = QString::fromUtf8(text);
    QString out;
    if (!maskTokens(in, 0, out))
        return text; // untouched bytes stay as they came
    in = QString(); // one large buffer less while the bytes are written
    return out.toUtf8();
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
