#pragma once
// The life cycle shared by the service pages' workers: one worker thread (TNotifyThread) at a
// time calls the driver, the owner asks it to stop through a flag, and its end is reported on the
// owner's thread through a queued call, never a blocking one.
//
// - start: a new run first waits for the previous worker (asking it to stop), and reports that
//   run's end if it was not reported yet, before the subclass resets any shared state.
// - driver object: each run is given the driver object current at its start and lets go of it
//   once its end has been reported; nothing keeps it between runs, since the object may be freed
//   and made anew between them.
// - stop: sets the flag; the worker ends after the call in progress. isRunning() stays true until
//   the end is reported, so a page keeps its driver buttons disabled until completed().
// - destruction: the end is no longer reported, the flag is set and the worker is joined
//   (shutdown(), which each subclass's destructor calls before its members go).
// - steps: each sequence of the body's property writes, its call and the reads of its answer is
//   one step, run with the driver object held (step()), so that no page operation on the main
//   thread falls between them; the body holds nothing between steps. The joins (start, wait,
//   destruction) let go of any hold of the joining thread while they wait, so a worker waiting
//   for the driver is never waited for by its holder.

#include "driver/driver_hold.h"

#include <QObject>

#include <atomic>
#include <exception>
#include <functional>
#include <memory>
#include <utility>

class TNotifyThread;

namespace kelvane {
class Kelvane;
}

class DriverWorker : public QObject {
    Q_OBJECT
public:
    explicit DriverWorker(QObject* parent = nullptr);
    ~DriverWorker() override;

    // From the start of a run until its end has been reported.
    bool isRunning() const { return running_; }
    // True while any worker of the program is running (the driver object must stay).
    static bool anyRunning();
    // Asks the worker to stop after the driver call in progress.
    void stop() { stopFlag_.store(true); }
    bool stopRequested() const { return stopFlag_.load(); }
    // Blocks until the worker thread has ended; its end is still reported through the event loop.
    void wait();
    // What the last run's body threw (a component failure), or else what its finish() threw, kept
    // silently; null when both returned. Valid once completed() has come.
    std::exception_ptr fatalException() const { return fatal_; }

signals:
    // On the owner's thread, once the worker has ended and finish() has run.
    void completed();

protected:
    // Stops and waits for the previous worker, reporting its end if that has not happened yet.
    // Subclasses call it in their start before they reset the state the worker shares.
    void joinPrevious();
    // Runs the body on a new worker thread with the driver object given; the stop flag is
    // cleared first.
    void launch(kelvane::Kelvane& driver, std::function<void()> body);
    // The driver object of the run in progress (from launch() until its end has been reported).
    kelvane::Kelvane& driver() const { return *driver_; }
    // Stops and joins the worker without reporting its end. Every subclass calls it first thing
    // in its destructor, since the body uses the subclass's members.
    void shutdown();
    // One step of the body: fn's property writes, call and reads with the driver object held; its
    // result is fn's. Nothing inside waits for another thread.
    template <class Fn>
    static decltype(auto) step(Fn&& fn)
    {
        const DriverHold hold;
        return std::forward<Fn>(fn)();
    }
    // On the owner's thread when the worker has ended, before completed(); what it throws is kept
    // as the run's failure when the body had none.
    virtual void finish() {}

    std::atomic<bool> stopFlag_{false};

private:
    void complete(quint64 run);
    void setRunning(bool running);

    std::unique_ptr<TNotifyThread> thread_;
    kelvane::Kelvane* driver_ = nullptr; // the current run's, never kept past its end
    quint64 run_ = 0; // numbers the runs, so that a late end of an earlier one is ignored
    bool running_ = false;
    std::exception_ptr fatal_;
};
