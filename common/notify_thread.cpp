#include "common/notify_thread.h"

// Under ThreadSanitizer: Qt, not built with it, orders the end of the thread before wait()
// returns through its own (futex-based) mutex, which the sanitizer cannot see. The same order is
// told to it here: released when the thread has finished, acquired after wait().
#if defined(__has_feature)
#if __has_feature(thread_sanitizer)
#define QV_THREAD_SANITIZER 1
#endif
#endif
#if defined(__SANITIZE_THREAD__)
#define QV_THREAD_SANITIZER 1
#endif
#ifdef QV_THREAD_SANITIZER
#include <QThreadStorage>
extern "C" void __tsan_acquire(void* addr);
extern "C" void __tsan_release(void* addr);
extern "C" void __tsan_ignore_thread_begin();
extern "C" void __tsan_ignore_thread_end();
#endif

namespace {

void releaseThreadEnd([[maybe_unused]] const TNotifyThread* thread)
{
#ifdef QV_THREAD_SANITIZER
    __tsan_release(const_cast<TNotifyThread*>(thread));
#endif
}

void acquireThreadEnd([[maybe_unused]] const TNotifyThread* thread)
{
#ifdef QV_THREAD_SANITIZER
    __tsan_acquire(const_cast<TNotifyThread*>(thread));
#endif
}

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

// Qt keeps a thread's queue of posted events under a mutex of its own, which the sanitizer cannot
// see either: when two workers end at once, the moves of that queue's array inside
// QCoreApplication::postEvent, as each posts its end report to the owning thread, read as a race
// between them. The finishing thread's memory accesses are hidden from the sanitizer for that post
// only; its synchronisation (the release above, the acquire on the owning thread) stays visible.
struct HiddenQueuePost {
    HiddenQueuePost()
    {
#ifdef QV_THREAD_SANITIZER
        __tsan_ignore_thread_begin();
#endif
    }
    ~HiddenQueuePost()
    {
#ifdef QV_THREAD_SANITIZER
        __tsan_ignore_thread_end();
#endif
    }
    HiddenQueuePost(const HiddenQueuePost&) = delete;
    HiddenQueuePost& operator=(const HiddenQueuePost&) = delete;
};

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
