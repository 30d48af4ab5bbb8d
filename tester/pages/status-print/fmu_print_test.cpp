/*
 * Keeps a wait function and a tick function in static slots, which default to a wait that keeps
 * the window live and to a millisecond timer. Every wait and time reading on the page goes through
 * these slots, so setWaitFunction and setTickFunction can replace them and later put them back.
 * The page runs the lock test and the speed test through lockRun_ and speedRun_, which own their
 * loops and stop buttons. The font test runs once inside an OperationScope.
 */
#include "tester/pages/status-print/fmu_print_test.h"

#include "common/guard.h"
#include "common/input_gate.h"
#include "common/util.h"
#include "driver/untdriver.h"
#include "tester/page_form.h"
#include "tester/page_helpers.h"
#include "tester/pages/status-print/print_runs.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>

#include <chrono>

namespace fmuPrintTest {

namespace {

// The window stays live meanwhile, as in any wait of an operation (the stop button works).
void realWait(int ms) { inputgate::Wait(std::chrono::milliseconds(ms)); }

// The timer starts on the first call, so the first reading is about zero; only differences between
// readings are used.
qint64 realTicks()
{
    static QElapsedTimer timer;
    if (!timer.isValid())
        timer.start();
    return timer.elapsed();
}

// The static is built on first use; setWaitFunction replaces what it holds.
WaitFunction& waitSlot()
{
    static WaitFunction f = realWait;
    return f;
}

TickFunction& tickSlot()
{
    static TickFunction f = realTicks;
    return f;
}

// These two forwarders read the slot on each call, so a replacement takes effect at the next wait
// or reading.
void Wait(int ms) { waitSlot()(ms); }
qint64 Ticks() { return tickSlot()(); }

} // namespace

// Returns the old function so the caller can restore it; an empty argument puts back realWait, so
// setWaitFunction({}) undoes any replacement.
WaitFunction setWaitFunction(WaitFunction wait)
{
    WaitFunction previous = std::move(waitSlot());
    waitSlot() = wait ? std::move(wait) : WaitFunction(realWait);
    return previous;
}

// Same rule as for the wait: the old function is returned and an empty argument restores
// realTicks.
TickFunction setTickFunction(TickFunction ticks)
{
    TickFunction previous = std::move(tickSlot());
    tickSlot() = ticks ? std::move(ticks) : TickFunction(realTicks);
    return previous;
}

} // namespace fmuPrintTest

using namespace fmuPrintTest;

TfmPrintTest::TfmPrintTest(QWidget* parent) : TPage(parent)
{
    using T = TfmPrintTest;
    PageForm f(this, "fmPrintTest", "Тесты", Texts::Resource);
    f.group("Печать с блокировкой", [&] {
        f.row([&] {
            f.form(
                [&] {
                    AddRunCounters(f, lblRepCount, lblErrCount, lblTxSpeed, lblErrRate, lblTimeLeft, lblCommandTime);
                    f.newRow();
                    chbStopOnError = f.check("chbStopOnError", "Остановка при ошибке");
                },
                1);
            f.buttonColumn([&] {
                btnStartPrintWithLock = f.button("btnStartPrintWithLock", "Начать", {}, &T::btnStartPrintWithLockClick);
                btnStopPrintWithLock = f.button("btnStopPrintWithLock", "Прервать", {}, &T::btnStopPrintWithLockClick);
            });
        });
    });
    f.group("Скорость печати", [&] {
        f.row([&] {
            f.form(
                [&] {
                    sePrintCount = f.spin("sePrintCount", "Количество строк:", 1);
                    f.field("Скорость печати, строк/сек:", "lblSpeedPrintingCaption",
                            [&] { lblSpeedPrinting = f.label("lblSpeedPrinting", {}); });
                },
                1);
            f.buttonColumn([&] {
                btnStartSpeedPrintTest =
                    f.button("btnStartSpeedPrintTest", "Тест скорости печати", {}, &T::btnStartSpeedPrintTestClick);
                btnStopSpeedPrintTest =
                    f.button("btnStopSpeedPrintTest", "Прервать", {}, &T::btnStopSpeedPrintTestClick);
            });
        });
    });
    f.group("Тест печати шрифтов", [&] {
        f.buttonRow([&] { btnFonts = f.button("btnFonts", "Тест печати шрифтов", {}, &T::btnFontsClick); });
    });
    f.stretch();
    lockRun_.setStyle({nullptr, btnStopPrintWithLock});
    speedRun_.setStyle({nullptr, btnStopSpeedPrintTest});
}

void TfmPrintTest::btnStopPrintWithLockClick() { lockRun_.stop(); }
void TfmPrintTest::btnStopSpeedPrintTestClick() { speedRun_.stop(); }

// The run keeps every other button of the page (and of the program's other runs) off, so no
// second lock test, font test or speed test starts inside it.
void TfmPrintTest::btnStartPrintWithLockClick()
{
    lockRun_.run([this] { PrintWithLock(); });
}

