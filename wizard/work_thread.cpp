/*
 * Implements the task progress record and the worker-thread base. TTaskState keeps its counters
 * under one mutex and its flags atomic, so the page can poll them. stopLocked is the single place
 * that ends a run, and finished_ keeps the result that Finish gives until the next Start.
 * TWorkThread numbers each run and starts it on a TNotifyThread. Both the thread's termination
 * callback and Stop lead to Complete, which runs OnCompleted only for the current run and only
 * once.
 */
#include "wizard/work_thread.h"

#include "common/notify_thread.h"
#include "wizard/task_abort.h"

namespace wizard {

namespace {

const QString kErrorText = QStringLiteral("Ошибка");
const QString kCancelledText = QStringLiteral("Операция отменена");
const QString kUserCancelledInfo = QStringLiteral("Операция отменена пользователем");
const QString kInterruptedText = QStringLiteral("Операция прервана");
const QString kCancellingText = QStringLiteral("Операция отменяется...");

} // namespace

// --- TThreadString

QString TThreadString::Value() const
{
    std::lock_guard lock(lock_);
    return value_;
}

void TThreadString::setValue(const QString& value)
{
    std::lock_guard lock(lock_);
    value_ = value;
}

// --- TTaskState

void TTaskState::Start(int itemCount)
{
    std::lock_guard lock(lock_);
    // Start is the only place that clears finished_, so a new run accepts stops and texts again.
    finished_ = false;
    dataSize_ = dataSpeed_ = 0;
    itemNumber_ = errorCount_ = 0;
    start_ = std::chrono::steady_clock::now();
    completed_ = succeeded_ = stopFlag_ = userCancelled_ = false;
    running_ = true;
    itemCount_ = itemCount;
    failedInfo_.clear();
}

void TTaskState::stopLocked(const QString& text, bool succeeded)
{
    text_.setValue(text);
    stopFlag_ = true;
    completed_ = true;
    succeeded_ = succeeded;
    running_ = false;
    // A successful stop leaves the previous failedInfo_ in place; only failures overwrite it.
    if (!succeeded)
        failedInfo_ = text;
}

void TTaskState::Stop(const QString& text, bool succeeded)
{
    std::lock_guard lock(lock_);
    if (!finished_)
        stopLocked(text, succeeded);
}

void TTaskState::Success()
{
    std::lock_guard lock(lock_);
    if (!finished_)
        stopLocked(successText_, true);
}

void TTaskState::Fail(const QString& errorText)
{
    std::lock_guard lock(lock_);
    if (finished_)
        return;
    // The shown text becomes the plain "Ошибка", while the detailed message replaces what
    // stopLocked stored in failedInfo_.
    stopLocked(kErrorText, false);
    failedInfo_ = errorText;
}

void TTaskState::UserCancel()
{
    std::lock_guard lock(lock_);
    if (finished_)
        return;
    stopLocked(kCancelledText, false);
    userCancelled_ = true;
    failedInfo_ = kUserCancelledInfo;
}

void TTaskState::CheckStopFlag() const
{
    // Reads the atomic flag without taking the lock, so the worker can poll it between its steps.
    if (stopFlag_)
        throw TaskAbort(kCancelledText);
}

// Clears only the stop flag; completed_, the texts and the counters stay as they are.
void TTaskState::Reset() { stopFlag_ = false; }

void TTaskState::Finish(const QString& text, bool succeeded)
{
    std::lock_guard lock(lock_);
    // Unlike the other stops, this one applies even after an earlier stop, so the worker's own
    // result replaces a Stop text the page set.
    stopLocked(text, succeeded);
    finished_ = true;
}

void TTaskState::StepProgress(int count)
{
    std::lock_guard lock(lock_);
    itemNumber_ += count;
}

void TTaskState::UpdateItemNumber(int value)
{
    std::lock_guard lock(lock_);
    itemNumber_ = value;
}

void TTaskState::UpdateErrorCount(int value)
{
    std::lock_guard lock(lock_);
    errorCount_ = value;
}

void TTaskState::IncErrorCount(int count)
{
    std::lock_guard lock(lock_);
    errorCount_ += count;
}

void TTaskState::UpdateDataSize(int64_t size)
{
    std::lock_guard lock(lock_);
    dataSize_ += size;
    const int64_t seconds = elapsedLocked() / 1000;
    // The speed is in bytes per whole second elapsed: 5000 bytes after 2.5 s gives 5000 / 2 =
    // 2500. During the first second the old speed stays.
    if (seconds != 0)
        dataSpeed_ = dataSize_ / seconds;
}

void TTaskState::setText(const QString& text)
{
    std::lock_guard lock(lock_);
    if (!finished_)
        text_.setValue(text);
}

QString TTaskState::SuccessText() const
{
    std::lock_guard lock(lock_);
    return successText_;
}

void TTaskState::setSuccessText(const QString& text)
{
    std::lock_guard lock(lock_);
    successText_ = text;
}

QString TTaskState::FailedInfo() const
{
    std::lock_guard lock(lock_);
    return failedInfo_;
}

int TTaskState::ItemNumber() const
{
    std::lock_guard lock(lock_);
    return itemNumber_;
}

int TTaskState::ItemCount() const
{
    std::lock_guard lock(lock_);
    return itemCount_;
}

int TTaskState::ErrorCount() const
{
    std::lock_guard lock(lock_);
    return errorCount_;
}

int64_t TTaskState::DataSize() const
{
    std::lock_guard lock(lock_);
    return dataSize_;
}

int64_t TTaskState::DataSpeed() const
{
    std::lock_guard lock(lock_);
    return dataSpeed_;
}

int TTaskState::Percents() const
{
    std::lock_guard lock(lock_);
    // The product is widened to 64 bits so that itemNumber_ * 100 cannot overflow int; 3 of 8
    // items gives 37.
    return itemCount_ <= 0 ? 0 : int(int64_t(itemNumber_) * 100 / itemCount_);
}

int64_t TTaskState::elapsedLocked() const
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start_).count();
}

