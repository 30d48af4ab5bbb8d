// The stress test page against the emulated register: one cycle counted and ended with the
// labels refreshed, the last failure shown when the run stops on it, a run without a count
// stopped with its start button held off until the worker's end, a count that is no number, and
// the page destroyed while its worker runs.
#include "tests/support/page_test_fixture.h"
#include "tests/support/queued_input.h"

#include "platform/emulator/emulator_codes.h"
#include "tester/pages/service/fmu_test.h"
#include "tester/pages/service/stress_test.h"
#include "tests/tester_pages/worker_page_support.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QTimer>

#include <atomic>
#include <memory>

namespace {

using emu::EmulatorControl;
using kelvane::Method;
using testsupport::holdCallUntilStopped;
using testsupport::processEventsUntil;
using testsupport::waitWorkerEnd;
using Page = TfmTest;

// Fixture for the stress test page. It adds a check on the emulated device's open-document flag
// and a flag that holdCallUntilStopped raises once the scripted call is held.
class TfmTestPageTest : public PageTest {
protected:
    static bool receiptOpen()
    {
        bool open = false;
        // The lambda runs on the emulated device through withDevice and copies documentOpen out
        // through the captured reference.
        device([&](emu::EmulatedDevice& d) { open = d.documentOpen; });
        return open;
    }

