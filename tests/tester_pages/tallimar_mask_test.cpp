// The log masking on generated texts. Secret pairs are planted among JSON-like pieces (names in any
// letter case, with the characters that fold to their letters or with escapes, several kinds of
// space, values of every type, escapes, invalid UTF-8), inside strings escaped at several levels,
// in texts cut short and with lone surrogates. The generator keeps, for every piece it writes,
// what the masked text holds in its place: the masked text holds none of the planted values and
// is, byte for byte, the input with exactly those values replaced by the mask.
#include "tester/pages/payments/tallimar_mask.h"

#include <QByteArrayList>

#include <gtest/gtest.h>

#include <random>
#include <vector>

namespace {

// text as the content of a JSON string: quotes, backslashes and control characters escaped.
QByteArray escaped(const QByteArray& text)
{
    QByteArray out;
    for (const char c : text) {
        switch (c) {
        case '"': out += "\\\""; break;
        case '\\': out += "\\\\"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        case '\t': out += "\\t"; break;
        default:
            if (uchar(c) < 0x20)
                out += "\\u00" + QByteArray::number(uchar(c), 16).rightJustified(2, '0');
            else
                out += c;
        }
    }
    return out;
}

// A piece of a generated text.
struct Piece {
    enum Kind {
        Kept,        // stays as it is
        Close,       // stays: the closing quote of a string that holds a whole text
        StringValue, // a string under a secret name
        BareValue,   // any other value under a secret name
        WholeString, // a string nested too deep to be searched that names a secret
    };
    Piece(Kind kind, const QByteArray& text, const QByteArray& masked, const QByteArrayList& secrets = {})
        : kind(kind), text(text), masked(masked), open(kind == StringValue ? 1 : 0), secrets(secrets)
    {
    }

    Kind kind;
    QByteArray text;
    QByteArray masked;      // what stands in its place where the strings around are read whole
    qsizetype open;         // a string value: the length of its opening quote
    QByteArrayList secrets; // words of the value that must not reach the output
    int level = 0;          // the strings around it
    bool wholeOnly = false; // masked only where the strings around are read whole
};

// A generated text as pieces, with the masked text expected of it.
class Text {
public:
    void kept(const QByteArray& text) { pieces_.push_back({Piece::Kept, text, text}); }
    void add(const Piece& piece) { pieces_.push_back(piece); }

    // inner as a string of this text.
    void nest(const Text& inner)
    {
        kept("\"");
        for (Piece p : inner.pieces_) {
            p.open = escaped(p.text.left(p.open)).size();
            p.text = escaped(p.text);
            p.masked = escaped(p.masked);
            ++p.level;
            pieces_.push_back(p);
        }
        pieces_.push_back({Piece::Close, "\"", "\""});
    }

    // inner as a string of this text that lies too deep to be searched and names a secret.
    void nestTooDeep(const Text& inner)
    {
        Piece p(Piece::WholeString, '"' + escaped(inner.input()) + '"', R"("***")", inner.secrets());
        p.wholeOnly = true;
        pieces_.push_back(p);
    }

    QByteArray input() const
    {
        QByteArray out;
        for (const Piece& p : pieces_)
            out += p.text;
        return out;
    }

    // The masked text of the input's first `cut` bytes (all of them for -1). Where the strings
    // around are read whole, a secret value is replaced by "***" (a string's content by ***, an
    // empty string stays). Where a cut leaves a string of the outermost text open, the values
    // inside it are masked where they stand, a bare value by ***. A value the cut runs through is
    // masked to the end: outside strings as "***", inside one as *** (after a string's opening
    // quote).
    QByteArray output(qsizetype cut = -1) const
    {
        QByteArray out;
        qsizetype at = 0;
        for (size_t i = 0; i < pieces_.size() && (cut < 0 || at < cut); ++i) {
            const Piece& p = pieces_[i];
            const qsizetype end = at + p.text.size();
            if (p.kind == Piece::Kept || p.kind == Piece::Close) {
                out += cut < 0 ? p.text : p.text.left(cut - at);
            } else if (cut < 0 || end <= cut) {
                const bool inPlace = cut >= 0 && p.level > 0 && leftOpen(i, cut);
                out += inPlace && p.kind == Piece::BareValue ? QByteArray("***") : p.masked;
            } else if (p.level == 0) {
                out += R"("***")";
            } else if (p.kind == Piece::StringValue) {
                out += cut - at > p.open ? p.text.left(p.open) + "***" : p.text.left(cut - at);
            } else {
                out += "***";
            }
            at = end;
        }
        return out;
    }