int64_t TTaskState::TimeElapsed() const
{
    std::lock_guard lock(lock_);
    return elapsedLocked();
}

int64_t TTaskState::TimeRemain() const
{
    std::lock_guard lock(lock_);
    if (!running_ || itemCount_ <= 0)
        return 0;
    const double percent = double(itemNumber_) * 100.0 / double(itemCount_);
    if (percent == 0.0)
        return 0;
    const int64_t elapsed = elapsedLocked();
    // The total time is extrapolated from the percentage, minus the time already elapsed: 25 %
    // after 4000 ms gives 16000 - 4000 = 12000 ms.
    return int64_t(double(elapsed) * 100.0 / percent) - elapsed;
}

// --- TWorkThread

TWorkThread::TWorkThread() = default;

TWorkThread::~TWorkThread()
{
    // Cleared first, so that no completion reached while the thread is being reset calls
    // OnCompleted during destruction.
    OnCompleted = nullptr;
    thread_.reset(); // waits for the worker; a queued completion goes with the thread object
}

void TWorkThread::Execute()
{
    if (thread_) {
        thread_->wait();
        // Complete skips this if the run's completion already ran. The termination callback still
        // queued for that run later carries an old run number and is ignored.
        Complete(run_); // a run that ended without its completion having run yet
        thread_.reset();
    }
    TakeInputs();
    // The run number lets Complete recognise a completion queued for an earlier run and drop it.
    const uint64_t run = ++run_;
    started_ = true; // before the thread starts, so that a Stop right after Execute is never lost
    thread_ = std::make_unique<TNotifyThread>([this](TNotifyThread*) { DoExecute(); });
    thread_->setOnTerminate([this, run](TNotifyThread*) { Complete(run); });
    thread_->start();
}

void TWorkThread::Stop()
{
    if (!started_)
        return;
    // The state refuses this stop when the worker has already called Finish, so a finished result
    // survives.
    state_.Stop(kInterruptedText, false);
    Cancel();
    WaitFor();
    // Runs the completion at once. The termination callback queued for the same run then finds
    // completedRun_ equal to it and returns.
    Complete(run_);
}

void TWorkThread::Cancel()
{
    // The base only shows the text (unless the run is finished) and waits; Stop sets the stop flag
    // before it calls this.
    state_.setText(kCancellingText);
    WaitFor();
}

void TWorkThread::WaitFor()
{
    if (thread_)
        thread_->wait();
}

void TWorkThread::Complete(uint64_t run)
{
    // With run_ at 3, a late call for run 2 returns here, and a second call for run 3 returns too,
    // because completedRun_ is already 3.
    if (run != run_ || completedRun_ == run)
        return;
    completedRun_ = run;
    started_ = false;
    if (OnCompleted)
        OnCompleted(this);
}

} // namespace wizard
