// The register's printer at a long print: the command is answered once taken and the printer
// prints on, the status showing it; meanwhile the commands that print, and the operations that
// wait for the printer, answer 80 and do nothing, while the others answer; once it is done they
// print again. The print mechanism's pace by the clock: how long a print lasts and how long its
// caller waits.
#include "driver/kelvane.h"
#include "platform/emulator/emulator_codes.h"
#include "platform/emulator/emulator_control.h"
#include "platform/emulator/print_mechanism.h"

#include <gtest/gtest.h>

#include <functional>

using emu::EmulatorControl;
using emu::PrintMechanism;
using kelvane::Kelvane;
using std::chrono::microseconds;
using std::chrono::milliseconds;
namespace codes = emu::codes;

namespace {

// The result code the driver reports for a command refused while the printer is still at the long
// print.
constexpr int32_t kStillPrinting = 80;

class EmulatorPrinter : public ::testing::Test {
protected:
    emu::EmulatorScope scope;
    Kelvane k;

    // Asserts inside the helper, so a failed print ends only this helper and the test goes on.
    void print(const QString& text)
    {
        k.setStringForPrinting(text);
        ASSERT_EQ(k.PrintString(), 0);
    }
    // The control tape printed again on the receipt tape.
    int32_t printControlTape()
    {
        // Operation type 0 selects the printing of the control tape; the same pairing is used in
        // the Case list below.
        k.setOperationType(0);
        return k.JournalOperation();
    }
    // Refreshes the short status first so that ECRAdvancedMode reflects the emulator now. These
    // tests see 0 when the printer is idle and 5 while it is at the long print.
    int advancedMode()
    {
        EXPECT_EQ(k.GetShortECRStatus(), 0);
        return k.ECRAdvancedMode();
    }
    // The count of lines on the emulator's paper log, used to tell whether a command printed
    // anything.
    static int paperSize() { return int(EmulatorControl::paper().size()); }
};

// 300 strings put 300 lines on the paper. Each copy of the control tape adds those 300 again, so
// the log goes from 300 to 600 after the first copy and to 900 after the second.
TEST_F(EmulatorPrinter, TheControlTapeIsAnsweredWhenTakenAndPrintsOn)
{
    for (int i = 0; i < 300; ++i)
        print(QStringLiteral("строка %1").arg(i));
    EXPECT_EQ(advancedMode(), 0);

    // Holding stops the print where it is, so the mid-print state can be checked without depending
    // on timing.
    EmulatorControl::holdPrinting();
    ASSERT_EQ(printControlTape(), 0);
    EXPECT_EQ(paperSize(), 600) << "the paper log has the lines as the command was taken";
    EXPECT_EQ(advancedMode(), 5) << "the call returned while the printing is still under way";
    EXPECT_EQ(k.ECRAdvancedModeDescription(), QStringLiteral("Фаза печати операции"));
    ASSERT_EQ(k.GetECRStatus(), 0);
    EXPECT_EQ(k.ECRAdvancedMode(), 5);
    EXPECT_EQ(k.ECRMode(), 4) << "printing leaves the mode as it is";
    // While the printer is held, the wait returns 80 at once instead of blocking.
    EXPECT_EQ(k.WaitForPrinting(), kStillPrinting);
    EXPECT_EQ(k.ResultCodeDescription(), QStringLiteral("Идет печать предыдущей команды"));

    EmulatorControl::holdPrinting(false);
    // Once released, the advanced mode reads 0 straight away and the wait succeeds.
    EXPECT_EQ(advancedMode(), 0);
    EXPECT_EQ(k.WaitForPrinting(), 0);
    ASSERT_EQ(printControlTape(), 0) << "the next copy is taken";
    EXPECT_EQ(paperSize(), 900);
}

TEST_F(EmulatorPrinter, WhileItPrintsOnlyCommandsThatDoNotPrintAnswer)
{
    struct Case {
        const char* what;
        std::function<int32_t(Kelvane&)> send;
        bool prints; // refused with 80 while the printer is at the long print
    };
    const std::vector<Case> cases = {
        {"PrintString", [](Kelvane& k) { return k.PrintString(); }, true},
        {"PrintWideString", [](Kelvane& k) { return k.PrintWideString(); }, true},
        {"PrintStringWithFont", [](Kelvane& k) { return k.PrintStringWithFont(); }, true},
        {"PrintStringWithWrap", [](Kelvane& k) { return k.PrintStringWithWrap(); }, true},
        {"FeedDocument", [](Kelvane& k) { return k.FeedDocument(); }, true},
        {"CutCheck", [](Kelvane& k) { return k.CutCheck(); }, true},
        {"PrintCliche", [](Kelvane& k) { return k.PrintCliche(); }, true},
        {"FinishDocument", [](Kelvane& k) { return k.FinishDocument(); }, true},
        {"PrintDocumentTitle", [](Kelvane& k) { return k.PrintDocumentTitle(); }, true},
        {"JournalOperation (print)",
         [](Kelvane& k) {
             k.setOperationType(0);
             return k.JournalOperation();
         },
         true},
        {"Sale", [](Kelvane& k) { return k.Sale(); }, true},
        {"PrintAttribute", [](Kelvane& k) { return k.PrintAttribute(); }, true},
        {"PrintBarCode", [](Kelvane& k) { return k.PrintBarCode(); }, true},
        {"PrintReportWithoutCleaning (the X report)", [](Kelvane& k) { return k.PrintReportWithoutCleaning(); },
         true},
        {"PrintDepartmentReport", [](Kelvane& k) { return k.PrintDepartmentReport(); }, true},
        {"CashIncome", [](Kelvane& k) { return k.CashIncome(); }, true},
        {"DBPrintDocument (a copy of the last document)",
         [](Kelvane& k) {
             EXPECT_EQ(k.FNGetStatus(), 0); // its number
             return k.DBPrintDocument();
         },
         true},
        {"FNPrintDocument", [](Kelvane& k) { return k.FNPrintDocument(); }, true},
        {"FNGetStatus", [](Kelvane& k) { return k.FNGetStatus(); }, false},
        {"DBFindDocument",
         [](Kelvane& k) {
             EXPECT_EQ(k.FNGetStatus(), 0);
             return k.DBFindDocument();
         },
         false},
        {"GetECRStatus", [](Kelvane& k) { return k.GetECRStatus(); }, false},
        {"ReadPrintBufferLineNumber", [](Kelvane& k) { return k.ReadPrintBufferLineNumber(); }, false},
        {"GetFontMetrics", [](Kelvane& k) { return k.GetFontMetrics(); }, false},
        {"Beep", [](Kelvane& k) { return k.Beep(); }, false},
    };
    // Inputs are set once so every command below is valid with a free printer; a 0 after release
    // then shows that only the long print made the difference.
    k.setStringForPrinting(QStringLiteral("строка"));
    k.setDocumentName(QStringLiteral("Документ"));
    k.setPrice(kelvane::Currency::fromRaw(10000));
    k.setQuantity(1);
    k.setSumm1(kelvane::Currency::fromRaw(10000));
    k.setAttributeNumber(1);
    k.setAttributeValue(QStringLiteral("реквизит"));
    k.setBarCode(QStringLiteral("123456789012"));
    // Each case first prints a line and starts a held control-tape copy. It records the paper and
    // mode, sends the command, releases the printer and sends it again.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        print(QStringLiteral("до копии"));
        EmulatorControl::holdPrinting();
        ASSERT_EQ(printControlTape(), 0);
        const int paper = paperSize();
        ASSERT_EQ(k.GetECRStatus(), 0);
        const int mode = k.ECRMode();
        // A command that prints must get 80 and leave both the paper and the mode unchanged; a
        // command that does not print must answer 0 even during the long print.
        EXPECT_EQ(c.send(k), c.prints ? kStillPrinting : 0);
        if (c.prints) {
            EXPECT_EQ(paperSize(), paper) << "a refused command prints nothing";
            ASSERT_EQ(k.GetECRStatus(), 0);
            EXPECT_EQ(k.ECRMode(), mode) << "and opens nothing";
        }
        EmulatorControl::holdPrinting(false);
        // Resent after the release the command must succeed, and a printing one must add lines to
        // the paper.
        EXPECT_EQ(c.send(k), 0) << "taken once the printer is done";
        if (c.prints) {
            EXPECT_GT(paperSize(), paper);
        }
        // Cancels whatever receipt a case may have opened, such as the sale's. Its result is
        // ignored because a case may leave no receipt open.
        k.SysAdminCancelCheck(); // the sale's receipt
    }
}

