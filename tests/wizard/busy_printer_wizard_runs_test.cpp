// The wizard's runs that print, started while the register still prints the control tape: each
// waits the printer out and runs to its end, or ends on the printer's refusal with its message,
// nothing half done and nothing sent after the refusal; pressed again once the printer is free,
// it does each thing once. The registration, which begins the report in the storage and builds it
// at the end, leaves nothing begun whether its last step or the printer refuses it. After each run
// the wizard goes on at the user's next click.
#include "registration_test_support.h"

#include "common/input_gate.h"
#include "driver/busy_retry.h"
#include "tests/support/held_printer.h"
#include "tests/support/program_loop.h"
#include "tests/support/queued_input.h"
#include "wizard/fmu_check_status.h"
#include "wizard/fmu_fiscalization_before.h"
#include "wizard/fmu_fiscalization_info.h"

#include <QEventLoop>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QTimer>

#include <algorithm>
#include <chrono>
#include <functional>
#include <memory>
#include <vector>

using namespace wizard;
using namespace wizardtest;
using emu::EmulatorControl;
using kelvane::Method;

namespace {

const QString kPrinterBusy = QStringLiteral("Ошибка 80, Идет печать предыдущей команды");
const QString kSessionReport = QStringLiteral("ОТЧЕТ О ЗАКРЫТИИ СМЕНЫ");
const QString kReceiptCancelled = QStringLiteral("ЧЕК АННУЛИРОВАН");

class BusyPrinterRunsTest : public RoadWalkTest {
protected:
    // A run as the technician starts it: the page it starts on, the press, and what the page and
    // the register show when it has run to its end or when nothing of it was done.
    struct Run {
        const char* name;
        std::function<void()> reach;
        std::function<void()> press;
        // Everything the run does was done, once.
        std::function<void()> expectDone;
        // Nothing the run does was done, and the wizard is on the run's page.
        std::function<void()> expectUndone;
        // The calls after the refused one.
        QStringList afterRefusal;
        // The page "Далее" leads to once the run is done.
        const char* nextPage;
        // The user's press again once the printer is free, queued (when not the same press).
        std::function<void()> again = {};
        // The button of the press, when it is not "Далее".
        std::function<QPushButton*()> button = {};
    };

    // The user's click on the button, once the page has been seen, queued as the window system
    // queues it, delivered.
    static void clickQueued(QPushButton* button)
    {
        testsupport::waitUntilSeen();
        testsupport::queueClick(button);
        testsupport::deliverQueuedInput();
    }

    // The run's press again as the user makes it.
    void pressQueued(const Run& run)
    {
        if (run.again)
            run.again();
        else
            clickQueued(run.button ? run.button() : window->btnNext);
    }

    // The run done, the user's click on "Далее" leads on.
    void goOn(const Run& run)
    {
        clickQueued(window->btnNext);
        EXPECT_EQ(shownClass(), QByteArray(run.nextPage)) << "the wizard takes the click after the run";
    }

    // The register prints the control tape and does not finish until let go.
    static void holdPrinter()
    {
        testsupport::startHeldControlTape(WizardDriver());
        DisconnectDriver();
        EmulatorControl::clearJournal();
    }

    // The calls after the last one the busy printer refused.
    static QStringList callsAfterRefusal()
    {
        QStringList after;
        for (const auto& e : EmulatorControl::journal()) {
            if (e.result == busyretry::kPrinterBusy)
                after.clear();
            else
                after << QString::fromLatin1(e.name());
        }
        return after;
    }

    static int successfulCalls(Method m)
    {
        int n = 0;
        for (const auto& e : EmulatorControl::journal())
            n += e.method == m && e.result == 0;
        return n;
    }

    static bool storageDocumentOpen()
    {
        bool open = false;
        EmulatorControl::withDevice([&open](emu::EmulatedDevice& d) { open = d.storageDocument.isOpen(); });
        return open;
    }

    // A re-registration walked to the page before it.
    void reachReRegistration()
    {
        chooseWork(1, pc::TFmCheckStatusBeforeReRegistration);
        enterRegistrationData(
            0, [](TfmINN*) {}, [](TfmWorkMode*) {});
    }

