#pragma once
// Shared by the tests of the pages whose worker thread calls the driver (the page gives its
// worker as Worker(), null before the first run): waiting for the worker's end, and a call that
// waits in the register until the stop is asked.

#include "platform/emulator/emulator_control.h"
#include "tester/pages/service/driver_worker.h"
#include "tests/support/event_wait.h"

#include <QThread>

#include <atomic>
#include <memory>

namespace testsupport {

// Until the page's worker exists and its end has been reported.
template <class Page>
bool waitWorkerEnd(Page* page)
{
    return processEventsUntil([page] { return page->Worker() && !page->Worker()->isRunning(); });
}

// The n-th call of the method waits in the register until the page's worker is asked to stop;
// held tells that it has come (it must outlive the worker: a fixture member).
template <class Page>
void holdCallUntilStopped(Page* page, kelvane::Method method, int n, std::atomic<bool>& held)
{
    auto calls = std::make_shared<std::atomic<int>>(0);
    emu::EmulatorControl::script(method, [page, n, calls, &held](emu::CallContext& ctx) {
        DriverWorker* worker = page->Worker(); // taken while the page stands
        if (++*calls == n) {
            held = true;
            while (!worker->stopRequested())
                QThread::yieldCurrentThread();
        }
        return ctx.runDefault();
    });
}

} // namespace testsupport
