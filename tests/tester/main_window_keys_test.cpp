// The keys on the main window's controls, as the window system delivers them: Enter presses the
// focused button as Space does, while an edit or a list keeps Enter for itself; Space in the group
// list leaves the group where it is.

#include "tests/tester/main_window_fixture.h"

#include "tests/support/page_fixture.h"
#include "tests/support/queued_input.h"

#include <QApplication>
#include <QListWidget>
#include <QSignalSpy>

namespace {

using testsupport::deliverQueuedInput;
using testsupport::queueKey;

// A key pressed on the focused control and delivered.
void press(int key, const QString& text = {})
{
    queueKey(QApplication::focusWidget(), key, text);
    deliverQueuedInput();
}

const QString kEnterText = QStringLiteral("\r");

// Enter presses the page button Tab reached; on a control that is no button it presses nothing:
// the edit tells it has been entered, the list and the group list stay as they are.
TEST_F(MainWindowTest, EnterPressesTheFocusedButtonAndNothingElse)
{
    TfmMain& w = makeWindow();
    testsupport::showActive(&w);
    TfmFakePage* page = fakePage(0, 0);
    ASSERT_TRUE(page->isVisible());
    for (const int key : {Qt::Key_Return, Qt::Key_Enter}) { // the main keyboard's and the keypad's
        SCOPED_TRACE(key);
        w.edtResult->clear();
        const int runs = page->runs;
        page->cbFake->setFocus(Qt::MouseFocusReason);
        press(Qt::Key_Tab);
        ASSERT_EQ(QApplication::focusWidget(), page->btnRun);

        press(key, kEnterText);
        EXPECT_EQ(page->runs, runs + 1);
        EXPECT_EQ(w.edtResult->text(), QStringLiteral("(0) %1").arg(Driver().ResultCodeDescription()));
        EXPECT_EQ(QApplication::focusWidget(), page->btnRun) << "the bracket gives the focus back";
    }

    const int runs = page->runs;
    const int item = page->cbFake->currentIndex();
    QSignalSpy entered(page->edtFake, &QLineEdit::returnPressed);
    for (QWidget* control : {static_cast<QWidget*>(page->edtFake), static_cast<QWidget*>(page->cbFake),
                             static_cast<QWidget*>(w.ListBox), static_cast<QWidget*>(w.edtResult)}) {
        SCOPED_TRACE(control->objectName().toStdString());
        control->setFocus(Qt::MouseFocusReason);
        for (const int key : {Qt::Key_Return, Qt::Key_Enter})
            press(key, kEnterText);
        EXPECT_EQ(QApplication::focusWidget(), control);
    }
    EXPECT_EQ(page->runs, runs);
    EXPECT_EQ(entered.count(), 2);
    EXPECT_EQ(page->cbFake->currentIndex(), item);
    EXPECT_EQ(w.ListBox->currentRow(), 0);
    EXPECT_TRUE(w.isVisible());
}

// Enter on "Закрыть" closes the window, as Space does; Tab leaves "Закрыть" for the list, and an
// Enter pressed next does not close it.
TEST_F(MainWindowTest, EnterOnCloseClosesTheWindowAndNotOnceTabLeftIt)
{
    TfmMain& w = makeWindow();
    for (const int key : {Qt::Key_Return, Qt::Key_Enter}) {
        SCOPED_TRACE(key);
        testsupport::showActive(&w);
        w.btnProperties->setFocus(Qt::MouseFocusReason);
        press(Qt::Key_Tab);
        ASSERT_EQ(QApplication::focusWidget(), w.btnClose);
        press(Qt::Key_Tab);
        ASSERT_EQ(QApplication::focusWidget(), w.ListBox);
        press(key, kEnterText);
        EXPECT_TRUE(w.isVisible());

        w.btnProperties->setFocus(Qt::MouseFocusReason);
        press(Qt::Key_Tab);
        ASSERT_EQ(QApplication::focusWidget(), w.btnClose);
        press(key, kEnterText);
        EXPECT_FALSE(w.isVisible());
    }
}

// The list's lines begin with blanks: Space, once or twice, finds no line and leaves the group,
// at the list's start, in its middle and at its end.
TEST_F(MainWindowTest, SpaceInTheGroupListLeavesTheGroupWhereItIs)
{
    TfmMain& w = makeWindow();
    testsupport::showActive(&w);
    for (const int row : {0, 2, w.ListBox->count() - 1}) {
        SCOPED_TRACE(row);
        w.ListBox->setCurrentRow(row);
        TPage* shown = w.CurrentPage();
        ASSERT_EQ(shown, w.GroupPage(row));
        w.ListBox->setFocus(Qt::MouseFocusReason);
        for (int i = 0; i < 2; ++i) {
            press(Qt::Key_Space, QStringLiteral(" "));
            EXPECT_EQ(w.ListBox->currentRow(), row);
            EXPECT_EQ(w.CurrentPage(), shown);
        }
    }
}

} // namespace
