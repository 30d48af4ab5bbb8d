// The pages whose worker thread calls the driver ("Проверка связи", "Тест", "Дамп"): a run, the
// driver object freed and made anew on the print-server page, a second run. Each run calls the
// driver object current at its start, never the freed one.
#include "tests/support/page_test_fixture.h"
#include "tests/support/queued_input.h"

#include "platform/emulator/area_dump.h"
#include "tester/pages/service/connection_test.h"
#include "tester/pages/service/dump_reader.h"
#include "tester/pages/service/fmu_connection_test.h"
#include "tester/pages/service/fmu_read_dump.h"
#include "tester/pages/service/fmu_test.h"
#include "tester/pages/service/stress_test.h"
#include "tests/support/driver_refresh.h"
#include "tests/tester_pages/worker_page_support.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>

#include <atomic>
#include <set>

namespace {

using emu::EmulatorControl;
using kelvane::Method;
using testsupport::waitWorkerEnd;

class WorkerPagesDriverTest : public PageTest {
protected:
    // The instances the worker threads called since the journal was cleared.
    static std::set<uint64_t> workerInstances()
    {
        std::set<uint64_t> out;
        for (const emu::JournalEntry& e : EmulatorControl::journal())
            if (!e.mainThread)
                out.insert(e.instance);
        return out;
    }

    // Runs the page twice with the driver object freed and made anew between the runs; each run
    // is started by `start` and let end (stopped by `stop` when given). The second run's worker
    // calls reach the new object only.
    template <class Page>
    void runFreeRun(Page* p, const std::function<void(Page*)>& start, const std::function<void(Page*)>& stop = {})
    {
        testsupport::DriverRefresh refresh;
        for (int run = 1; run <= 2; ++run) {
            SCOPED_TRACE(run);
            const uint64_t current = testsupport::driverInstance();
            EmulatorControl::clearJournal();
            start(p);
            if (stop)
                stop(p);
            ASSERT_TRUE(waitWorkerEnd(p));
            EXPECT_EQ(workerInstances(), std::set<uint64_t>{current});
            EXPECT_EQ(dialogs_.messageCount(), 0);
            QString why;
            if (run == 1) {
                ASSERT_TRUE(refresh.refresh(&why)) << why.toStdString();
            }
        }
    }

    std::atomic<bool> held_{false};
};

TEST_F(WorkerPagesDriverTest, TheConnectionTestRunsOnTheNewDriverObject)
{
    auto* p = open<TfmConnectionTest>();
    window_->show();
    runFreeRun<TfmConnectionTest>(
        p,
        [this](TfmConnectionTest* page) {
            held_ = false;
            testsupport::holdCallUntilStopped(page, Method::GetDeviceMetrics, 1, held_);
            page->btnStart->click();
        },
        [this](TfmConnectionTest* page) {
            ASSERT_TRUE(testsupport::processEventsUntil([&] { return held_.load(); }));
            testsupport::queueClick(page->btnStop);
            testsupport::deliverQueuedInput();
        });
}

TEST_F(WorkerPagesDriverTest, TheStressTestRunsOnTheNewDriverObject)
{
    auto* p = open<TfmTest>();
    p->edtCount->setText(QStringLiteral("1"));
    runFreeRun<TfmTest>(p, [](TfmTest* page) { page->btnStart->click(); });
    EXPECT_EQ(p->lblRepCount->text(), QStringLiteral("1"));
}

TEST_F(WorkerPagesDriverTest, TheDumpIsReadFromTheNewDriverObject)
{
    constexpr int32_t kDevice = 6;
    const QByteArray image = emu::DumpState::defaultImage(kDevice, 3 * emu::DumpState::kDefaultBlockSize);
    device([&](emu::EmulatedDevice& d) { d.state<emu::DumpState>().images[kDevice] = image; });
    auto* p = open<TfmReadDump>();
    ASSERT_TRUE(SelectCode(p->cbDeviceCode, kDevice));
    runFreeRun<TfmReadDump>(p, [](TfmReadDump* page) { page->btnStart->click(); });
    EXPECT_EQ(p->Dump(), image);
}

} // namespace
