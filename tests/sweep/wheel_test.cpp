// The wheel in the programs' windows at their first-run size: over a list or a number the user
// has not chosen it scrolls the page and leaves the value, also where Qt put the focus on it;
// once the user chose the input (tabbed or clicked into it, picked from its list or closed the
// list unpicked), the wheel steps it and the page stays.
#include "driver/busy_retry.h"
#include "platform/emulator/emulated_serial_ports.h"
#include "platform/emulator/emulator_control.h"
#include "platform/serial_ports.h"
#include "platform/special_folders.h"
#include "tester/pages/fiscal-storage/fmu_fn.h"
#include "tester/pages/fiscal-storage/fmu_fn_archive.h"
#include "tester/pages/fiscal-storage/fmu_fn_data.h"
#include "tester/pages/fiscal-storage/fmu_fn_operation.h"
#include "tester/pages/fiscal-storage/fmu_select_fn_document_range.h"
#include "tester/pages/service/fmu_table.h"
#include "tester/pages/status-print/fmu_print_operations.h"
#include "tester/pages/status-print/fmu_print_text.h"
#include "tester/tabbed_page.h"
#include "tests/support/page_fixture.h"
#include "tests/support/page_test_fixture.h"
#include "tests/support/wheel.h"
#include "wizard/controller.h"
#include "wizard/fmu_ffd.h"
#include "wizard/main_window.h"
#include "wizard/page_list.h"
#include "wizard/pages_connect.h"
#include "wizard/wizard_driver.h"
#include "wizard/wizard_widgets.h"

#include <QAbstractButton>
#include <QAbstractItemView>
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
#include <memory>
#include <string>
#include <vector>

namespace {

// The wizard on the emulated register of the test, walked to "Версия ФФД" as a technician
// walks it: the register found over TCP, registration chosen, Next on every page.
class WizardAtFfd {
public:
    explicit WizardAtFfd(const QString& folder)
    {
        SpecialFolders::SetCommonAppDataFolder(folder);
        SpecialFolders::SetProgramFolder(folder);
        busyretry::SetPause([](int) {});
        wizard::FreeDriver();
        wizard::CreateDriver();
        wizard::Controller() = wizard::TController();
        wizard::WizardOptions options;
        options.announcePort = 0; // an ephemeral port: test programs never collide
        bool x5 = false;
        window = std::make_unique<wizard::TfmMain>(options, &x5);
        window->show();
        QApplication::processEvents();
    }
    ~WizardAtFfd()
    {
        window.reset();
        wizard::FreeDriver();
        busyretry::SetPause(nullptr);
        SpecialFolders::SetCommonAppDataFolder(QString());
        SpecialFolders::SetProgramFolder(QString());
    }
    WizardAtFfd(const WizardAtFfd&) = delete;
    WizardAtFfd& operator=(const WizardAtFfd&) = delete;

    // The list "Версия ФФД" on its page; none when the road leads elsewhere.
    QComboBox* walk()
    {
        using namespace wizard;
        next(); // the driver checked
        auto* portType = shown<TfmSelectPortType>();
        if (!portType)
            return nullptr;
        portType->listBox->setCurrentRow(1); // TCP
        next();
        auto* tcp = shown<TfmTCPParams>();
        if (!tcp)
            return nullptr;
        const emu::EmulatorProfile profile = emu::EmulatorControl::profile();
        tcp->edtIP->setText(profile.ipAddress);
        tcp->edtTCPPort->setText(QString::number(profile.tcpPort));
        tcp->btnCheckConnection->click();
        for (const char* page : {pc::TfmSelectWorkType, pc::TFmCheckStatusBeforeRegistration, pc::TfmEnterSerial,
                                       pc::TfmSelectClientType}) {
            next();
            if (shownClass() != QByteArray(page))
                return nullptr;
        }
        next();
        auto* ffd = shown<TfmFFD>();
        return ffd ? ffd->cbbFFD : nullptr;
    }

    std::unique_ptr<wizard::TfmMain> window;

private:
    void next()
    {
        if (window->btnNext->isEnabled())
            QTest::mouseClick(window->btnNext, Qt::LeftButton);
    }
    QByteArray shownClass() const
    {
        return window->ShownPage() ? wizard::pageClassName(window->ShownPage()->metaObject()) : QByteArray();
    }
    template <class Page>
    Page* shown() const
    {
        return qobject_cast<Page*>(window->ShownPage());
    }

