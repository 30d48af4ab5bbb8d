#include "tester/pages/service/driver_worker.h"

#include "common/guard.h"
#include "common/notify_thread.h"
#include "driver/driver_hold.h"
#include "driver/kelvane_backend.h"

namespace {
// Workers on the main thread's books: started and not yet reported ended.
int g_running = 0;
} // namespace

DriverWorker::DriverWorker(QObject* parent) : QObject(parent) {}

bool DriverWorker::anyRunning() { return g_running > 0; }

void DriverWorker::setRunning(bool running)
{
    if (running != running_)
        g_running += running ? 1 : -1;
    running_ = running;
}

DriverWorker::~DriverWorker() { shutdown(); }

void DriverWorker::shutdown()
{
    if (!thread_)
        return;
    // The end is not reported to an owner that is going away; then the worker is stopped and
    // joined (the thread object's destructor waits).
    thread_->setOnTerminate({});
    stopFlag_.store(true);
    {
        const DriverHoldRelease release; // the worker may be waiting for the driver
        thread_.reset();
    }
    driver_ = nullptr;
    setRunning(false);
}

void DriverWorker::wait()
{
    if (!thread_)
        return;
    const DriverHoldRelease release;
    thread_->wait();
}

void DriverWorker::joinPrevious()
{
    if (!thread_)
        return;
    stopFlag_.store(true);
    {
        const DriverHoldRelease release;
        thread_->wait();
    }
    complete(run_);
    thread_.reset();
}

void DriverWorker::launch(kelvane::Kelvane& driver, std::function<void()> body)
{
    joinPrevious();
    driver_ = &driver;
    stopFlag_.store(false);
    fatal_ = nullptr;
    setRunning(true);
    const quint64 run = ++run_;
    thread_ = std::make_unique<TNotifyThread>([body = std::move(body)](TNotifyThread*) {
        // The component's threading is set up for the worker before its first call.
        [[maybe_unused]] kelvane::ComThreadScope com;
        body();
    });
    // The end is passed on once more through this object's own queue, so that whatever the
    // owner does on completed() (a new run included) happens outside the thread object's slot.
    thread_->setOnTerminate([this, run](TNotifyThread*) {
        QMetaObject::invokeMethod(
            this, [this, run] { complete(run); }, Qt::QueuedConnection);
    });
    thread_->start();
}

void DriverWorker::complete(quint64 run)
{
    if (!running_ || run != run_)
        return;
    setRunning(false);
    fatal_ = thread_->fatalException();
    // One failure per run reaches the user: the end call's own is kept only when the run had none.
    try {
        finish();
    } catch (...) {
        if (!fatal_)
            fatal_ = std::current_exception();
    }
    driver_ = nullptr;
    emit completed();
}