// Drives PrintMechanism directly on a fixed clock, with t0 as the time zero and at() giving
// milliseconds after it, so every number below is exact.
TEST(PrintMechanism, PrintsAtItsPaceAfterTheCommandWasTaken)
{
    const PrintMechanism::Clock::time_point t0{};
    const auto at = [t0](int ms) { return t0 + milliseconds(ms); };
    struct Take {
        int atMs;
        uint64_t lines;
    };
    struct Case {
        const char* what;
        int linesPerSecond;
        std::vector<Take> takes;
        microseconds askedAt;
        uint64_t pending;
        microseconds timeLeft;
        bool takesCommand;
        microseconds callerWait;
    };
    const std::vector<Case> cases = {
        {"the control tape of 720 lines, asked at once", 30, {{0, 720}}, milliseconds(0), 720, milliseconds(24000), false,
         emu::kLongestPrinterWait},
        {"a second later", 30, {{0, 720}}, milliseconds(1000), 690, milliseconds(23000), false, emu::kLongestPrinterWait},
        {"nearly done: a command would wait the rest", 30, {{0, 720}}, milliseconds(23400), 18, milliseconds(600), true,
         milliseconds(600)},
        {"done", 30, {{0, 720}}, milliseconds(24000), 0, microseconds(0), true, microseconds(0)},
        {"one line: its caller waits it out, rounded up", 30, {{0, 1}}, milliseconds(0), 1, microseconds(33334), true,
         microseconds(33334)},
        {"one line, after that wait", 30, {{0, 1}}, microseconds(33334), 0, microseconds(0), true, microseconds(0)},
        {"lines taken behind those printing", 30, {{0, 2}, {40, 1}}, milliseconds(40), 2, microseconds(60000), true,
         microseconds(60000)},
        {"lines taken once idle start anew", 30, {{0, 1}, {500, 3}}, milliseconds(500), 3, microseconds(100000), true,
         microseconds(100000)},
        {"no pace: printed at once", 0, {{0, 720}}, milliseconds(0), 0, microseconds(0), true, microseconds(0)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PrintMechanism printer(c.linesPerSecond);
        for (const Take& t : c.takes)
            printer.take(t.lines, at(t.atMs));
        const auto now = t0 + c.askedAt;
        EXPECT_EQ(printer.pending(now), c.pending);
        EXPECT_EQ(printer.printing(now), c.pending > 0);
        EXPECT_EQ(printer.timeLeft(now), c.timeLeft);
        EXPECT_EQ(printer.takesCommand(now), c.takesCommand);
        EXPECT_EQ(printer.callerWait(emu::kLongestPrinterWait, now), c.callerWait);
    }
}

TEST(PrintMechanism, AHeldPrinterStopsWhereItIsAndGoesOnWhenLetGo)
{
    const PrintMechanism::Clock::time_point t0{};
    const auto at = [t0](int ms) { return t0 + milliseconds(ms); };
    // With a pace of 0 the lines print at once, so nothing is left when the hold starts.
    for (const int linesPerSecond : {30, 0}) {
        SCOPED_TRACE(linesPerSecond);
        PrintMechanism printer(linesPerSecond);
        printer.take(10, at(0));
        printer.hold(true, at(100));
        // At 30 lines a second, 3 of the 10 lines are printed by the hold at 100 ms, so 7 are
        // left; with no pace, 0 are left.
        const uint64_t left = linesPerSecond > 0 ? 7 : 0;
        EXPECT_EQ(printer.pending(at(60000)), left);
        printer.take(5, at(60000));
        EXPECT_EQ(printer.pending(at(60000)), left + 5);
        EXPECT_TRUE(printer.printing(at(60000)));
        // A held printer has no finishing time to give, so the wait is std::nullopt and no command
        // is taken.
        EXPECT_EQ(printer.timeLeft(at(60000)), std::nullopt);
        EXPECT_FALSE(printer.takesCommand(at(60000)));
        EXPECT_EQ(printer.callerWait(emu::kLongestPrinterWait, at(60000)), microseconds(0))
            << "nobody waits for a held printer";

        printer.hold(false, at(70000));
        // After the release at 70 s the 12 lines, 7 plus 5, take 400 ms at 30 a second, so they
        // are gone by 71 s. With no pace the 5 taken during the hold go at once.
        EXPECT_EQ(printer.pending(at(70000)), linesPerSecond > 0 ? left + 5 : 0);
        EXPECT_EQ(printer.pending(at(71000)), 0u);
    }
}

} // namespace

