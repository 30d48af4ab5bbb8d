// The wheel in the test program's window at its first-run size: over a list or a number the user
// has not clicked into it scrolls the page and leaves the value; once the user tabbed into the
// input, the wheel steps it and the page stays.
#include "tester/pages/fiscal-storage/fmu_fn_operation.h"
#include "tester/pages/service/fmu_table.h"
#include "tester/pages/status-print/fmu_print_operations.h"
#include "tester/pages/status-print/fmu_print_text.h"
#include "tester/tabbed_page.h"
#include "tests/support/page_fixture.h"
#include "tests/support/page_test_fixture.h"
#include "tests/support/wheel.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpinBox>
#include <QTabWidget>
#include <QTest>

#include <functional>
#include <string>
#include <vector>

namespace {

class WheelTest : public PageTest {
protected:
    // The vertical positions of the scroll areas round the widget, the innermost first.
    static std::vector<int> scrollPositions(QWidget* w)
    {
        std::vector<int> out;
        for (QWidget* p = w->parentWidget(); p; p = p->parentWidget())
            if (auto* area = qobject_cast<QScrollArea*>(p))
                out.push_back(area->verticalScrollBar()->value());
        return out;
    }

    // Tab pressed from the control before the input (one Tab moves on from: a button or a line,
    // not a memo, which takes the Tab as text) until the input has the focus: the scroll areas
    // round it show it.
    static void tabInto(QWidget* input)
    {
        QWidget* before = input->previousInFocusChain();
        while (before != input && !((qobject_cast<QAbstractButton*>(before) || qobject_cast<QLineEdit*>(before)) &&
                                    before->isVisible() && before->isEnabled() && (before->focusPolicy() & Qt::TabFocus)))
            before = before->previousInFocusChain();
        before->setFocus();
        for (int i = 0; i < 5 && !input->hasFocus(); ++i) // a scroll area between them takes a Tab too
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        ASSERT_TRUE(input->hasFocus());
        for (QWidget* p = input->parentWidget(); p; p = p->parentWidget())
            if (auto* area = qobject_cast<QScrollArea*>(p))
                area->ensureWidgetVisible(input);
    }

    static std::string valueOf(const QWidget* input)
    {
        if (const auto* combo = qobject_cast<const QComboBox*>(input))
            return combo->currentText().toStdString();
        return static_cast<const QAbstractSpinBox*>(input)->text().toStdString();
    }
};

TEST_F(WheelTest, AnInputTakesTheWheelOnlyWithTheFocus)
{
    const struct {
        const char* name;
        std::function<QWidget*()> open; // the page opened, its input
    } cases[] = {
        {"Операции ФН, Тип", [this] { return open<TfmFNOperation>()->cbCheckType; }},
        {"Операции, Тип операции", [this] { return open<TfmPrintOperations>()->cbJrnOperationType; }},
        {"Таблицы, Номер поля", [this] { return open<TfmTable>()->seFieldNumber; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QWidget* input = c.open();
        ASSERT_NE(input, nullptr);
        testsupport::showActive(window_.get());
        ASSERT_FALSE(input->hasFocus());
        const std::string value = valueOf(input);
        const std::vector<int> top = scrollPositions(input);

        // Two notches down with the pointer on the input: the page moves (it is longer than the
        // window), the value stays.
        const QPoint at = testsupport::middleOf(input);
        QWidget* under = testsupport::widgetUnder(window_.get(), at);
        ASSERT_TRUE(under == input || input->isAncestorOf(under));
        testsupport::turnWheel(window_.get(), at, -120);
        testsupport::turnWheel(window_.get(), at, -120);
        EXPECT_EQ(valueOf(input), value);
        EXPECT_FALSE(input->hasFocus());
        EXPECT_NE(scrollPositions(input), top);
        EXPECT_TRUE(called().isEmpty());

        // Tabbed into (its page brought round it), the input takes a notch over it; the page stays.
        tabInto(input);
        const std::vector<int> place = scrollPositions(input);
        testsupport::turnWheel(window_.get(), testsupport::middleOf(input), -120);
        EXPECT_NE(valueOf(input), value);
        EXPECT_EQ(scrollPositions(input), place);
    }
}

// The focus Qt moves on its own is no choice of the user's: a click on a tab hides the focused
// line and Qt hands the focus to the first input of the new tab, "Количество строк" on
// "Операции". The wheel over it scrolls the page and leaves the count.
TEST_F(WheelTest, AnInputQtGaveTheFocusToLeavesTheWheelToThePage)
{
    TfmMain* window = openAll();
    testsupport::showActive(window);
    const TPagePlace text = FindPage(pageClass<TfmPrintText>().name);
    const TPagePlace operations = FindPage(pageClass<TfmPrintOperations>().name);
    ASSERT_TRUE(text.found() && operations.found());
    ASSERT_EQ(text.group, operations.group);
    const QListWidget* groups = window->ListBox;
    QTest::mouseClick(groups->viewport(), Qt::LeftButton, {}, groups->visualItemRect(groups->item(text.group)).center());
    TfmTabbedPage* group = window->GroupPage(text.group);
    ASSERT_NE(group, nullptr);
    auto* textPage = qobject_cast<TfmPrintText*>(group->SubPage(text.tab));
    ASSERT_NE(textPage, nullptr);
    QTest::mouseClick(textPage->edtStringForPrinting, Qt::LeftButton);
    ASSERT_TRUE(textPage->edtStringForPrinting->hasFocus());

    QTest::mouseClick(group->TabRows, Qt::LeftButton, {}, group->TabRows->tabRect(operations.tab).center());
    QApplication::processEvents(); // the new tab laid out, as the window shows it
    auto* page = qobject_cast<TfmPrintOperations*>(group->SubPage(operations.tab));
    ASSERT_NE(page, nullptr);
    QSpinBox* count = page->seStringQuantity;
    ASSERT_TRUE(count->hasFocus()) << "the focus is not on the tab's first input";
    const std::string value = valueOf(count);
    const std::vector<int> top = scrollPositions(count);

    const QPoint at = testsupport::middleOf(count);
    testsupport::turnWheel(window, at, -120);
    testsupport::turnWheel(window, at, -120);
    EXPECT_EQ(valueOf(count), value);
    EXPECT_NE(scrollPositions(count), top);
}

} // namespace
