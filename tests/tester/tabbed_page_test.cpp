// The tabbed page: forwarding to the active sub-page and the order of updates on a tab change.

#include "common/errors.h"
#include "tester/tabbed_page.h"
#include "tests/support/page_fixture.h"
#include "tests/support/scripted_dialogs.h"

#include <QTabBar>
#include <QTabWidget>
#include <QTest>

#include <gtest/gtest.h>

using testsupport::ScriptedDialogs;

namespace {

class LoggingPage : public TPage {
public:
    LoggingPage(QString name, QStringList* log) : name_(std::move(name)), log_(log) {}
    void UpdatePage() override { *log_ << name_ + ".UpdatePage"; }
    void UpdateObject() override
    {
        *log_ << name_ + ".UpdateObject";
        if (failUpdateObject)
            throw UserError(QStringLiteral("Неверное число"));
    }
    bool failUpdateObject = false;

private:
    QString name_;
    QStringList* log_;
};

class TabbedPageTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        for (int i = 0; i < 3; ++i) {
            pages[i] = new LoggingPage(QString::number(i), &log);
            EXPECT_EQ(tabbed.AddSubPage(pages[i], QStringLiteral("Tab %1").arg(i)), i);
        }
        testsupport::showActive(&tabbed);
    }

    ScriptedDialogs dialogs;
    QStringList log;
    TfmTabbedPage tabbed;
    LoggingPage* pages[3] = {};
};

TEST_F(TabbedPageTest, BuildingTheTabsCallsNothing)
{
    EXPECT_TRUE(log.isEmpty());
    EXPECT_EQ(tabbed.TabCount(), 3);
    EXPECT_EQ(tabbed.TabIndex(), 0);
    EXPECT_EQ(tabbed.PageControl->objectName(), "PageControl");
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(tabbed.SubPage(i), pages[i]);
    EXPECT_EQ(tabbed.SubPage(3), nullptr);
}

TEST_F(TabbedPageTest, UpdatesGoToTheActiveSubPage)
{
    tabbed.SetTab(1);
    tabbed.UpdatePage();
    tabbed.UpdateObject();
    EXPECT_EQ(log, (QStringList{"1.UpdatePage", "1.UpdateObject"}));
}

TEST_F(TabbedPageTest, ATabChangeWritesTheLeavingPageBeforeTheNewOneReads)
{
    tabbed.PageControl->tabBar()->setCurrentIndex(2); // as a click on the tab does
    EXPECT_EQ(log, (QStringList{"0.UpdateObject", "2.UpdatePage"}));

    log.clear();
    tabbed.SetTab(1); // the program's own change: no updates
    EXPECT_TRUE(log.isEmpty());
    EXPECT_EQ(tabbed.ActivePage(), pages[1]);

    tabbed.PageControl->setCurrentIndex(0);
    EXPECT_EQ(log, (QStringList{"1.UpdateObject", "0.UpdatePage"})) << "the page left is the one SetTab showed";
}

TEST_F(TabbedPageTest, AFailedWriteOfTheLeavingPageKeepsItsTab)
{
    pages[0]->failUpdateObject = true;

    tabbed.PageControl->setCurrentIndex(2);

    EXPECT_EQ(log, QStringList{"0.UpdateObject"});
    EXPECT_EQ(tabbed.TabIndex(), 0);
    EXPECT_EQ(dialogs.texts(ScriptedDialogs::Kind::Error), QStringList{"Неверное число"});

    pages[0]->failUpdateObject = false;
    log.clear();
    tabbed.PageControl->setCurrentIndex(2);
    EXPECT_EQ(log, (QStringList{"0.UpdateObject", "2.UpdatePage"}));
}

TEST(TabbedPage, TwelveTabsWrapOntoRowsAndAClickSelectsThroughTheSameOrder)
{
    ScriptedDialogs dialogs;
    QStringList log;
    TfmTabbedPage tabbed;
    for (int i = 0; i < 12; ++i)
        tabbed.AddSubPage(new LoggingPage(QString::number(i), &log), QStringLiteral("Вкладка номер %1").arg(i));
    tabbed.resize(388, 313);
    testsupport::showActive(&tabbed);

    EXPECT_FALSE(tabbed.PageControl->tabBar()->isVisible());
    const int rows = tabbed.TabRows->rowCount();
    EXPECT_GT(rows, 1);
    EXPECT_GE(tabbed.TabRows->height(), tabbed.TabRows->heightForWidth(tabbed.TabRows->width()));
    for (int i = 0; i < 12; ++i) {
        const QRect r = tabbed.TabRows->tabRect(i);
        EXPECT_LE(r.right(), tabbed.TabRows->width() - 1) << "tab " << i << " fits the width";
        for (int j = 0; j < i; ++j)
            EXPECT_FALSE(r.intersects(tabbed.TabRows->tabRect(j))) << i << " and " << j;
    }

    QTest::mouseClick(tabbed.TabRows, Qt::LeftButton, {}, tabbed.TabRows->tabRect(11).center());

    EXPECT_EQ(tabbed.TabIndex(), 11);
    EXPECT_EQ(log, (QStringList{"0.UpdateObject", "11.UpdatePage"}));
    EXPECT_EQ(tabbed.TabRows->tabAt(tabbed.TabRows->tabRect(11).center()), 11);
}

TEST(TabbedPage, EmptyPageForwardsNothing)
{
    TfmTabbedPage tabbed;
    EXPECT_EQ(tabbed.ActivePage(), nullptr);
    EXPECT_NO_THROW(tabbed.UpdatePage());
    EXPECT_NO_THROW(tabbed.UpdateObject());
    tabbed.SetTab(5);
    EXPECT_EQ(tabbed.TabIndex(), -1);
}

TEST(TabbedPage, DeletingATabbedPageTakesItsSubPagesOutOfTheList)
{
    QStringList log;
    TPages list;
    QPointer<TPage> sub;
    {
        auto* tabbed = new TfmTabbedPage;
        tabbed->SetOwner(&list);
        auto* page = new LoggingPage("a", &log);
        page->SetOwner(&list);
        tabbed->AddSubPage(page, "A");
        sub = page;
        delete tabbed; // the sheet goes with the tabbed page and takes the sub-page along
    }
    EXPECT_TRUE(sub.isNull());
    EXPECT_EQ(list.Count(), 0);
}

} // namespace
