// Worker threads and page operations on one driver object: a page operation started while a
// worker is between the property writes of a step and its call waits for the step's end, so each
// call uses the values its own thread wrote; a page destroyed while its worker waits for the
// driver, held by an operation on the main thread, stops and joins the worker and ends.
#include "tests/support/page_test_fixture.h"

#include "driver/untdriver.h"
#include "tester/pages/service/fmu_connection_test.h"
#include "tester/pages/service/fmu_test.h"
#include "tester/pages/service/stress_test.h"
#include "tests/support/event_wait.h"
#include "tests/support/thread_gate.h"

#include <QLineEdit>
#include <QPushButton>
#include <QThread>

#include <mutex>

namespace {

using emu::EmulatorControl;
using kelvane::Method;
using kelvane::Prop;
using testsupport::processEventsUntil;
using testsupport::ThreadGate;

class WorkerStepTest : public PageTest {
protected:
    // The text each PrintString prints, apart for the main thread and the others.
    void recordPrintedTexts()
    {
        QThread* mainThread = QThread::currentThread();
        EmulatorControl::script(Method::PrintString, [this, mainThread](emu::CallContext& ctx) {
            const std::lock_guard lock(textsMutex_);
            (QThread::currentThread() == mainThread ? pageTexts_ : workerTexts_)
                << ctx.getString(Prop::StringForPrinting);
            return ctx.runDefault();
        });
    }

    // The stress test's lines: letters from U+00C0 to U+00D3 only.
    static bool isStressLine(const QString& text)
    {
        for (QChar c : text)
            if (c.unicode() < 0x00C0 || c.unicode() > 0x00D3)
                return false;
        return true;
    }

    std::mutex textsMutex_;
    QStringList pageTexts_, workerTexts_;
    ThreadGate gate_;
};

TEST_F(WorkerStepTest, APageOperationStartedInTheMiddleOfAWorkerStepLeavesTheWorkersCallItsValues)
{
    auto* p = open<TfmConnectionTest>();
    recordPrintedTexts();
    // The worker's first line stops right after its text is written, before its PrintString.
    EmulatorControl::afterNextWrite(Prop::StringForPrinting, [this] { gate_.pass(); });
    // The page's operation finds the driver held and waits: the worker goes on then.
    const ScopedDriverWaitHook waits([this] { gate_.open(); });

    StressTestWorker worker;
    worker.start(Driver(), 1, false);
    ASSERT_TRUE(gate_.waitArrival());
    p->btnPrintTest->click(); // writes its own text and prints it a hundred times
    gate_.open();             // in case nothing waited
    ASSERT_TRUE(processEventsUntil([&] { return !worker.isRunning(); }));

    const std::lock_guard lock(textsMutex_);
    ASSERT_EQ(workerTexts_.size(), 10);
    for (const QString& text : workerTexts_)
        EXPECT_TRUE(isStressLine(text)) << text.toStdString();
    EXPECT_EQ(pageTexts_, QStringList(100, QStringLiteral("Строка для печати")));
    EXPECT_EQ(worker.errCount(), 0);
    EXPECT_EQ(panel(), panelText(0));
}

TEST_F(WorkerStepTest, APageDestroyedWhileItsWorkerWaitsForTheDriverStopsAndJoinsIt)
{
    auto* p = open<TfmTest>();
    p->edtCount->setText(QStringLiteral("0")); // until stopped
    gate_.open();
    {
        // An operation on the main thread holds the driver; the worker's first step waits.
        const DriverHold operation;
        const ScopedDriverWaitHook waits([this] { gate_.pass(); });
        p->btnStart->click();
        ASSERT_TRUE(gate_.waitArrival());
        EXPECT_TRUE(called().isEmpty()) << "no call of the worker while the operation holds the driver";
        window_.reset(); // the destructor stops the worker and joins it, letting go of the driver meanwhile
        EXPECT_FALSE(called().isEmpty()) << "the worker's last steps ran during the join";
    }
    QCoreApplication::processEvents();
    EXPECT_EQ(dialogs_.messageCount(), 0);
    bool receiptOpen = true;
    device([&](emu::EmulatedDevice& d) { receiptOpen = d.documentOpen; });
    EXPECT_FALSE(receiptOpen) << "the cycle's receipt was cancelled before the worker ended";
    EXPECT_EQ(Driver().GetShortECRStatus(), 0) << "the driver is free again";
}

} // namespace
