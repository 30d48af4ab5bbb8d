#pragma once
// What the thread sanitizer is told where Qt, not built with it, orders threads through its own
// (futex-based) mutexes, which the sanitizer cannot see. Outside a sanitizer build these are
// empty.

#if defined(__has_feature)
#if __has_feature(thread_sanitizer)
#define QV_THREAD_SANITIZER 1
#endif
#endif
#if defined(__SANITIZE_THREAD__)
#define QV_THREAD_SANITIZER 1
#endif

#ifdef QV_THREAD_SANITIZER
extern "C" void __tsan_acquire(void* addr);
extern "C" void __tsan_release(void* addr);
extern "C" void __tsan_ignore_thread_begin();
extern "C" void __tsan_ignore_thread_end();
#endif

// An order between two threads that passes through Qt: what one thread did before
// sanitizerRelease(x) is seen by another after its sanitizerAcquire(x).
inline void sanitizerRelease([[maybe_unused]] const void* x)
{
#ifdef QV_THREAD_SANITIZER
    __tsan_release(const_cast<void*>(x));
#endif
}
inline void sanitizerAcquire([[maybe_unused]] const void* x)
{
#ifdef QV_THREAD_SANITIZER
    __tsan_acquire(const_cast<void*>(x));
#endif
}

// Qt keeps a thread's queue of posted events under a mutex of its own. A post from another thread
// (a worker's end report, its progress messages) reads to the sanitizer as unordered with the
// receiving thread's use of the event: its delivery, or the application's event filter reading
// its type; and two workers posting at once as a race on the queue's array. The posting thread's
// memory accesses are hidden from the sanitizer for the post only; synchronisation told to it
// otherwise stays visible.
class HiddenQueuePost {
public:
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
