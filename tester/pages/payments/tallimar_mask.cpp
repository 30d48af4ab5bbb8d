#include "tester/pages/payments/tallimar_mask.h"

#include <QUrl>

#include <algorithm>

namespace {

// Strings inside strings are searched this deep; a deeper one that names a secret is masked whole.
constexpr int kMaxDepth = 16;

const QString kMasked = QStringLiteral("\"***\"");

bool isSecretKey(const QString& key)
{
    return key.compare(QLatin1String("password"), Qt::CaseInsensitive) == 0 ||
           key.compare(QLatin1String("token"), Qt::CaseInsensitive) == 0;
}

bool namesSecret(const QString& text)
{
    return text.contains(QLatin1String("password"), Qt::CaseInsensitive) ||
           text.contains(QLatin1String("token"), Qt::CaseInsensitive);
}

// The JSON string token that starts with the quote at i: the index after its closing quote, or
// -1 when it does not close. Its content, unescaped, goes to decoded.
qsizetype readString(const QString& t, qsizetype i, QString& decoded)
{
    decoded.clear();
    for (++i; i < t.size(); ++i) {
        // The run up to the next quote or backslash in one piece.
        qsizetype run = i;
        while (run < t.size() && t[run] != QLatin1Char('"') && t[run] != QLatin1Char('\\'))
            ++run;
        if (run > i) {
            decoded += QStringView(t).mid(i, run - i);
            i = run;
            if (i >= t.size())
                break;
        }
        if (t[i] == QLatin1Char('"'))
            return i + 1;
        if (++i >= t.size())
            return -1;
        switch (t[i].unicode()) {
        case 'n': decoded += QLatin1Char('\n'); break;
        case 'r': decoded += QLatin1Char('\r'); break;
        case 't': decoded += QLatin1Char('\t'); break;
        case 'b': decoded += QLatin1Char('\b'); break;
        case 'f': decoded += QLatin1Char('\f'); break;
        case 'u': {
            const QStringView hex = QStringView(t).mid(i + 1, 4);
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
        default: decoded += t[i]; break; // \" \\ \/ and anything else as itself
        }
    }
    return -1;
}

// The index after the closing quote of the JSON string that starts at i, or -1 when it does not
// close: where readString ends, without decoding.
qsizetype stringEnd(const QString& t, qsizetype i)
{
    for (++i; i < t.size(); ++i) {
        if (t[i] == QLatin1Char('"'))
            return i + 1;
        if (t[i] == QLatin1Char('\\'))
            ++i;
    }
    return -1;
}

qsizetype skipSpaces(const QString& t, qsizetype i)
{
    while (i < t.size() && t[i].isSpace())
        ++i;
    return i;
}

// The end of the JSON value that starts at i: a string, an object or array (to its matching
// bracket, or the end of the text), or a bare word up to the next delimiter.
qsizetype skipValue(const QString& t, qsizetype i)
{
    if (i >= t.size())
        return i;
    if (t[i] == QLatin1Char('"')) {
        const qsizetype end = stringEnd(t, i);
        return end < 0 ? t.size() : end;
    }
    if (t[i] == QLatin1Char('{') || t[i] == QLatin1Char('[')) {
        int depth = 0;
        while (i < t.size()) {
            const QChar c = t[i];
            if (c == QLatin1Char('"')) {
                const qsizetype end = stringEnd(t, i);
                if (end < 0)
                    return t.size();
                i = end;
                continue;
            }
            if (c == QLatin1Char('{') || c == QLatin1Char('['))
                ++depth;
            else if ((c == QLatin1Char('}') || c == QLatin1Char(']')) && --depth == 0)
                return i + 1;
            ++i;
        }
        return i;
    }
    while (i < t.size() && !t[i].isSpace() && t[i] != QLatin1Char(',') && t[i] != QLatin1Char('}') &&
           t[i] != QLatin1Char(']'))
        ++i;
    return i;
}

// Appends s as a JSON string token: in quotes, with quotes, backslashes and control characters
// escaped; the runs between them in one piece.
void appendEncoded(QString& out, const QString& s)
{
    out += QLatin1Char('"');
    qsizetype run = 0;
    for (qsizetype i = 0; i < s.size(); ++i) {
        const char16_t c = s[i].unicode();
        if (c >= 0x20 && c != u'"' && c != u'\\')
            continue;
        out += QStringView(s).mid(run, i - run);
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
    out += QStringView(s).mid(run);
    out += QLatin1Char('"');
}

QString maskTokens(const QString& t, int depth);

// The backslashes right before position i.
qsizetype backslashesBefore(const QString& t, qsizetype i)
{
    qsizetype n = 0;
    while (i - n > 0 && t[i - n - 1] == QLatin1Char('\\'))
        ++n;
    return n;
}

bool backslashesThenQuote(const QString& t, qsizetype i, qsizetype count)
{
    if (i + count >= t.size() || t[i + count] != QLatin1Char('"'))
        return false;
    for (qsizetype k = i; k < i + count; ++k)
        if (t[k] != QLatin1Char('\\'))
            return false;
    return true;
}

// The level of escaping of a quote after this many backslashes: 2^k - 1 of them (modulo 2^(k+1))
// make level k; kMaxDepth for more than that counts.
int quoteLevel(qsizetype backslashes)
{
    int level = 0;
    while (level < kMaxDepth && ((backslashes + 1) >> level & 1) == 0)
        ++level;
    return level;
}

// The secret key names of a text that stand right after a quote, in order: one pass over the
// quotes, each looked at once.
class SecretNames {
public:
    explicit SecretNames(const QString& t) : t_(t) {}

    // Where the next such name starts at or after from, and its length; -1 when none.
    qsizetype next(qsizetype from, qsizetype& length) const
    {
        for (qsizetype q = t_.indexOf(QLatin1Char('"'), std::max<qsizetype>(from - 1, 0)); q >= 0;
             q = t_.indexOf(QLatin1Char('"'), q + 1)) {
            const QStringView rest = QStringView(t_).mid(q + 1);
            if (rest.startsWith(QLatin1String("password"), Qt::CaseInsensitive)) {
                length = 8;
                return q + 1;
            }
            if (rest.startsWith(QLatin1String("token"), Qt::CaseInsensitive)) {
                length = 5;
                return q + 1;
            }
        }
        return -1;
    }

private:
    const QString& t_;
};

// Masks "key": value pairs with a secret key wherever their quotes stand, at any level of
// escaping, whether or not the text around is JSON. A quote escaped to level k is preceded by
// 2^k - 1 backslashes (level 0: a plain quote); a string value at that level ends at the first
// quote whose backslashes count 2^k - 1 modulo 2^(k+1). Only characters inside the value are
// replaced, so the text keeps its structure.
QString maskPairs(const QString& t)
{
    QString out;
    qsizetype copied = 0; // t[0, copied) is in out
    qsizetype length = 0;
    const SecretNames names(t);
    for (qsizetype hit = names.next(0, length); hit >= 0; hit = names.next(hit + 1, length)) {
        if (hit == 0 || hit < copied || t[hit - 1] != QLatin1Char('"'))
            continue;
        const int level = quoteLevel(backslashesBefore(t, hit - 1));
        if (level >= kMaxDepth)
            continue;
        const qsizetype escapes = (qsizetype(1) << level) - 1;
        const qsizetype modulus = qsizetype(1) << (level + 1);
        if (!backslashesThenQuote(t, hit + length, escapes))
            continue;
        const qsizetype colon = skipSpaces(t, hit + length + escapes + 1);
        if (colon >= t.size() || t[colon] != QLatin1Char(':'))
            continue;
        const qsizetype value = skipSpaces(t, colon + 1);
        qsizetype begin = value, end = value;
        QString replacement = QStringLiteral("***");
        if (backslashesThenQuote(t, value, escapes)) {
            // The value ends at its closing quote, or at a quote of an outer level (a value cut
            // short): neither that quote nor its backslashes are masked.
            begin = end = value + escapes + 1;
            for (; end < t.size(); ++end) {
                if (t[end] != QLatin1Char('"'))
                    continue;
                const qsizetype r = backslashesBefore(t, end);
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
            end = skipValue(t, value);
            replacement = kMasked;
        } else {
            while (end < t.size() && !t[end].isSpace() && t[end] != QLatin1Char(',') && t[end] != QLatin1Char('}') &&
                   t[end] != QLatin1Char(']') && t[end] != QLatin1Char('\\') && t[end] != QLatin1Char('"'))
                ++end;
        }
        if (end == begin || QStringView(t).mid(begin, end - begin) == replacement)
            continue;
        out += QStringView(t).mid(copied, begin - copied);
        out += replacement;
        copied = end;
    }
    if (copied == 0)
        return t;
    out += QStringView(t).mid(copied);
    return out;
}

// A string value: kept as written unless something inside it was masked.
void maskStringValue(QString& out, QStringView token, const QString& decoded, int depth)
{
    if (depth >= kMaxDepth) {
        if (namesSecret(decoded))
            out += kMasked;
        else
            out += token;
        return;
    }
    // Without a quote there is no key inside: nothing to mask.
    if (!decoded.contains(QLatin1Char('"'))) {
        out += token;
        return;
    }
    const QString masked = maskTokens(decoded, depth + 1);
    if (masked == decoded)
        out += token;
    else
        appendEncoded(out, masked);
}

QString maskTokens(const QString& t, int depth)
{
    QString out;
    out.reserve(t.size());
    QString decoded;
    qsizetype i = 0;
    while (i < t.size()) {
        if (t[i] != QLatin1Char('"')) {
            // Up to the next quote in one piece.
            qsizetype next = t.indexOf(QLatin1Char('"'), i);
            if (next < 0)
                next = t.size();
            out += QStringView(t).mid(i, next - i);
            i = next;
            continue;
        }
        const qsizetype end = readString(t, i, decoded);
        if (end < 0) { // a quote that never closes: the rest is plain text
            out += QStringView(t).mid(i);
            break;
        }
        const qsizetype colon = skipSpaces(t, end);
        if (colon < t.size() && t[colon] == QLatin1Char(':') && isSecretKey(decoded)) {
            const qsizetype value = skipSpaces(t, colon + 1);
            const qsizetype valueEnd = skipValue(t, value);
            out += QStringView(t).mid(i, value - i);
            // "" and nothing else decodes to an empty text.
            const bool emptyString =
                valueEnd == value + 2 && t[value] == QLatin1Char('"') && t[value + 1] == QLatin1Char('"');
            if (emptyString || valueEnd == value)
                out += QStringView(t).mid(value, valueEnd - value);
            else
                out += kMasked;
            i = valueEnd;
            continue;
        }
        maskStringValue(out, QStringView(t).mid(i, end - i), decoded, depth);
        i = end;
    }
    // Pairs the tokens did not line up with (text that is no JSON, escaped quotes).
    return maskPairs(out);
}

} // namespace

QString MaskSecretsText(const QString& text) { return maskTokens(text, 0); }

QByteArray MaskSecrets(const QByteArray& text)
{
    const QString in = QString::fromUtf8(text);
    const QString out = MaskSecretsText(in);
    return out == in ? text : out.toUtf8(); // untouched bytes stay as they came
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
