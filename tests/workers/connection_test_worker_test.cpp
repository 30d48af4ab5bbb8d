// The connection test's groundwork: the request choice, the counters of the worker (stopped,
// ended by a failure, the previous run's rate kept until a request of the new one has taken
// time), the labels' texts with their zero and 64-bit guards, and the timed printing test.
#include "tester/pages/service/connection_test.h"

#include "common/format_settings.h"
#include "platform/emulator/emulator_codes.h"
#include "tests/tester_pages/service_groundwork_support.h"

#include <atomic>

using emu::EmulatorControl;
using kelvane::Method;
using kelvane::Prop;
using testsupport::countCalls;
using testsupport::processEventsUntil;
using namespace fmuConnectionTest;

namespace {

TEST(ConnectionTestTexts, GuardsAndFormats)
{
    // Decimal comma for this test's formatting, so rates read like "0,00".
    ScopedFormatSettings comma(QLatin1Char(','));
    // Before any run: zeros, and no division by the zero count.
    InfoTexts t = Info(Counters{});
    EXPECT_EQ(t.repCount, "0");
    EXPECT_EQ(t.speed, "0");
    EXPECT_EQ(t.errRate, "0,00");
    EXPECT_EQ(t.timeLeft, "0");
    EXPECT_EQ(t.commandTime, "0");

    Counters c;
    c.repCount = 3;
    c.errCount = 1;
    c.timeLeft = 2999;
    // Three requests in 2999 ms: 3×1000/2999 truncates to 1 request a second. One error in 3 gives
    // 33.33 percent, and 2999/3 truncates to 999 ms a request.
    c.speed = Speed(3, 2999);
    c.errRate = ErrRate(1, 3);
    t = Info(c);
    EXPECT_EQ(t.errCount, "1");
    EXPECT_EQ(t.speed, "1");
    EXPECT_EQ(t.errRate, "33,33");
    EXPECT_EQ(t.timeLeft, "2") << "whole seconds";
    EXPECT_EQ(t.commandTime, "999") << "milliseconds per request, truncated";

    // Past two million requests a 32-bit product would wrap.
    EXPECT_EQ(Speed(3'000'000, 2'000'000), 1500);
    EXPECT_EQ(Speed(qint64(1) << 40, qint64(1) << 30), 1024000);

    // With both flags set, the FN status is requested. With the first flag clear, the second flag
    // picks the short status over the device metrics.
    EXPECT_EQ(RequestChoice(true, true), Request::FNStatus);
    EXPECT_EQ(RequestChoice(false, true), Request::ShortStatus);
    EXPECT_EQ(RequestChoice(false, false), Request::DeviceMetrics);
}

class ConnectionWorkerTest : public EmulatedDriverTest {
protected:
    std::atomic<qint64> now_{0};
    std::atomic<qint64> step_{10};
    // Every reading of the clock moves it on by the step (the start reads it once).
    Clock clock()
    {
        // With a step of 10, successive readings give 10, 20, 30. Setting the step to 0 freezes
        // the clock.
        return [this] { return now_.fetch_add(step_.load()) + step_.load(); };
    }

    // The n-th call of the method asks the worker to stop; code answers it (0: the register's).
    void stopAt(Method m, ConnectionTestWorker& w, int n, std::atomic<int>& calls, int32_t code = 0)
    {
        // The script replaces the method's emulation for every call. The counter is captured by
        // reference, so it must outlive the run.
        EmulatorControl::script(m, [&w, n, &calls, code](emu::CallContext& ctx) {
            if (++calls == n)
                w.stop();
            // The stop is only requested inside the n-th call, so that call still finishes and is
            // counted. Only that call returns the given code; the others run the register's own
            // behaviour.
            return code != 0 && calls == n ? code : ctx.runDefault();
        });
    }

