// The stress test's groundwork: one cycle's operations, the random text, the stop-on-error rules
// per step, a run without a count, and a stop that cancels the receipt the cycle opened.
#include "tester/pages/service/stress_test.h"

#include "platform/emulator/emulator_codes.h"
#include "tests/tester_pages/service_groundwork_support.h"

#include <atomic>

using emu::EmulatorControl;
using kelvane::Method;
using kelvane::Prop;
using testsupport::countCalls;
using testsupport::processEventsUntil;

namespace {

// Emulator result code forced onto one step in the cases below; errorText and resultDescription
// are checked against its description.
constexpr int32_t kFail = emu::codes::kNotInThisMode;

TEST(StressTestTexts, RandomTextLengthsAndCharacters)
{
    // Start values lie outside any possible result, so the first string drawn sets both bounds of
    // length and of character.
    int shortest = 100, longest = -1;
    char16_t lowest = 0xFFFF, highest = 0;
    // Two thousand draws are relied on to reach both length extremes, 0 and 39, and both character
    // extremes, U+00C0 and U+00D3; the checks below are exact, not ranges.
    for (int i = 0; i < 2000; ++i) {
        const QString s = fmuTest::GetRandomStr();
        shortest = std::min(shortest, int(s.size()));
        longest = std::max(longest, int(s.size()));
        for (QChar c : s) {
            lowest = std::min(lowest, c.unicode());
            highest = std::max(highest, c.unicode());
        }
    }
    EXPECT_EQ(shortest, 0);
    EXPECT_EQ(longest, 39);
    EXPECT_EQ(lowest, 0x00C0);
    EXPECT_EQ(highest, 0x00D3);
}

class StressWorkerTest : public EmulatedDriverTest {
protected:
    // Clearing the journal first makes index 0 the worker's first call, which the journal index
    // checks depend on; events are pumped until the worker thread reports it stopped.
    void run(StressTestWorker& w, int count, bool stopOnError)
    {
        EmulatorControl::clearJournal();
        w.start(d_, count, stopOnError);
        ASSERT_TRUE(processEventsUntil([&] { return !w.isRunning(); }));
    }