    // Atomic because the held call sets it while the test thread polls it through
    // processEventsUntil.
    std::atomic<bool> held_{false};
};

TEST_F(TfmTestPageTest, OneCycleIsCountedAndTheEndRefreshesTheLabels)
{
    Page* p = open<Page>();
    EXPECT_EQ(p->edtCount->text(), QStringLiteral("10"));
    EXPECT_FALSE(p->btnStop->isEnabled());
    p->edtCount->setText(QStringLiteral("1"));
    p->chkStopOnError->setChecked(true);
    // A stale label text, so the test can see that starting a run clears it.
    p->lblError->setText(QStringLiteral("старое"));

    p->btnStart->click();
    EXPECT_FALSE(p->btnStart->isEnabled());
    EXPECT_TRUE(p->btnStop->isEnabled());
    EXPECT_TRUE(p->lblError->text().isEmpty());
    // While the run lasts, the 300 ms timer refreshes the count labels.
    EXPECT_TRUE(p->Timer->isActive());
    EXPECT_EQ(p->Timer->interval(), 300);
    ASSERT_TRUE(waitWorkerEnd(p));

    EXPECT_EQ(p->lblRepCount->text(), QStringLiteral("1"));
    EXPECT_EQ(p->lblErrorCount->text(), QStringLiteral("0"));
    EXPECT_TRUE(p->lblError->text().isEmpty());
    EXPECT_TRUE(p->btnStart->isEnabled());
    EXPECT_FALSE(p->btnStop->isEnabled());
    EXPECT_FALSE(p->Timer->isActive());
    // One cycle, traced through the emulator's call log: ten PrintString calls, sixteen
    // GetCashReg, one receipt opened and cancelled, and a closing Disconnect.
    const QStringList calls = called();
    EXPECT_EQ(calls.count(QStringLiteral("PrintString")), 10);
    EXPECT_EQ(calls.count(QStringLiteral("GetCashReg")), 16);
    EXPECT_EQ(calls.count(QStringLiteral("OpenCheck")), 1);
    EXPECT_EQ(calls.count(QStringLiteral("CancelCheck")), 1);
    EXPECT_EQ(calls.last(), QStringLiteral("Disconnect"));
    EXPECT_EQ(dialogs_.messageCount(), 0);
}

TEST_F(TfmTestPageTest, ARunStoppedByAFailureShowsIt)
{
    Page* p = open<Page>();
    p->chkStopOnError->setChecked(true);
    // CutCheck fails with kNotInThisMode. With stop on error set, the label shows code 115 and its
    // description.
    EmulatorControl::forceResult(Method::CutCheck, emu::codes::kNotInThisMode);
    p->btnStart->click();
    ASSERT_TRUE(waitWorkerEnd(p));
    EXPECT_EQ(p->lblError->text(), QStringLiteral("Ошибка: 115, ") + emu::codes::describe(emu::codes::kNotInThisMode));
    EXPECT_EQ(p->lblRepCount->text(), QStringLiteral("1"));
    EXPECT_EQ(p->lblErrorCount->text(), QStringLiteral("1"));
    // No OpenCheck was called, so in a cycle the cut comes before the receipt is opened.
    EXPECT_EQ(called().count(QStringLiteral("OpenCheck")), 0) << "a cut failure ends the run";

    // Without stop on error the failure is counted and nothing shown.
    p->chkStopOnError->setChecked(false);
    // The count is set again so the second run stays at one cycle.
    p->edtCount->setText(QStringLiteral("1"));
    EmulatorControl::forceResult(Method::CutCheck, emu::codes::kNotInThisMode);
    p->btnStart->click();
    ASSERT_TRUE(waitWorkerEnd(p));
    EXPECT_TRUE(p->lblError->text().isEmpty());
    EXPECT_EQ(p->lblErrorCount->text(), QStringLiteral("1"));
}

TEST_F(TfmTestPageTest, ARunWithoutACountGoesOnUntilStoppedAndLeavesNoReceiptOpen)
{
    Page* p = open<Page>();
    window_->show();
    p->edtCount->setText(QStringLiteral("0"));
    holdCallUntilStopped(p, Method::PrintString, 13, held_); // the third line of the second cycle
    p->btnStart->click();
    // Waits until the worker is parked inside the thirteenth PrintString, which is ten from the
    // first cycle plus three.
    ASSERT_TRUE(processEventsUntil([&] { return held_.load(); }));
    // Calls the timer slot directly, without waiting 300 ms. The count already reads 2 while the
    // second cycle is held.
    p->TimerTimer();
    EXPECT_EQ(p->lblRepCount->text(), QStringLiteral("2"));

    // The user's click on "Прервать" while the worker runs.
    testsupport::queueClick(p->btnStop);
    testsupport::deliverQueuedInput();
    EXPECT_FALSE(p->btnStop->isEnabled());
    EXPECT_FALSE(p->btnStart->isEnabled()) << "off until the worker has ended";
    ASSERT_TRUE(waitWorkerEnd(p));
    EXPECT_TRUE(p->btnStart->isEnabled());
    EXPECT_FALSE(p->btnStop->isEnabled());
    EXPECT_EQ(p->lblRepCount->text(), QStringLiteral("2"));
    // Stopping in the middle of the second cycle leaves the emulated device with no document open.
    EXPECT_FALSE(receiptOpen());
    EXPECT_EQ(called().last(), QStringLiteral("Disconnect"));
}

TEST_F(TfmTestPageTest, ACountThatIsNoNumberStartsNothing)
{
    Page* p = open<Page>();
    // A count that is not a number gives one error. There are no driver calls, no worker and no
    // change to the labels or buttons.
    p->edtCount->setText(QStringLiteral("abc"));
    p->lblError->setText(QStringLiteral("старое"));
    p->btnStart->click();
    EXPECT_EQ(errors().size(), 1);
    EXPECT_TRUE(called().isEmpty());
    EXPECT_EQ(p->Worker(), nullptr);
    EXPECT_EQ(p->lblError->text(), QStringLiteral("старое"));
    EXPECT_TRUE(p->btnStart->isEnabled());
    EXPECT_FALSE(p->btnStop->isEnabled());
    EXPECT_FALSE(p->Timer->isActive());
}

TEST_F(TfmTestPageTest, ThePageDestroyedWhileTestingStopsItsWorkerFirst)
{
    Page* p = open<Page>();
    // Holds the first PrintString so the worker is still busy when the window is destroyed.
    holdCallUntilStopped(p, Method::PrintString, 1, held_);
    p->btnStart->click();
    ASSERT_TRUE(processEventsUntil([&] { return held_.load(); }));
    window_.reset();
    QCoreApplication::processEvents();
    EXPECT_EQ(dialogs_.messageCount(), 0);
    // Removes the scripted hold from PrintString before the driver is used directly.
    EmulatorControl::clearScript(Method::PrintString);
    EXPECT_EQ(Driver().GetShortECRStatus(), 0) << "the driver is free again";
}

} // namespace