    void waitEnd(ConnectionTestWorker& w)
    {
        // Pumps events until the worker is no longer running, and fails the test if the wait gives
        // up.
        ASSERT_TRUE(processEventsUntil([&] { return !w.isRunning(); }));
    }
};

TEST_F(ConnectionWorkerTest, TheChosenRequestRepeatsUntilStoppedAndTheRunEndsWithDisconnect)
{
    struct Case {
        bool checkFM, useShort;
        Method method;
        int32_t statusCommand;
    };
    for (const Case& c : {Case{true, true, Method::FNGetStatus, 1}, Case{false, true, Method::GetShortECRStatus, 1},
                          Case{false, false, Method::GetDeviceMetrics, 2}}) {
        SCOPED_TRACE(kelvane::info(c.method).name);
        EmulatorControl::reset();
        ConnectionTestWorker worker(nullptr, clock());
        std::atomic<int> calls{0};
        stopAt(c.method, worker, 5, calls);
        worker.start(d_, c.checkFM, c.useShort, false);
        waitEnd(worker);
        const auto journal = EmulatorControl::journal();
        // Five requests and the closing Disconnect. The properties read from journal[0] were
        // written before the first request.
        ASSERT_EQ(journal.size(), 6u);
        EXPECT_EQ(journal[0].written(Prop::CheckFMConnection), kelvane::DriverVariant(c.checkFM));
        EXPECT_EQ(journal[0].written(Prop::StatusCommand), kelvane::DriverVariant(c.statusCommand));
        EXPECT_EQ(countCalls(c.method), 5);
        EXPECT_EQ(journal.back().method, Method::Disconnect);
        const Counters k = worker.counters();
        EXPECT_EQ(k.repCount, 5);
        EXPECT_EQ(k.errCount, 0);
        // Each request spans one 10 ms clock step. Five requests take 50 ms, which gives 5×1000/50
        // = 100 a second and 50/5 = 10 ms each.
        EXPECT_EQ(k.timeLeft, 50);
        EXPECT_EQ(k.speed, 100);
        EXPECT_EQ(Info(k).commandTime, "10");
    }
}

TEST_F(ConnectionWorkerTest, AFailureIsCountedAndEndsTheRunOnlyWithStopOnError)
{
    ScopedFormatSettings comma(QLatin1Char(','));
    {
        ConnectionTestWorker worker(nullptr, clock());
        std::atomic<int> calls{0};
        // The third call both fails and asks to stop. With stop on error set, the failed request
        // still counts toward the three.
        stopAt(Method::GetDeviceMetrics, worker, 3, calls, emu::codes::kNotInThisMode);
        worker.start(d_, false, false, true);
        waitEnd(worker);
        const Counters k = worker.counters();
        EXPECT_EQ(k.repCount, 3);
        EXPECT_EQ(k.errCount, 1) << "the failed request is counted";
        EXPECT_EQ(k.resultCode, emu::codes::kNotInThisMode);
        EXPECT_EQ(Info(k).errRate, "33,33");
    }
    {
        ConnectionTestWorker worker(nullptr, clock());
        std::atomic<int> calls{0};
        EmulatorControl::script(Method::GetDeviceMetrics, [&](emu::CallContext& ctx) {
            const int n = ++calls;
            if (n == 6)
                worker.stop();
            // Call 2 fails and the run goes on. resultCode ends as 0 because the calls after the
            // failure succeed.
            return n == 2 ? emu::codes::kNotInThisMode : ctx.runDefault();
        });
        worker.start(d_, false, false, false);
        waitEnd(worker);
        const Counters k = worker.counters();
        EXPECT_EQ(k.repCount, 6) << "without stop on error the run goes on";
        EXPECT_EQ(k.errCount, 1);
        EXPECT_EQ(k.resultCode, 0);
    }
}

TEST_F(ConnectionWorkerTest, ANewRunKeepsThePreviousRateUntilARequestTakesTime)
{
    ConnectionTestWorker worker(nullptr, clock());
    std::atomic<int> calls{0};
    // The first run has four 10 ms requests, the last one failing. That gives 4×1000/40 = 100 a
    // second and 1 in 4 = 25 percent.
    stopAt(Method::GetDeviceMetrics, worker, 4, calls, emu::codes::kNotInThisMode);
    worker.start(d_, false, false, false);
    waitEnd(worker);
    const Counters first = worker.counters();
    ASSERT_EQ(first.speed, 100);
    ASSERT_EQ(first.errRate, 25.0);

    step_ = 0; // the clock stands still: no request of the new run takes a millisecond
    calls = 0;
    // The second run's two requests take 0 ms. Instead of computing a rate from that time, the
    // worker keeps the first run's speed and error rate, even though this run had no errors.
    stopAt(Method::GetDeviceMetrics, worker, 2, calls);
    worker.start(d_, false, false, false);
    waitEnd(worker);
    const Counters second = worker.counters();
    EXPECT_EQ(second.repCount, 2);
    EXPECT_EQ(second.errCount, 0);
    EXPECT_EQ(second.timeLeft, 0);
    EXPECT_EQ(second.speed, first.speed);
    EXPECT_EQ(second.errRate, first.errRate);
}

TEST_F(ConnectionWorkerTest, ThePrintingTestPrintsAHundredLinesAndCuts)
{
    qint64 now = 0;
    // Each reading adds 7 ms, so a start reading and an end reading are 7 apart, matching the 7 ms
    // expected.
    const Clock clock = [&] { return now += 7; };
    EmulatorControl::clearJournal();
    const PrintTestResult whole = PrintTest(d_, clock);
    EXPECT_EQ(whole.milliseconds, 7);
    EXPECT_EQ(whole.failedLine, 0);
    EXPECT_EQ(countCalls(Method::PrintString), 100);
    const auto journal = EmulatorControl::journal();
    // The first journal entry carries the line's text, the same text printed each of the hundred
    // times.
    EXPECT_EQ(journal[0].written(Prop::StringForPrinting), kelvane::DriverVariant(QStringLiteral("Строка для печати")));
    EXPECT_EQ(journal.back().method, Method::CutCheck);
    EXPECT_EQ(journal.back().written(Prop::CutType), kelvane::DriverVariant(true));
    EXPECT_EQ(EmulatorControl::paperLines().count(QStringLiteral("Строка для печати")), 100);

    // Printing stops at the first failure; the cut follows all the same.
    EmulatorControl::clearJournal();
    std::atomic<int> calls{0};
    EmulatorControl::script(Method::PrintString, [&](emu::CallContext& ctx) {
        // The fifth line fails for lack of paper, and the lines after it are never attempted.
        return ++calls == 5 ? emu::codes::kNoReceiptPaper : ctx.runDefault();
    });
    const PrintTestResult cut = PrintTest(d_, clock);
    EXPECT_EQ(countCalls(Method::PrintString), 5);
    // failedLine counts from 1 and is 0 when every line printed.
    EXPECT_EQ(cut.failedLine, 5);
    EXPECT_EQ(cut.failure.code, emu::codes::kNoReceiptPaper);
    // The cut still comes last after the failure.
    EXPECT_EQ(EmulatorControl::calledMethods().last(), QStringLiteral("CutCheck"));
}

} // namespace
