// The page framework: the handler bracket on pages and forms, the slot guard, the notifier,
// the page list.

#include "common/errors.h"
#include "common/guard.h"
#include "tester/pages.h"
#include "tests/support/page_fixture.h"
#include "tests/support/scripted_dialogs.h"

#include <QCheckBox>
#include <QDialog>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <stdexcept>
#include <thread>

using testsupport::NotifierRecorder;
using testsupport::ScriptedDialogs;

namespace {

// The controls every fixture window has: buttons at the top and three containers deep
// (a panel in a group box on a tab sheet), an edit, and widgets that are not push buttons.
struct Controls {
    // Null until build() creates the widgets under a host.
    QPushButton* btnRun = nullptr;
    QPushButton* btnOther = nullptr;
    QPushButton* btnDeep = nullptr;
    QLineEdit* edit = nullptr;
    QToolButton* tool = nullptr;
    QCheckBox* check = nullptr;
    QRadioButton* radio = nullptr;

    // Edit, two buttons and a tab widget go into the host's layout. btnDeep and the non-push
    // widgets sit in a panel inside a group box on a tab sheet.
    void build(QWidget* host)
    {
        auto* layout = new QVBoxLayout(host);
        edit = new QLineEdit(host);
        edit->setObjectName("edtValue");
        btnRun = new QPushButton("Run", host);
        btnRun->setObjectName("btnRun");
        btnOther = new QPushButton("Other", host);
        btnOther->setObjectName("btnOther");
        auto* tabs = new QTabWidget(host);
        // Made without a parent; addTab reparents it under the tab widget.
        auto* sheet = new QWidget;
        tabs->addTab(sheet, "Sheet");
        auto* sheetLayout = new QVBoxLayout(sheet);
        auto* group = new QGroupBox("Group", sheet);
        sheetLayout->addWidget(group);
        auto* groupLayout = new QVBoxLayout(group);
        auto* panel = new QWidget(group);
        groupLayout->addWidget(panel);
        auto* panelLayout = new QVBoxLayout(panel);
        btnDeep = new QPushButton("Deep", panel);
        btnDeep->setObjectName("btnDeep");
        tool = new QToolButton(panel);
        check = new QCheckBox("Check", panel);
        radio = new QRadioButton("Radio", panel);
        // Cast to QWidget* so the braced list has a single element type.
        for (QWidget* w : {static_cast<QWidget*>(btnDeep), static_cast<QWidget*>(tool), static_cast<QWidget*>(check),
                           static_cast<QWidget*>(radio)})
            panelLayout->addWidget(w);
        for (QWidget* w : {static_cast<QWidget*>(edit), static_cast<QWidget*>(btnRun), static_cast<QWidget*>(btnOther),
                           static_cast<QWidget*>(tabs)})
            layout->addWidget(w);
    }

    // buttons() lists only the three QPushButtons. notButtons() lists widgets, including other
    // QAbstractButton kinds, that the bracket must leave alone.
    QList<QPushButton*> buttons() const { return {btnRun, btnOther, btnDeep}; }
    QList<QWidget*> notButtons() const { return {edit, tool, check, radio}; }
};

// taken stays false and enabledButtons stays -1 until snapshot() fills them, so a handler that
// never ran is visible.
struct EnabledSnapshot {
    bool taken = false;
    int enabledButtons = -1;
    bool othersEnabled = false;
};

EnabledSnapshot snapshot(const Controls& c)
{
    EnabledSnapshot s;
    s.taken = true;
    s.enabledButtons = testsupport::enabledCount(c.buttons());
    // Starts true and is ANDed with each widget, so one disabled widget makes it false.
    s.othersEnabled = true;
    for (QWidget* w : c.notButtons())
        s.othersEnabled = s.othersEnabled && w->isEnabled();
    return s;
}

class FixturePage : public TPage {
public:
    explicit FixturePage(QWidget* parent = nullptr) : TPage(parent)
    {
        c.build(this);
        // Clicks on btnRun reach btnRunClick. The outcome tests show that its exceptions end as
        // error boxes.
        connectClick(c.btnRun, this, &FixturePage::btnRunClick);
    }