    TfmCheckStatus* shownCheck() const { return qobject_cast<TfmCheckStatus*>(window->ShownPage()); }

    // The report on the information page is printed whole, each line once.
    void printReceipt()
    {
        auto* info = page<TfmFiscalizationInfo>();
        const QStringList report = MemoLines(info->Memo);
        ASSERT_FALSE(report.isEmpty());
        EmulatorControl::clearPaper();
        info->btnPrintReceipt->click();
        EXPECT_EQ(EmulatorControl::paperLines(), report);
    }

    // "Закрыть смену" on the status check, with a receipt left open (cancelled first) or not.
    Run closingTheSession(bool receiptOpen)
    {
        return {receiptOpen ? "closing the session with a receipt open" : "closing the session",
                [this, receiptOpen] {
                    EmulatorControl::withDevice([receiptOpen](emu::EmulatedDevice& d) {
                        d.sessionOpen = true;
                        d.sessionOpenedAt = d.now();
                        d.documentOpen = receiptOpen;
                        d.operationsInDocument = receiptOpen ? 1 : 0;
                    });
                    page<TfmSelectWorkType>()->listBox->setCurrentRow(1);
                    next();
                    expectShown(pc::TFmCheckStatusBeforeReRegistration);
                    ASSERT_TRUE(shownCheck()->btnCloseSession->isEnabled());
                },
                [this] { shownCheck()->btnCloseSession->click(); },
                [this, receiptOpen] {
                    const QStringList paper = EmulatorControl::paperLines();
                    EXPECT_EQ(paper.count(kReceiptCancelled), receiptOpen ? 1 : 0);
                    EXPECT_EQ(paper.count(kSessionReport), 1);
                    EXPECT_EQ(shownCheck()->lblOFDStatus->text(), kCheckPassed);
                    EXPECT_TRUE(nextEnabled());
                },
                [this] {
                    expectShown(pc::TFmCheckStatusBeforeReRegistration);
                    EXPECT_TRUE(shownCheck()->btnCloseSession->isEnabled()) << "the session is still open";
                    EXPECT_FALSE(nextEnabled());
                },
                {QStringLiteral("Disconnect")},
                pc::TfmSelectClientType,
                {},
                [this] { return shownCheck()->btnCloseSession; }};
    }