    // The planted values wholly within the input's first `cut` bytes.
    QByteArrayList secrets(qsizetype cut = -1) const
    {
        QByteArrayList out;
        qsizetype at = 0;
        for (const Piece& p : pieces_) {
            at += p.text.size();
            if (cut >= 0 && at > cut)
                break;
            out += p.secrets;
        }
        return out;
    }

    // A place to cut the input at random, between characters, where the cut leaves no value that
    // is masked only when read whole inside a string left open.
    qsizetype someCut(std::mt19937& rng) const
    {
        const QByteArray in = input();
        qsizetype cut = std::uniform_int_distribution<qsizetype>(0, in.size())(rng);
        for (;;) {
            while (cut < in.size() && (uchar(in[cut]) & 0xC0) == 0x80)
                --cut;
            if (cutAllowed(cut))
                return cut;
            cut = std::uniform_int_distribution<qsizetype>(0, cut - 1)(rng);
        }
    }

private:
    // Whether the string of the outermost text around piece i is still open after `cut` bytes.
    bool leftOpen(size_t i, qsizetype cut) const
    {
        qsizetype at = 0;
        for (size_t k = 0; k < pieces_.size(); ++k) {
            at += pieces_[k].text.size();
            if (k > i && pieces_[k].kind == Piece::Close && pieces_[k].level == 0)
                return at > cut;
        }
        return true;
    }

    bool cutAllowed(qsizetype cut) const
    {
        qsizetype at = 0;
        for (size_t i = 0; i < pieces_.size() && at < cut; ++i) {
            if (pieces_[i].wholeOnly && pieces_[i].level > 0 && leftOpen(i, cut))
                return false;
            at += pieces_[i].text.size();
        }
        return true;
    }

    std::vector<Piece> pieces_;
};

// Pieces outside strings.
const QByteArray kFiller[] = {
    // Escapes, which are none outside strings.
    R"(\)", R"(\\)", R"(\n)", R"(\u0022)", R"(\u0x22)", R"(\u00)", R"(\uD800)", R"(\u006f)", R"(\/)", R"(\u001f)",
    // Spaces, brackets, words and characters of several lengths in UTF-8.
    ":", " ", "\t", "\n", "\u00A0", "\u3000", "{", "}", "[", "]", ",", "***", "x", "12", "true", "\u00E9",
    "\u041A\u043E", "\U0001F600",
    // Invalid UTF-8, a control character, and the two private characters that the surrogate test
    // turns into lone surrogates.
    "\xFF", "\x01", "\uE000", "\uE001"};

// More for the content of strings: quotes and escaped quotes at several levels.
const QByteArray kQuotes[] = {R"(")", R"(\")", R"(\\\")", R"(\\\\\\\")", R"("")", R"("***")"};

// Strings that name a secret without being a secret pair.
const QByteArray kNamingStrings[] = {R"("a token")", R"(["Password"])", R"("tokenExpirationDate":"d")",
                                     R"("passwordHint":"h")", R"({"myToken":"v"})"};

class Generator {
public:
    explicit Generator(unsigned seed) : rng(seed) {}

    std::mt19937 rng;
    bool plainNames = false; // no name spelt with an escape

    int pick(int count) { return std::uniform_int_distribution<int>(0, count - 1)(rng); }
    bool chance(int percent) { return pick(100) < percent; }

    template <typename T, size_t N>
    const T& any(const T (&items)[N])
    {
        return items[pick(int(N))];
    }

    // Text for the content of a string, from the filler and the quotes.
    QByteArray content(int count)
    {
        QByteArray out;
        for (int i = 0; i < count; ++i)
            out += chance(25) ? any(kQuotes) : any(kFiller);
        return out;
    }

    QByteArray word() { return "Q" + QByteArray::number(++serial_) + "q"; }
    QByteArray number() { return QByteArray::number(9000000 + ++serial_); }

    void separator(Text& t)
    {
        static const QByteArray kSeparators[] = {",", " ", ", ", "\n", "\t", " , "};
        t.kept(any(kSeparators));
    }

    void filler(Text& t)
    {
        const int kind = pick(10);
        if (kind < 7)
            t.kept(any(kFiller));
        else if (kind < 9)
            t.kept('"' + escaped(content(pick(4))) + '"');
        else
            t.kept(any(kNamingStrings));
    }