    SerialPorts::ScopedPortEnumerator ports_{std::make_shared<emu::EmulatedPortEnumerator>()};
};

class WheelTest : public PageTest {
protected:
    void TearDown() override
    {
        wizard_.reset();
        PageTest::TearDown();
    }

    // The vertical positions of the scroll areas round the widget, the innermost first.
    static std::vector<int> scrollPositions(QWidget* w)
    {
        std::vector<int> out;
        for (QWidget* p = w; !p->isWindow(); p = p->parentWidget())
            if (auto* area = qobject_cast<QScrollArea*>(p->parentWidget()))
                out.push_back(area->verticalScrollBar()->value());
        return out;
    }

    // A scroll area round the widget can move down.
    static bool scrollsDown(QWidget* w)
    {
        for (QWidget* p = w; !p->isWindow(); p = p->parentWidget())
            if (auto* area = qobject_cast<QScrollArea*>(p->parentWidget());
                area && area->verticalScrollBar()->value() < area->verticalScrollBar()->maximum())
                return true;
        return false;
    }

    static std::string valueOf(const QWidget* input)
    {
        if (const auto* combo = qobject_cast<const QComboBox*>(input))
            return combo->currentText().toStdString();
        return static_cast<const QAbstractSpinBox*>(input)->text().toStdString();
    }

    // A notch that moves the input's value where the wheel steps it: up (to the item above, to a
    // greater number) unless it is at the top already.
    static int steppingNotch(const QWidget* input)
    {
        if (const auto* combo = qobject_cast<const QComboBox*>(input))
            return combo->currentIndex() > 0 ? 120 : -120;
        const auto* spin = qobject_cast<const QSpinBox*>(input);
        return !spin || spin->value() < spin->maximum() ? 120 : -120;
    }

    // The ways a user chooses an input.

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

    static void clickInto(QWidget* input)
    {
        testsupport::click(input->window(), testsupport::middleOf(input));
        ASSERT_TRUE(input->hasFocus());
    }

    // A click on the list opens it; its list has the focus.
    static QAbstractItemView* openList(QWidget* input)
    {
        auto* list = qobject_cast<QComboBox*>(input);
        EXPECT_NE(list, nullptr);
        if (!list)
            return nullptr;
        testsupport::click(list->window(), testsupport::middleOf(list));
        QAbstractItemView* view = list->view();
        EXPECT_TRUE(view->isVisible()) << "the list did not open";
        EXPECT_TRUE(view->hasFocus());
        return view->isVisible() ? view : nullptr;
    }

    // The list opened with a click, another item picked with the mouse: the pointer moved onto
    // it, a click.
    static void pickWithMouse(QWidget* input)
    {
        QAbstractItemView* view = openList(input);
        ASSERT_NE(view, nullptr);
        auto* list = static_cast<QComboBox*>(input);
        const int row = list->currentIndex() == 0 ? 1 : 0;
        const QPoint at = view->visualRect(view->model()->index(row, list->modelColumn())).center();
        QTest::mouseMove(view->viewport(), at);
        testsupport::click(list->window(), view->viewport()->mapToGlobal(at));
        ASSERT_FALSE(view->isVisible()) << "the list stayed open";
        EXPECT_EQ(list->currentIndex(), row);
        ASSERT_TRUE(list->hasFocus());
    }

    // The list opened with a click and closed by Escape, its item kept.
    static void closeWithEscape(QWidget* input)
    {
        const std::string value = valueOf(input);
        QAbstractItemView* view = openList(input);
        ASSERT_NE(view, nullptr);
        QTest::keyClick(view, Qt::Key_Escape);
        ASSERT_FALSE(view->isVisible()) << "the list stayed open";
        EXPECT_EQ(valueOf(input), value);
        ASSERT_TRUE(input->hasFocus());
    }

    // The list opened with a click and closed by a click beside it, its item kept.
    static void closeByClickOutside(QWidget* input)
    {
        const std::string value = valueOf(input);
        QAbstractItemView* view = openList(input);
        ASSERT_NE(view, nullptr);
        testsupport::click(input->window(), input->mapToGlobal(QPoint(-10, input->height() / 2)));
        ASSERT_FALSE(view->isVisible()) << "the list stayed open";
        EXPECT_EQ(valueOf(input), value);
        ASSERT_TRUE(input->hasFocus());
    }

