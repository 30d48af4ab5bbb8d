// The connection test page against the emulated register: the chosen request repeated on the
// worker with the page's controls held off until its end (the printing test included), the
// final counts shown at the end, a run that stops on its first error, the printing test (stopped
// at its first failed line, which the result panel shows), and the page destroyed while its
// worker runs.
#include "tests/support/page_test_fixture.h"
#include "tests/support/queued_input.h"

#include "platform/emulator/emulator_codes.h"
#include "tester/pages/service/connection_test.h"
#include "tester/pages/service/fmu_connection_test.h"
#include "tests/tester_pages/worker_page_support.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QTimer>

#include <atomic>
#include <memory>

namespace {

using emu::EmulatorControl;
using kelvane::DriverVariant;
using kelvane::Method;
using kelvane::Prop;
using testsupport::holdCallUntilStopped;
using testsupport::processEventsUntil;
using testsupport::waitWorkerEnd;
using Page = TfmConnectionTest;

class TfmConnectionTestPageTest : public PageTest {
protected:
    static void expectRunControls(Page* p, bool running, bool stopOn)
    {
        EXPECT_EQ(p->btnStop->isEnabled(), stopOn);
        for (QWidget* w :
             std::initializer_list<QWidget*>{p->btnStart, p->chkCheckFM, p->chbStopOnError, p->btnPrintTest})
            EXPECT_EQ(w->isEnabled(), !running) << w->objectName().toStdString();
        EXPECT_TRUE(p->chkUseShortStatus->isEnabled());
    }

