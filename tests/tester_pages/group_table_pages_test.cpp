// Every page of the group table: built alone in its group for the page tests, and in the whole
// main window with every push button connected; the result panel's texts the page tests compare.
#include "tests/support/page_test_fixture.h"

#include "tester/pages/fiscal-storage/fmu_fn.h"

namespace {

// Counts the pages of the fully opened main window, skipping the tabbed group containers, and
// expects every push button on them to have at least one receiver on its clicked signal; a failure
// names the page and button objects.
TEST_F(PageTest, EveryPushButtonOfEveryPageIsConnected)
{
    // A button with no connections must count zero receivers, so a nonzero count later comes from
    // a real connection and not from the helper.
    QPushButton loose;
    ASSERT_EQ(testsupport::clickedReceivers(&loose), 0);
    TfmMain* w = openAll();
    int pages = 0;
    int buttons = 0;
    for (int i = 0; i < w->Pages().Count(); ++i) {
        TPage* page = w->Pages().Items(i);
        if (qobject_cast<TfmTabbedPage*>(page))
            continue;
        ++pages;
        for (const QPushButton* b : testsupport::pushButtons(page)) {
            ++buttons;
            EXPECT_GT(testsupport::clickedReceivers(b), 0)
                << page->objectName().toStdString() << "." << b->objectName().toStdString();
        }
    }
    // There is one real page per group-table line.
    EXPECT_EQ(pages, int(GroupLines().size()));
    // Buttons must outnumber pages, so the button search cannot come back empty and at least one
    // page has two or more buttons.
    EXPECT_GT(buttons, pages);
}

// FindPage must place each line's class at the zero-based group index, which is the line's
// one-based group minus one, with the line's caption on that tab.
TEST_F(PageTest, EachPageOpensAloneInItsGroup)
{
    const TPageGroupTable whole = GroupTable();
    for (const TGroupLine& line : GroupLines()) {
        SCOPED_TRACE(line.cls.name.toStdString());
        const TPagePlace place = FindPage(line.cls.name);
        ASSERT_TRUE(place.found());
        EXPECT_EQ(place.group, line.group - 1);
        EXPECT_EQ(whole[size_t(place.group)].pages[size_t(place.tab)].caption, line.caption);

        // Filtering the table down to this class keeps every group and its name but leaves one
        // page. For example, a class in group 3 gives one page at index 2 and empty page lists in
        // every other group.
        const TPageGroupTable alone = GroupTable([&line](const TGroupLine& l) { return l.cls.name == line.cls.name; });
        ASSERT_EQ(alone.size(), whole.size());
        for (size_t g = 0; g < alone.size(); ++g) {
            EXPECT_EQ(alone[g].name, whole[g].name);
            EXPECT_EQ(alone[g].pages.size(), g == size_t(place.group) ? 1u : 0u);
        }
        EXPECT_EQ(alone[size_t(place.group)].pages[0].caption, line.caption);
    }
    EXPECT_FALSE(FindPage(QStringLiteral("TfmNoSuchPage")).found());
}

// open<TfmFN>() builds only that page. The list box has one row per group with the page's group
// selected, and the current page is that group's container with one tab. The window holds one
// container per group plus the page.
TEST_F(PageTest, OpenBuildsThePageAloneAndShowsItsGroup)
{
    TfmFN* page = open<TfmFN>();
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(place().group, FindPage(QStringLiteral("TfmFN")).group);
    EXPECT_EQ(window_->ListBox->count(), int(GroupNames().size()));
    EXPECT_EQ(window_->ListBox->currentRow(), place().group);
    EXPECT_EQ(window_->CurrentPage(), window_->GroupPage(place().group));
    EXPECT_EQ(window_->GroupPage(place().group)->TabCount(), 1);
    EXPECT_EQ(window_->Pages().Count(), window_->GroupCount() + 1);
    // Opening alone must leave the list returned by called() empty.
    EXPECT_TRUE(called().isEmpty());
}

// panelText puts the numeric code, keeping its sign, in parentheses before the description.
TEST(PanelText, IsTheCodeWithTheRegistersDescription)
{
    EXPECT_EQ(testsupport::panelText(0), "(0) Ошибок нет");
    EXPECT_EQ(testsupport::panelText(115), "(115) Команда не поддерживается в данном режиме");
    EXPECT_EQ(testsupport::panelText(-6), "(-6) Неверное значение параметра");
    EXPECT_EQ(testsupport::panelText(8), "(8) Нет запрошенных данных");
    EXPECT_EQ(testsupport::panelText(51), "(51) Некорректные параметры в команде");
    EXPECT_EQ(testsupport::panelText(79), "(79) Неверный пароль");
    EXPECT_EQ(testsupport::panelText(93), "(93) Таблица не определена");
    EXPECT_EQ(testsupport::panelText(114), "(114) Неверное значение параметра команды");
}

} // namespace
