// The listing helpers, memo lines and code lists.

#include "tester/page_combo_box.h"
#include "tester/page_helpers.h"

#include <QAbstractItemView>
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

// A page's list sized narrow takes exactly the size Qt's narrow policy gives a plain box, in
// every case the policy looks at (long items, a placeholder, the font, an editable box), without
// making its popup.
TEST(PageComboBox, NarrowAsQtsPolicyWithoutThePopup)
{
    const QStringList longItems = {QStringLiteral("35. Разрешение на временное проживание (для лиц без гражданства)"),
                                   QStringLiteral("1")};
    struct Case {
        QStringList items;
        int chars;
        QString placeholder;
        int pointSize;
        bool editable;
    };
    const Case cases[] = {
        {longItems, 8, {}, 0, false},
        {longItems, 24, {}, 0, false},
        {{}, 12, {}, 0, false},
        {{QStringLiteral("а")}, 10, QStringLiteral("выберите тип документа из списка"), 0, false},
        {longItems, 15, {}, 20, false},
        {longItems, 10, {}, 0, true},
    };
    for (const Case& c : cases) {
        PageComboBox own;
        QComboBox plain;
        for (QComboBox* box : {static_cast<QComboBox*>(&own), &plain}) {
            box->addItems(c.items);
            box->setPlaceholderText(c.placeholder);
            box->setEditable(c.editable);
            if (c.pointSize > 0) {
                QFont f = box->font();
                f.setPointSize(c.pointSize);
                box->setFont(f);
            }
            SetComboNarrow(box, c.chars);
        }
        const std::string what = QStringLiteral("%1 chars, %2 items").arg(c.chars).arg(c.items.size()).toStdString();
        EXPECT_EQ(own.sizeHint(), plain.sizeHint()) << what;
        EXPECT_EQ(own.minimumSizeHint(), plain.minimumSizeHint()) << what;
        // (a font of its own or an editable box makes Qt's popup anyway)
        if (c.pointSize == 0 && !c.editable) {
            EXPECT_TRUE(own.findChildren<QAbstractItemView*>().isEmpty()) << what;
        }
    }
    QComboBox wide;
    wide.addItems(longItems);
    PageComboBox narrow;
    narrow.addItems(longItems);
    SetComboNarrow(&narrow, 8);
    EXPECT_LT(narrow.sizeHint().width(), wide.sizeHint().width());
}

// The opened list is as wide as the items it holds when it opens (or the width set), on a page's
// box as on any other; the page's box makes its popup only then.
TEST(PageComboBox, DropDownWidthWhenTheListOpens)
{
    PageComboBox own;
    own.addItems({QStringLiteral("Приход"), QStringLiteral("Возврат прихода")});
    SetComboDropDownWidth(&own);
    EXPECT_TRUE(own.findChildren<QAbstractItemView*>().isEmpty());
    own.addItem(QStringLiteral("Чек коррекции возврата расхода (долгое название)"));
    own.showPopup();
    const QFontMetrics fm(own.view()->font());
    EXPECT_EQ(own.view()->minimumWidth(),
              fm.horizontalAdvance(QStringLiteral("Чек коррекции возврата расхода (долгое название)")) + 10);
    own.hidePopup();

    QComboBox plain;
    plain.addItems({QStringLiteral("Приход"), QStringLiteral("Возврат прихода")});
    SetComboDropDownWidth(&plain);
    EXPECT_EQ(plain.view()->minimumWidth(), fm.horizontalAdvance(QStringLiteral("Возврат прихода")) + 10);

    PageComboBox fixed;
    fixed.addItem(QStringLiteral("1"));
    SetComboDropDownMinimumWidth(&fixed, 1600);
    fixed.showPopup();
    EXPECT_EQ(fixed.view()->minimumWidth(), 1600);
    fixed.hidePopup();
}

} // namespace

// A listing saved is a new text file of this system: UTF-8 without a mark, lines ended by LF
// (with the mark only for a text that begins with the mark's character, which would be taken
// for it).
TEST(MemoSaveToFile, ANewFileIsUtf8WithLineFeeds)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QPlainTextEdit memo;
    struct Case {
        QString text;
        QByteArray bytes;
    };
    const Case cases[] = {{QStringLiteral("Итог\n\n"), QByteArray("\xD0\x98\xD1\x82\xD0\xBE\xD0\xB3\n\n")},
                          {QStringLiteral("№ 5 ✓\n"), QByteArray("\xE2\x84\x96 5 \xE2\x9C\x93\n")},
                          {QStringLiteral("\uFEFFж"), QByteArray("\xEF\xBB\xBF\xEF\xBB\xBF\xD0\xB6\n")}};
    for (const Case& c : cases) {
        memo.setPlainText(c.text);
        const QString name = dir.filePath(QStringLiteral("memo.txt"));
        memoSaveToFile(&memo, name);
        QFile f(name);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_EQ(f.readAll(), c.bytes);
    }
}