    // Tabbed into, its list opened from the keys (Alt+Down) and closed by Escape.
    static void tabOpenAndEscape(QWidget* input)
    {
        tabInto(input);
        QTest::keyClick(input, Qt::Key_Down, Qt::AltModifier);
        QAbstractItemView* view = static_cast<QComboBox*>(input)->view();
        ASSERT_TRUE(view->isVisible()) << "the list did not open";
        QTest::keyClick(view, Qt::Key_Escape);
        ASSERT_FALSE(view->isVisible()) << "the list stayed open";
        ASSERT_TRUE(input->hasFocus());
    }

    // What a case checks on its input, the input's window shown and active.
    using Check = std::function<void(QWidget* input)>;

    // The page of the class opened, `check` run on its input.
    template <class Page, class Input>
    void onPage(Input* Page::*input, const Check& check)
    {
        Page* page = open<Page>();
        ASSERT_NE(page, nullptr);
        testsupport::showActive(window_.get());
        check(page->*input);
    }

    // The page `To` opened by a click on its tab, the user having clicked `clicked` on the page
    // `From` of the same group (the group chosen in the list first): the tab change hides the
    // focused widget, and Qt hands the focus on to the first input of the tab opened.
    template <class From, class To, class Widget>
    To* openByItsTab(Widget* From::*clicked)
    {
        TfmMain* window = openAll();
        testsupport::showActive(window);
        const TPagePlace from = FindPage(pageClass<From>().name);
        const TPagePlace to = FindPage(pageClass<To>().name);
        if (!from.found() || !to.found() || from.group != to.group) {
            ADD_FAILURE() << "the pages are not in one group";
            return nullptr;
        }
        const QListWidget* groups = window->ListBox;
        QTest::mouseClick(groups->viewport(), Qt::LeftButton, {}, groups->visualItemRect(groups->item(to.group)).center());
        TfmTabbedPage* group = window->GroupPage(to.group);
        auto* fromPage = group ? qobject_cast<From*>(group->SubPage(from.tab)) : nullptr;
        if (!fromPage) {
            ADD_FAILURE() << "the group shows no page";
            return nullptr;
        }
        QTest::mouseClick(fromPage->*clicked, Qt::LeftButton);
        EXPECT_TRUE((fromPage->*clicked)->hasFocus());
        QTest::mouseClick(group->TabRows, Qt::LeftButton, {}, group->TabRows->tabRect(to.tab).center());
        QApplication::processEvents(); // the new tab laid out, as the window shows it
        return qobject_cast<To*>(group->SubPage(to.tab));
    }

    // "Номер первого ФД" on "Архив ФН", whose tab the user clicked after a press on "Состояние
    // ФН".
    void onArchiveByItsTab(const Check& check)
    {
        auto* page = openByItsTab<TfmFN, TfmFNArchive>(&TfmFN::btnFNGetStatus);
        ASSERT_NE(page, nullptr);
        ASSERT_TRUE(page->seFirstDocumentNumber->hasFocus()) << "the focus is not on the tab's first input";
        check(page->seFirstDocumentNumber);
    }

    // The first number of "Выберите диапазон документов", opened by "Данные"'s reading of the
    // documents: Qt gave it the focus as the dialog opened.
    void onRangeDialog(const Check& check)
    {
        auto* page = open<TfmFNData>();
        ASSERT_NE(page, nullptr);
        testsupport::showActive(window_.get());
        bool shown = false;
        RangeDialogRunner previous = setRangeDialogRunner([&](TfmSelectFNDocumentRange& dialog) {
            shown = true;
            testsupport::showActive(&dialog);
            EXPECT_TRUE(dialog.udFirstDocumentNumber->isEnabled()) << "no documents to choose from";
            EXPECT_TRUE(dialog.udFirstDocumentNumber->hasFocus()) << "the focus is not on the first number";
            check(dialog.udFirstDocumentNumber);
            return false;
        });
        QTest::mouseClick(page->btnUpdateDocuments, Qt::LeftButton);
        setRangeDialogRunner(std::move(previous));
        ASSERT_TRUE(shown);
    }

    // "Версия ФФД" on its page of the wizard.
    void onWizardFfd(const Check& check)
    {
        window_.reset();
        wizard_.reset(); // the old one frees the wizard's driver
        wizard_ = std::make_unique<WizardAtFfd>(dir_.path());
        QComboBox* list = wizard_->walk();
        ASSERT_NE(list, nullptr) << "the road does not lead to the page";
        testsupport::showActive(wizard_->window.get());
        check(list);
    }