    // A value for a secret name, of any type; one with a word in it keeps that word secret.
    Piece value()
    {
        switch (pick(10)) {
        case 0:
        case 1:
        case 2:
        case 3: {
            const QByteArray secret = word();
            // The content may hold secret pairs of its own: masked with the rest.
            const QByteArray inner = chance(20) ? QByteArray(R"("token":")") : QByteArray();
            return {Piece::StringValue,
                    '"' + escaped(content(pick(3)) + inner + secret + content(pick(3))) + '"',
                    R"("***")",
                    {secret}};
        }
        case 4: return {Piece::StringValue, R"("")", R"("")"};
        case 5:
        case 6: {
            const QByteArray secret = number();
            return {Piece::BareValue, chance(50) ? secret : QByteArray("-" + secret + ".5e3"), R"("***")", {secret}};
        }
        case 7: return {Piece::BareValue, chance(50) ? "true" : "null", R"("***")"};
        default: {
            const QByteArray secret = word();
            const QByteArray kValues[] = {R"({"v":")" + secret + R"("})", R"([1,")" + secret + R"(",{}])",
                                          R"({"password":")" + secret + R"(","a":[]})", "{}", "[]"};
            const QByteArray& text = any(kValues);
            Piece p(Piece::BareValue, text, R"("***")",
                    text.contains(secret) ? QByteArrayList{secret} : QByteArrayList());
            p.wholeOnly = true; // masked where it stands only up to its first delimiter
            return p;
        }
        }
    }

    // A secret pair. Names spelt with an escape, and spaces that a string escapes, are read as such
    // only where the strings around are read whole.
    void pair(Text& t, Piece value)
    {
        static const QByteArray kNames[] = {"token",    "Token",      "TOKEN",      "password",     "Password",
                                            "PASSWORD", "to\u212Aen", "TO\u212AEN", "pa\u017Fsword"};
        static const QByteArray kEscapedNames[] = {R"(t\u006fken)", R"(Passw\u006frd)", R"(\u0074oken)"};
        static const QByteArray kSpaces[] = {"", "", " ", "  ", "\u00A0", "\u3000"};
        static const QByteArray kEscapedSpaces[] = {"\t", "\n", " \r\n"};
        const bool escapedName = !plainNames && chance(10);
        const bool escapedSpace = chance(10);
        const QByteArray name = escapedName ? any(kEscapedNames) : any(kNames);
        const QByteArray before = escapedSpace && chance(50) ? any(kEscapedSpaces) : any(kSpaces);
        const QByteArray after = escapedSpace ? any(kEscapedSpaces) : any(kSpaces);
        t.kept('"' + name + '"' + before + ':' + after);
        value.wholeOnly = value.wholeOnly || escapedName || escapedSpace;
        t.add(value);
    }

    // Filler and secret pairs, apart.
    void items(Text& t, int count)
    {
        for (int i = 0; i < count; ++i) {
            if (i > 0)
                separator(t);
            if (chance(20))
                pair(t, value());
            else
                filler(t);
        }
    }

private:
    int serial_ = 0;
};

// Masks the texts and compares; the first few that differ are reported with their bytes.
class Check {
public:
    ~Check() { EXPECT_EQ(failures_, 0) << "of " << checked_ << " texts"; }

    // As bytes, whole or cut.
    void operator()(const Text& text, qsizetype cut = -1)
    {
        const QByteArray whole = text.input();
        const QByteArray in = cut < 0 ? whole : whole.left(cut);
        const QByteArray raw = text.output(cut);
        // Text that is no UTF-8 is read as QString::fromUtf8 reads it where anything is masked.
        const QByteArray expected = raw == in ? in : QString::fromUtf8(raw).toUtf8();
        const QByteArray actual = MaskSecrets(in);
        QByteArrayList left;
        for (const QByteArray& s : text.secrets(cut))
            if (actual.contains(s))
                left += s;
        report(actual == expected && left.isEmpty(), in, expected, actual, left);
    }

