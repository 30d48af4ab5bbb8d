// The main window: its form, the result panel around page operations, the caption, the
// password box, the driver's settings dialog, the language menu and its settings.

#include "tests/tester/main_window_fixture.h"

#include "common/errors.h"
#include "common/input_gate.h"
#include "common/notify_thread.h"
#include "common/util.h"
#include "common/version_info.h"
#include "driver/driver_hold.h"
#include "driver/recording_backend.h"
#include "tester/about_box.h"
#include "tester/ex_payments.h"
#include "tester/long_run.h"
#include "tester/pages/fiscal-storage/fmu_fn_data.h"
#include "tester/pages/fiscal-storage/fmu_select_fn_document_range.h"
#include "tester/pages/payments/fmu_tallimar.h"
#include "tester/pages/service/connection_test.h"
#include "tester/pages/service/fmu_connection_test.h"
#include "tester/tabbed_page.h"
#include "tests/support/queued_input.h"
#include "tests/support/thread_gate.h"
#include "tests/tester_pages/worker_page_support.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QFocusEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QLayout>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QSettings>
#include <QSplitter>
#include <QSplitterHandle>
#include <QTabWidget>
#include <QTest>
#include <QVBoxLayout>

#include <chrono>

using testsupport::ScriptedDialogs;

namespace {

// Returns an empty string when no label has that name, so a missing label fails as a text mismatch
// rather than a null dereference.
QString findLabelText(QWidget* parent, const char* name)
{
    auto* label = parent->findChild<QLabel*>(QString::fromLatin1(name));
    return label ? label->text() : QString();
}

TEST_F(MainWindowTest, FormAsDrawn)
{
    TfmMain& w = makeWindow();
    EXPECT_EQ(w.objectName(), QStringLiteral("fmMain"));
    ASSERT_EQ(w.ListBox->count(), 12);
    EXPECT_EQ(w.ListBox->item(0)->text(), QStringLiteral("  01. Состояние"));
    EXPECT_EQ(w.ListBox->item(9)->text(), QStringLiteral("  10. БД чеков"));
    EXPECT_EQ(w.ListBox->item(11)->text(), QStringLiteral("  12. Tallimar"));
    EXPECT_EQ(w.ListBox->item(0)->sizeHint().height(), 22);
    EXPECT_EQ(w.pnlInfo->height(), 86);
    // The client area below the menu bar is 745 by 510.
    w.layout()->activate();
    EXPECT_EQ(w.width(), 745);
    // The height check subtracts the menu bar because the 510 counts only the client area.
    EXPECT_EQ(w.height() - w.MainMenu->height(), 510);
    EXPECT_EQ(w.pnlBanner->height(), 41);
    EXPECT_EQ(w.pnlBanner->palette().color(QPalette::Window), QColor(0, 124, 176));
    EXPECT_EQ(w.pnlMain->handle(1)->objectName(), QStringLiteral("Splitter"));
    EXPECT_EQ(w.btnProperties->text(), QStringLiteral("Настройка свойств"));
    EXPECT_EQ(w.btnClose->text(), QStringLiteral("Закрыть"));
    const std::pair<const char*, const char*> labels[] = {{"lblResult", "Результат:"}, {"lblInput", "Передано:"},
                                                          {"lblOutput", "Принято:"},   {"lblPassword", "Пароль:"},
                                                          {"lblTime", "Время:"},       {"lblOperator", "Оператор:"}};
    for (const auto& [name, text] : labels)
        EXPECT_EQ(findLabelText(w.pnlInfo, name), QString::fromUtf8(text)) << name;
    // The panel's output fields are read-only. The password box is the only panel field meant for
    // typing.
    for (QLineEdit* e : {w.edtResult, w.edtInput, w.edtOutput, w.edtTime, w.edtOperator})
        EXPECT_TRUE(e->isReadOnly()) << e->objectName().toStdString();
    EXPECT_EQ(w.edtOutput->toolTip(), QStringLiteral("Принято"));
    EXPECT_EQ(w.edtResult->toolTip(), QStringLiteral("Передано"));
    EXPECT_FALSE(w.edtPassword->isReadOnly());
    EXPECT_EQ(w.edtPassword->maxLength(), 100);
    EXPECT_EQ(w.edtPassword->echoMode(), QLineEdit::Normal); // the driver's password, in clear

    QStringList menus;
    for (QAction* a : w.MainMenu->actions())
        menus << a->text();
    EXPECT_EQ(menus, (QStringList{"Файл", "Язык", "Справка"}));
    EXPECT_EQ(w.miShowProperties->text(), QStringLiteral("Свойства драйвера..."));
    EXPECT_EQ(w.miExit->text(), QStringLiteral("В&ыход"));
    EXPECT_EQ(w.miRussian->text(), QStringLiteral("Русский"));
    EXPECT_EQ(w.miEnglish->text(), QStringLiteral("English"));
    EXPECT_EQ(w.miAbout->text(), QStringLiteral("О программе..."));

    // The first run: group 1, its first tab, Russian checked; the password from the driver.
    EXPECT_EQ(w.ListBox->currentRow(), 0);
    EXPECT_EQ(w.CurrentPage(), w.GroupPage(0));
    EXPECT_EQ(w.GetTabIndex(), 0);
    EXPECT_TRUE(w.miRussian->isChecked());
    EXPECT_FALSE(w.miEnglish->isChecked());
    // At start the password box is filled from the driver, and no box appears.
    EXPECT_EQ(w.edtPassword->text(), QString::number(Driver().Password()));
    EXPECT_EQ(dialogs_.messageCount(), 0);
}

TEST_F(MainWindowTest, PagesAreOwnedNamedAndInitialisedInCreationOrder)
{
    TfmMain& w = makeWindow();
    // 12 group pages and 3 test pages, group then its tabs.
    ASSERT_EQ(w.Pages().Count(), 15);
    EXPECT_EQ(w.Pages().Items(0), w.GroupPage(0));
    EXPECT_EQ(w.Pages().Items(1)->objectName(), QStringLiteral("fmFake"));
    EXPECT_EQ(w.Pages().Items(2)->objectName(), QStringLiteral("fmFake2"));
    EXPECT_EQ(w.Pages().Items(3), w.GroupPage(1));
    // The first group page keeps the bare name, and later ones add their index, e.g.
    // fmTabbedPage_2.
    EXPECT_EQ(w.GroupPage(0)->objectName(), QStringLiteral("fmTabbedPage"));
    EXPECT_EQ(w.GroupPage(2)->objectName(), QStringLiteral("fmTabbedPage_2"));
    EXPECT_EQ(w.GroupPage(11)->objectName(), QStringLiteral("fmTabbedPage_11"));
    EXPECT_EQ(w.GroupPage(0)->PageControl->tabText(1), QStringLiteral("Полное состояние"));
    // Value names follow the logical tree, the unnamed tab sheet giving an empty segment.
    QStringList names = settings::ControlParamNames(QStringLiteral("fmMain"), &w);
    // The two dots come from the tab sheet between PageControl and fmFake, which has no object
    // name.
    EXPECT_TRUE(names.contains(QStringLiteral("fmMain.pnlMain.pnlSite.fmTabbedPage_2.PageControl..fmFake.edtFake")))
        << names.join(QLatin1Char('\n')).toStdString();
    // The password box is not among the saved value names.
    EXPECT_EQ(names.filter(QStringLiteral("edtPassword")).size(), 0);
    EXPECT_EQ(names.removeDuplicates(), 0);
}

TEST_F(MainWindowTest, PanelAfterASuccessfulOperation)
{
    TfmMain& w = makeWindow();
    fakePage(0, 0)->btnRun->click();
    // After a successful run, the result line is "(code) description" with code 0, and the other
    // fields mirror the driver's properties.
    EXPECT_EQ(w.edtResult->text(), QStringLiteral("(0) %1").arg(Driver().ResultCodeDescription()));
    EXPECT_EQ(w.edtInput->text(), Driver().ECRInput());
    EXPECT_FALSE(w.edtInput->text().isEmpty());
    EXPECT_EQ(w.edtOutput->text(), Driver().ECROutput());
    EXPECT_EQ(w.edtOperator->text(), QString::number(Driver().OperatorNumber()));
    // The time field must be an integer count of milliseconds followed by " мс".
    EXPECT_TRUE(w.edtTime->text().contains(QRegularExpression(QStringLiteral("^\\d+ мс$"))))
        << w.edtTime->text().toStdString();
    EXPECT_TRUE(fakePage(0, 0)->btnRun->isEnabled());
}

// A frame longer than its box shows from its first byte, and the boxes keep a readable width
// at the window's smallest size.
TEST_F(MainWindowTest, PanelShowsLongFramesFromTheirStart)
{
    TfmMain& w = makeWindow();
    w.show();
    // The window's smallest size is the hardest case for the field widths.
    w.resize(w.minimumSizeHint());
    QApplication::processEvents();
    // The scripted Beep appends a 120-byte answer, which makes the received frame far longer than
    // its box.
    emu::EmulatorControl::script(kelvane::Method::Beep, [](emu::CallContext& ctx) {
        ctx.addAnswer(QByteArray(120, '\x5A'));
        return ctx.runDefault();
    });
    fakePage(0, 0)->btnRun->click();
    QApplication::processEvents();
    ASSERT_TRUE(w.edtOutput->text().startsWith(QStringLiteral("02 ")));
    for (QLineEdit* e : {w.edtResult, w.edtInput, w.edtOutput}) {
        SCOPED_TRACE(e->objectName().toStdString());
        // Cursor position 0 means each box shows the start of its text rather than scrolling to
        // the end.
        EXPECT_EQ(e->cursorPosition(), 0);
        // Each box must keep room for at least 20 average characters.
        EXPECT_GE(e->width(), 20 * e->fontMetrics().averageCharWidth());
    }
}

// A result longer than its line wraps onto more lines as far as the page site gives up room: at the
// window's smallest size the window keeps its size; the result gone, the panel is as before.
TEST_F(MainWindowTest, ALongResultNeverMakesTheWindowGrow)
{
    TfmMain& w = makeWindow();
    w.show();
    w.resize(w.minimumSizeHint());
    QApplication::processEvents();
    const QSize size = w.size();
    {
        // While notice lives, its text (repeated three times to force wrapping) sits on the result
        // line. After the scope the line is empty and the panel returns to its height of 86.
        const inputgate::WaitNotice notice(
            QStringLiteral("Документ остался открытым: чек не отменен. Отмените его кнопкой «Адм. отмена чека» на "
                           "странице «Регистрация (устаревш.)», когда принтер освободится")
                .repeated(3));
        QApplication::processEvents();
        EXPECT_EQ(w.size(), size);
        EXPECT_LE(w.minimumSizeHint().height(), size.height());
    }
    QApplication::processEvents();
    EXPECT_EQ(w.edtResult->text(), QString());
    EXPECT_EQ(w.pnlInfo->height(), 86);
    EXPECT_EQ(w.size(), size);
}

TEST_F(MainWindowTest, PanelShowsAForcedErrorThatThePageEndedSilently)
{
    TfmMain& w = makeWindow();
    // forceResult makes Beep answer 0x50, which the result line shows in decimal as 80.
    emu::EmulatorControl::forceResult(kelvane::Method::Beep, 0x50);
    fakePage(0, 0)->btnRun->click();
    const QString description = Driver().ResultCodeDescription();
    EXPECT_FALSE(description.isEmpty());
    EXPECT_EQ(Driver().ResultCode(), 0x50);
    EXPECT_EQ(w.edtResult->text(), QStringLiteral("(80) ") + description);
    EXPECT_TRUE(w.edtTime->text().endsWith(QStringLiteral(" мс")));
    EXPECT_EQ(dialogs_.messageCount(), 0); // Check ends the handler without a word
}

TEST_F(MainWindowTest, PanelIsEmptiedBeforeTheNextOperationsDriverCall)
{
    TfmMain& w = makeWindow();
    TfmFakePage* page = fakePage(0, 0);
    page->btnRun->click();
    ASSERT_FALSE(w.edtResult->text().isEmpty());
    QStringList seen;
    // The script records all five panel fields at the moment the driver is called, so each must
    // already be empty by then.
    emu::EmulatorControl::script(kelvane::Method::Beep, [&](emu::CallContext& ctx) {
        for (QLineEdit* e : {w.edtResult, w.edtInput, w.edtOutput, w.edtTime, w.edtOperator})
            seen << e->text();
        return ctx.runDefault();
    });
    page->btnRun->click();
    EXPECT_EQ(seen, QStringList(5, QString()));
    EXPECT_FALSE(w.edtResult->text().isEmpty());
}

// An operation that ends without any answered driver call shows no earlier call's result: the
// result line shows the refusal that ended it (the message of its box), or nothing.
TEST_F(MainWindowTest, PanelAfterAnOperationThatCalledNoDriverMethod)
{
    struct Case {
        const char* name;
        std::function<void()> operation;
        bool refused;                      // an error box, whose text the result line shows
        std::function<void()> before = {}; // the handler's work before its bracket
    };
    // A case is refused when the refusal shows as an error box. A case without a before handler
    // runs its operation inside the bracket; a case with one throws before it.
    const Case cases[] = {
        {"a refusal of the program's own checks", [] { throw UserError(QStringLiteral("Неверная сумма")); }, true},
        {"a conversion error of an input", [] { StrToInt(QStringLiteral("abc")); }, true},
        {"the component failing at the first call",
         [] {
             emu::EmulatorControl::failNextCall(kelvane::Method::Beep);
             TPage::Check(Driver().Beep());
         },
         true},
        {"the component failing at a property",
         [] {
             emu::EmulatorControl::failAll(true);
             Driver().setPassword(30);
         },
         true},
        {"a silent end", [] { throw SilentAbort(); }, false},
        {"nothing to call", [] {}, false},
        {"a refusal before the bracket", {}, true, [] { throw UserError(QStringLiteral("Длина ИНН должна быть 12")); }},
    };
    TfmMain& w = makeWindow();
    TfmFakePage* page = fakePage(0, 0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The priming click needs plain fields, so this case's handlers are cleared before it.
        page->operation = {};
        page->before = {};
        page->btnRun->click(); // an earlier operation's answer on the panel
        ASSERT_TRUE(w.edtResult->text().startsWith(QStringLiteral("(0) ")));
        ASSERT_FALSE(w.edtInput->text().isEmpty());
        const int boxes = dialogs_.messageCount();
        page->operation = c.operation;
        page->before = c.before;

        page->btnRun->click();
        // Calls must succeed again so that the next case's priming click gives a "(0)" result.
        emu::EmulatorControl::failAll(false);

        const QStringList errors = dialogs_.texts(ScriptedDialogs::Kind::Error);
        ASSERT_EQ(dialogs_.messageCount(), boxes + (c.refused ? 1 : 0));
        // The result line shows the last error box's text on a refusal, and nothing otherwise.
        EXPECT_EQ(w.edtResult->text().toStdString(), c.refused ? errors.last().toStdString() : std::string());
        for (QLineEdit* e : {w.edtInput, w.edtOutput, w.edtOperator})
            EXPECT_TRUE(e->text().isEmpty()) << e->objectName().toStdString();
        // The time of the operation, none when it never began.
        EXPECT_EQ(w.edtTime->text().endsWith(QStringLiteral(" мс")), !c.before) << w.edtTime->text().toStdString();
    }
}

TEST_F(MainWindowTest, PanelAfterARefusalThatFollowsACallShowsTheCall)
{
    TfmMain& w = makeWindow();
    TfmFakePage* page = fakePage(0, 0);
    // An answered call comes before the refusal. The result line keeps the call's "(80)" result,
    // and the refusal shows only as its box.
    page->operation = [] {
        emu::EmulatorControl::forceResult(kelvane::Method::Beep, 0x50);
        Driver().Beep();
        throw UserError(QStringLiteral("Неверная сумма"));
    };
    page->btnRun->click();
    EXPECT_EQ(w.edtResult->text(), QStringLiteral("(80) ") + Driver().ResultCodeDescription());
    EXPECT_EQ(w.edtInput->text(), Driver().ECRInput());
    EXPECT_EQ(dialogs_.texts(ScriptedDialogs::Kind::Error), QStringList{QStringLiteral("Неверная сумма")});
}

// A refusal outside any page operation is its message box alone: the panel keeps the last
// operation's result, also once the value is corrected.
TEST_F(MainWindowTest, RefusalsOutsideAPageOperationLeaveThePanel)
{
    TfmMain& w = makeWindow();
    struct Case {
        const char* name;
        std::function<void()> refuse;
        std::function<void()> correct;
    };
    // Opens the extra-payment dialog, types text over the third sum and presses OK.
    const auto typeSum = [&w](const char* text) {
        TfmExPayments& d = ExPaymentsDialog(&w);
        d.show();
        QLineEdit* sum = d.SummEdit(3);
        sum->selectAll();
        QTest::keyClicks(sum, QString::fromLatin1(text));
        d.btnOk->click();
    };
    const Case cases[] = {
        {"a dot typed into the password box", [&w] { QTest::keyClicks(w.edtPassword, QStringLiteral(".")); },
         [&w] { QTest::keyClick(w.edtPassword, Qt::Key_Backspace); }},
        {"a bad sum in the extra-payment dialog", [&] { typeSum("abc"); }, [&] { typeSum("5"); }},
    };
    // Joins the five panel fields into one string, so one comparison covers them all and a failure
    // prints them.
    const auto panel = [&w] {
        QStringList fields;
        for (QLineEdit* e : {w.edtResult, w.edtInput, w.edtOutput, w.edtTime, w.edtOperator})
            fields << e->text();
        return fields.join(QLatin1String(" | ")).toStdString();
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fakePage(0, 0)->btnRun->click();
        const std::string before = panel();
        // rfind at 0 checks that the line starts with "(0) ".
        ASSERT_EQ(before.rfind("(0) ", 0), 0u) << before;
        const int boxes = dialogs_.messageCount();
        c.refuse();
        EXPECT_EQ(dialogs_.messageCount(), boxes + 1);
        EXPECT_EQ(panel(), before);
        c.correct();
        // Correcting the value adds no box and leaves the panel unchanged.
        EXPECT_EQ(dialogs_.messageCount(), boxes + 1);
        EXPECT_EQ(panel(), before);
    }
}

// A refused input on one page while another page's worker calls the driver shows as it does
// when nothing runs: the worker's calls are no calls of the refused operation.
TEST_F(MainWindowTest, ARefusalDuringAnotherPagesWorkerRunShowsOnTheResultLine)
{
    TPageGroupTable table = fakeGroupTable();
    // The fake table gains the link-test page in group 10 and the payment page in group 11, both
    // counted from 0.
    table[10].pages.push_back(TPageEntry{QStringLiteral("Проверка связи"), pageClass<TfmConnectionTest>()});
    table[11].pages.push_back(TPageEntry{QStringLiteral("Tallimar"), pageClass<TfmTallimar>()});
    TfmMain& w = makeWindow(table);
    auto* linkTest = qobject_cast<TfmConnectionTest*>(w.GroupPage(10)->SubPage(0));
    auto* pay = qobject_cast<TfmTallimar*>(w.GroupPage(11)->SubPage(0));
    ASSERT_NE(linkTest, nullptr);
    ASSERT_NE(pay, nullptr);
    // The link test's group shown: the user ends its run with its stop button.
    w.ListBox->setCurrentRow(10);
    w.ListBoxClick();
    w.show();
    fakePage(0, 0)->btnRun->click(); // an earlier operation's answer on the panel

    // The worker's first poll waits in the register, the driver held, until the press finds the
    // driver held; it is answered while the press waits.
    testsupport::ThreadGate gate;
    // Each method the worker's first poll may call first is scripted to stop at the gate, so the
    // worker thread holds the driver until the gate opens.
    for (kelvane::Method m : {kelvane::Method::GetDeviceMetrics, kelvane::Method::GetShortECRStatus,
                              kelvane::Method::FNGetStatus})
        emu::EmulatorControl::script(m, [&gate](emu::CallContext& ctx) {
            gate.pass();
            return ctx.runDefault();
        });
    linkTest->btnStart->click();
    // waitArrival confirms the worker is inside a call with the driver held before the refused
    // press happens.
    ASSERT_TRUE(gate.waitArrival());
    {
        // The hook runs when the UI thread finds the driver held and begins to wait. Opening the
        // gate then lets the worker's call end, and the press goes on.
        const ScopedDriverWaitHook opens([&gate] { gate.open(); });
        pay->edtSum->clear();
        QTest::keyClicks(pay->edtSum, QStringLiteral("abc"));
        pay->btnCreatePayData->click();
    }
    // Keeps the gate open for the worker's later polls until it is stopped.
    gate.open();
    testsupport::queueClick(linkTest->btnStop);
    testsupport::deliverQueuedInput();
    ASSERT_TRUE(testsupport::waitWorkerEnd(linkTest));

    const QStringList errors = dialogs_.texts(ScriptedDialogs::Kind::Error);
    // Exactly one box. The result line shows its text, and the worker's transfers stay off the
    // input and output fields.
    ASSERT_EQ(errors.size(), 1);
    EXPECT_EQ(w.edtResult->text().toStdString(), errors.last().toStdString());
    EXPECT_EQ(w.edtInput->text(), QString());
    EXPECT_EQ(w.edtOutput->text(), QString());
}

// A page with one long run, whose body the test gives.
class TimedRunPage : public TPage {
public:
    explicit TimedRunPage(QWidget* parent = nullptr) : TPage(parent)
    {
        setObjectName(QStringLiteral("fmTimedRun"));
        setWindowTitle(QStringLiteral("Прогон"));
        auto* layout = new QVBoxLayout(this);
        btnRun = new QPushButton(QStringLiteral("Пуск"), this);
        btnRun->setObjectName(QStringLiteral("btnRun"));
        layout->addWidget(btnRun);
        connectClick(btnRun, this, &TimedRunPage::btnRunClick);
    }
    // The body runs inside the page's LongRun, and an empty body makes an empty run.
    void btnRunClick()
    {
        run.run([this] {
            if (body)
                body();
        });
    }