    // Reads the emulated device's open-document flag inside withDevice rather than keeping a
    // reference to the device.
    static bool receiptOpen()
    {
        bool open = false;
        EmulatorControl::withDevice([&](emu::EmulatedDevice& d) { open = d.documentOpen; });
        return open;
    }
};

TEST_F(StressWorkerTest, OneCycleMakesEachOperationInOrder)
{
    StressTestWorker worker;
    run(worker, 1, true);
    EXPECT_EQ(worker.repCount(), 1);
    EXPECT_EQ(worker.errCount(), 0);
    EXPECT_EQ(worker.resultCode(), 0);
    EXPECT_TRUE(worker.errorText().isEmpty());

    // Ten printed lines, each followed by a wait, then the cut and its wait, sixteen register
    // reads, a receipt opened and cancelled, and Disconnect last; the whole sequence is 41 calls.
    QStringList expected;
    for (int i = 0; i < 10; ++i)
        expected << "PrintString"
                 << "WaitForPrinting";
    expected << "CutCheck"
             << "WaitForPrinting";
    for (int i = 0; i < 16; ++i)
        expected << "GetCashReg";
    expected << "OpenCheck"
             << "CancelCheck"
             << "Disconnect";
    EXPECT_EQ(EmulatorControl::calledMethods(), expected);

    const auto journal = EmulatorControl::journal();
    // Positions follow from the sequence above: 0 is the first line, 20 the cut, 22 to 37 the
    // register reads (numbers 193 to 208), and 38 the opening.
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(journal[size_t(22 + i)].written(Prop::RegisterNumber), kelvane::DriverVariant(int32_t(193 + i)));
    EXPECT_EQ(journal[20].written(Prop::CutType), kelvane::DriverVariant(true));
    EXPECT_EQ(journal[38].written(Prop::CheckType), kelvane::DriverVariant(int32_t(0)));
    const auto text = journal[0].written(Prop::StringForPrinting);
    ASSERT_TRUE(text.has_value());
    EXPECT_LE(std::get<QString>(*text).size(), 39);
    EXPECT_FALSE(receiptOpen());
}

TEST_F(StressWorkerTest, StopOnErrorRulesPerStep)
{
    // The expected counts show one failure per run of two cycles: with PrintString failing, the
    // first cycle prints 1 line and the second 10, giving 11; with GetCashReg failing, 1 read plus
    // 16 gives 17.
    struct Case {
        const char* what;
        Method failing;
        bool stopOnError;
        qint64 cycles; // of a run of two
        int printed;   // PrintString calls
        int registers; // GetCashReg calls
        int cancels;   // CancelCheck calls
        bool errorShown;
    };
    // A step that only leaves its stage lets both cycles finish with no shown error; a failing
    // cut, opening or cancellation ends the run after one cycle, with only the calls made before
    // the failure counted.
    const Case cases[] = {
        {"printing leaves its stage, the cut follows", Method::PrintString, true, 2, 1 + 10, 32, 2, false},
        {"a register read leaves its stage", Method::GetCashReg, true, 2, 20, 1 + 16, 2, false},
        {"the cut ends the run", Method::CutCheck, true, 1, 10, 0, 0, true},
        {"the opening ends the run", Method::OpenCheck, true, 1, 10, 16, 0, true},
        {"the cancellation ends the run", Method::CancelCheck, true, 1, 10, 16, 1, true},
        {"without stop on error the run goes on", Method::CutCheck, false, 2, 20, 32, 2, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Resetting between cases keeps one case's forced result and journal out of the next.
        EmulatorControl::reset();
        StressTestWorker worker;
        EmulatorControl::forceResult(c.failing, kFail);
        run(worker, 2, c.stopOnError);
        EXPECT_EQ(worker.repCount(), c.cycles);
        EXPECT_EQ(worker.errCount(), 1);
        EXPECT_EQ(countCalls(Method::PrintString), c.printed);
        EXPECT_EQ(countCalls(Method::GetCashReg), c.registers);
        EXPECT_EQ(countCalls(Method::CancelCheck), c.cancels);
        EXPECT_EQ(worker.resultDescription(), emu::codes::describe(kFail));
        EXPECT_EQ(worker.errorText(),
                  c.errorShown ? QStringLiteral("Ошибка: 115, Команда не поддерживается в данном режиме") : QString());
        EXPECT_EQ(EmulatorControl::calledMethods().last(), QStringLiteral("Disconnect"));
    }
}

TEST_F(StressWorkerTest, ACountOfZeroOrLessRunsUntilStopped)
{
    // Zero and a negative count both mean no limit; the script stops the worker at the third
    // cancellation, so three cycles are counted.
    for (int count : {0, -5}) {
        SCOPED_TRACE(count);
        StressTestWorker worker;
        std::atomic<int> cancels{0};
        EmulatorControl::script(Method::CancelCheck, [&](emu::CallContext& ctx) {
            if (++cancels == 3)
                worker.stop();
            return ctx.runDefault();
        });
        run(worker, count, false);
        EXPECT_EQ(worker.repCount(), 3);
        EXPECT_EQ(worker.errCount(), 0);
        // The script captures this iteration's worker and counter by reference, so it is removed
        // before they go out of scope.
        EmulatorControl::clearScript(Method::CancelCheck);
    }
}

// Stopping at the third line skips the remaining lines and the register reads, yet the cut, the
// opening and the cancellation still run, so one cycle is counted and no receipt stays open.
TEST_F(StressWorkerTest, AStopWhilePrintingCancelsTheReceiptTheCycleOpens)
{
    StressTestWorker worker;
    std::atomic<int> lines{0};
    EmulatorControl::script(Method::PrintString, [&](emu::CallContext& ctx) {
        if (++lines == 3)
            worker.stop();
        return ctx.runDefault();
    });
    run(worker, 0, true);
    EXPECT_EQ(worker.repCount(), 1);
    EXPECT_EQ(countCalls(Method::PrintString), 3);
    EXPECT_EQ(countCalls(Method::CutCheck), 1) << "the cut is made all the same";
    EXPECT_EQ(countCalls(Method::GetCashReg), 0);
    EXPECT_EQ(countCalls(Method::OpenCheck), 1);
    EXPECT_EQ(countCalls(Method::CancelCheck), 1);
    EXPECT_FALSE(receiptOpen()) << "no receipt is left open on the register";
    EXPECT_EQ(EmulatorControl::calledMethods().last(), QStringLiteral("Disconnect"));
}

} // namespace