    // As a QString in which the two private characters of the filler are lone surrogates.
    void asText(const Text& text)
    {
        const auto withSurrogates = [](const QByteArray& utf8) {
            return QString::fromUtf8(utf8).replace(QChar(0xE000), QChar(0xD800)).replace(QChar(0xE001), QChar(0xDC00));
        };
        const QString in = withSurrogates(text.input());
        const QString actual = MaskSecretsText(in);
        QByteArrayList left;
        for (const QByteArray& s : text.secrets())
            if (actual.contains(QLatin1String(s)))
                left += s;
        report(actual == withSurrogates(text.output()) && left.isEmpty(), in.toUtf8(),
               withSurrogates(text.output()).toUtf8(), actual.toUtf8(), left);
    }

private:
    void report(bool passed, const QByteArray& in, const QByteArray& expected, const QByteArray& actual,
                const QByteArrayList& left)
    {
        ++checked_;
        if (passed || ++failures_ > 5)
            return;
        ADD_FAILURE() << "input " << in.toHex().constData() << "\n  in:       " << in.constData()
                      << "\n  expected: " << expected.constData() << "\n  actual:   " << actual.constData()
                      << "\n  secrets left: " << left.join(' ').constData();
    }

    int failures_ = 0;
    int checked_ = 0;
};

TEST(TallimarMask, SecretsGoneAndTheRestKeptInGeneratedTexts)
{
    Generator g(20240611);
    Check check;
    for (int n = 0; n < 30000; ++n) {
        Text t;
        g.items(t, 1 + g.pick(40));
        check(t);
    }
}

// Strings holding texts with secrets, one to four levels deep and, a few times, deeper than the
// masking searches (each level doubles the backslashes); each text whole and cut at random.
TEST(TallimarMask, SecretsGoneAndTheRestKeptInEscapedAndCutTexts)
{
    Generator g(7);
    Check check;
    for (int n = 0; n < 6000; ++n) {
        const bool deepest = n % 2000 == 0;
        // Below the deepest level searched, names are looked for as they are written.
        g.plainNames = deepest;
        Text inner;
        inner.kept("{");
        g.items(inner, deepest ? 3 : 1 + g.pick(30));
        g.separator(inner);
        const QByteArray secret = g.word();
        g.pair(inner, {Piece::StringValue, '"' + escaped(g.content(3) + secret) + '"', R"("***")", {secret}});
        inner.kept("}");
        g.plainNames = false;
        const int depth = deepest ? 17 : 1 + g.pick(4);
        for (int level = 0; level < depth; ++level) {
            Text outer;
            outer.kept(R"({"error":)");
            if (deepest && level == 0) {
                outer.nestTooDeep(inner);
                outer.kept(R"(,"a":)");
                Text naming;
                naming.kept("a token");
                outer.nestTooDeep(naming);
            } else {
                outer.nest(inner);
                outer.kept(",");
                if (deepest)
                    outer.kept(R"("a":"a token")");
                else
                    g.items(outer, 1 + g.pick(2));
            }
            outer.kept("}");
            inner = outer;
        }
        check(inner);
        if (!deepest)
            check(inner, inner.someCut(g.rng));
    }
}

// Many secret pairs in one string, one to three levels deep, with values of every kind; whole
// and cut at random.
TEST(TallimarMask, SecretsGoneAndTheRestKeptInLongEscapedTexts)
{
    Generator g(11);
    Check check;
    for (int n = 0; n < 300; ++n) {
        Text inner;
        inner.kept("{");
        for (int k = 1 + g.pick(300); k > 0; --k) {
            if (k % 2 == 0)
                inner.kept(R"("x":1,)");
            g.pair(inner, g.value());
            inner.kept(",");
            if (k % 29 == 0)
                g.filler(inner);
            inner.kept(" ");
        }
        inner.kept("}");
        for (int level = 1 + g.pick(3); level > 0; --level) {
            Text outer;
            outer.kept(R"({"error":)");
            outer.nest(inner);
            outer.kept("}");
            inner = outer;
        }
        check(inner);
        check(inner, inner.someCut(g.rng));
    }
}

TEST(TallimarMask, SecretsGoneAndTheRestKeptInTextsWithLoneSurrogates)
{
    Generator g(3);
    Check check;
    for (int n = 0; n < 5000; ++n) {
        Text t;
        g.items(t, g.pick(15));
        g.separator(t);
        t.kept(n % 2 ? "\uE000" : "\uE001");
        g.separator(t);
        g.items(t, g.pick(15));
        if (n % 3 == 0) {
            // Lone surrogates also inside a string in which a secret is masked.
            Text inner;
            g.items(inner, 1 + g.pick(10));
            g.separator(inner);
            inner.kept(n % 2 ? "\uE001" : "\uE000");
            g.separator(inner);
            g.pair(inner, g.value());
            g.separator(t);
            t.kept(R"({"error":)");
            t.nest(inner);
            t.kept("}");
        }
        check.asText(t);
    }
}

} // namespace