    std::atomic<bool> held_{false};
};

TEST_F(TfmConnectionTestPageTest, TheRequestRepeatsUntilStoppedAndTheEndShowsTheFinalCounts)
{
    Page* p = open<Page>();
    for (QLabel* l : {p->lblRepCount, p->lblErrCount, p->lblTxSpeed, p->lblTimeLeft, p->lblCommandTime})
        EXPECT_EQ(l->text(), QStringLiteral("0"));
    expectRunControls(p, false, false);

    p->chkUseShortStatus->setChecked(true);
    holdCallUntilStopped(p, Method::GetShortECRStatus, 5, held_);
    window_->show();
    p->btnStart->click();
    expectRunControls(p, true, true);
    EXPECT_TRUE(p->Timer->isActive());
    EXPECT_EQ(p->Timer->interval(), 300);
    ASSERT_TRUE(processEventsUntil([&] { return held_.load(); }));

    // The user's click on "Прервать" while the worker runs.
    testsupport::queueClick(p->btnStop);
    testsupport::deliverQueuedInput();
    expectRunControls(p, true, false); // off until the worker has ended
    ASSERT_TRUE(waitWorkerEnd(p));
    expectRunControls(p, false, false);
    EXPECT_FALSE(p->Timer->isActive());
    EXPECT_EQ(p->lblRepCount->text(), QStringLiteral("5")) << "refreshed at the end";
    EXPECT_EQ(p->lblErrCount->text(), QStringLiteral("0"));

    const QStringList calls = called();
    EXPECT_EQ(calls.count(QStringLiteral("GetShortECRStatus")), 5);
    EXPECT_EQ(calls.last(), QStringLiteral("Disconnect"));
    EXPECT_EQ(written(0, Prop::CheckFMConnection), DriverVariant(false));
    EXPECT_EQ(written(0, Prop::StatusCommand), DriverVariant(int32_t(1)));
    EXPECT_EQ(dialogs_.messageCount(), 0);
}

TEST_F(TfmConnectionTestPageTest, WithStopOnErrorTheFirstFailureEndsTheRunAndIsCounted)
{
    Page* p = open<Page>();
    p->chkCheckFM->setChecked(true);
    p->chbStopOnError->setChecked(true);
    auto calls = std::make_shared<std::atomic<int>>(0);
    EmulatorControl::script(Method::FNGetStatus, [calls](emu::CallContext& ctx) {
        return ++*calls == 3 ? emu::codes::kNotInThisMode : ctx.runDefault();
    });
    p->btnStart->click();
    ASSERT_TRUE(waitWorkerEnd(p));
    EXPECT_EQ(p->lblRepCount->text(), QStringLiteral("3"));
    EXPECT_EQ(p->lblErrCount->text(), QStringLiteral("1"));
    EXPECT_EQ(called().count(QStringLiteral("FNGetStatus")), 3);
    EXPECT_EQ(written(0, Prop::CheckFMConnection), DriverVariant(true));
    EXPECT_EQ(written(0, Prop::StatusCommand), DriverVariant(int32_t(2)));
    expectRunControls(p, false, false);
}

TEST_F(TfmConnectionTestPageTest, ThePrintingTestPrintsAHundredLinesAndShowsItsTime)
{
    Page* p = open<Page>();
    p->btnPrintTest->click();
    const QStringList calls = called();
    EXPECT_EQ(calls.count(QStringLiteral("PrintString")), 100);
    EXPECT_EQ(calls.last(), QStringLiteral("CutCheck"));
    bool number = false;
    EXPECT_GE(p->edtTime->text().toLongLong(&number), 0);
    EXPECT_TRUE(number) << p->edtTime->text().toStdString();
    EXPECT_EQ(panel(), panelText(0));
    EXPECT_FALSE(p->btnStop->isEnabled()) << "the bracket's end leaves the stop button off";

    checkFailures(p, {{&Page::btnPrintTest, Method::CutCheck}}, {.stopButton = &Page::btnStop});
}

// A line the register fails to print ends the printing there: the lines after it are not sent,
// the cut and the time follow, and the result panel shows the failed line's answer, not the
// cut's success.
TEST_F(TfmConnectionTestPageTest, ThePrintingTestStopsAtTheFirstFailedLineAndSaysSo)
{
    Page* p = open<Page>();
    auto lines = std::make_shared<std::atomic<int>>(0);
    EmulatorControl::script(Method::PrintString, [lines](emu::CallContext& ctx) {
        return ++*lines == 5 ? emu::codes::kNoReceiptPaper : ctx.runDefault();
    });
    p->btnPrintTest->click();
    const QStringList calls = called();
    EXPECT_EQ(calls.count(QStringLiteral("PrintString")), 5);
    EXPECT_EQ(calls.last(), QStringLiteral("CutCheck"));
    EXPECT_EQ(EmulatorControl::paperLines().count(QStringLiteral("Строка для печати")), 4);
    EXPECT_EQ(panel(), panelText(emu::codes::kNoReceiptPaper));
    bool number = false;
    p->edtTime->text().toLongLong(&number);
    EXPECT_TRUE(number) << p->edtTime->text().toStdString();
    EXPECT_TRUE(p->btnPrintTest->isEnabled());

    // The next run that prints every line shows the cut's answer again.
    EmulatorControl::clearScript(Method::PrintString);
    EmulatorControl::clearJournal();
    p->btnPrintTest->click();
    EXPECT_EQ(called().count(QStringLiteral("PrintString")), 100);
    EXPECT_EQ(panel(), panelText(0));
}

TEST_F(TfmConnectionTestPageTest, ThePageDestroyedWhileTestingStopsItsWorkerFirst)
{
    Page* p = open<Page>();
    holdCallUntilStopped(p, Method::GetDeviceMetrics, 2, held_);
    p->btnStart->click();
    ASSERT_TRUE(processEventsUntil([&] { return held_.load(); }));
    window_.reset();
    QCoreApplication::processEvents();
    EXPECT_EQ(dialogs_.messageCount(), 0);
    EmulatorControl::clearScript(Method::GetDeviceMetrics);
    EXPECT_EQ(Driver().GetShortECRStatus(), 0) << "the driver is free again";
}

} // namespace
