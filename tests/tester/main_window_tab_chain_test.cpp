// The keyboard's way round the main window: Tab goes from the group list through the shown
// group's tabs and the shown page's controls to the result panel and "Закрыть", and round to the
// list again; Shift+Tab goes the same way back. Nothing of a hidden page or group is on the way,
// and every control the keys reach is shown: the page scrolls to it.

#include "tests/tester/main_window_fixture.h"

#include "tester/app/group_table.h"
#include "tests/support/page_fixture.h"
#include "tests/support/queued_input.h"

#include <QApplication>
#include <QListWidget>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabWidget>
#include <QTest>

#include <algorithm>
#include <string>

namespace {

// More stops than any page has: a walk that has not come round by then is caught somewhere.
constexpr int kMaxStops = 300;

std::string nameOf(const QWidget* w)
{
    return w ? w->metaObject()->className() + std::string(" ") + w->objectName().toStdString() : "(none)";
}

std::string namesOf(const QList<QWidget*>& chain)
{
    std::string text;
    for (const QWidget* w : chain)
        text += nameOf(w) + "; ";
    return text;
}

// What of the control the scroll areas it lies in hide: for each area, the control's rect in the
// area's viewport when it is not inside the viewport ("" when every area shows it whole).
std::string hiddenPart(const QWidget* w)
{
    std::string hidden;
    for (const QWidget* p = w->parentWidget(); p; p = p->parentWidget()) {
        const auto* area = qobject_cast<const QScrollArea*>(p);
        if (!area)
            continue;
        const QRect view = area->viewport()->rect();
        const QRect at(w->mapTo(area->viewport(), QPoint(0, 0)), w->size());
        if (!view.contains(at))
            hidden += area->objectName().toStdString() + ": " + std::to_string(at.x()) + "," + std::to_string(at.y()) +
                      " " + std::to_string(at.width()) + "x" + std::to_string(at.height()) + " in " +
                      std::to_string(view.width()) + "x" + std::to_string(view.height()) + "; ";
    }
    return hidden;
}

// Presses the key on the focused control, as the window system delivers it, until the focus
// comes back to where it started: the controls met on the way, the first one first. A stop where
// the focus stays, a round that does not come back to the start, or a control reached out of
// view fails the test.
QList<QWidget*> walkRound(Qt::Key key)
{
    QList<QWidget*> chain{QApplication::focusWidget()};
    for (int i = 0; i < kMaxStops; ++i) {
        testsupport::queueKey(QApplication::focusWidget(), key);
        testsupport::deliverQueuedInput();
        QWidget* now = QApplication::focusWidget();
        if (now == chain.front())
            return chain;
        if (!now || now == chain.back()) {
            ADD_FAILURE() << "the focus stays on " << nameOf(chain.back()) << " after " << namesOf(chain);
            return chain;
        }
        if (chain.contains(now)) {
            ADD_FAILURE() << "a round that leaves out the start: " << namesOf(chain) << nameOf(now);
            return chain;
        }
        EXPECT_EQ(hiddenPart(now), "") << nameOf(now) << " reached out of view";
        chain << now;
    }
    ADD_FAILURE() << "no way back to the start: " << namesOf(chain);
    return chain;
}

// The page and every scrolling part of it scrolled to their ends, or back to their starts.
void scrollAll(TPage* page, bool toEnd)
{
    QList<QScrollArea*> areas = page->findChildren<QScrollArea*>();
    for (QWidget* p = page->parentWidget(); p; p = p->parentWidget())
        if (auto* area = qobject_cast<QScrollArea*>(p))
            areas << area;
    for (QScrollArea* area : areas) {
        for (QScrollBar* bar : {area->verticalScrollBar(), area->horizontalScrollBar()})
            bar->setValue(toEnd ? bar->maximum() : bar->minimum());
    }
}

// A group and a tab chosen with the mouse, as the user chooses them.
void choose(TfmMain& w, int group, int tab)
{
    QListWidget* list = w.ListBox;
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(group)).center());
    TfmTabbedPage* tabbed = w.GroupPage(group);
    QTest::mouseClick(tabbed->TabRows, Qt::LeftButton, {}, tabbed->TabRows->tabRect(tab).center());
    QApplication::processEvents();
}

struct ChainCase {
    const char* page;         // the page's class
    const char* firstControl; // where Tab enters the page
    const char* lastControl;  // where it leaves the page for the result panel
};