    std::vector<Run> runs()
    {
        return {
            closingTheSession(false),
            closingTheSession(true),
            {"the re-registration on the page before it",
             [this] { reachReRegistration(); },
             [this] { next(); },
             [this] {
                 expectShown(pc::TfmFiscalizationInfo);
                 EXPECT_EQ(successfulCalls(Method::FNBuildReregistrationReport), 1);
                 EXPECT_FALSE(storageDocumentOpen());
                 printReceipt();
             },
             [this] {
                 expectShown(pc::TfmFiscalizationBefore);
                 EXPECT_EQ(successfulCalls(Method::FNBuildReregistrationReport), 0);
                 EXPECT_FALSE(storageDocumentOpen()) << "no report begun";
             },
             {QStringLiteral("Disconnect")},
             pc::TfmFinalMessage},
            {"the registration read back again (Back, Next)",
             [this] {
                 reachReRegistration();
                 next();
                 expectShown(pc::TfmFiscalizationInfo);
                 back();
                 expectShown(pc::TfmFiscalizationBefore);
             },
             [this] { next(); },
             [this] {
                 expectShown(pc::TfmFiscalizationInfo);
                 EXPECT_EQ(page<TfmFiscalizationInfo>()->lbl1->text(),
                           QStringLiteral("Произведена перерегистрация ККТ со следующими параметрами:"));
                 EXPECT_EQ(callCount(Method::FNBeginRegistrationReport), 0) << "nothing registered again";
                 printReceipt();
             },
             [this] {
                 expectShown(pc::TfmFiscalizationInfo);
                 EXPECT_EQ(successfulCalls(Method::FNBuildReregistrationReport), 0) << "registered once only";
                 EXPECT_TRUE(page<TfmFiscalizationInfo>()->Memo->toPlainText().isEmpty())
                     << "no report that was not read back";
             },
             {QStringLiteral("Disconnect")},
             pc::TfmFinalMessage,
             [this] {
                 clickQueued(window->btnPrev);
                 clickQueued(window->btnNext);
             }},
        };
    }
};

// Each run against the control tape still printing: let go during the run's pauses it runs to its
// end; never let go it ends on the refusal, and once the tape is done a second press does it once.
TEST_F(BusyPrinterRunsTest, WaitThePrinterOutOrEndOnItsRefusal)
{
    constexpr int kLetGoAfter = 2;
    for (bool letGo : {true, false}) {
        const std::vector<Run> table = runs();
        for (const Run& run : table) {
            SCOPED_TRACE(std::string(run.name) + (letGo ? ", let go while it waits" : ", never let go"));
            open(false, validRegister());
            reachWorkType();
            run.reach();
            holdPrinter();
            dialogs.clear();
            int pauses = 0;
            {
                busyretry::ScopedPause pause([&pauses, letGo](int) {
                    if (++pauses == kLetGoAfter && letGo)
                        EmulatorControl::holdPrinting(false);
                });
                run.press();
            }
            if (letGo) {
                EXPECT_GE(pauses, kLetGoAfter) << "the run waited for the printer";
                EXPECT_EQ(dialogs.count(Kind::Error), 0) << errors();
                run.expectDone();
                goOn(run);
                continue;
            }
            EXPECT_EQ(pauses, busyretry::kLongPauses) << "the run waited as long as a long print takes";
            EXPECT_EQ(dialogs.texts(Kind::Error), QStringList{kPrinterBusy});
            EXPECT_EQ(callsAfterRefusal(), run.afterRefusal);
            EXPECT_TRUE(EmulatorControl::paperLines().isEmpty()) << "nothing printed while the tape is held";
            run.expectUndone();

            // The tape done, the technician presses again: the wizard takes the click after the
            // refusal's message.
            EmulatorControl::holdPrinting(false);
            EmulatorControl::clearPaper();
            dialogs.clear();
            pressQueued(run);
            EXPECT_EQ(dialogs.count(Kind::Error), 0) << errors();
            run.expectDone();
            goOn(run);
        }
    }
}

// The user's clicks while a run is under way, queued as the window system queues them: on the
// run's own button, on "Далее" and on "< Назад", and Enter (which is "Далее" on the keyboard).
// Whether they arrive while a call of the register holds the window or while the run waits for the
// printer (the page then says that it waits), none is carried out, then or after: the run does its
// work once and the wizard stays where the run left it. Then it goes on at the user's next click or
// Enter.
TEST_F(BusyPrinterRunsTest, ClicksDuringTheRunsAreNotCarriedOutThenOrAfter)
{
    const auto clickAround = [this](const Run& run) {
        if (run.button)
            testsupport::queueClick(run.button());
        testsupport::queueClick(window->btnNext);
        testsupport::queueClick(window->btnPrev);
        testsupport::queueKey(window.get(), Qt::Key_Return);
    };
    const auto reached = [this](const Run& run) {
        open(false, validRegister());
        reachWorkType();
        run.reach();
        dialogs.clear();
        EmulatorControl::clearJournal();
    };
    // The window's messages go through at every request after a call, whatever the machine's
    // speed: a clock that moves on by the pace at each reading.
    inputgate::SetClock([t = std::chrono::steady_clock::time_point{}]() mutable { return t += inputgate::kPace; });
    const auto clockBack = qScopeGuard([] { inputgate::SetClock({}); });
    const std::vector<Run> table = runs();
    for (const Run& run : table) {
        SCOPED_TRACE(run.name);
        // Where the run leaves the wizard when nobody touches it.
        reached(run);
        run.press();
        const QByteArray left = shownClass();

        {
            SCOPED_TRACE("clicked while a call of the register holds the window");
            reached(run);
            // The window stays live: what reaches it during the run is handled before the run's
            // later calls.
            qsizetype callsThen = -1;
            EmulatorControl::afterAnyCall(2, [&] {
                clickAround(run);
                QMetaObject::invokeMethod(
                    qApp, [&callsThen] { callsThen = EmulatorControl::journal().size(); }, Qt::QueuedConnection);
            });
            run.press();
            testsupport::deliverQueuedInput();
            EXPECT_GE(callsThen, 2);
            EXPECT_LT(callsThen, qsizetype(EmulatorControl::journal().size()))
                << "the window's messages went through during the run";
            EXPECT_EQ(shownClass(), left);
            EXPECT_EQ(dialogs.count(Kind::Error), 0) << errors();
            run.expectDone();
            goOn(run);
        }
        {
            SCOPED_TRACE("clicked while the run waits for the printer");
            reached(run);
            holdPrinter();
            int pauses = 0;
            QString notice;
            {
                busyretry::ScopedPause pause([&](int) {
                    if (++pauses == 1) {
                        notice = window->lblWait->isVisible() ? window->lblWait->text() : QString();
                        clickAround(run);
                    }
                    if (pauses == 3)
                        EmulatorControl::holdPrinting(false);
                });
                run.press();
            }
            testsupport::deliverQueuedInput();
            EXPECT_EQ(notice, busyretry::PrinterWaitText());
            EXPECT_FALSE(window->lblWait->isVisible()) << "the notice goes with the wait";
            EXPECT_EQ(shownClass(), left);
            EXPECT_EQ(dialogs.count(Kind::Error), 0) << errors();
            run.expectDone();
            // Enter, a moment after the one pressed during the run, goes on as "Далее" does.
            testsupport::waitAMoment();
            testsupport::queueKey(window.get(), Qt::Key_Return);
            testsupport::deliverQueuedInput();
            EXPECT_EQ(shownClass(), QByteArray(run.nextPage)) << "the wizard takes Enter after the run";
        }
    }
}

// The registration on the page before it (its data typed and checked on the pages before): its
// last step refused or failing in the driver, or the printer never done with an earlier print. The
// wizard stays on the page with the message and no report begun in the storage; a printer that
// never finishes is met before the first table write, so nothing is written either. The user's
// next click on "Далее" then registers.
TEST_F(BusyPrinterRunsTest, ARefusedRegistrationLeavesNothingBegun)
{
    struct Case {
        const char* name;
        std::function<void()> refuse;
        QString error; // the message's beginning
        bool written;  // the register's tables were written before the refusal
    };
    const Case cases[] = {
        {"the report's build refused", [] { EmulatorControl::forceResult(Method::FNBuildReregistrationReport, 115); },
         QStringLiteral("Ошибка 115, "), true},
        {"the report's build failing in the driver (an exception)",
         [] { EmulatorControl::failNextCall(Method::FNBuildReregistrationReport); },
         QStringLiteral("Ошибка вызова FNBuildReregistrationReport"), true},
        {"the printer never done with an earlier print", [] { holdPrinter(); }, kPrinterBusy, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        open(false, validRegister());
        reachWorkType();
        reachReRegistration();
        c.refuse();
        EmulatorControl::clearJournal();
        dialogs.clear();
        {
            busyretry::ScopedPause pause([](int) {});
            next();
        }
        const QStringList shown = dialogs.texts(Kind::Error);
        ASSERT_EQ(shown.size(), 1);
        EXPECT_TRUE(shown.first().startsWith(c.error)) << shown.first().toStdString();
        expectShown(pc::TfmFiscalizationBefore);
        EXPECT_FALSE(storageDocumentOpen()) << "a report left begun";
        EXPECT_EQ(successfulCalls(Method::FNBuildReregistrationReport), 0);
        EXPECT_EQ(callCount(Method::WriteTable) > 0, c.written);
        if (!c.written) {
            EXPECT_EQ(callCount(Method::FNBeginRegistrationReport), 0);
        }

        // Nothing in its way any more, the technician clicks "Далее" again.
        EmulatorControl::holdPrinting(false);
        EmulatorControl::clearJournal();
        dialogs.clear();
        clickQueued(window->btnNext);
        EXPECT_EQ(dialogs.count(Kind::Error), 0) << errors();
        expectShown(pc::TfmFiscalizationInfo);
        EXPECT_EQ(successfulCalls(Method::FNBuildReregistrationReport), 1);
        EXPECT_FALSE(storageDocumentOpen());
    }
}

// The user closes the wizard while the registration's cancel waits for the printer (the report's
// build refused, a printer still at a print refusing the cancel), as the program runs: in its own
// event loop, each pause of the wait in a loop of its own. The window stays up with the cancel's
// notice until the cancel ends, the step's message (with the report left open, when it is) is shown
// on it, and then the window closes and the program ends: it never stays running without a window.
TEST_F(BusyPrinterRunsTest, AWizardClosedWhileTheRegistrationsCancelWaitsGoesOnceTheCancelEnds)
{
    // The window's messages go through at the first call after a pause, not again at the calls
    // right after it.
    const auto now = std::make_shared<std::chrono::steady_clock::time_point>();
    inputgate::SetClock([now] { return *now; });
    const auto clockBack = qScopeGuard([] { inputgate::SetClock({}); });
    for (const bool freed : {true, false}) {
        SCOPED_TRACE(freed ? "the printer free during the cancel's wait" : "the printer never free");
        open(false, validRegister());
        reachWorkType();
        reachReRegistration();
        EmulatorControl::forceResult(Method::FNBuildReregistrationReport, 115);
        bool printing = true;
        EmulatorControl::script(Method::FNCancelDocument, [&printing](emu::CallContext& ctx) {
            return printing ? int32_t(busyretry::kPrinterBusy) : ctx.runDefault();
        });
        dialogs.clear();
        struct Seen {
            bool shown;
            QString notice;
        };
        std::vector<Seen> seen;
        int pauses = 0;
        busyretry::ScopedPause pause([&](int ms) {
            *now += std::chrono::milliseconds(ms);
            if (++pauses == 1) {
                testsupport::queueClose(window.get());
                return;
            }
            seen.push_back({window->isVisible(), window->lblWait->isVisible() ? window->lblWait->text() : QString()});
            if (freed && pauses == 3)
                printing = false;
            inputgate::Wait(std::chrono::milliseconds(0));
        });
        // A box runs a loop of its own until it is answered.
        bool boxOverTheWindow = false;
        dialogs.whileOpen = [this, &boxOverTheWindow] {
            boxOverTheWindow = window->isVisible();
            QEventLoop box;
            QTimer::singleShot(0, &box, &QEventLoop::quit);
            box.exec();
        };

        testsupport::waitUntilSeen();
        testsupport::queueClick(window->btnNext);
        EXPECT_TRUE(testsupport::runProgramLoop()) << "the program stayed running with its window closed";
        dialogs.whileOpen = {};

        EXPECT_FALSE(window->isVisible());
        ASSERT_FALSE(seen.empty());
        EXPECT_EQ(std::count_if(seen.begin(), seen.end(), [](const Seen& s) { return !s.shown; }), 0)
            << "pauses of the cancel with the window gone";
        EXPECT_EQ(std::count_if(seen.begin(), seen.end(),
                                [](const Seen& s) { return s.notice != busyretry::CancelWaitText(); }),
                  0)
            << "pauses of the cancel without its notice, the first: " << seen.front().notice.toStdString();
        const QStringList shown = dialogs.texts(Kind::Error);
        ASSERT_EQ(shown.size(), 1);
        EXPECT_TRUE(shown.first().startsWith(QStringLiteral("Ошибка 115, "))) << shown.first().toStdString();
        EXPECT_EQ(shown.first().contains(QStringLiteral("Документ в ФН остался открытым")), !freed);
        EXPECT_TRUE(boxOverTheWindow) << "said on a window already gone";
        EXPECT_EQ(storageDocumentOpen(), !freed);
        if (freed) {
            EXPECT_EQ(pauses, 3);
        } else {
            EXPECT_EQ(pauses, busyretry::kLongPauses);
        }
    }
}

} // namespace
