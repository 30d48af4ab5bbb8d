#include "tester/pages/status-print/receipt_runs.h"

#include "common/errors.h"
#include "driver/untdriver.h"

#include <QEventLoop>
#include <QTimer>

#include <exception>

namespace receiptruns {

namespace {

Pause& pauseSlot()
{
    static Pause pause;
    return pause;
}

void waitProcessingEvents(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

} // namespace

Pause setPause(Pause pause)
{
    Pause previous = std::move(pauseSlot());
    pauseSlot() = std::move(pause);
    return previous;
}

int32_t CallWhileBusy(const std::function<int32_t()>& call, int32_t busyCode, const std::function<void()>& afterPause)
{
    int32_t code = call();
    for (int pauses = 0; code == busyCode && pauses < kMaxPauses; ++pauses) {
        if (pauseSlot())
            pauseSlot()(kPauseMs);
        else
            waitProcessingEvents(kPauseMs);
        if (afterPause)
            afterPause();
        code = call();
    }
    return code;
}

PortLock::PortLock(TDriver& driver) : driver_(driver), uncaught_(std::uncaught_exceptions())
{
    Check(driver_.LockPort());
    locked_ = true;
}

PortLock::~PortLock() noexcept(false)
{
    if (!locked_)
        return;
    if (std::uncaught_exceptions() == uncaught_) {
        driver_.UnlockPort();
        return;
    }
    // Leaving on an exception: that one goes on, whatever the unlock meets.
    try {
        driver_.UnlockPort();
    } catch (...) {
    }
}

} // namespace receiptruns
