// The listing helpers and memo lines.

#include "tester/page_helpers.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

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

TEST(PageHelpers, BuildNamedControls)
{
    QWidget page;
    auto* layout = new QVBoxLayout(&page);
    auto* grid = new QGridLayout;
    layout->addLayout(grid);
    QLineEdit* edit = addLabelledEdit(grid, 0, "Пароль:", "edtPassword", "30");
    const auto buttons = addButtonRow(layout, &page, {{"btnBeep", "Гудок"}, {"btnCut", "Отрезка"}});
    QPlainTextEdit* memo = makeMemo(&page, "Memo");

    EXPECT_EQ(edit->objectName(), "edtPassword");
    EXPECT_EQ(edit->text(), "30");
    auto* label = page.findChild<QLabel*>("lblPassword");
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->text(), "Пароль:");
    EXPECT_EQ(label->buddy(), edit);
    ASSERT_EQ(buttons.size(), 2u);
    EXPECT_EQ(buttons[1]->objectName(), "btnCut");
    EXPECT_EQ(buttons[1]->text(), "Отрезка");
    EXPECT_EQ(buttons[0]->parentWidget(), &page);
    EXPECT_EQ(memo->objectName(), "Memo");
    EXPECT_EQ(memo->lineWrapMode(), QPlainTextEdit::NoWrap);
}

} // namespace
