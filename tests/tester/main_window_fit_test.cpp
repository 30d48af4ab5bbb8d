// Every page of the program shows whole: the window widens to a page that needs more room, so
// that no button caption of any page is cut, nor a line of the group list.

#include "tests/tester/main_window_fixture.h"

#include "tester/app/group_table.h"

#include <QApplication>
#include <QListWidget>

namespace {

TEST_F(MainWindowTest, EveryPageShowsItsButtonsWhole)
{
    TfmMain& w = makeWindow(GroupTable());
    w.show();
    QApplication::processEvents();
    for (int g = 0; g < w.ListBox->count(); ++g) {
        w.ListBox->setCurrentRow(g);
        w.ListBoxClick();
        TfmTabbedPage* group = w.GroupPage(g);
        ASSERT_NE(group, nullptr);
        for (int t = 0; t < group->PageControl->count(); ++t) {
            group->PageControl->setCurrentIndex(t);
            QApplication::processEvents();
            // The group list keeps its lines whole too.
            EXPECT_GE(w.ListBox->viewport()->width(), w.ListBox->sizeHintForColumn(0))
                << w.ListBox->item(g)->text().toStdString();
            for (QPushButton* b : group->SubPage(t)->findChildren<QPushButton*>()) {
                if (!b->isVisible())
                    continue;
                EXPECT_GE(b->width(), b->sizeHint().width())
                    << w.ListBox->item(g)->text().toStdString() << " / " << b->objectName().toStdString();
            }
        }
    }
}

} // namespace
