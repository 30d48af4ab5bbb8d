#pragma once
// Long checks of the wizard on a worker thread: a text behind a lock, the progress and result of
// a task, and the task base that runs its work on a thread of its own and reports its completion
// on the main thread.

#include <QString>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>

class TNotifyThread;

namespace wizard {

class TThreadString {
public:
    QString Value() const;
    void setValue(const QString& value);

private:
    mutable std::mutex lock_;
    QString value_;
};

// Progress and result of a task, written by the worker and read by the page. A run goes from
// Start to its final Stop; stop requests from the page that arrive after the worker has given
// its final result (Finish) leave that result as it is.
class TTaskState {
public:
    void Start(int itemCount);
    void Stop(const QString& text, bool succeeded);
    void Success();
    void Fail(const QString& errorText);
    void UserCancel();
    // Raises TaskAbort "Операция отменена" when a stop was asked for.
    void CheckStopFlag() const;
    void Reset();
    // The worker's final result of the run; later stops and texts of the run change nothing.
    void Finish(const QString& text, bool succeeded);

    void StepProgress(int count);
    void UpdateItemNumber(int value);
    void UpdateErrorCount(int value);
    void IncErrorCount(int count);
    void UpdateDataSize(int64_t size);

    QString Text() const { return text_.Value(); }
    void setText(const QString& text);
    QString SuccessText() const;
    void setSuccessText(const QString& text);
    QString FailedInfo() const;

    bool IsRunning() const { return running_; }
    bool StopFlag() const { return stopFlag_; }
    bool Completed() const { return completed_; }
    bool Succeeded() const { return succeeded_; }
    bool UserCancelled() const { return userCancelled_; }
    int ItemNumber() const;
    int ItemCount() const;
    int ErrorCount() const;
    int64_t DataSize() const;
    int64_t DataSpeed() const;
    int Percents() const;
    // Milliseconds since Start; the remaining time estimated from the percentage (0 when not
    // running or nothing is done yet).
    int64_t TimeElapsed() const;
    int64_t TimeRemain() const;

private:
    void stopLocked(const QString& text, bool succeeded);
    int64_t elapsedLocked() const;

    mutable std::mutex lock_;
    TThreadString text_;
    std::atomic<bool> stopFlag_{false};
    std::atomic<bool> completed_{false};
    std::atomic<bool> succeeded_{false};
    std::atomic<bool> running_{false};
    std::atomic<bool> userCancelled_{false};
    bool finished_ = false; // the worker has given its final result
    int itemNumber_ = 0;
    int itemCount_ = 0;
    int errorCount_ = 0;
    int64_t dataSize_ = 0;
    int64_t dataSpeed_ = 0;
    std::chrono::steady_clock::time_point start_{};
    QString failedInfo_;
    QString successText_;
};

// A task that runs DoExecute on a worker thread. The inputs are taken on the main thread before
// the thread starts (TakeInputs); the completion runs on the main thread, exactly once per run:
// queued when the worker ends, or at once when Stop has waited for the worker. A derived task
// stops a run in its own destructor, since the worker runs the derived part.
class TWorkThread {
public:
    TWorkThread();
    virtual ~TWorkThread();
    TWorkThread(const TWorkThread&) = delete;
    TWorkThread& operator=(const TWorkThread&) = delete;

    void Execute();
    // Only while started: asks the run to stop, cancels it and waits for the worker (the caller
    // blocks), then runs the completion.
    void Stop();
    virtual void Cancel();
    // Waits for the worker to end; the completion stays queued.
    void WaitFor();

    bool Started() const { return started_; }
    TTaskState& State() { return state_; }
    const TTaskState& State() const { return state_; }

    std::function<void(TWorkThread*)> OnCompleted;
    QString Name;

protected:
    virtual void TakeInputs() {}
    virtual void DoExecute() {}

private:
    void Complete(uint64_t run);

    std::unique_ptr<TNotifyThread> thread_;
    std::atomic<bool> started_{false};
    uint64_t run_ = 0;
    uint64_t completedRun_ = 0;
    TTaskState state_;
};

} // namespace wizard
