// The log masking compared with its earlier routine on generated texts: JSON-like pieces around
// secret names (with the characters that fold to their letters), escaping at several levels,
// texts cut short, invalid UTF-8 and lone surrogates.
#include "tester/pages/payments/tallimar_mask.h"
#include "tests/tester_pages/tallimar_mask_reference.h"

#include <gtest/gtest.h>

#include <random>

namespace {

const QByteArray kPieces[] = {
    R"(")",      R"(\)",       R"(\")",         R"(\\\")",     R"(\\\\\\\")", "token",     "Token",     "PASSWORD",
    "password",  "to\xE2\x84\xAA" "en", "pa\xC5\xBFsword", ":", " ",   "\t",          "\xC2\xA0", "\xE3\x80\x80",
    "{",         "}",          "[",             "]",           ",",         "***",       R"("***")",  "x",
    "12",        "true",       R"(\u0022)",     R"(\u0x22)",   R"(\u00)",   R"(\n)",     "\n",        R"(\uD800)",
    R"(\u006f)", "\xC3\xA9",   "\xD0\x9A\xD0\xBE", "\xFF",     R"("")",     R"(\/)",     R"(\u001f)", R"("token":)",
    R"(\"Password\":\")", "\x01", R"(\\)", "\xF0\x9F\x98\x80", "\"to\xE2\x84\xAA" "en\":\"",
    "\\\"pa\xC5\xBFsword\\\": ", "\"TO\xE2\x84\xAA" "EN\" : 1",
};

QByteArray pieces(std::mt19937& rng, int count)
{
    std::uniform_int_distribution<int> pick(0, int(std::size(kPieces)) - 1);
    QByteArray out;
    for (int i = 0; i < count; ++i)
        out += kPieces[pick(rng)];
    return out;
}

// text as the content of a JSON string.
QByteArray escaped(const QByteArray& text)
{
    QByteArray out;
    for (char c : text) {
        if (c == '"' || c == '\\')
            out += '\\';
        out += c;
    }
    return out;
}

// Texts that differ are reported with their bytes, the first few only.
class Compare {
public:
    ~Compare() { EXPECT_EQ(failures_, 0); }

    void operator()(const QByteArray& in)
    {
        if (failures_ >= 5)
            return;
        const QByteArray expected = ReferenceMaskSecrets(in);
        const QByteArray actual = MaskSecrets(in);
        if (actual != expected) {
            ++failures_;
            ADD_FAILURE() << "input " << in.toHex().constData() << "\n  in: " << in.constData()
                          << "\n  expected: " << expected.constData() << "\n  actual:   " << actual.constData();
        }
    }

private:
    int failures_ = 0;
};

TEST(TallimarMask, SameAsTheEarlierRoutineOnGeneratedTexts)
{
    std::mt19937 rng(20240611);
    Compare same;
    std::uniform_int_distribution<int> length(1, 40);
    for (int n = 0; n < 30000; ++n)
        same(pieces(rng, length(rng)));
}

TEST(TallimarMask, SameAsTheEarlierRoutineOnEscapedAndCutTexts)
{
    std::mt19937 rng(7);
    Compare same;
    std::uniform_int_distribution<int> length(1, 30), levels(1, 4);
    for (int n = 0; n < 6000; ++n) {
        // Past the deepest level searched a few times, from a short text (each level doubles the
        // backslashes).
        const bool deepest = n % 2000 == 0;
        QByteArray inner = deepest ? pieces(rng, 3) + R"({"token":"t"})"
                                   : "{" + pieces(rng, length(rng)) + R"("token":")" + pieces(rng, 3) + R"("})";
        const int depth = deepest ? 17 : levels(rng);
        for (int level = 0; level < depth; ++level)
            inner = R"({"error":")" + escaped(inner) + R"(","a":)" +
                    (deepest ? QByteArray(R"("a token")") : pieces(rng, 2)) + "}";
        same(inner);
        same(inner.left(std::uniform_int_distribution<qsizetype>(0, inner.size())(rng)));
    }
}

// Strings inside strings long enough that their masked values, longer than the values they
// replace, outgrow the room kept before them, at one to three levels of escaping.
TEST(TallimarMask, SameAsTheEarlierRoutineOnLongEscapedTexts)
{
    std::mt19937 rng(11);
    Compare same;
    const QByteArray kValues[] = {"1", "{}", R"("")", R"("x")", "true", R"("abcdefgh")", "[1,2]"};
    std::uniform_int_distribution<int> count(1, 300), levels(1, 3), value(0, int(std::size(kValues)) - 1);
    for (int n = 0; n < 300; ++n) {
        QByteArray inner = "{";
        for (int k = count(rng); k > 0; --k)
            inner += (k % 2 ? R"("token":)" : R"("x":1,"Password" : )") + kValues[value(rng)] + "," +
                     (k % 29 == 0 ? pieces(rng, 1) : QByteArray(" "));
        inner += "}";
        for (int level = levels(rng); level > 0; --level)
            inner = R"({"error":")" + escaped(inner) + R"("})";
        same(inner);
        same(inner.left(std::uniform_int_distribution<qsizetype>(0, inner.size())(rng)));
    }
}

TEST(TallimarMask, SameAsTheEarlierRoutineOnTextsWithLoneSurrogates)
{
    std::mt19937 rng(3);
    std::uniform_int_distribution<int> length(1, 30);
    int failures = 0;
    for (int n = 0; n < 5000 && failures < 5; ++n) {
        QString in = QString::fromUtf8(pieces(rng, length(rng)));
        in.insert(std::uniform_int_distribution<qsizetype>(0, in.size())(rng), QChar(n % 2 ? 0xD800 : 0xDC00));
        const QString expected = ReferenceMaskSecretsText(in);
        if (MaskSecretsText(in) != expected) {
            ++failures;
            ADD_FAILURE() << "in: " << in.toStdString() << "\n  expected: " << expected.toStdString();
        }
    }
}

} // namespace
