#include "driver/busy_retry.h"

#include "common/guarded.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QThread>
#include <QTimer>

namespace busyretry {

namespace {

Guarded<PauseFunction>& pauseSlot()
{
    static Guarded<PauseFunction> slot;
    return slot;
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
    const PauseFunction p = pauseSlot().get();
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

PauseFunction SetPause(PauseFunction p) { return pauseSlot().exchange(std::move(p)); }

} // namespace busyretry