// Each repetition first tries to lock the port. A nonzero answer means a 100 ms pause and no
// print. Otherwise it prints a dash line and up to ten numbered lines, feeds and cuts, then
// unlocks and pauses. The counters are refreshed after every repetition, and the loop ends on the
// stop-on-error break or when an exception leaves it.
void TfmPrintTest::PrintWithLock()
{
    TDriver& d = Driver();
    int repetitions = 0;
    int errors = 0;
    // res carries over from one repetition to the next.
    int32_t res = 0;
    // The last failed line's answer: whatever ends a run that had one (the error stop, "Прервать",
    // a closed window), the result panel shows it, not the answer of the closing Disconnect.
    TCallResult failure;
    // Taken once, so every rate shown is an average over the whole run.
    const qint64 start = Ticks();
    // Whatever ends the run, the port is let go: the register is disconnected.
    const auto end = [&] {
        if (failure.code != 0)
            PageNotifier().KeepResult(failure);
        d.Disconnect();
    };
    try {
        for (;;) {
            ++repetitions;
            try {
                res = d.LockPort();
            } catch (const kelvane::DriverComError&) {
                // The lock's own failure leaves the last result as it was.
            }
            if (res != 0) {
                // Held by another program: a pause, nothing printed, no error counted.
                res = 0;
                Wait(100);
            } else {
                // Runs after a finished repetition and again before an exception is rethrown, so a
                // lock taken here is released on both paths, followed by a 500 ms pause.
                const auto unlock = [&] {
                    d.UnlockPort();
                    Wait(500);
                };
                // On a failure it stores the code, its description and the driver's last input and
                // output, so end() can show them later.
                const auto printString = [&] {
                    res = d.PrintString();
                    if (res != 0)
                        failure = {res, d.ResultCodeDescription(), d.ECRInput(), d.ECROutput()};
                };
                try {
                    const QString pid = QString::number(QCoreApplication::applicationPid());
                    // The separator line is 31 dashes.
                    d.setStringForPrinting(QString(31, QLatin1Char('-')));
                    printString();
                    d.WaitForPrinting();
                    // The first failed line ends the lines, the dashes included: a refused first
                    // line followed by ten printed ones still counts its error.
                    for (int line = 1; res == 0 && line <= 10; ++line) {
                        d.setStringForPrinting(
                            FormatRes(R("%d: Строка для печати(ID:%d)"), {QString::number(line), pid}));
                        printString();
                        d.WaitForPrinting();
                    }
                    // Feed and cut run even after a failed line; true is the partial cut, the same
                    // value the operations page sends for its second choice.
                    d.setCutType(true);
                    d.FeedDocument();
                    d.CutCheck();
                } catch (...) {
                    unlock();
                    throw;
                }
                unlock();
            }
            // Errors are counted once per repetition, not once per failed line.
            if (res != 0)
                ++errors;
            const qint64 elapsed = Ticks() - start;
            // A zero elapsed time skips the labels, which avoids dividing by zero, and also skips
            // the stop-on-error check. For example, 10 repetitions with 1 error after 25000 ms
            // show a speed of 10*1000/25000 = 0 in integer math, "10.00" percent errors, 25
            // seconds and 2500 ms per repetition.
            if (elapsed != 0) {
                lblRepCount->setText(QString::number(repetitions));
                lblErrCount->setText(QString::number(errors));
                lblTxSpeed->setText(QString::number(repetitions * 1000 / elapsed));
                lblErrRate->setText(fixedText(errors * 100.0 / repetitions, 2));
                lblTimeLeft->setText(QString::number(elapsed / 1000));
                lblCommandTime->setText(QString::number(elapsed / repetitions));
                lockRun_.processEvents();
                if (res != 0 && chbStopOnError->isChecked())
                    break;
            }
            lockRun_.checkStop();
        }
    } catch (...) {
        end();
        throw;
    }
    end();
}

// Sets font 1 first only to read FontCount, then prints a title line and a digit sample in each
// font from 1 to that count.
void TfmPrintTest::btnFontsClick()
{
    OperationScope scope(this);
    TDriver& d = Driver();
    d.setUseReceiptRibbon(true);
    d.setUseJournalRibbon(false);
    // The sample is 110 digits, so a font wider than 110 characters still prints only 110.
    const QString sample = QStringLiteral("0123456789").repeated(11);
    d.setFontType(1);
    Check(d.GetFontMetrics());
    const int count = d.FontCount();
    for (int font = 1; font <= count; ++font) {
        d.setFontType(font);
        Check(d.GetFontMetrics());
        // The characters per line are PrintWidth divided by CharWidth, for example 576 / 12 = 48;
        // a CharWidth of 0 or less falls back to 40.
        const int width = d.CharWidth() > 0 ? d.PrintWidth() / d.CharWidth() : 40;
        d.setStringForPrinting(R("Шрифт") + QLatin1Char(' ') + QString::number(font));
        printRuns::CheckWhenFree(d, &TDriver::PrintStringWithFont);
        d.setStringForPrinting(sample.left(width));
        printRuns::CheckWhenFree(d, &TDriver::PrintStringWithFont);
    }
}

void TfmPrintTest::btnStartSpeedPrintTestClick()
{
    speedRun_.run([this] { SpeedTest(); });
}

void TfmPrintTest::SpeedTest()
{
    TDriver& d = Driver();
    double speed = 0;
    lblSpeedPrinting->clear();
    speedRun_.processEvents();
    const int count = sePrintCount->value();
    const qint64 start = Ticks();
    d.setFontType(1);
    d.setUseReceiptRibbon(true);
    d.setUseJournalRibbon(false);
    for (int line = 1; line <= count; ++line) {
        speedRun_.checkStop();
        // The resource text ends with a blank: two blanks before the number.
        d.setStringForPrinting(R("Строка ") + QLatin1Char(' ') + QString::number(line));
        // The step callback is passed to CheckWhenFree together with the print call for this line.
        printRuns::CheckWhenFree(d, &TDriver::PrintString, [this] { speedRun_.step(); });
        const qint64 elapsed = Ticks() - start;
        if (elapsed > 0)
            speed = line * 1000.0 / double(elapsed);
        lblSpeedPrinting->setText(fixedText(speed, 3));
        speedRun_.processEvents();
    }
}