    void btnRunClick()
    {
        // While the scope lives the page's push buttons are disabled and the notifier has had
        // ctStart. Leaving it, even by an exception, sends ctStop and enables them again.
        OperationScope scope(this);
        // Taken before the action, so the state inside the bracket is recorded even when the
        // action throws.
        during = snapshot(c);
        if (action)
            action(*this);
    }

    Controls c;
    std::function<void(FixturePage&)> action;
    EnabledSnapshot during;
};

// A dialog that is also a TBaseForm, carrying the same controls but no handler; tests drive
// EnableButtons or OperationScope directly.
class FixtureForm : public QDialog, public TBaseForm {
public:
    FixtureForm() : TBaseForm(this) { c.build(this); }
    Controls c;
};

class FrameworkTest : public ::testing::Test {
protected:
    // One recorder of message boxes per test; cases that loop clear it themselves.
    ScriptedDialogs dialogs;
};

// ---- The bracket and the guard on a page ----

struct OutcomeCase {
    const char* name;
    std::function<void(FixturePage&)> action;
    // errorBoxes is the expected number of boxes; text is the expected text of the first one.
    int errorBoxes;
    QString text;
};

TEST_F(FrameworkTest, EveryOutcomeOfAHandlerGivesTheButtonsBackAndStopsTheNotifier)
{
    // A non-zero Check code, -3 here, throws SilentAbort, so it shows no box. A std::runtime_error
    // shows its what() text.
    const OutcomeCase cases[] = {
        {"success", [](FixturePage& p) { p.Check(0); }, 0, {}},
        {"non-zero code", [](FixturePage& p) { p.Check(-3); }, 0, {}},
        {"user error", [](FixturePage&) { throw UserError(QStringLiteral("Неверное значение")); }, 1,
         QStringLiteral("Неверное значение")},
        {"other exception", [](FixturePage&) { throw std::runtime_error("boom"); }, 1, "boom"},
        {"abort after a check passed",
         [](FixturePage& p) {
             p.Check(0);
             // The first Check passes, the second aborts silently; the bracket must still close.
             p.Check(0x7E);
         },
         0,
         {}},
    };
    for (const OutcomeCase& tc : cases) {
        SCOPED_TRACE(tc.name);
        // Cleared because the fixture's recorder is shared by all the cases.
        dialogs.clear();
        FixturePage page;
        testsupport::showActive(&page);
        page.action = tc.action;
        // Made after the page and before the click, so it records only this click's notifications.
        NotifierRecorder recorder;

        page.c.btnRun->click();

        // Exactly one ctStart and one ctStop per click, whatever the outcome.
        EXPECT_EQ(recorder.changes, (std::vector<TChangeType>{ctStart, ctStop}));
        EXPECT_EQ(page.during.enabledButtons, 0);
        EXPECT_TRUE(page.during.othersEnabled) << "only push buttons are touched";
        EXPECT_EQ(testsupport::enabledCount(page.c.buttons()), 3);
        EXPECT_EQ(dialogs.count(ScriptedDialogs::Kind::Error), tc.errorBoxes);
        EXPECT_EQ(dialogs.shown().size(), static_cast<qsizetype>(tc.errorBoxes));
        if (tc.errorBoxes) {
            EXPECT_EQ(dialogs.shown().first().text, tc.text);
        }
    }
}

TEST_F(FrameworkTest, APageEnablesEveryButtonAfterwardsEvenOnesDisabledBefore)
{
    FixturePage page;
    testsupport::showActive(&page);
    // Disabled before the operation. A page still enables every push button afterwards, unlike a
    // form.
    page.c.btnOther->setEnabled(false);
    page.c.btnDeep->setEnabled(false);

    page.c.btnRun->click();

    EXPECT_EQ(page.during.enabledButtons, 0);
    EXPECT_TRUE(page.c.btnOther->isEnabled());
    EXPECT_TRUE(page.c.btnDeep->isEnabled()) << "three containers deep";
}

TEST_F(FrameworkTest, NotifierComesFirstInBothDirections)
{
    FixturePage page;
    testsupport::showActive(&page);
    std::vector<int> enabledAtChange;
    // The callback records the enabled count at each change. {3, 0} means the notifier runs before
    // the buttons are disabled and before they are enabled again.
    NotifierRecorder recorder(
        [&](TChangeType) { enabledAtChange.push_back(testsupport::enabledCount(page.c.buttons())); });

    page.c.btnRun->click();

    ASSERT_EQ(recorder.changes, (std::vector<TChangeType>{ctStart, ctStop}));
    EXPECT_EQ(enabledAtChange, (std::vector<int>{3, 0}))
        << "at ctStart the buttons are still enabled, at ctStop still disabled";
}

TEST_F(FrameworkTest, NotifierKeepsOneSubscriberAndASecondReplacesTheFirst)
{
    // PageNotifier() returns one shared object, so the current subscriber is saved here and
    // restored at the end for the other tests.
    const TPageNotifyEvent saved = PageNotifier().OnChange();
    int first = 0;
    std::vector<std::pair<TPageNotifier*, TChangeType>> second;
    PageNotifier().setOnChange([&](TPageNotifier*, TChangeType) { ++first; });
    // A second setOnChange replaces the first subscriber rather than adding one, so first stays 0.
    PageNotifier().setOnChange([&](TPageNotifier* sender, TChangeType t) { second.emplace_back(sender, t); });

    PageNotifier().DoChange(ctStart);
    PageNotifier().DoChange(ctStop);

    EXPECT_EQ(first, 0);
    ASSERT_EQ(second.size(), 2u);
    // The sender passed to the subscriber is the notifier itself.
    EXPECT_EQ(second[0].first, &PageNotifier());
    EXPECT_EQ(second[0].second, ctStart);
    EXPECT_EQ(second[1].second, ctStop);

    // An empty callable unsubscribes; DoChange then does nothing.
    PageNotifier().setOnChange({});
    PageNotifier().DoChange(ctStart); // nobody subscribed: nothing happens
    EXPECT_EQ(second.size(), 2u);
    PageNotifier().setOnChange(saved);
}

TEST_F(FrameworkTest, ASubscriberThatFailsAtTheEndStillGetsTheButtonsBack)
{
    FixturePage page;
    testsupport::showActive(&page);
    // Throwing at ctStop still leaves the buttons enabled, and the error reaches a box with its
    // text.
    NotifierRecorder recorder([](TChangeType t) {
        if (t == ctStop)
            throw UserError(QStringLiteral("panel"));
    });

    page.c.btnRun->click();

    EXPECT_EQ(testsupport::enabledCount(page.c.buttons()), 3);
    EXPECT_EQ(dialogs.texts(ScriptedDialogs::Kind::Error), QStringList{"panel"});
}

TEST_F(FrameworkTest, ASubscriberThatFailsAtTheStartLeavesTheButtonsEnabled)
{
    FixturePage page;
    testsupport::showActive(&page);
    bool ran = false;
    page.action = [&](FixturePage&) { ran = true; };
    // A failure at ctStart stops the operation before the action runs. Exactly one message is
    // shown, and the buttons stay enabled.
    NotifierRecorder recorder([](TChangeType t) {
        if (t == ctStart)
            throw UserError(QStringLiteral("start"));
    });

    page.c.btnRun->click();

    EXPECT_FALSE(ran);
    EXPECT_EQ(testsupport::enabledCount(page.c.buttons()), 3);
    EXPECT_EQ(dialogs.messageCount(), 1);
}

TEST_F(FrameworkTest, GuardPassesSignalArgumentsAndSwallowsEverything)
{
    FixturePage page;
    int got = -1;
    QTabWidget tabs;
    tabs.addTab(new QWidget, "a");
    tabs.addTab(new QWidget, "b");
    // A plain struct, not a QObject; guarded() binds the member pointer. The page is the
    // connection's context.
    struct Receiver {
        int* got;
        void changed(int index)
        {
            *got = index;
            throw std::logic_error("after");
        }
    } receiver{&got};
    // The signal's int argument is forwarded to the member, and the logic_error it throws becomes
    // a box with text "after".
    QObject::connect(&tabs, &QTabWidget::currentChanged, &page, guarded(&receiver, &Receiver::changed));

    int fromLambda = -1;
    QObject::connect(&tabs, &QTabWidget::currentChanged, &page, guarded([&](int index) {
        fromLambda = index;
        // The new index is 1, so Check throws SilentAbort, which shows no box.
        TPage::Check(index); // a silent end
    }));
    int clicks = 0;
    QObject::connect(page.c.btnOther, &QPushButton::clicked, &page, guarded([&] {
                         ++clicks;
                         throw UserError(QStringLiteral("нажата"));
                     }));

    tabs.setCurrentIndex(1);
    page.c.btnOther->click();

    EXPECT_EQ(got, 1);
    EXPECT_EQ(fromLambda, 1);
    EXPECT_EQ(clicks, 1);
    // Boxes come in signal order: the tab change first, then the click.
    EXPECT_EQ(dialogs.texts(ScriptedDialogs::Kind::Error), (QStringList{"after", "нажата"}));
}

// The listener hears of every exception the guard handles on the main thread, before its box.
TEST_F(FrameworkTest, GuardTellsItsListenerTheMessageBeforeTheBox)
{
    QStringList heard;
    uint64_t runs = 0;
    // The first callable is called once per guarded run on the main thread and returns that run's
    // number. The second reports a handled exception with the run number, receiver and message.
    const GuardListener previous = setGuardListener(
        {[&] { return ++runs; },
         [&](uint64_t entered, QObject* receiver, const QString& message) {
             heard << QStringLiteral("run %1: %2 (%3 boxes)").arg(entered).arg(message).arg(dialogs.messageCount());
             if (receiver)
                 heard.last() += QStringLiteral(" in ") + receiver->objectName();
         }});
    // Run 1 is heard with 0 boxes, proving the listener runs before the box is shown.
    runGuarded([] { throw UserError(QStringLiteral("Неверная сумма")); });
    // Run 2: SilentAbort is heard with an empty message but adds no box, so run 3 still sees 1.
    runGuarded([] { throw SilentAbort(); });
    // Run 3: a non-exception throw is reported with a generic message and gives a box.
    runGuarded([] { throw 5; });
    // Run 4 throws nothing and is not heard. The nested call is runs 5 and 6; only the inner run 6
    // is heard, because it swallows the error.
    runGuarded([] {});
    runGuarded([] { runGuarded([] { throw UserError(QStringLiteral("внутри")); }); });
    // The worker thread's run neither calls the counter nor is heard, so the button below is run
    // 7.
    std::thread worker([] { runGuarded([] { throw SilentAbort(); }); });
    worker.join();
    // A slot's receiver comes with its report, none once the slot has deleted it.
    QPushButton button(QStringLiteral("Пуск"));
    button.setObjectName(QStringLiteral("btnRun"));
    // The receiver's object name is appended to the report.
    runGuarded([] { throw UserError(QStringLiteral("нажата")); }, nullptr, &button);
    auto* gone = new QPushButton(QStringLiteral("Удалить"));
    gone->setObjectName(QStringLiteral("btnGone"));
    // The handler deletes its own receiver, so run 8's report carries no receiver name.
    runGuarded(
        [&gone] {
            delete gone;
            throw UserError(QStringLiteral("удалена"));
        },
        nullptr, gone);
    // Restoring the previous listener keeps later tests unaffected.
    setGuardListener(previous);

    EXPECT_EQ(heard, (QStringList{"run 1: Неверная сумма (0 boxes)", "run 2:  (1 boxes)",
                                  "run 3: Неизвестная ошибка (1 boxes)", "run 6: внутри (2 boxes)",
                                  "run 7: нажата (3 boxes) in btnRun", "run 8: удалена (4 boxes)"}));
}

// ---- Focus ----

TEST_F(FrameworkTest, PageGivesTheFocusBackToTheButtonThatHadIt)
{
    FixturePage page;
    testsupport::showActive(&page);
    page.c.btnRun->setFocus();
    ASSERT_EQ(page.focusWidget(), page.c.btnRun);

    page.c.btnRun->click();

    // Disabling the focused button moves Qt's focus on to the next button; that one must not
    // become the remembered button.
    EXPECT_EQ(page.rememberedButton(), page.c.btnRun);
    // Focus returns to btnRun once the buttons are enabled again.
    EXPECT_EQ(page.window()->focusWidget(), page.c.btnRun);
}

struct RefocusCase {
    const char* name;
    // spoil runs between the earlier operation and the click.
    std::function<void(FixturePage&)> spoil; // done between the two operations
    bool refocused;
};

TEST_F(FrameworkTest, PageRefocusesAButtonRememberedEarlierOnlyWhenItCanTakeTheFocus)
{
    const RefocusCase cases[] = {
        {"remembered button usable", [](FixturePage&) {}, true},
        {"remembered button hidden", [](FixturePage& p) { p.c.btnOther->hide(); }, false},
        {"its container hidden", [](FixturePage& p) { p.c.btnOther->parentWidget()->hide(); }, false},
    };
    for (const RefocusCase& tc : cases) {
        SCOPED_TRACE(tc.name);
        FixturePage page;
        testsupport::showActive(&page);
        // An earlier operation started while btnOther had the focus.
        page.c.btnOther->setFocus();
        // A disable/enable pair with btnOther focused makes it the remembered button.
        page.EnableButtons(false);
        page.EnableButtons(true);
        ASSERT_EQ(page.rememberedButton(), page.c.btnOther);
        // The next starts with the focus in the edit: nothing new is remembered.
        page.c.edit->setFocus();
        tc.spoil(page);

        // At the end the page refocuses btnOther only if it can take the focus; otherwise the
        // focus stays in the edit.
        page.c.btnRun->click();

        EXPECT_EQ(page.rememberedButton(), page.c.btnOther) << "replaced, never cleared";
        EXPECT_EQ(page.window()->focusWidget(),
                  tc.refocused ? static_cast<QWidget*>(page.c.btnOther) : static_cast<QWidget*>(page.c.edit));
    }
}

TEST_F(FrameworkTest, AHiddenPageDoesNotTakeTheFocusFromTheShownOne)
{
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    // Two pages in one window, so they compete for one focus.
    auto* shown = new FixturePage(&window);
    auto* hidden = new FixturePage(&window);
    layout->addWidget(shown);
    layout->addWidget(hidden);
    testsupport::showActive(&window);
    hidden->c.btnOther->setFocus();
    hidden->EnableButtons(false); // a worker's page starts; the user then switches pages
    hidden->hide();
    shown->c.edit->setFocus();

    // The hidden page enables its buttons again, but its remembered button is hidden, so the shown
    // page keeps the focus.
    hidden->EnableButtons(true);

    EXPECT_TRUE(hidden->c.btnOther->isEnabled());
    EXPECT_EQ(window.focusWidget(), shown->c.edit);
}

// ---- Forms ----

TEST_F(FrameworkTest, FormEnablesExactlyTheButtonsItDisabled)
{
    FixtureForm form;
    testsupport::showActive(&form);
    form.c.btnOther->setEnabled(false);
    // The mark is what the form uses to know which buttons to restore. A marked button comes back
    // even though the form did not disable it.
    form.c.btnDeep->setProperty(kFormButtonMark, true); // marked, though never disabled by us
    form.c.btnDeep->setEnabled(false);

    // Only push buttons are disabled; the edit, tool button, check box and radio stay enabled.
    form.EnableButtons(false);
    EXPECT_EQ(testsupport::enabledCount(form.c.buttons()), 0);
    for (QWidget* w : form.c.notButtons())
        EXPECT_TRUE(w->isEnabled());
    form.EnableButtons(true);

    EXPECT_TRUE(form.c.btnRun->isEnabled());
    EXPECT_FALSE(form.c.btnOther->isEnabled()) << "disabled before, stays disabled";
    EXPECT_TRUE(form.c.btnDeep->isEnabled()) << "a marked button comes back";
    // A second round repeats the same result: the marks were cleared.
    form.EnableButtons(false);
    form.EnableButtons(true);
    EXPECT_FALSE(form.c.btnOther->isEnabled());
    EXPECT_EQ(testsupport::enabledCount(form.c.buttons()), 2);
}

TEST_F(FrameworkTest, FormRefocusesOnlyAButtonThatCanTakeTheFocus)
{
    FixtureForm form;
    testsupport::showActive(&form);
    form.c.btnDeep->setFocus();
    form.EnableButtons(false);
    form.EnableButtons(true);
    // The remembered button is found three containers deep and gets the focus back.
    EXPECT_EQ(form.focusWidget(), form.c.btnDeep) << "a nested button gets its focus back";

    form.c.edit->setFocus();
    // Disabled before the bracket, so it is not marked, not restored and cannot take the focus.
    form.c.btnDeep->setEnabled(false); // disabled before: stays disabled, so no focus
    form.EnableButtons(false);
    form.EnableButtons(true);
    EXPECT_EQ(form.focusWidget(), form.c.edit);
}

TEST_F(FrameworkTest, BracketWorksOnAForm)
{
    FixtureForm form;
    testsupport::showActive(&form);
    NotifierRecorder recorder;
    {
        // OperationScope works on a form too, but sends nothing to the notifier.
        OperationScope scope(&form);
        EXPECT_EQ(testsupport::enabledCount(form.c.buttons()), 0);
    }
    EXPECT_EQ(testsupport::enabledCount(form.c.buttons()), 3);
    EXPECT_TRUE(recorder.changes.empty()) << "only pages signal the notifier";
}

// ---- The page list ----

class CountedPage : public TPage {
public:
    // Each destruction bumps *deaths, so tests can count deletions.
    explicit CountedPage(int* deaths, QWidget* parent = nullptr) : TPage(parent), deaths_(deaths) {}
    ~CountedPage() override { ++*deaths_; }

private:
    int* deaths_;
};

class DerivedPage : public CountedPage {
public:
    using CountedPage::CountedPage;
};

class OtherPage : public TPage {
public:
    using TPage::TPage;
};

TEST(PageList, KeepsInsertionOrderAndHasAListOnlyWhileItHoldsPages)
{
    TPages list;
    // An empty list reports no list, count 0, and no valid index.
    EXPECT_FALSE(list.HasList());
    EXPECT_EQ(list.Count(), 0);
    EXPECT_FALSE(list.ValidIndex(0));
    auto a = std::make_unique<OtherPage>();
    auto b = std::make_unique<OtherPage>();
    EXPECT_EQ(a->Index(), -1) << "a page in no list";

    // SetOwner appends, and Index() reports the page's position in its owner.
    a->SetOwner(&list);
    b->SetOwner(&list);
    EXPECT_TRUE(list.HasList());
    EXPECT_EQ(list.Count(), 2);
    EXPECT_EQ(list.Items(0), a.get());
    EXPECT_EQ(b->Index(), 1);
    EXPECT_EQ(b->Owner(), &list);
    EXPECT_EQ(list.GetItemIndex(nullptr), -1);
    EXPECT_TRUE(list.ValidIndex(1));
    EXPECT_FALSE(list.ValidIndex(2));
    EXPECT_FALSE(list.ValidIndex(-1));

    TPages other;
    // Moving a page to another list removes it from the first, so b drops from index 1 to 0.
    a->SetOwner(&other); // moves
    EXPECT_EQ(list.Count(), 1);
    EXPECT_EQ(b->Index(), 0);
    EXPECT_EQ(a->Index(), 0);
    // Removing the last page makes HasList false again.
    b->SetOwner(nullptr);
    EXPECT_FALSE(list.HasList());
    EXPECT_EQ(b->Owner(), nullptr);
    a.release(); // `other` owns it now
}

TEST(PageList, PageByClassFindsTheFirstPageOfTheClassOrADerivedOne)
{
    int deaths = 0;
    TPages list;
    (new OtherPage)->SetOwner(&list);
    auto* derived = new DerivedPage(&deaths);
    derived->SetOwner(&list);
    auto* counted = new CountedPage(&deaths);
    counted->SetOwner(&list);

    // derived was added before counted, so searching for the base class finds derived first.
    EXPECT_EQ(list.PageByClass<CountedPage>(), derived) << "base class: first derived page";
    EXPECT_EQ(list.PageByClass<DerivedPage>(), derived);
    // Every page is a TPage, so the first item matches.
    EXPECT_EQ(list.PageByClass<TPage>(), list.Items(0));
    EXPECT_EQ(list.PageByClass(pageClass<CountedPage>()), derived);

    TPages empty;
    EXPECT_EQ(empty.PageByClass<TPage>(), nullptr);
    class Absent : public TPage {};
    EXPECT_EQ(list.PageByClass<Absent>(), nullptr);
    EXPECT_EQ(list.PageByClass(pageClass<Absent>()), nullptr);
}

TEST(PageList, PageClassCreatesPagesOfItsClass)
{
    QWidget parent;
    // pageClass yields a descriptor that creates parented pages and tests membership.
    const TPageClass cls = pageClass<OtherPage>();
    TPage* page = cls.create(&parent);
    EXPECT_NE(dynamic_cast<OtherPage*>(page), nullptr);
    EXPECT_EQ(page->parentWidget(), &parent);
    EXPECT_TRUE(cls.isInstance(page));
}

TEST(PageList, FreeingTheListFreesEveryPageOnce)
{
    int deaths = 0;
    QWidget site;
    QPointer<QWidget> parented;
    {
        TPages list;
        for (int i = 0; i < 3; ++i)
            (new CountedPage(&deaths))->SetOwner(&list);
        // The page has both a Qt parent and a list owner. It must still be deleted once, leaving
        // site without children.
        auto* p = new CountedPage(&deaths, &site); // parented too, as the main window does
        p->SetOwner(&list);
        parented = p;
        EXPECT_EQ(list.Count(), 4);
    }
    EXPECT_EQ(deaths, 4);
    EXPECT_TRUE(parented.isNull());
    EXPECT_TRUE(site.children().isEmpty());
}

TEST(PageList, APageDeletedByItsParentFirstLeavesTheList)
{
    int deaths = 0;
    auto list = std::make_unique<TPages>();
    {
        QWidget site;
        (new CountedPage(&deaths, &site))->SetOwner(list.get());
        (new CountedPage(&deaths))->SetOwner(list.get());
    } // the site deletes its page
    EXPECT_EQ(deaths, 1);
    EXPECT_EQ(list->Count(), 1);
    // Only the remaining page is left for the list to delete, so deaths reaches 2, not 3.
    list.reset();
    EXPECT_EQ(deaths, 2);
}

TEST(PageList, DefaultsOfTheVirtuals)
{
    OtherPage page;
    // By default LoadDefaults returns 0, and Check throws SilentAbort for any non-zero code,
    // negatives included.
    EXPECT_EQ(page.LoadDefaults(), 0);
    EXPECT_NO_THROW(TPage::Check(0));
    EXPECT_THROW(TPage::Check(1), SilentAbort);
    EXPECT_THROW(TPage::Check(-1), SilentAbort);
}

} // namespace
