// The print test page against the emulated register: the endless print-with-lock test (a port
// held elsewhere, failures with and without "Остановка при ошибке", a repetition within one tick,
// the stop, no run inside a run, closing the window), the font test and the speed test.
#include "tests/support/page_test_fixture.h"
#include "tests/support/queued_input.h"

#include "driver/kelvane.h"
#include "platform/emulator/area_fonts.h"
#include "platform/emulator/emulator_codes.h"
#include "tester/pages/status-print/fmu_print_test.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QLabel>
#include <QSpinBox>

#include <functional>

namespace {

using emu::EmulatorControl;
using kelvane::DriverVariant;
using kelvane::Method;
using kelvane::Prop;

// The page's clock and pause: each pause moves the clock on by its length, `onWait` runs in it
// (to stop the run or act inside it), and the clock moves by `tick` at each reading.
class PrintTestPageTest : public PageTest {
protected:
    qint64 now = 0;
    qint64 tick = 0;
    QList<int> waits;
    std::function<void(int)> onWait;
    fmuPrintTest::ScopedTiming timing{[this](int ms) {
                                          waits << ms;
                                          now += ms;
                                          if (onWait)
                                              onWait(ms);
                                      },
                                      [this] {
                                          now += tick;
                                          return now;
                                      }};

    // The page, its window shown: the user's clicks reach it.
    TfmPrintTest* page()
    {
        TfmPrintTest* p = open<TfmPrintTest>();
        window_->show();
        return p;
    }

    // The user's click on "Прервать" at the n-th pause of this length: it reaches the run when the
    // run next processes its window's messages. A run that goes on regardless fails the test rather
    // than running for ever.
    void stopAtWait(TfmPrintTest* p, int length, int n)
    {
        onWait = [p, length, n, count = 0](int ms) mutable {
            if (ms != length)
                return;
            if (++count == n)
                testsupport::queueClick(p->btnStopPrintWithLock);
            if (count == n + 3) {
                ADD_FAILURE() << "the run went on after \"Прервать\"";
                p->btnStopPrintWithLockClick();
            }
        };
    }

