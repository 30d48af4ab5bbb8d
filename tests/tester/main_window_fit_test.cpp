// Every page of the program fits the screen: the window never grows past the screen's available
// area (1024 by 768 here, the smallest screen the program is made for), a page larger than its
// tab scrolls inside it, every button can be reached, and no button caption is cut.

#include "tests/tester/main_window_fixture.h"

#include "common/window_placement.h"
#include "tester/app/group_table.h"

#include <QApplication>
#include <QComboBox>
#include <QListWidget>
#include <QMenuBar>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QSettings>
#include <QStyle>
#include <QStyleOptionComboBox>

#include <cstdlib>
#include <iostream>
#include <string>
#include <vector>

namespace {

// Calls fn for every tab of every group, the group and the tab shown as a click shows them.
void forEveryPage(TfmMain& w, const std::function<void(const std::string& where, TfmTabbedPage* group, int tab)>& fn)
{
    for (int g = 0; g < w.ListBox->count(); ++g) {
        w.ListBox->setCurrentRow(g);
        w.ListBoxClick();
        TfmTabbedPage* group = w.GroupPage(g);
        ASSERT_NE(group, nullptr);
        for (int t = 0; t < group->PageControl->count(); ++t) {
            group->PageControl->setCurrentIndex(t);
            QApplication::processEvents();
            fn(w.ListBox->item(g)->text().trimmed().toStdString() + " / " +
                   group->PageControl->tabText(t).toStdString(),
               group, t);
        }
    }
}

QRect available(const TfmMain& w) { return w.screen()->availableGeometry(); }

TEST_F(MainWindowTest, TheTestScreenIs1024By768)
{
    EXPECT_EQ(QGuiApplication::primaryScreen()->availableGeometry(), QRect(0, 0, 1024, 768));
}

TEST_F(MainWindowTest, EveryPageShowsItsButtonsWhole)
{
    TfmMain& w = makeWindow(GroupTable());
    w.show();
    QApplication::processEvents();
    forEveryPage(w, [&](const std::string& where, TfmTabbedPage* group, int t) {
        // The group list keeps its lines whole too.
        EXPECT_GE(w.ListBox->viewport()->width(), w.ListBox->sizeHintForColumn(0)) << where;
        for (QPushButton* b : group->SubPage(t)->findChildren<QPushButton*>()) {
            if (!b->isVisible())
                continue;
            EXPECT_GE(b->width(), b->sizeHint().width()) << where << " / " << b->objectName().toStdString();
        }
    });
}

// The window as large as the screen allows and as small as its own minimum: on every page the
// window stays on the screen at its size, and every button of the page can be scrolled into
// the tab's view, where it then shows whole (at the smallest size, as much of it as the view
// holds).
TEST_F(MainWindowTest, EveryPageIsUsableOnA1024By768Screen)
{
    TfmMain& w = makeWindow(GroupTable());
    w.show();
    QApplication::processEvents();
    const QRect area = available(w);
    ASSERT_EQ(area.size(), QSize(1024, 768));

    struct Size {
        const char* name;
        QSize size;
        bool whole; // every button fits the view whole
    };
    const QMargins frame(w.geometry().left() - w.frameGeometry().left(), w.geometry().top() - w.frameGeometry().top(),
                         w.frameGeometry().right() - w.geometry().right(),
                         w.frameGeometry().bottom() - w.geometry().bottom());
    const QSize largest = area.size().shrunkBy(frame);
    // The window's own minimum fits the screen, frame included.
    EXPECT_LE(w.minimumSizeHint().width(), largest.width());
    EXPECT_LE(w.minimumSizeHint().height(), largest.height());

    for (const Size& s : {Size{"whole screen", largest, true}, Size{"smallest", w.minimumSizeHint(), false}}) {
        SCOPED_TRACE(s.name);
        w.move(area.topLeft());
        w.resize(s.size);
        QApplication::processEvents();
        const QSize size = w.size();
        forEveryPage(w, [&](const std::string& where, TfmTabbedPage* group, int t) {
            EXPECT_EQ(w.size(), size) << where; // no page resizes the window
            EXPECT_TRUE(area.contains(w.frameGeometry())) << where;
            auto* tab = qobject_cast<TTabSheet*>(group->PageControl->widget(t));
            ASSERT_NE(tab, nullptr) << where;
            QScrollArea* sheet = tab->view();
            ASSERT_NE(sheet, nullptr) << where;
            TPage* page = group->SubPage(t);
            ASSERT_EQ(sheet->widget(), page) << where;
            for (QPushButton* b : page->findChildren<QPushButton*>()) {
                if (!b->isVisibleTo(page))
                    continue;
                sheet->ensureWidgetVisible(b, 0, 0);
                QApplication::processEvents();
                // In view, whole where it fits the view, else as much of it as the view holds.
                const QRect view = sheet->viewport()->rect();
                const QRect shown = QRect(b->mapTo(sheet->viewport(), QPoint(0, 0)), b->size()) & view;
                EXPECT_EQ(shown.size(), s.whole ? b->size() : b->size().boundedTo(view.size()))
                    << where << " / " << b->objectName().toStdString();
                EXPECT_GE(b->width(), b->sizeHint().width()) << where << " / " << b->objectName().toStdString();
            }
            sheet->horizontalScrollBar()->setValue(0);
            sheet->verticalScrollBar()->setValue(0);
        });
    }
}

// At the window's first-run size and maximised on a 1024 by 768 screen, every page fits its tab's
// width (no horizontal scrolling) and shows every push button without scrolling. Prints each
// page's needed size beside the view it gets (the table of docs/pages.md).
TEST_F(MainWindowTest, EveryPageFitsItsTabAtTheFirstRunSizeAndMaximised)
{
    TfmMain& w = makeWindow(GroupTable());
    w.show();
    QApplication::processEvents();
    struct Row {
        std::string page;
        QSize needed;
        QSize firstRun;
        QSize maximised;
    };
    std::vector<Row> rows;
    for (const bool maximised : {false, true}) {
        SCOPED_TRACE(maximised ? "maximised" : "first-run size");
        if (maximised) {
            w.showMaximized();
            QApplication::processEvents();
            ASSERT_EQ(w.frameGeometry(), available(w));
        }
        size_t row = 0;
        forEveryPage(w, [&](const std::string& where, TfmTabbedPage* group, int t) {
            auto* tab = qobject_cast<TTabSheet*>(group->PageControl->widget(t));
            ASSERT_NE(tab, nullptr) << where;
            QScrollArea* sheet = tab->view();
            ASSERT_NE(sheet, nullptr) << where;
            TPage* page = group->SubPage(t);
            sheet->horizontalScrollBar()->setValue(0);
            sheet->verticalScrollBar()->setValue(0);
            QApplication::processEvents();
            const QSize view = sheet->viewport()->size();
            if (!maximised)
                rows.push_back({where, page->minimumSizeHint(), view, {}});
            else if (row < rows.size())
                rows[row].maximised = view;
            ++row;
            EXPECT_EQ(sheet->horizontalScrollBar()->maximum(), 0)
                << where << ": needs " << page->minimumSizeHint().width() << " px in a view of " << view.width();
            for (QPushButton* b : page->findChildren<QPushButton*>()) {
                if (!b->isVisibleTo(page))
                    continue;
                const QRect at(b->mapTo(sheet->viewport(), QPoint(0, 0)), b->size());
                EXPECT_TRUE(sheet->viewport()->rect().contains(at))
                    << where << " / " << b->objectName().toStdString() << " at " << at.x() << "," << at.y() << " "
                    << at.width() << "x" << at.height() << " in a view of " << view.width() << "x" << view.height();
            }
        });
    }
    auto size = [](const QSize& s) { return std::to_string(s.width()) + " x " + std::to_string(s.height()); };
    std::string table = "| page | needed | first-run view | maximised view |\n|---|---|---|---|\n";
    for (const Row& r : rows)
        table += "| " + r.page + " | " + size(r.needed) + " | " + size(r.firstRun) + " | " + size(r.maximised) + " |\n";
    std::cout << table;
}

// The first run: the client area 745 by 510 below the menu, the group list 165 wide, the window
// centred on the screen for the size it is shown at and whole on it.
TEST_F(MainWindowTest, TheFirstWindowIsCentredForItsShownSize)
{
    TfmMain& w = makeWindow(GroupTable());
    w.show();
    QApplication::processEvents();
    const QRect area = available(w);
    EXPECT_EQ(w.size(), QSize(745, 510 + w.MainMenu->height()));
    EXPECT_EQ(w.ListBox->width(), 165);
    // After a resize the list's maximum follows the window (the splitter may widen it to 200).
    EXPECT_LE(w.ListBox->maximumWidth(), 200);
    EXPECT_TRUE(area.contains(w.frameGeometry()));
    // Offscreen windows have no frame: the room kept for one shifts the window by its margins.
    const QMargins m = WindowFrameMargins(&w);
    const QRect frame = w.frameGeometry().marginsAdded(w.frameGeometry() == w.geometry() ? m : QMargins());
    EXPECT_LE(std::abs(frame.center().x() - area.center().x()), 1);
    EXPECT_LE(std::abs(frame.center().y() - area.center().y()), 1);
}

// A window maximised when the program ends comes back maximised; a normal one as it was.
TEST_F(MainWindowTest, AMaximisedWindowComesBackMaximised)
{
    {
        TfmMain& w = makeWindow(GroupTable());
        w.show();
        QApplication::processEvents();
        w.showMaximized();
        QApplication::processEvents();
        closeWindow();
    }
    {
        TfmMain& w = makeWindow(GroupTable());
        w.show();
        QApplication::processEvents();
        EXPECT_TRUE(w.isMaximized());
        EXPECT_EQ(w.frameGeometry(), available(w));
        w.showNormal();
        QApplication::processEvents();
        w.resize(800, 600);
        w.move(30, 40);
        closeWindow();
    }
    TfmMain& w = makeWindow(GroupTable());
    w.show();
    QApplication::processEvents();
    EXPECT_FALSE(w.isMaximized());
    EXPECT_EQ(w.size(), QSize(800, 600));
    EXPECT_EQ(w.pos(), QPoint(30, 40));
}

TEST_F(MainWindowTest, AStoredSizeAndPlaceAreFittedToTheScreen)
{
    {
        QSettings raw(iniPath(), QSettings::IniFormat);
        raw.beginGroup(QStringLiteral("Pennex/A4/Param"));
        raw.setValue(QStringLiteral("PageIndex"), 1);
        raw.setValue(QStringLiteral("MPWidth"), 1564);
        raw.setValue(QStringLiteral("MPHeigth"), 1000);
        raw.setValue(QStringLiteral("MPTop"), -40);
        raw.setValue(QStringLiteral("MPLeft"), -300);
    }
    TfmMain& w = makeWindow(GroupTable());
    const QRect area = available(w);
    // Before the window is shown, room is kept for a title bar above the client area.
    EXPECT_GE(w.pos().y(), area.top());
    EXPECT_GE(w.pos().x(), area.left());
    EXPECT_LE(w.width(), area.width());
    EXPECT_LT(w.height(), area.height());
    w.show();
    QApplication::processEvents();
    EXPECT_TRUE(area.contains(w.frameGeometry())) << w.frameGeometry().width() << "x" << w.frameGeometry().height();
    // Opening a wide page changes nothing.
    const QRect before = w.frameGeometry();
    w.ListBox->setCurrentRow(1);
    w.ListBoxClick();
    QApplication::processEvents();
    EXPECT_EQ(w.frameGeometry(), before);
}

// The report-type box of the registration page shows whichever report it holds whole, once the
// page is opened.
TEST_F(MainWindowTest, TheReportTypeBoxShowsEachItemWhole)
{
    TfmMain& w = makeWindow(GroupTable());
    w.show();
    w.ListBox->setCurrentRow(1); // "ФН сервис"
    w.GroupPage(1)->SetTab(1);   // "Фискализация ФН"
    QApplication::processEvents();
    auto* box = w.findChild<QComboBox*>(QStringLiteral("cbReportTypeInt"));
    ASSERT_NE(box, nullptr);
    ASSERT_TRUE(box->isVisible());
    ASSERT_EQ(box->count(), 3);
    for (int i = 0; i < box->count(); ++i) {
        SCOPED_TRACE(i);
        box->setCurrentIndex(i);
        QStyleOptionComboBox opt;
        opt.initFrom(box);
        opt.currentText = box->currentText();
        const QRect field = box->style()->subControlRect(QStyle::CC_ComboBox, &opt, QStyle::SC_ComboBoxEditField, box);
        EXPECT_GE(field.width(), box->fontMetrics().horizontalAdvance(box->itemText(i)));
    }
}

TEST(MainWindowHelpers, FitFrameToArea)
{
    const QRect area(0, 30, 1024, 738); // a panel along the top of the screen
    struct Case {
        const char* name;
        QRect frame;
        QRect fitted;
    };
    const Case cases[] = {
        {"inside", QRect(10, 40, 800, 600), QRect(10, 40, 800, 600)},
        {"above the top", QRect(10, -40, 800, 600), QRect(10, 30, 800, 600)},
        {"past the right and bottom", QRect(500, 500, 800, 600), QRect(224, 168, 800, 600)},
        {"too large", QRect(-300, -40, 1564, 1000), QRect(0, 30, 1024, 738)},
        {"too wide, past the left", QRect(-300, 100, 1564, 300), QRect(0, 100, 1024, 300)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(FitFrameToArea(c.frame, area), c.fitted);
    }
    EXPECT_EQ(FitFrameToArea(QRect(5, 5, 50, 50), QRect()), QRect(5, 5, 50, 50)); // no screen known
}

} // namespace
