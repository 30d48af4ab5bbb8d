// The listing helpers, memo lines and code lists.

#include "tester/page_helpers.h"

#include <QComboBox>
#include <QFile>
#include <QPlainTextEdit>
#include <QTemporaryDir>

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

// A code list sends the code of its selected item and selects by code.
TEST(CodeList, CodesAndSelection)
{
    QComboBox box;
    box.addItem(QStringLiteral("old"));
    EXPECT_EQ(ItemCode(&box), 0) << "an item without a code";
    FillCodeList(&box, {{1, QStringLiteral("ОСН")}, {16, QStringLiteral("ЕСХН")}, {32, QStringLiteral("ПСН")}});
    EXPECT_EQ(box.count(), 3);
    EXPECT_EQ(box.currentIndex(), 0);
    EXPECT_EQ(ItemCode(&box), 1);
    EXPECT_TRUE(SelectCode(&box, 32));
    EXPECT_EQ(box.currentText(), "ПСН");
    EXPECT_FALSE(SelectCode(&box, 8));
    EXPECT_EQ(ItemCode(&box), 32);
    FillCodeList(&box, {});
    EXPECT_EQ(box.currentIndex(), -1);
    EXPECT_EQ(ItemCode(&box), 0);
}

} // namespace

TEST(MemoSaveToFile, AnsiWhenItFitsElseUtf8WithItsMark)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QPlainTextEdit memo;
    struct Case {
        QString text;
        QByteArray bytes;
    };
    const Case cases[] = {{QStringLiteral("Итог\n\n"), QByteArray("\xC8\xF2\xEE\xE3\r\n\r\n")},
                          {QStringLiteral("№ 5 ✓\n"), QByteArray("\xEF\xBB\xBF\xE2\x84\x96 5 \xE2\x9C\x93\r\n")}};
    for (const Case& c : cases) {
        memo.setPlainText(c.text);
        const QString name = dir.filePath(QStringLiteral("memo.txt"));
        memoSaveToFile(&memo, name);
        QFile f(name);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_EQ(f.readAll(), c.bytes);
    }
}
