#include "common/notify_thread.h"

#include "common/sanitizer_hooks.h"

// Under ThreadSanitizer: Qt orders the end of the thread before wait() returns through its own
// mutex. The same order is told to the sanitizer here: released when the thread has finished,
// acquired after wait().
#ifdef QV_THREAD_SANITIZER
#include <QThreadStorage>
#endif

namespace {

void releaseThreadEnd(const TNotifyThread* thread) { sanitizerRelease(thread); }

void acquireThreadEnd(const TNotifyThread* thread) { sanitizerAcquire(thread); }

// Released once more when Qt drops the thread's local data, the last step of a finishing thread
// before wait() returns (after the finished signal and the deferred deletes).
void releaseAtThreadDataEnd([[maybe_unused]] TNotifyThread* thread)
{
#ifdef QV_THREAD_SANITIZER
    struct Release {
        TNotifyThread* thread;
        ~Release() { releaseThreadEnd(thread); }
    };
    static QThreadStorage<Release*> last;
    last.setLocalData(new Release{thread});
#endif
}

} // namespace

TNotifyThread::TNotifyThread(Handler onExecute, QObject* parent) : QThread(parent), onExecute_(std::move(onExecute))
{
    // On the finishing thread: the end told to the sanitizer, then the report queued to the thread
    // this object lives on (the creating thread).
    connect(
        this, &QThread::finished, this,
        [this] {
            releaseThreadEnd(this);
            [[maybe_unused]] const HiddenQueuePost post;
            QMetaObject::invokeMethod(
                this,
                [this] {
                    acquireThreadEnd(this);
                    if (onTerminate_)
                        onTerminate_(this);
                },
                Qt::QueuedConnection);
        },
        Qt::DirectConnection);
}

TNotifyThread::~TNotifyThread()
{
    requestInterruption();
    wait();
    acquireThreadEnd(this);
}

std::exception_ptr TNotifyThread::fatalException() const
{
    acquireThreadEnd(this);
    return fatalException_;
}

void TNotifyThread::run()
{
    releaseAtThreadDataEnd(this);
    fatalException_ = nullptr;
    if (!onExecute_)
        return;
    try {
        onExecute_(this);
    } catch (...) {
        fatalException_ = std::current_exception();
    }
}