    QPushButton* btnRun;
    LongRun run{this};
    std::function<void()> body;
};

// "Время" of each operation counts from its own start: another page's operation in the middle of
// a long run does not restart the run's time.
TEST_F(MainWindowTest, EachOperationsTimeCountsFromItsOwnStart)
{
    using namespace std::chrono_literals;
    TPageGroupTable table = fakeGroupTable();
    table[1].pages.push_back(TPageEntry{QStringLiteral("Прогон"), pageClass<TimedRunPage>()});
    TfmMain& w = makeWindow(table);
    auto* runPage = dynamic_cast<TimedRunPage*>(w.GroupPage(1)->SubPage(0));
    ASSERT_NE(runPage, nullptr);
    TfmFakePage* other = fakePage(0, 0);

    // Time starts at the clock's epoch and moves only when the test adds to now, because LongRun
    // reads it through setClock.
    std::chrono::steady_clock::time_point now{};
    LongRun::setClock([&now] { return now; });
    // The destructor restores the default clock even when an assertion ends the test early.
    struct ClockBack {
        ~ClockBack() { LongRun::setClock({}); }
    } clockBack;
    other->operation = [&now] {
        now += 453ms;
        TPage::Check(Driver().Beep());
    };
    QString otherTime;
    // The run starts at 0 and adds 10 s. The other page's operation starts at 10 s and adds 453
    // ms, so it shows 453 мс. The run ends 2 s later, at 12.453 s, so it shows 12453 мс.
    runPage->body = [&] {
        TPage::Check(Driver().Beep());
        now += 10s;
        other->btnRun->click(); // pressed while the run processes the window's messages
        otherTime = w.edtTime->text();
        now += 2s;
    };
    runPage->btnRun->click();
    EXPECT_EQ(otherTime.toStdString(), "453 мс");
    EXPECT_EQ(w.edtTime->text().toStdString(), "12453 мс");
}

// A worker's operation ("Данные": the document list read on a worker) that ends in the middle of
// another page's long run: each shows its time from its own start.
TEST_F(MainWindowTest, AWorkersOperationEndingInsideALongRunKeepsItsOwnStart)
{
    using namespace std::chrono_literals;
    TPageGroupTable table = fakeGroupTable();
    table[1].pages.push_back(TPageEntry{QStringLiteral("Прогон"), pageClass<TimedRunPage>()});
    table[3].pages.push_back(TPageEntry{QStringLiteral("Данные"), pageClass<TfmFNData>()});
    TfmMain& w = makeWindow(table);
    auto* runPage = dynamic_cast<TimedRunPage*>(w.GroupPage(1)->SubPage(0));
    auto* documents = qobject_cast<TfmFNData*>(w.GroupPage(3)->SubPage(0));
    ASSERT_NE(runPage, nullptr);
    ASSERT_NE(documents, nullptr);

    std::chrono::steady_clock::time_point now{};
    LongRun::setClock([&now] { return now; });
    struct Restore {
        // Replaces the range dialog with one that accepts at once. The old runner is kept and put
        // back on destruction along with the clock.
        RangeDialogRunner runner = setRangeDialogRunner([](TfmSelectFNDocumentRange&) { return true; });
        ~Restore()
        {
            LongRun::setClock({});
            setRangeDialogRunner(std::move(runner));
        }
    } restore;
    QStringList times; // every time the panel shows
    // Collects every non-empty time the panel shows, in order.
    QObject::connect(w.edtTime, &QLineEdit::textChanged, [&times](const QString& time) {
        if (!time.isEmpty())
            times << time;
    });
    documents->btnUpdateDocuments->click();
    ASSERT_TRUE(documents->InReadingState());
    // The worker has ended; its end waits among the window's messages.
    if (documents->ReadingThread())
        documents->ReadingThread()->wait();
    now += 1s;
    // The reading ended at 1 s, which gives 1000 мс. The run starts at 1 s, handles the reading's
    // end inside its body, and adds 2 s, which gives 2000 мс rather than 3000.
    runPage->body = [&] {
        QCoreApplication::processEvents();
        now += 2s;
    };
    runPage->btnRun->click();
    EXPECT_FALSE(documents->InReadingState());
    // The storage's status before the reading, the reading, the first document shown at its end,
    // the run.
    EXPECT_EQ(times.join(QLatin1String(", ")).toStdString(), "0 мс, 1000 мс, 0 мс, 2000 мс");
}

TEST_F(MainWindowTest, ADoubleClickNeverRunsAnOperationInsideItself)
{
    makeWindow();
    TfmFakePage* page = fakePage(0, 0);
    QPushButton* button = page->btnRun;
    const QPointF at = button->rect().center();
    const QPointF global = button->mapToGlobal(at);
    // Two clicks waiting before the first one is handled.
    for (int i = 0; i < 2; ++i) {
        // Both press-and-release pairs are posted before any is handled, which is what a fast
        // double click produces.
        QCoreApplication::postEvent(button, new QMouseEvent(QEvent::MouseButtonPress, at, global, Qt::LeftButton,
                                                            Qt::LeftButton, Qt::NoModifier));
        QCoreApplication::postEvent(button, new QMouseEvent(QEvent::MouseButtonRelease, at, global, Qt::LeftButton,
                                                            Qt::NoButton, Qt::NoModifier));
    }
    for (int i = 0; i < 4; ++i)
        QCoreApplication::processEvents();
    // Both clicks run, and maxDepth 1 shows the second never started inside the first.
    EXPECT_EQ(page->runs, 2); // both clicks count, one after the other
    EXPECT_EQ(page->maxDepth, 1);
}

TEST_F(MainWindowTest, CaptionPerConnectionType)
{
    TfmMain& w = makeWindow();
    // The default caption is the title, the file version and " (64-bit)"; each case adds only a
    // suffix.
    const QString def =
        QStringLiteral("Тест драйвера кассовой техники ") + GetFileVersionInfoStr() + QStringLiteral(" (64-bit)");
    EXPECT_EQ(TfmMain::GetDefCaption(), def);
    struct Case {
        int type;
        int com;
        int baud;
        const char* computer;
        const char* ip;
        int port;
        const char* suffix;
    };
    // Type 0 names the COM port, types 1 and 2 add the computer name, and type 6 gives the address
    // and port; types 3 and -1 add nothing. Baud codes follow the table: 6 gives 115200, 0 gives
    // 2400, and the out-of-range 12 gives 4800.
    const Case cases[] = {
        {0, 3, 6, "", "", 0, " [Serial: COM3 Baudrate 115200]"},
        {1, 2, 0, "KKT-HOST", "", 0, " [DCOM:KKT-HOST COM2 Baudrate 2400]"},
        {2, 7, 12, "srv", "", 0, " [DCOM:srv COM7 Baudrate 4800]"},
        {6, 1, 6, "", "10.1.2.3", 7778, " [TCP: 10.1.2.3: 7778]"},
        {3, 1, 6, "", "10.1.2.3", 7778, ""},
        {-1, 1, 6, "", "", 0, ""},
    };
    for (const Case& c : cases) {
        Driver().setConnectionType(c.type);
        Driver().setComNumber(c.com);
        Driver().setBaudRate(c.baud);
        Driver().setComputerName(QString::fromUtf8(c.computer));
        Driver().setIPAddress(QString::fromUtf8(c.ip));
        Driver().setTCPPort(c.port);
        w.UpdateCaption();
        EXPECT_EQ(w.windowTitle(), def + QString::fromUtf8(c.suffix)) << "type " << c.type;
    }
    // The caption follows the connection after every operation.
    Driver().setConnectionType(6);
    Driver().setIPAddress(QStringLiteral("192.168.137.111"));
    Driver().setTCPPort(7778);
    // The stale title must be replaced by the caption after the operation.
    w.setWindowTitle(QStringLiteral("stale"));
    fakePage(0, 0)->btnRun->click();
    EXPECT_EQ(w.windowTitle(), def + QStringLiteral(" [TCP: 192.168.137.111: 7778]"));
}

TEST_F(MainWindowTest, PanelAndCaptionReadTheDriverInTheirOrder)
{
    auto rec = std::make_shared<kelvane::Recording>();
    FreeDriver();
    // FreeDriver comes first so that the next driver is built by this factory. The recording
    // backend wraps the emulator's and logs each property read and call in order.
    const kelvane::ScopedKelvaneFactory factory(
        [rec] { return std::make_unique<kelvane::RecordingBackend>(emu::EmulatorControl::factory()(), rec); });
    TfmMain& w = makeWindow();
    const auto reads = [&rec] {
        QStringList names;
        for (const kelvane::RecordEntry& e : rec->entries())
            names << QString::fromLatin1(e.kind == kelvane::RecordEntry::Kind::Get ? "" : "call ") +
                         QString::fromLatin1(e.name());
        return names;
    };
    struct Case {
        int type;
        QStringList reads;
    };
    // Each type reads only what its caption needs, and ConnectionType always comes first.
    const Case cases[] = {
        {0, {"ConnectionType", "ComNumber", "BaudRate"}},
        {1, {"ConnectionType", "ComputerName", "ComNumber", "BaudRate"}},
        {2, {"ConnectionType", "ComputerName", "ComNumber", "BaudRate"}},
        {6, {"ConnectionType", "IPAddress", "TCPPort"}},
        {3, {"ConnectionType"}},
    };
    for (const Case& c : cases) {
        Driver().setConnectionType(c.type);
        rec->clear();
        w.UpdateCaption();
        EXPECT_EQ(reads(), c.reads) << "type " << c.type;
    }
    // After an operation: the panel's reads, then the caption's.
    Driver().setConnectionType(0);
    rec->clear();
    fakePage(0, 0)->btnRun->click();
    // The call comes first, then the panel's reads in field order, then the caption's reads for
    // type 0.
    EXPECT_EQ(reads(), (QStringList{"call Beep", "ResultCode", "ResultCodeDescription", "ECRInput", "ECROutput",
                                    "OperatorNumber", "ConnectionType", "ComNumber", "BaudRate"}));
}

TEST_F(MainWindowTest, PasswordBoxKeysAndExit)
{
    TfmMain& w = makeWindow();
    w.edtPassword->clear();
    // Non-digits are dropped as they are typed: "1a2" leaves "12", the driver takes 12, and no box
    // appears.
    QTest::keyClicks(w.edtPassword, QStringLiteral("1a2"));
    EXPECT_EQ(w.edtPassword->text(), QStringLiteral("12"));
    EXPECT_EQ(Driver().Password(), 12);
    EXPECT_EQ(dialogs_.messageCount(), 0);

    // The dot stays in the box but is refused with a box, and the driver keeps 12.
    QTest::keyClicks(w.edtPassword, QStringLiteral("."));
    EXPECT_EQ(w.edtPassword->text(), QStringLiteral("12."));
    EXPECT_EQ(dialogs_.texts(ScriptedDialogs::Kind::Error), QStringList{"Некорректное целое число: \"12.\""});
    EXPECT_EQ(Driver().Password(), 12);

    QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
    QCoreApplication::sendEvent(w.edtPassword, &out);
    // Leaving the box replaces its text with the driver's password.
    EXPECT_EQ(w.edtPassword->text(), QStringLiteral("12"));

    // A digit typed after the password shown goes after it.
    Driver().setPassword(30);
    QCoreApplication::sendEvent(w.edtPassword, &out); // leaving the box shows the driver's
    ASSERT_EQ(w.edtPassword->displayText(), QStringLiteral("30"));
    // end(false) moves the cursor to the end without selecting, so the typed "1" appends: "30"
    // becomes "301".
    w.edtPassword->end(false);
    QTest::keyClicks(w.edtPassword, QStringLiteral("1"));
    EXPECT_EQ(w.edtPassword->displayText(), QStringLiteral("301"));
    EXPECT_EQ(Driver().Password(), 301);
    // The dot's box is the only one so far.
    EXPECT_EQ(dialogs_.messageCount(), 1);
}

TEST_F(MainWindowTest, PasswordPasteIsChecked)
{
    TfmMain& w = makeWindow();
    struct Case {
        QString clip;
        QString message; // empty: accepted
    };
    // Pasted text is refused when it is not a number, or when it is too long (1025 digits, one
    // past what CheckPasswordText accepts). "77" is accepted and set on the driver.
    const Case cases[] = {
        {QStringLiteral("abc"), QStringLiteral("Некорректное целое число: \"abc\"")},
        {QString(1025, QLatin1Char('1')), QStringLiteral("Некорректное значение в поле \"Password\"")},
        {QStringLiteral("77"), QString()},
    };
    for (const Case& c : cases) {
        dialogs_.clear();
        w.edtPassword->clear();
        QGuiApplication::clipboard()->setText(c.clip);
        QTest::keySequence(w.edtPassword, QKeySequence::Paste);
        if (c.message.isEmpty()) {
            EXPECT_EQ(dialogs_.messageCount(), 0);
            EXPECT_EQ(w.edtPassword->text(), c.clip);
            EXPECT_EQ(Driver().Password(), c.clip.toInt());
        } else {
            EXPECT_EQ(dialogs_.texts(ScriptedDialogs::Kind::Error), QStringList{c.message});
            EXPECT_TRUE(w.edtPassword->text().isEmpty());
        }
    }
    // The context menu's paste goes through the same check.
    dialogs_.clear();
    w.edtPassword->clear();
    QGuiApplication::clipboard()->setText(QStringLiteral("x1"));
    // The checked context menu's paste action must run the same check: "x1" is refused with one
    // box.
    std::unique_ptr<QMenu> menu(w.edtPassword->createCheckedContextMenu());
    QAction* paste = TPasswordEdit::PasteAction(menu.get());
    ASSERT_NE(paste, nullptr);
    paste->trigger();
    EXPECT_TRUE(w.edtPassword->text().isEmpty());
    EXPECT_EQ(dialogs_.messageCount(), 1);
}

// The driver's settings dialog answers with a TCP connection to 10.9.9.9:4000 and password 1.
void acceptTcpSettings()
{
    // The runner stands in for the settings dialog. It edits the settings it is given, and
    // returning true is taken as OK.
    emu::setPropertiesRunner([](emu::ConnectionSettings& s) {
        s.connectionType = 6;
        s.ipAddress = QStringLiteral("10.9.9.9");
        s.tcpPort = 4000;
        s.password = 1;
        return true;
    });
}

TEST_F(MainWindowTest, DriverSettingsDialogChangesTheConnectionCaptionAndPassword)
{
    TfmMain& w = makeWindow();
    TfmFakePage* page = fakePage(0, 0);
    acceptTcpSettings();
    const int updates = page->updates;
    w.btnProperties->click();
    EXPECT_TRUE(w.windowTitle().endsWith(QStringLiteral(" [TCP: 10.9.9.9: 4000]")));
    EXPECT_EQ(w.edtPassword->text(), QStringLiteral("1"));
    // The shown group's page refreshes once from the driver.
    EXPECT_EQ(page->updates, updates + 1);      // the shown group's page reads the driver again
    // The dialog is not bracketed as an operation, so the fresh window's empty result line stays
    // empty.
    EXPECT_TRUE(w.edtResult->text().isEmpty()); // not bracketed: the panel stays

    // Nothing answers there: the next operation fails to connect.
    page->btnRun->click();
    EXPECT_NE(Driver().ResultCode(), 0);

    // Back to where the register sits, through the menu.
    const emu::EmulatorProfile profile = emu::EmulatorControl::profile();
    emu::setPropertiesRunner([&](emu::ConnectionSettings& s) {
        s.ipAddress = profile.ipAddress;
        s.tcpPort = profile.tcpPort;
        s.password = 30;
        return true;
    });
    w.miShowProperties->trigger();
    EXPECT_EQ(w.edtPassword->text(), QStringLiteral("30"));
    page->btnRun->click();
    EXPECT_EQ(Driver().ResultCode(), 0);
    EXPECT_EQ(w.edtResult->text().left(3), QStringLiteral("(0)"));
}

// The driver's settings outlive the program: after a restart the caption names the connection
// chosen in the settings dialog, and the operator's password is the driver's default again.
TEST_F(MainWindowTest, DriverSettingsAreKeptBetweenRuns)
{
    // Driver settings persist across FreeDriver; the store's folder is the test's own.
    emu::keepComponentSettings(true); // as the program's start-up does; the folder is the test's
    {
        TfmMain& w = makeWindow();
        acceptTcpSettings();
        w.btnProperties->click();
        closeWindow();
        // Dropping the driver makes the second window create a fresh one that reads the stored
        // settings.
        FreeDriver();
    }
    TfmMain& w = makeWindow();
    EXPECT_TRUE(w.windowTitle().endsWith(QStringLiteral(" [TCP: 10.9.9.9: 4000]"))) << w.windowTitle().toStdString();
    // The password comes back as 30, not the dialog's 1.
    EXPECT_EQ(w.edtPassword->text(), QStringLiteral("30"));
}

TEST_F(MainWindowTest, DriverCreationFailureIsShownAndTheWindowStillOpens)
{
    // Driver creation fails once. The window shows one error box with the creation prefix and is
    // still built with all 12 groups.
    emu::EmulatorControl::failNextCreation(QStringLiteral("Класс не зарегистрирован"));
    TfmMain& w = makeWindow();
    const QStringList errors = dialogs_.texts(ScriptedDialogs::Kind::Error);
    ASSERT_EQ(errors.size(), 1);
    EXPECT_TRUE(errors[0].startsWith(QStringLiteral("Ошибка создания объекта драйвера: "))) << errors[0].toStdString();
    EXPECT_EQ(w.ListBox->count(), 12);
    EXPECT_EQ(w.CurrentPage(), w.GroupPage(0)); // settings were restored before the driver was needed
}

TEST_F(MainWindowTest, RemembersGroupTabGeometryAndPageInputsButNoPassword)
{
    {
        TfmMain& w = makeWindow();
        w.ListBox->setCurrentRow(2); // as a click does
        w.SetTab(0);
        w.resize(900, 600);
        w.move(40, 50);
        fakePage(2, 0)->edtFake->setText(QStringLiteral("введено"));
        fakePage(2, 0)->cbFake->setCurrentIndex(1);
        // The typed password must never reach the settings file.
        w.edtPassword->setText(QStringLiteral("31"));
        // Only the final state is saved: group 0 with tab 1, not the earlier group 2.
        w.ListBox->setCurrentRow(0);
        w.GroupPage(0)->PageControl->setCurrentIndex(1);
        closeWindow();
    }
    QSettings raw(iniPath(), QSettings::IniFormat);
    raw.beginGroup(QStringLiteral("Pennex/A4/Param"));
    EXPECT_EQ(raw.value(QStringLiteral("PageIndex")).toInt(), 0);
    EXPECT_EQ(raw.value(QStringLiteral("TabIndex")).toInt(), 1);
    EXPECT_EQ(raw.value(QStringLiteral("MPWidth")).toInt(), 900);
    EXPECT_EQ(raw.value(QStringLiteral("MPHeigth")).toInt(), 600);
    EXPECT_EQ(raw.value(QStringLiteral("MPTop")).toInt(), 50);
    EXPECT_EQ(raw.value(QStringLiteral("MPLeft")).toInt(), 40);
    EXPECT_EQ(raw.value(QStringLiteral("fmMain.pnlMain.pnlSite.fmTabbedPage_2.PageControl..fmFake.edtFake")).toString(),
              QStringLiteral("введено"));
    // No saved key contains "Password" anywhere.
    EXPECT_TRUE(raw.allKeys().filter(QStringLiteral("Password")).isEmpty());

    TfmMain& w = makeWindow();
    EXPECT_EQ(w.ListBox->currentRow(), 0);
    EXPECT_EQ(w.CurrentPage(), w.GroupPage(0));
    EXPECT_EQ(w.GroupPage(0)->TabIndex(), 1);
    EXPECT_EQ(w.size(), QSize(900, 600));
    EXPECT_EQ(w.pos(), QPoint(40, 50));
    EXPECT_EQ(fakePage(2, 0)->edtFake->text(), QStringLiteral("введено"));
    EXPECT_EQ(fakePage(2, 0)->cbFake->currentIndex(), 1);
    EXPECT_EQ(w.edtPassword->text(), QString::number(Driver().Password()));
}

TEST_F(MainWindowTest, StoredGroupAndTabOutsideTheirRanges)
{
    struct Case {
        QVariant pageIndex;
        QVariant tabIndex;
        int group;
        int tab;
    };
    // A PageIndex outside 0..11 or not a number gives group 0. A TabIndex outside the group's tabs
    // or not a number gives tab 0; group 0 has two tabs, so 2 is out of range. For group 11 the
    // test expects -1 whatever tab is stored.
    const Case cases[] = {
        {12, 0, 0, 0}, {-1, 1, 0, 1}, {QStringLiteral("abc"), 1, 0, 1}, {2, 0, 2, 0},
        {0, 2, 0, 0},  {0, -1, 0, 0}, {0, QStringLiteral("x"), 0, 0},   {11, 5, 11, -1},
    };
    for (const Case& c : cases) {
        {
            QSettings raw(iniPath(), QSettings::IniFormat);
            raw.clear();
            raw.setValue(QStringLiteral("Pennex/A4/Param/PageIndex"), c.pageIndex);
            raw.setValue(QStringLiteral("Pennex/A4/Param/TabIndex"), c.tabIndex);
        }
        TfmMain& w = makeWindow();
        EXPECT_EQ(w.ListBox->currentRow(), c.group) << c.pageIndex.toString().toStdString();
        EXPECT_EQ(w.CurrentPage(), w.GroupPage(c.group));
        EXPECT_EQ(w.GroupPage(c.group)->TabIndex(), c.tab) << c.tabIndex.toString().toStdString();
        // Each case starts with a new window and driver, so the rewritten file is read afresh.
        window_.reset();
        FreeDriver();
    }
}

TEST_F(MainWindowTest, CorruptSettingsFileStillStartsWithDefaults)
{
    {
        QFile f(iniPath());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // The file mixes an unclosed quote, control bytes, broken section lines, a bare "=" and a
        // truncated variant. Start-up must fall back to its defaults without any box.
        f.write("[Pennex]\nA4\\Param\\PageIndex=\"3\n\x01\xfe\xff[[[\n=\nA4\\Param\\MPWidth=@Variant(\\0\\0\\0\\x7f\n");
    }
    TfmMain& w = makeWindow();
    EXPECT_EQ(w.CurrentPage(), w.GroupPage(0));
    EXPECT_EQ(w.ListBox->currentRow(), 0);
    EXPECT_FALSE(w.windowTitle().isEmpty());
    EXPECT_EQ(dialogs_.messageCount(), 0);
}

TEST_F(MainWindowTest, LanguageMenuWritesTheFileAndAsksForARestart)
{
    {
        TfmMain& w = makeWindow();
        const QString before = w.windowTitle();
        // Choosing English checks it at once, asks for a restart in an information box and writes
        // EN to the language file. The window's texts stay as they were.
        w.miEnglish->trigger();
        EXPECT_TRUE(w.miEnglish->isChecked());
        EXPECT_FALSE(w.miRussian->isChecked());
        ASSERT_EQ(dialogs_.shown().size(), 1);
        EXPECT_EQ(dialogs_.shown()[0].kind, ScriptedDialogs::Kind::Information);
        EXPECT_EQ(dialogs_.shown()[0].text, QStringLiteral("Для измения языка необходимо перезапустить приложение"));
        EXPECT_EQ(dialogs_.shown()[0].title, QStringLiteral("Внимание"));
        EXPECT_EQ(w.windowTitle(), before); // texts do not change before the restart
        QSettings ini(GetLanguageParamsFileName(), QSettings::IniFormat);
        EXPECT_EQ(ini.value(QStringLiteral("Locale/Lang")).toString(), QStringLiteral("EN"));
        closeWindow();
    }
    // Reloads the language store as the next run would, so the second window reads EN.
    resetGlobalLanguageStore(dir_.path()); // the next run
    {
        TfmMain& w = makeWindow();
        EXPECT_TRUE(w.miEnglish->isChecked());
        EXPECT_FALSE(w.miRussian->isChecked());
        w.miRussian->trigger();
        QSettings ini(GetLanguageParamsFileName(), QSettings::IniFormat);
        EXPECT_EQ(ini.value(QStringLiteral("Locale/Lang")).toString(), QStringLiteral("RU"));
        EXPECT_TRUE(w.miRussian->isChecked());
        // Switching back also asks for a restart, so two information boxes are counted in all.
        EXPECT_EQ(dialogs_.count(ScriptedDialogs::Kind::Information), 2);
    }
}

TEST_F(MainWindowTest, SetDefaultsResetsOnlyPlainCombosBeforeTheRestore)
{
    makeWindow();
    // Plain combos are reset to index 0 before settings are restored.
    EXPECT_EQ(fakePage(0, 0)->cbFake->currentIndex(), 0); // the form said 2
}

TEST_F(MainWindowTest, GroupListWidthFollowsTheWindow)
{
    TfmMain& w = makeWindow();
    struct Case {
        int pageMin;
        int expected;
    };
    // Never below the list's own minimum, which keeps each line's number and the start of its
    // name in sight.
    const int listMin = w.ListBox->minimumWidth();
    // The list's minimum keeps the number and the start of the longest name prefix in sight.
    EXPECT_GE(listMin, w.ListBox->fontMetrics().horizontalAdvance(QStringLiteral("  00. Сер")));
    // The minimum stays below 130, so the middle case is not clamped up to it.
    EXPECT_LT(listMin, 1000 - 850 - 20);
    // At width 1000: a page minimum of 0 gives the list 200, 850 gives 1000 - 850 - 20 = 130, and
    // 995 leaves too little room, so the list's own minimum wins.
    for (const Case c : {Case{0, 200}, Case{850, 1000 - 850 - 20}, Case{995, listMin}}) {
        w.resize(1000, 600);
        w.GroupPage(0)->setMinimumWidth(c.pageMin);
        w.UpdateListBox();
        EXPECT_EQ(w.ListBox->maximumWidth(), c.expected) << c.pageMin;
    }
}

TEST_F(MainWindowTest, AboutBoxShowsTheVersion)
{
    TfmMain& w = makeWindow();
    // The box is owned here and deleted at the end of the test.
    std::unique_ptr<TfmAbout> box(CreateAboutBox(&w));
    EXPECT_EQ(box->windowTitle(), QStringLiteral("О программе"));
    EXPECT_EQ(box->lblTitle->text(), QStringLiteral("Драйвер кассовой техники"));
    EXPECT_EQ(box->lblDriverVersion->text(), GetFileVersionInfoStr());
    EXPECT_EQ(box->lblTestVersion->text(), GetFileVersionInfoStr());
    EXPECT_EQ(findLabelText(box.get(), "lblDriver"), QStringLiteral("Версия драйвера:"));
    EXPECT_EQ(findLabelText(box.get(), "lblTest"), QStringLiteral("Версия теста драйвера:"));
    EXPECT_TRUE(box->btnOK->isDefault());
}

TEST(MainWindowHelpers, PasswordCheck)
{
    // The box shows the password in clear, so its conversion error may name the text.
    EXPECT_THROW(CheckPasswordText(QStringLiteral("12345x")), UserError);
    // 1024 characters is the longest text accepted, and one more is refused.
    EXPECT_NO_THROW(CheckPasswordText(QString(1024, QLatin1Char('0'))));
    EXPECT_THROW(CheckPasswordText(QString(1025, QLatin1Char('0'))), UserError);
}

} // namespace
