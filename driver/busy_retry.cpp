/*
 * Resends a driver call while its answer code reads busy, with a program-wide pause between two
 * calls that tests can replace. CallWhileBusy bounds the retries by a count of pauses.
 * WaitWhileBusy bounds them by kLongWait and shows a wait notice while it lasts. The other entry
 * points only choose the busy test and the text, and Pause uses the installed function or else the
 * default.
 */
#include "driver/busy_retry.h"

#include "common/guarded.h"
#include "common/input_gate.h"

#include <QCoreApplication>
#include <QThread>

#include <algorithm>

namespace busyretry {

namespace {

// One slot for the whole program, created on first use and read by every Pause.
Guarded<PauseFunction>& pauseSlot()
{
    static Guarded<PauseFunction> slot;
    return slot;
}

void defaultPause(int ms)
{
    const QCoreApplication* app = QCoreApplication::instance();
    // Without an application, or off its thread, the pause simply sleeps.
    if (!app || QThread::currentThread() != app->thread()) {
        QThread::msleep(ulong(ms));
        return;
    }
    // As an operation under way: the window repaints, a run's stop button works, the user's other
    // input is dropped, not kept for later.
    inputgate::Wait(std::chrono::milliseconds(ms));
}

} // namespace

void Pause(int ms)
{
    // The pause is taken out of the slot into a local before it is called, so a SetPause during
    // the pause does not change this call.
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
    // One call always happens. With maxPauses 4 there are at most 5 calls, and with 0 only one; an
    // afterPause that throws ends the retries.
    int32_t code = call();
    for (int pauses = 0; busy(code) && pauses < maxPauses; ++pauses) {
        Pause(kPauseMs);
        if (afterPause)
            afterPause();
        code = call();
    }
    return code;
}

QString PrinterWaitText()
{
    return QStringLiteral("Ожидание принтера до %1 с: идет предыдущая печать").arg(kLongWait.count() / 1000);
}

QString StorageWaitText()
{
    return QStringLiteral("Ожидание ФН до %1 с: идет запись предыдущего документа").arg(kLongWait.count() / 1000);
}

QString CancelWaitText()
{
    return QStringLiteral("Отмена документа: ожидание принтера до %1 с, идет предыдущая печать")
        .arg(kLongWait.count() / 1000);
}

int32_t WaitWhileBusy(const std::function<int32_t()>& call, const std::function<bool(int32_t)>& busy,
                      const QString& text, const std::function<void()>& afterPause, WaitEnd end)
{
    const auto start = std::chrono::steady_clock::now();
    int32_t code = call();
    // An answer that is not busy at once returns before any notice appears.
    if (!busy(code))
        return code;
    // The notice lasts until the function returns, whichever way the loop ends.
    const inputgate::WaitNotice notice(text);
    for (int pauses = 0;; ++pauses) {
        // The time waited: by the clock, and at least what the pauses themselves should have taken.
        const auto waited = std::max(std::chrono::duration_cast<std::chrono::milliseconds>(
                                         std::chrono::steady_clock::now() - start),
                                     std::chrono::milliseconds(pauses * kPauseMs));
        // The bound is checked before each pause. With a test pause that takes no time, 600 pauses
        // of 50 ms reach 30000 and end the loop, so there are at most 601 calls; the return is
        // then the last busy answer.
        if (waited >= kLongWait || (end == WaitEnd::BoundOrClose && inputgate::CloseRequested()))
            break;
        Pause(kPauseMs);
        if (afterPause)
            afterPause();
        code = call();
        if (!busy(code))
            break;
    }
    return code;
}

int32_t WaitWhileBusy(const std::function<int32_t()>& call, int32_t busyCode, const std::function<void()>& afterPause)
{
    // A busyCode of 50 shows the storage text; any other code shows the printer text.
    return WaitWhileBusy(call, [busyCode](int32_t code) { return code == busyCode; },
                         busyCode == kStorageBusy ? StorageWaitText() : PrinterWaitText(), afterPause);
}

int32_t CallWhilePrinting(const std::function<int32_t()>& call, const std::function<void()>& afterPause)
{
    return WaitWhileBusy(call, PrinterBusy, PrinterWaitText(), afterPause);
}

int32_t CancelWhilePrinting(const std::function<int32_t()>& cancel)
{
    // With BoundOnly and no afterPause, only the time bound or an answer that is not busy ends
    // this wait.
    return WaitWhileBusy(cancel, PrinterBusy, CancelWaitText(), {}, WaitEnd::BoundOnly);
}

// An empty function put in here makes Pause use the default again, because Pause tests the
// function before calling it.
PauseFunction SetPause(PauseFunction p) { return pauseSlot().exchange(std::move(p)); }

} // namespace busyretry
