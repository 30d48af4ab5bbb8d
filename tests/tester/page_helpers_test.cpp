// The listing helpers and memo lines.

#include "tester/page_helpers.h"

#include <QPlainTextEdit>

#include <gtest/gtest.h>

namespace {

TEST(MemoLines, EmptyLinesAreLinesOfTheirOwn)
{
    QPlainTextEdit memo;
    EXPECT_TRUE(memoLines(&memo).isEmpty());
    memoAdd(&memo, "");
    memoAdd(&memo, "a");
    memoAdd(&memo, "");
    EXPECT_EQ(memoLines(&memo), (QStringList{"", "a", ""}));

    memoClear(&memo);
    memo.setPlainText("typed"); // no break after the user's last line
    memoAdd(&memo, "b");
    EXPECT_EQ(memoLines(&memo), (QStringList{"typed", "b"}));
}

TEST(MemoLines, CharactersStayAsTheMemoHoldsThem)
{
    QPlainTextEdit memo;
    const QString odd = QStringLiteral("a") + QChar(0x00A0) + QChar(0x0001) + QChar(0x0085) + QStringLiteral("b");
    memoAdd(&memo, odd);
    memoAdd(&memo, QStringLiteral("c") + QChar(QChar::LineSeparator) + QStringLiteral("d"));
    EXPECT_EQ(memoLines(&memo), (QStringList{odd, "c", "d"})) << "a soft break breaks the line, a no-break space stays";
}

TEST(MemoListing, LinesAsThePagesWriteThem)
{
    QPlainTextEdit memo;
    const MemoListing list(&memo, 26, 33, 40);
    list.AddText(" Запрос состояния:");
    list.AddSeparator();
    list.AddLine("Режим", "2, Открытая смена");
    list.AddLineWidth("Очень длинное название, длиннее ширины", "1", 10);
    list.AddBool("Денежный ящик открыт", true);
    list.AddBool("Крышка корпуса поднята", false);
    list.AddLine("Номер", 42);
    list.AddMemoLine("");

    const QStringList expected{
        " Запрос состояния:",
        " " + QString(40, '-'),
        " Режим                     : 2, Открытая смена",
        " Очень длинное название, длиннее ширины: 1",
        " Денежный ящик открыт             : [да]",
        " Крышка корпуса поднята           : [нет]",
        " Номер                     : 42",
        " ",
    };
    EXPECT_EQ(memoLines(&memo), expected);
}

} // namespace