TEST_F(MainWindowTest, TabGoesRoundTheWholeWindowAndShiftTabBack)
{
    const ChainCase cases[] = {
        {"TfmDeviceStatus", "btnEcrStatus", "Memo"},                // the first tab of the first group
        {"TfmPrintText", "edtStringForPrinting", "Memo"},           // an editable memo last
        {"TfmPrintAttribute", "seAttributeNumber", "memAttribute"}, // a tab after others, in a later group
        {"TfmFN", "edtRequestType", "Memo"},                        // a page taller than its tab
        {"TfmFNOperation", "btnOpenCheck", "memResult"},            // a scrolling part within the page
    };
    TfmMain& w = makeWindow(GroupTable());
    testsupport::showActive(&w);
    EXPECT_EQ(QApplication::focusWidget(), w.ListBox) << "the window opens where the chain begins";
    const QList<QWidget*> panel = {w.edtResult, w.edtInput,    w.edtOutput,     w.edtPassword,
                                   w.edtTime,   w.edtOperator, w.btnProperties, w.btnClose};
    for (const ChainCase& c : cases) {
        SCOPED_TRACE(c.page);
        const TPagePlace place = FindPage(QString::fromLatin1(c.page));
        ASSERT_TRUE(place.found());
        choose(w, place.group, place.tab);
        TfmTabbedPage* group = w.GroupPage(place.group);
        ASSERT_EQ(group->TabIndex(), place.tab);
        TPage* page = group->SubPage(place.tab);
        w.ListBox->setFocus(Qt::MouseFocusReason);
        scrollAll(page, true); // the page's first controls out of view

        const QList<QWidget*> forward = walkRound(Qt::Key_Tab);
        ASSERT_GE(forward.size(), 2 + panel.size() + 2) << namesOf(forward);
        EXPECT_EQ(forward[0], w.ListBox);
        EXPECT_EQ(forward[1], group->TabRows) << "the group's tabs come first";
        EXPECT_EQ(forward[2], page->findChild<QWidget*>(QString::fromLatin1(c.firstControl))) << nameOf(forward[2]);
        const qsizetype panelStart = forward.size() - panel.size();
        EXPECT_EQ(forward.mid(panelStart), panel) << namesOf(forward);
        EXPECT_EQ(forward[panelStart - 1]->objectName(), QString::fromLatin1(c.lastControl))
            << nameOf(forward[panelStart - 1]);
        for (qsizetype i = 2; i < panelStart; ++i)
            EXPECT_TRUE(page->isAncestorOf(forward[i]) && forward[i]->isVisible())
                << nameOf(forward[i]) << " is no shown control of the page";

        // Shift+Tab from the list: the same stops the other way round.
        ASSERT_EQ(QApplication::focusWidget(), w.ListBox);
        scrollAll(page, false); // its last ones out of view
        QList<QWidget*> backward = walkRound(Qt::Key_Backtab);
        std::reverse(backward.begin() + 1, backward.end());
        EXPECT_EQ(backward, forward) << namesOf(backward);
    }

    // Tab leaves "Закрыть" for the list: a Space pressed next does not close the program.
    w.btnClose->setFocus(Qt::TabFocusReason);
    QTest::keyClick(w.btnClose, Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), w.ListBox);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
    EXPECT_TRUE(w.isVisible());
}

// On the tabs, Left and Right choose the tab beside, as on a tab bar; Tab then enters the page
// now shown.
TEST_F(MainWindowTest, TheArrowsChooseTheTabWhereTabStops)
{
    TfmMain& w = makeWindow(GroupTable());
    testsupport::showActive(&w);
    const TPagePlace place = FindPage(QStringLiteral("TfmPrintText"));
    choose(w, place.group, place.tab);
    TfmTabbedPage* group = w.GroupPage(place.group);
    ASSERT_GE(group->TabCount(), place.tab + 2);
    w.ListBox->setFocus(Qt::MouseFocusReason);
    QTest::keyClick(w.ListBox, Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), group->TabRows);

    QTest::keyClick(group->TabRows, Qt::Key_Right);
    EXPECT_EQ(group->TabIndex(), place.tab + 1);
    EXPECT_EQ(QApplication::focusWidget(), group->TabRows);
    QTest::keyClick(group->TabRows, Qt::Key_Tab);
    QWidget* entered = QApplication::focusWidget();
    EXPECT_TRUE(group->SubPage(place.tab + 1)->isAncestorOf(entered)) << nameOf(entered);

    group->TabRows->setFocus(Qt::TabFocusReason);
    QTest::keyClick(group->TabRows, Qt::Key_Left);
    EXPECT_EQ(group->TabIndex(), place.tab);
    if (place.tab == 0) {
        QTest::keyClick(group->TabRows, Qt::Key_Left);
        EXPECT_EQ(group->TabIndex(), 0) << "no wrapping round from the first tab";
    }
}

} // namespace
