// The Windows-1251 and CP866 tables.
#include "common/code_pages.h"

#include "tests/support/test_data.h"

#include <gtest/gtest.h>

namespace {

TEST(CodePages, EveryByteRoundTrips)
{
    const QByteArray all = allBytes();
    const QString text1251 = cp1251::toUnicode(all);
    const QString text866 = cp866::toUnicode(all);
    // Each byte must decode to exactly one UTF-16 unit, because the loop below indexes both
    // strings by byte value.
    ASSERT_EQ(text1251.size(), 256);
    ASSERT_EQ(text866.size(), 256);
    EXPECT_EQ(cp1251::fromUnicode(text1251), all);
    EXPECT_EQ(cp866::fromUnicode(text866), all);
    EXPECT_EQ(textToBytes(bytesToText(all)), all);
    // No two bytes share a character.
    for (int i = 0; i < 256; ++i)
        for (int j = i + 1; j < 256; ++j) {
            // 256 × 255 / 2 = 32,640 pairs are compared. The ASSERT stops at the first clash,
            // since a shared character would leave fromUnicode unable to tell the two bytes apart.
            ASSERT_NE(text1251[i], text1251[j]) << i << " " << j;
            ASSERT_NE(text866[i], text866[j]) << i << " " << j;
        }
}

TEST(CodePages, SampleCharacters)
{
    struct Case {
        uint8_t byte;
        char16_t cp1251, cp866;
    };
    // The rows pick bytes where the two tables differ, plus 0x41 and 0x00, which both tables map
    // to themselves.
    const Case cases[] = {
        {0x41, u'A', u'A'},     {0x80, 0x0402, 0x0410}, {0x88, 0x20AC, 0x0418}, {0x98, 0x0098, 0x0428},
        {0xA8, 0x0401, 0x0438}, {0xB9, 0x2116, 0x2563}, {0xC0, 0x0410, 0x2514}, {0xE0, 0x0430, 0x0440},
        {0xF0, 0x0440, 0x0401}, {0xFC, 0x044C, 0x2116}, {0xFF, 0x044F, 0x00A0}, {0x00, 0x0000, 0x0000},
    };
    // Each row is checked both ways: the byte to its character in each table, and that character
    // back to the same byte.
    for (const Case& c : cases) {
        EXPECT_EQ(cp1251::toChar(c.byte).unicode(), c.cp1251) << std::hex << int(c.byte);
        EXPECT_EQ(cp866::toChar(c.byte).unicode(), c.cp866) << std::hex << int(c.byte);
        EXPECT_EQ(cp1251::fromChar(c.cp1251), c.byte);
        EXPECT_EQ(cp866::fromChar(c.cp866), c.byte);
    }
}

TEST(CodePages, MissingCharactersBecomeQuestionMarks)
{
    // fromChar answers -1 for a character its table lacks. fromUnicode writes a single '?' for
    // each such character, while mapped characters and spaces pass through.
    EXPECT_EQ(cp1251::fromChar(0x2591), -1);
    EXPECT_EQ(cp866::fromChar(0x20AC), -1);
    EXPECT_EQ(cp1251::fromUnicode(QStringLiteral("Привет ░ €")), QByteArray("\xCF\xF0\xE8\xE2\xE5\xF2 ? \x88"));
    EXPECT_EQ(cp866::fromUnicode(QStringLiteral("Ж€")), QByteArray("\x86?"));
    // A character beyond the basic plane is one character, so one "?".
    EXPECT_EQ(cp1251::fromUnicode(QString::fromUtf8("a\xF0\x9F\x98\x80"
                                                    "b")),
              QByteArray("a?b"));
    // A lone surrogate is still one "?".
    EXPECT_EQ(cp1251::fromUnicode(QString(QChar(0xD800))), QByteArray("?"));
    EXPECT_EQ(cp1251::fromUnicode(QString()), QByteArray());
}

} // namespace