// The wait for printing waits as long as its caller's ConnectionTimeout asks (above 0), else
// kLongestPrinterWait: a control tape of three seconds at the register's speed is waited out with
// 20000 and not with 1000 or without one. The emulator's test clock moves on only by the waits.
TEST(EmulatorWaitForPrinting, WaitsAsLongAsTheConnectionTimeoutAsks)
{
    struct Case {
        int32_t timeout;
        int32_t code;
    };
    // Timeouts 0 and -5 fall back to kLongestPrinterWait. These expectations need that wait to be
    // shorter than what is left of the print, while 2200 and 20000 are long enough.
    for (const Case& c : {Case{0, kStillPrinting}, Case{-5, kStillPrinting}, Case{1000, kStillPrinting},
                          Case{2200, 0}, Case{20000, 0}}) {
        SCOPED_TRACE(c.timeout);
        emu::EmulatorProfile profile = emu::EmulatorProfile::defaults();
        // A real pace is needed here; with 0 everything would print at once and every case would
        // answer 0.
        profile.printLinesPerSecond = 30;
        emu::EmulatorScope scope(profile);
        // The test clock moves only by the emulator's own waits, so the result does not depend on
        // how fast the test runs.
        EmulatorControl::useTestClock();
        Kelvane k;
        for (int i = 0; i < 90; ++i) {
            k.setStringForPrinting(QStringLiteral("строка %1").arg(i));
            ASSERT_EQ(k.PrintString(), 0);
        }
        k.setOperationType(0);
        // 90 lines at 30 a second last 3 s; less the 0.8 s the caller already waited, 2.2 s are
        // left, so a timeout of 2200 just suffices and 1000 does not.
        ASSERT_EQ(k.JournalOperation(), 0); // 90 lines, 3 s; its caller waited 0.8 s of them

        k.setConnectionTimeout(c.timeout);
        EXPECT_EQ(k.WaitForPrinting(), c.code);
        ASSERT_EQ(k.GetShortECRStatus(), 0);
        // A refused wait leaves the print running, so the advanced mode is still 5.
        EXPECT_EQ(k.ECRAdvancedMode(), c.code == 0 ? 0 : 5) << "done when the wait says so";
    }
}