    std::unique_ptr<WizardAtFfd> wizard_;
};

TEST_F(WheelTest, AnInputTakesTheWheelOnlyOnceTheUserChoseIt)
{
    const struct {
        const char* name;
        std::function<void(const Check&)> with; // the input shown in its window, checked
        void (*choose)(QWidget* input);         // what the user does to choose it
    } cases[] = {
        {"Операции ФН, Тип; Tab", [this](const Check& c) { onPage(&TfmFNOperation::cbCheckType, c); }, tabInto},
        {"Операции, Тип операции; Tab",
         [this](const Check& c) { onPage(&TfmPrintOperations::cbJrnOperationType, c); }, tabInto},
        {"Таблицы, Номер поля; Tab", [this](const Check& c) { onPage(&TfmTable::seFieldNumber, c); }, tabInto},
        {"Таблицы, Номер поля; a click", [this](const Check& c) { onPage(&TfmTable::seFieldNumber, c); },
         clickInto},
        {"Операции ФН, Тип; an item picked with the mouse",
         [this](const Check& c) { onPage(&TfmFNOperation::cbCheckType, c); }, pickWithMouse},
        {"Операции, Тип операции; the list closed by Escape",
         [this](const Check& c) { onPage(&TfmPrintOperations::cbJrnOperationType, c); }, closeWithEscape},
        {"Операции, Тип операции; the list closed by a click beside it",
         [this](const Check& c) { onPage(&TfmPrintOperations::cbJrnOperationType, c); }, closeByClickOutside},
        {"Операции ФН, Тип; Tab, the list opened from the keys and closed by Escape",
         [this](const Check& c) { onPage(&TfmFNOperation::cbCheckType, c); }, tabOpenAndEscape},
        {"Архив ФН opened by its tab, Номер первого ФД; a click",
         [this](const Check& c) { onArchiveByItsTab(c); }, clickInto},
        {"Выберите диапазон документов, the first number; a click", [this](const Check& c) { onRangeDialog(c); },
         clickInto},
        {"the wizard, Версия ФФД; an item picked with the mouse", [this](const Check& c) { onWizardFfd(c); },
         pickWithMouse},
        {"the wizard, Версия ФФД; the list closed by Escape", [this](const Check& c) { onWizardFfd(c); },
         closeWithEscape},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.with([&](QWidget* input) {
            ASSERT_NE(input, nullptr);
            QWidget* window = input->window();
            const bool focused = input->hasFocus(); // Qt may have put the focus there on its own
            const std::string value = valueOf(input);
            const std::vector<int> top = scrollPositions(input);
            const bool scrolls = scrollsDown(input);
            emu::EmulatorControl::clearJournal();

            // Two notches down and two up with the pointer on the input: the value stays, the
            // focus too, and the page moves where it is longer than its window.
            const QPoint at = testsupport::middleOf(input);
            QWidget* under = testsupport::widgetUnder(window, at);
            ASSERT_TRUE(under == input || input->isAncestorOf(under));
            testsupport::turnWheel(window, at, -120);
            testsupport::turnWheel(window, at, -120);
            EXPECT_EQ(scrolls, scrollPositions(input) != top);
            testsupport::turnWheel(window, at, 120);
            testsupport::turnWheel(window, at, 120);
            EXPECT_EQ(valueOf(input), value);
            EXPECT_EQ(input->hasFocus(), focused);
            EXPECT_TRUE(called().isEmpty()) << called().join(' ').toStdString();

            // Chosen (its page brought round it), the input takes a notch over it; the page stays.
            c.choose(input);
            if (::testing::Test::HasFatalFailure())
                return;
            const std::string chosen = valueOf(input);
            const std::vector<int> place = scrollPositions(input);
            testsupport::turnWheel(window, testsupport::middleOf(input), steppingNotch(input));
            EXPECT_NE(valueOf(input), chosen);
            EXPECT_EQ(scrollPositions(input), place);
        });
    }
}

// The focus Qt moves on its own is no choice of the user's: a click on a tab hides the focused
// line and Qt hands the focus to the first input of the new tab, "Количество строк" on
// "Операции". The wheel over it scrolls the page and leaves the count.
TEST_F(WheelTest, AnInputQtGaveTheFocusToLeavesTheWheelToThePage)
{
    auto* page = openByItsTab<TfmPrintText, TfmPrintOperations>(&TfmPrintText::edtStringForPrinting);
    ASSERT_NE(page, nullptr);
    QWidget* window = window_.get();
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
