#include "driver/busy_retry.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QThread>
#include <QTimer>

#include <mutex>

namespace busyretry {

namespace {

std::mutex& pauseMutex()
{
    static std::mutex m;
    return m;
}

PauseFunction& pauseSlot()
{
    static PauseFunction pause;
    return pause;
}

void defaultPause(int ms)
{
    const QCoreApplication* app = QCoreApplication::instance();
    if (!app || QThread::currentThread() != app->thread()) {
        QThread::msleep(ulong(ms));
        return;
    }
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec(QEventLoop::ExcludeUserInputEvents);
}

} // namespace

void Pause(int ms)
{
    PauseFunction p;
    {
        std::lock_guard lock(pauseMutex());
        p = pauseSlot();
    }
    if (p)
        p(ms);
    else
        defaultPause(ms);
}

bool PrinterBusy(int32_t code) { return code == kPrinterBusy || code == kPrintBufferFull; }

int32_t CallWhileBusy(const std::function<int32_t()>& call, const std::function<bool(int32_t)>& busy, int maxPauses,
                      const std::function<void()>& afterPause)
{
    int32_t code = call();
    for (int pauses = 0; busy(code) && pauses < maxPauses; ++pauses) {
        Pause(kPauseMs);
        if (afterPause)
            afterPause();
        code = call();
    }
    return code;
}

int32_t CallWhileBusy(const std::function<int32_t()>& call, int32_t busyCode, int maxPauses,
                      const std::function<void()>& afterPause)
{
    return CallWhileBusy(call, [busyCode](int32_t code) { return code == busyCode; }, maxPauses, afterPause);
}

int32_t CallWhilePrinting(const std::function<int32_t()>& call, const std::function<void()>& afterPause)
{
    return CallWhileBusy(call, PrinterBusy, kLongPauses, afterPause);
}

PauseFunction SetPause(PauseFunction p)
{
    std::lock_guard lock(pauseMutex());
    PauseFunction previous = std::move(pauseSlot());
    pauseSlot() = std::move(p);
    return previous;
}

} // namespace busyretry
