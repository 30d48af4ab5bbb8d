// The tabbed page: forwarding to the active sub-page and the order of updates on a tab change.

#include "common/errors.h"
#include "common/guard.h"
#include "tester/page_form.h"
#include "tester/tabbed_page.h"
#include "tests/support/page_fixture.h"
#include "tests/support/scripted_dialogs.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>

#include <functional>

#include <gtest/gtest.h>

using testsupport::ScriptedDialogs;

namespace {

// Records each UpdatePage and UpdateObject call as "<name>.<method>" in a list shared by all
// pages, so a test can compare the order of calls across pages.
class LoggingPage : public TPage {
public:
    LoggingPage(QString name, QStringList* log) : name_(std::move(name)), log_(log) {}
    void UpdatePage() override { *log_ << name_ + ".UpdatePage"; }
    // The call is logged before the throw, so a refused write still shows in the log, as
    // "0.UpdateObject" with nothing after it.
    void UpdateObject() override
    {
        *log_ << name_ + ".UpdateObject";
        if (failUpdateObject)
            throw UserError(QStringLiteral("Неверное число"));
    }
    bool failUpdateObject = false;

private:
    QString name_;
    // Not owned: it points at a list that outlives every page holding it.
    QStringList* log_;
};

// Three logging pages named "0", "1" and "2" on one tabbed page, shown before each test;
// AddSubPage returns each page's index in the order the pages were added.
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

    // Declared before the tabbed page, so it exists for the page's whole life and collects the
    // error texts the page's dialogs show.
    ScriptedDialogs dialogs;
    // Declared before the tabbed page, so it is destroyed after the tabbed page and the sub-pages
    // that go with it, which still point at it.
    QStringList log;
    TfmTabbedPage tabbed;
    // Raw pointers, because the tabbed page takes the sub-pages and deletes them with itself.
    LoggingPage* pages[3] = {};
};

// Adding tabs calls neither update, tab 0 becomes active, and an index past the last tab gives no
// sub-page.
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

// A change made through the tab bar first writes the page being left, then reads the page shown;
// SetTab changes the tab without either call.
TEST_F(TabbedPageTest, ATabChangeWritesTheLeavingPageBeforeTheNewOneReads)
{
    tabbed.PageControl->tabBar()->setCurrentIndex(2); // as a click on the tab does
    EXPECT_EQ(log, (QStringList{"0.UpdateObject", "2.UpdatePage"}));

    log.clear();
    tabbed.SetTab(1); // the program's own change: no updates
    EXPECT_TRUE(log.isEmpty());
    EXPECT_EQ(tabbed.ActivePage(), pages[1]);

    // Setting the index on the tab widget itself takes the same path, and the page it leaves is
    // the one SetTab showed, not the first.
    tabbed.PageControl->setCurrentIndex(0);
    EXPECT_EQ(log, (QStringList{"1.UpdateObject", "0.UpdatePage"})) << "the page left is the one SetTab showed";
}

// When the leaving page's write throws, the tab stays where it was, the message goes to an error
// dialog and the new page is not read; once the write succeeds, the same change goes through.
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

// Twelve long captions on a 388-pixel-wide page: the tab widget's own bar is hidden, and TabRows
// lays the tabs out over several rows.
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
    // TabRows is at least as tall as its rows need at its current width, so no row is cut off.
    EXPECT_GE(tabbed.TabRows->height(), tabbed.TabRows->heightForWidth(tabbed.TabRows->width()));
    for (int i = 0; i < 12; ++i) {
        const QRect r = tabbed.TabRows->tabRect(i);
        // Each tab's right edge stays within the width, and no two tab rectangles overlap.
        EXPECT_LE(r.right(), tabbed.TabRows->width() - 1) << "tab " << i << " fits the width";
        for (int j = 0; j < i; ++j)
            EXPECT_FALSE(r.intersects(tabbed.TabRows->tabRect(j))) << i << " and " << j;
    }

    // A click on the last tab, in a lower row, follows the same write-then-read order as a click
    // on a single-row bar.
    QTest::mouseClick(tabbed.TabRows, Qt::LeftButton, {}, tabbed.TabRows->tabRect(11).center());

    EXPECT_EQ(tabbed.TabIndex(), 11);
    EXPECT_EQ(log, (QStringList{"0.UpdateObject", "11.UpdatePage"}));
    EXPECT_EQ(tabbed.TabRows->tabAt(tabbed.TabRows->tabRect(11).center()), 11);
}

// With no sub-pages there is no active page, both updates do nothing, and SetTab(5) leaves the
// index at -1.
TEST(TabbedPage, EmptyPageForwardsNothing)
{
    TfmTabbedPage tabbed;
    EXPECT_EQ(tabbed.ActivePage(), nullptr);
    EXPECT_NO_THROW(tabbed.UpdatePage());
    EXPECT_NO_THROW(tabbed.UpdateObject());
    tabbed.SetTab(5);
    EXPECT_EQ(tabbed.TabIndex(), -1);
}

// A deleted tabbed page deletes its sub-pages, and each one leaves the owner list; QPointer turns
// null once the page's object is destroyed.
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

// ---- A press leaves the page where it was ----