    static QStringList labels(TfmPrintTest* p)
    {
        return {p->lblRepCount->text(), p->lblErrCount->text(), p->lblTxSpeed->text(),
                p->lblErrRate->text(),  p->lblTimeLeft->text(), p->lblCommandTime->text()};
    }
    static int count(const QStringList& calls, const char* method) { return int(calls.count(QLatin1String(method))); }
};

QString line(int j)
{
    return QStringLiteral("%1: Строка для печати(ID:%2)").arg(j).arg(QCoreApplication::applicationPid());
}

// ---- Print with lock ----

TEST_F(PrintTestPageTest, ALockedRepetitionPrintsElevenLinesCutsAndUnlocks)
{
    TfmPrintTest* p = page();
    stopAtWait(p, 500, 2);
    p->btnStartPrintWithLock->click();

    QStringList one = {"LockPort", "PrintString", "WaitForPrinting"};
    for (int j = 1; j <= 10; ++j)
        one << "PrintString"
            << "WaitForPrinting";
    one << "FeedDocument"
        << "CutCheck"
        << "UnlockPort";
    EXPECT_EQ(called(), one + one + QStringList{"Disconnect"});
    EXPECT_EQ(waits, (QList<int>{500, 500}));

    QStringList paper = {QString(31, QLatin1Char('-'))};
    for (int j = 1; j <= 10; ++j)
        paper << line(j);
    EXPECT_EQ(EmulatorControl::paperLines(), paper + paper);
    const auto journal = EmulatorControl::journal();
    const auto cut =
        std::find_if(journal.begin(), journal.end(), [](const auto& e) { return e.method == Method::CutCheck; });
    ASSERT_NE(cut, journal.end());
    EXPECT_EQ(std::prev(cut)->written(Prop::CutType), DriverVariant(true));

    // Two repetitions in 1000 ms: 2 per second, no errors, 500 ms each.
    EXPECT_EQ(labels(p), (QStringList{"2", "0", "2", "0,00", "1", "500"}));
    EXPECT_TRUE(p->btnStartPrintWithLock->isEnabled());
    EXPECT_FALSE(p->btnStopPrintWithLock->isEnabled());
    EXPECT_TRUE(allEnabled(p, {p->btnStopPrintWithLock, p->btnStopSpeedPrintTest}));
}

TEST_F(PrintTestPageTest, APortHeldElsewhereCountsRepetitionsButNoErrorsAndPrintsNothing)
{
    kelvane::Kelvane other;
    ASSERT_EQ(other.LockPort(), 0);
    TfmPrintTest* p = page();
    stopAtWait(p, 100, 3);
    p->btnStartPrintWithLock->click();
    EXPECT_EQ(called(), (QStringList{"LockPort", "LockPort", "LockPort", "Disconnect"}));
    EXPECT_EQ(waits, (QList<int>{100, 100, 100}));
    EXPECT_TRUE(EmulatorControl::paperLines().isEmpty());
    EXPECT_EQ(labels(p), (QStringList{"3", "0", "10", "0,00", "0", "100"}));
}

TEST_F(PrintTestPageTest, AFailedLineCountsOneErrorPerRepetition)
{
    struct Case {
        const char* name;
        bool stopOnError;
        QString errors; // at the end of the run
        int repetitions;
    };
    const Case cases[] = {{"stop on error: the run ends", true, "1", 1},
                          {"go on: one error per failing repetition, until \"Прервать\"", false, "3", 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EmulatorControl::reset();
        waits.clear();
        TfmPrintTest* p = page();
        p->chbStopOnError->setChecked(c.stopOnError);
        // Line 4 of every repetition fails: the dash line, then lines 1 to 3, then line 4.
        int n = 0;
        EmulatorControl::script(Method::PrintString, [&n](emu::CallContext& ctx) {
            return ++n % 5 == 0 ? emu::codes::kNotInThisMode : ctx.runDefault();
        });
        stopAtWait(p, 500, 3);
        p->btnStartPrintWithLock->click();
        const QStringList calls = called();
        EXPECT_EQ(count(calls, "LockPort"), c.repetitions);
        EXPECT_EQ(count(calls, "PrintString"), 5 * c.repetitions) << "lines after the failed one are not printed";
        EXPECT_EQ(count(calls, "UnlockPort"), c.repetitions);
        EXPECT_EQ(calls.mid(calls.size() - 4), (QStringList{"FeedDocument", "CutCheck", "UnlockPort", "Disconnect"}));
        EXPECT_EQ(p->lblErrCount->text(), c.errors);
        EXPECT_EQ(p->lblRepCount->text(), QString::number(c.repetitions));
        // Whatever ended the run, its failure stays on the panel, not the closing Disconnect's answer.
        EXPECT_EQ(panel(), panelText(emu::codes::kNotInThisMode));
        EXPECT_FALSE(p->btnStopPrintWithLock->isEnabled());
        EXPECT_TRUE(p->btnStartPrintWithLock->isEnabled());
        EmulatorControl::clearScript(Method::PrintString);
    }
}

TEST_F(PrintTestPageTest, ARunWithoutARegisterStoppedByTheUserShowsItsFailure)
{
    TfmPrintTest* p = page();
    Driver().setComNumber(2); // a port with no register on it
    stopAtWait(p, 500, 5);
    p->btnStartPrintWithLock->click();
    EXPECT_EQ(p->lblRepCount->text(), "5");
    EXPECT_EQ(p->lblErrCount->text(), "5");
    const int32_t code = lastCall("PrintString").result;
    EXPECT_NE(code, 0);
    EXPECT_EQ(called().last(), "Disconnect");
    EXPECT_EQ(panel(), panelText(code));
}

TEST_F(PrintTestPageTest, RepetitionsWithinOneTickLeaveTheLabelsAndSkipTheErrorStop)
{
    TfmPrintTest* p = page();
    // The clock stands still: the pauses do not move it.
    fmuPrintTest::ScopedTiming still(
        [this](int ms) {
            waits << ms;
            if (onWait)
                onWait(ms);
        },
        [] { return qint64(0); });
    p->chbStopOnError->setChecked(true);
    EmulatorControl::forceResult(Method::PrintString, emu::codes::kNotInThisMode, 1000);
    // With the labels left, the run processes its window's messages only at its calls: the click
    // at the end of the first repetition reaches it as the second begins, which then ends the run.
    stopAtWait(p, 500, 1);
    p->btnStartPrintWithLock->click();
    EXPECT_EQ(count(called(), "LockPort"), 2) << "the failure did not end the run";
    EXPECT_EQ(labels(p), (QStringList{"0", "0", "0", "0", "0", "0"}));
}

TEST_F(PrintTestPageTest, NoSecondRunStartsInsideTheLockTestAndClosingTheWindowStopsIt)
{
    TfmPrintTest* p = page();
    bool othersOff = false;
    onWait = [&](int) {
        if (waits.size() != 1)
            return;
        othersOff = !p->btnStartPrintWithLock->isEnabled() && !p->btnFonts->isEnabled() &&
                    !p->btnStartSpeedPrintTest->isEnabled() && p->btnStopPrintWithLock->isEnabled();
        p->btnStartPrintWithLockClick(); // a start inside the run starts nothing and says so
        testsupport::queueClose(p);
    };
    p->btnStartPrintWithLock->click();
    EXPECT_TRUE(othersOff);
    EXPECT_EQ(dialogs_.texts(testsupport::ScriptedDialogs::Kind::Warning),
              QStringList{"Выполняется операция на странице \"Тесты\". Новая операция не начата: остановите ее "
                          "кнопкой \"Прервать\" или дождитесь ее окончания."});
    const QStringList calls = called();
    EXPECT_EQ(count(calls, "LockPort"), 1);
    EXPECT_EQ(calls.last(), QStringLiteral("Disconnect"));
    EXPECT_FALSE(p->btnStopPrintWithLock->isEnabled());
    EXPECT_FALSE(p->btnStopSpeedPrintTest->isEnabled());
}

// ---- Font test ----

TEST_F(PrintTestPageTest, FontTestPrintsTheNameAndALineOfSampleInEveryFont)
{
    device([](emu::EmulatedDevice& d) { emu::printerFonts(d).fonts[2].charWidth = 0; });
    TfmPrintTest* p = page();
    p->btnFonts->click();
    EXPECT_EQ(panel(), panelText(0));
    const QString sample = QStringLiteral("0123456789").repeated(11);
    const QStringList paper = EmulatorControl::paperLines();
    ASSERT_EQ(paper.size(), 18);
    EXPECT_EQ(paper[0], QStringLiteral("Шрифт 1"));
    EXPECT_EQ(paper[1], sample.left(48)) << "576 dots of 12";
    EXPECT_EQ(paper[4], QStringLiteral("Шрифт 3"));
    EXPECT_EQ(paper[5], sample.left(40)) << "no character width: 40";
    EXPECT_EQ(paper[17], sample.left(72)) << "font 9: 576 dots of 8";
    const auto journal = EmulatorControl::journal();
    EXPECT_EQ(journal.front().written(Prop::UseReceiptRibbon), DriverVariant(true));
    EXPECT_EQ(journal.front().written(Prop::UseJournalRibbon), DriverVariant(false));
}

// ---- Speed test ----

TEST_F(PrintTestPageTest, SpeedTestPrintsNumberedLinesAndShowsLinesPerSecond)
{
    TfmPrintTest* p = page();
    tick = 250;
    p->sePrintCount->setValue(3);
    p->btnStartSpeedPrintTest->click();
    EXPECT_EQ(EmulatorControl::paperLines(), (QStringList{"Строка  1", "Строка  2", "Строка  3"}));
    // Three lines in 750 ms.
    EXPECT_EQ(p->lblSpeedPrinting->text(), QStringLiteral("4,000"));
    EXPECT_FALSE(p->btnStopSpeedPrintTest->isEnabled());

    EmulatorControl::clearJournal();
    p->sePrintCount->setValue(0);
    p->btnStartSpeedPrintTest->click();
    EXPECT_TRUE(called().isEmpty());
    EXPECT_EQ(p->lblSpeedPrinting->text(), QString());
}

TEST_F(PrintTestPageTest, SpeedTestStopsInTheMiddle)
{
    TfmPrintTest* p = page();
    p->sePrintCount->setValue(10);
    int n = 0;
    EmulatorControl::script(Method::PrintString, [p, &n](emu::CallContext& ctx) {
        if (++n == 2)
            testsupport::queueClick(p->btnStopSpeedPrintTest);
        return ctx.runDefault();
    });
    p->btnStartSpeedPrintTest->click();
    EXPECT_EQ(EmulatorControl::paperLines().size(), 2);
    EXPECT_TRUE(p->btnStartSpeedPrintTest->isEnabled());
    EXPECT_FALSE(p->btnStopSpeedPrintTest->isEnabled());
    EXPECT_EQ(dialogs_.shown().size(), 0);
}

TEST_F(PrintTestPageTest, FailuresEndTheFontAndSpeedTests)
{
    TfmPrintTest* p = page();
    p->sePrintCount->setValue(5);
    checkFailures(p,
                  {{&TfmPrintTest::btnFonts, Method::GetFontMetrics},
                   {&TfmPrintTest::btnFonts, Method::PrintStringWithFont},
                   {&TfmPrintTest::btnStartSpeedPrintTest, Method::PrintString}},
                  {.stopButtons = {&TfmPrintTest::btnStopPrintWithLock, &TfmPrintTest::btnStopSpeedPrintTest}});
}

} // namespace
