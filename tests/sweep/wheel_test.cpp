// The wheel in the test program's window at its first-run size: over a list or a number the user
// has not clicked into it scrolls the page and leaves the value; once the user tabbed into the
// input, the wheel steps it and the page stays.
#include "tester/pages/fiscal-storage/fmu_fn_operation.h"
#include "tester/pages/service/fmu_table.h"
#include "tester/pages/status-print/fmu_print_operations.h"
#include "tests/support/page_fixture.h"
#include "tests/support/page_test_fixture.h"
#include "tests/support/wheel.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpinBox>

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

    // The focus given as Tab gives it: the scroll areas round the input show it.
    static void tabInto(QWidget* input)
    {
        input->setFocus(Qt::TabFocusReason);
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

} // namespace