// A page taller than its tab: a row of buttons, a note, and below it edits beyond the view; the
// buttons either stand on the page itself or in a scrolling part of it (as the receipt pages
// have), with more edits after that part.
class TallPage : public TPage {
public:
    // Buttons, a 400-pixel note and twelve edits, placed on the page itself or inside the
    // scrolling part "scrInputs", followed in both cases by twelve more edits, so the page is
    // taller than a small tab.
    explicit TallPage(bool inScrollingPart)
    {
        PageForm f(this, "fmTall", QStringLiteral("Высокая"));
        // One build, either run directly or handed to f.scroll, so both layouts hold the same
        // controls.
        const auto buttonsAndEdits = [&] {
            f.buttonRow([&] {
                btnFirst = f.button("btnFirst", "Первая", {}, &TallPage::btnClick);
                btnSecond = f.button("btnSecond", "Вторая", {}, &TallPage::btnClick);
            });
            f.label("lblNote", "Пояснение")->setFixedHeight(400);
            for (int i = 0; i < 12; ++i)
                f.edit(QStringLiteral("edt%1").arg(i), QStringLiteral("Поле %1:").arg(i));
        };
        if (inScrollingPart)
            f.scroll("scrInputs", buttonsAndEdits);
        else
            buttonsAndEdits();
        for (int i = 0; i < 12; ++i)
            f.edit(QStringLiteral("edtMore%1").arg(i), QStringLiteral("Ещё %1:").arg(i));
    }

    // Both buttons share this handler; it runs what the test put in operation, and nothing when
    // that is empty.
    void btnClick()
    {
        if (operation)
            operation(*this);
    }

    QPushButton* btnFirst = nullptr;
    QPushButton* btnSecond = nullptr;
    std::function<void(TallPage&)> operation;
};

// The scroll positions round a widget and its place in the window.
QString placeOf(QWidget* w)
{
    QStringList parts;
    for (QWidget* p = w->parentWidget(); p; p = p->parentWidget())
        if (auto* area = qobject_cast<QScrollArea*>(p))
            parts << QStringLiteral("%1 at %2").arg(area->objectName()).arg(area->verticalScrollBar()->value());
    const QPoint at = w->mapTo(w->window(), QPoint(0, 0));
    parts << QStringLiteral("button at %1,%2").arg(at.x()).arg(at.y());
    return parts.join(QStringLiteral(", "));
}

// One kind of press: a name for the trace, where the buttons stand, and what the press runs.
struct StillCase {
    const char* name;
    bool inScrollingPart;
    std::function<void(TallPage&)> operation;
    bool focusBack = true; // the bracket gives the focus back; a control turned on alone does not
};

// For each case, pressing the first button must leave every scroll value and the button's place in
// the window unchanged, and, where focusBack is set, leave the focus on that button.
TEST(TabbedPage, APressLeavesThePageWhereItWasAndTheFocusOnThePressedButton)
{
    const StillCase cases[] = {
        {"the bracket", false, [](TallPage& p) { OperationScope scope(p); }},
        {"the bracket, the buttons in a scrolling part", true, [](TallPage& p) { OperationScope scope(p); }},
        {"the bracket ended by a refusal", false,
         [](TallPage& p) {
             OperationScope scope(p);
             throw UserError(QStringLiteral("Неверное число"));
         }},
        // A worker's page turns its buttons off at the start of the run and on at its end.
        {"a run that turns the page's buttons off", false, [](TallPage& p) { p.EnableButtons(false); }},
        {"a run that turns the controls off one by one", true,
         [](TallPage& p) {
             p.btnFirst->setEnabled(false);
             p.btnSecond->setEnabled(false);
         },
         false},
    };
    // A new tabbed page and dialog capture for each case, so no scroll or focus state carries over
    // from one case to the next.
    for (const StillCase& tc : cases) {
        SCOPED_TRACE(tc.name);
        ScriptedDialogs dialogs;
        TfmTabbedPage tabbed;
        auto* page = new TallPage(tc.inScrollingPart);
        tabbed.AddSubPage(page, QStringLiteral("Высокая"));
        // Small enough that the tall page overflows its tab and scrolls.
        tabbed.resize(500, 260);
        testsupport::showActive(&tabbed);
        page->operation = tc.operation;
        // QAbstractButton::click() does not move the focus, so the focus a real mouse press would
        // give is set here.
        page->btnFirst->setFocus(Qt::MouseFocusReason); // as a click gives it
        const QString before = placeOf(page->btnFirst);

        page->btnFirst->click();
        // The cases that turned the buttons off leave them off; they are turned back on here, as
        // the end of a run does, before the place is compared.
        if (!page->btnFirst->isEnabled()) { // the run's end
            page->EnableButtons(true);
        }

        EXPECT_EQ(placeOf(page->btnFirst).toStdString(), before.toStdString());
        if (tc.focusBack) {
            EXPECT_EQ(tabbed.focusWidget(), page->btnFirst);
        }
    }
}

// A Tab press that moves the focus to the last edit still scrolls the view to that edit, so
// keeping the page still on a button press does not stop the view from following the focus.
TEST(TabbedPage, TheViewStillFollowsTheKeyboardFocus)
{
    ScriptedDialogs dialogs;
    TfmTabbedPage tabbed;
    auto* page = new TallPage(false);
    tabbed.AddSubPage(page, QStringLiteral("Высокая"));
    tabbed.resize(500, 260);
    testsupport::showActive(&tabbed);
    auto* last = page->findChild<QLineEdit*>(QStringLiteral("edtMore11"));
    auto* beforeLast = page->findChild<QLineEdit*>(QStringLiteral("edtMore10"));
    beforeLast->setFocus(Qt::TabFocusReason);

    QTest::keyClick(beforeLast, Qt::Key_Tab);

    ASSERT_EQ(tabbed.focusWidget(), last);
    // The last edit's rectangle, mapped into the page's parent; when that parent's rectangle
    // contains it, the edit is fully in view.
    const QRect shown = last->rect().translated(last->mapTo(page->parentWidget(), QPoint(0, 0)));
    EXPECT_TRUE(page->parentWidget()->rect().contains(shown)) << "the view scrolled to the control the Tab reached";
}

} // namespace
