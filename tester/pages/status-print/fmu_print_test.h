#pragma once
// TfmPrintTest ("Тесты"): print tests of the register as a whole. The print-with-lock test
// repeats, until stopped, a locked print of eleven lines with the program's process identifier,
// counting repetitions and errors and timing them (several programs sharing one register can
// be told apart on paper); the font test prints a sample in every font; the speed test prints
// numbered lines and shows the lines per second. The font and speed tests wait a printer still
// busy with an earlier print out before each line (print_runs.h); the lock test counts a refused
// line as an error. The lock and speed tests run on the main thread
// and stop on their "Прервать" or when the window closes; no run starts inside another.

#include "tester/long_run.h"
#include "tester/pages.h"

#include <QtGlobal>

#include <functional>

class QCheckBox;
class QLabel;
class QPushButton;
class QSpinBox;

namespace fmuPrintTest {

// The pause of the lock test: window messages processed meanwhile, no busy wait.
using WaitFunction = std::function<void(int ms)>;
// The tick count in milliseconds (only differences count).
using TickFunction = std::function<qint64()>;

// Replaces the pause and the clock of the tests (tests do); returns the previous ones. An empty
// function restores the real one.
WaitFunction setWaitFunction(WaitFunction wait);
TickFunction setTickFunction(TickFunction ticks);

// Both replaced for the life of a scope.
class ScopedTiming {
public:
    ScopedTiming(WaitFunction wait, TickFunction ticks)
        : wait_(setWaitFunction(std::move(wait))), ticks_(setTickFunction(std::move(ticks)))
    {
    }
    ~ScopedTiming()
    {
        setWaitFunction(std::move(wait_));
        setTickFunction(std::move(ticks_));
    }
    ScopedTiming(const ScopedTiming&) = delete;
    ScopedTiming& operator=(const ScopedTiming&) = delete;

private:
    WaitFunction wait_;
    TickFunction ticks_;
};

} // namespace fmuPrintTest

class TfmPrintTest : public TPage {
    Q_OBJECT
public:
    explicit TfmPrintTest(QWidget* parent = nullptr);

    void btnStartPrintWithLockClick();
    void btnStopPrintWithLockClick();
    void btnFontsClick();
    void btnStartSpeedPrintTestClick();
    void btnStopSpeedPrintTestClick();

    bool running() const { return lockRun_.running() || speedRun_.running(); }

    QPushButton* btnStartPrintWithLock = nullptr;
    QPushButton* btnStopPrintWithLock = nullptr;
    QCheckBox* chbStopOnError = nullptr;
    QLabel* lblRepCount = nullptr;
    QLabel* lblErrCount = nullptr;
    QLabel* lblTxSpeed = nullptr;
    QLabel* lblErrRate = nullptr;
    QLabel* lblTimeLeft = nullptr;
    QLabel* lblCommandTime = nullptr;
    QSpinBox* sePrintCount = nullptr;
    QLabel* lblSpeedPrinting = nullptr;
    QPushButton* btnStartSpeedPrintTest = nullptr;
    QPushButton* btnStopSpeedPrintTest = nullptr;
    QPushButton* btnFonts = nullptr;

private:
    void PrintWithLock();
    void SpeedTest();

    LongRun lockRun_{this};
    LongRun speedRun_{this};
};
