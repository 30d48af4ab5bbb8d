#pragma once
// A point where one thread stops until another lets it go, for tests that must catch a thread in
// the middle of what it does. Waits are bounded (five seconds) so that a broken test fails
// rather than hangs.

#include <chrono>
#include <condition_variable>
#include <mutex>

namespace testsupport {

class ThreadGate {
public:
    // On the held thread: tells that it has come, then waits until the gate is open.
    void pass()
    {
        std::unique_lock lock(mutex_);
        arrived_ = true;
        changed_.notify_all();
        changed_.wait_for(lock, std::chrono::seconds(5), [this] { return open_; });
    }
    // Until a thread has come to the gate; false when none came.
    bool waitArrival()
    {
        std::unique_lock lock(mutex_);
        return changed_.wait_for(lock, std::chrono::seconds(5), [this] { return arrived_; });
    }
    // Lets the held thread (and any later one) go; opening again does nothing.
    void open()
    {
        std::lock_guard lock(mutex_);
        open_ = true;
        changed_.notify_all();
    }
    bool arrived() const
    {
        std::lock_guard lock(mutex_);
        return arrived_;
    }

private:
    mutable std::mutex mutex_;
    std::condition_variable changed_;
    bool arrived_ = false;
    bool open_ = false;
};

} // namespace testsupport
