#pragma once
// The hold on the test program's driver object (HoldDriver), shared by the page operations and
// the worker threads.

#include <functional>

// Holds the driver object for a whole sequence of property writes, a call and reads: a page
// operation (its bracket) and each step of a worker thread take it, so that the steps of two
// threads never interleave. Recursive on one thread; let go at the end of the holder's scope.
class DriverHold {
public:
    DriverHold();
    ~DriverHold();
    DriverHold(const DriverHold&) = delete;
    DriverHold& operator=(const DriverHold&) = delete;
};
inline DriverHold HoldDriver() { return {}; }

// Lets go of every hold the calling thread has on the driver object for the life of the scope
// and takes them back at its end: for a wait on a thread that may be waiting for the driver (a
// worker's join), which would never end while the waiting thread holds it.
class DriverHoldRelease {
public:
    DriverHoldRelease();
    ~DriverHoldRelease();
    DriverHoldRelease(const DriverHoldRelease&) = delete;
    DriverHoldRelease& operator=(const DriverHoldRelease&) = delete;

private:
    int depth_;
};

// Called on a thread that finds the driver object held by another thread, just before it waits
// (tests learn so that an operation waits); returns the previous one.
using DriverWaitHook = std::function<void()>;
DriverWaitHook setDriverWaitHook(DriverWaitHook hook);

// Replaces the wait hook for the life of a scope.
class ScopedDriverWaitHook {
public:
    explicit ScopedDriverWaitHook(DriverWaitHook hook) : previous_(setDriverWaitHook(std::move(hook))) {}
    ~ScopedDriverWaitHook() { setDriverWaitHook(std::move(previous_)); }
    ScopedDriverWaitHook(const ScopedDriverWaitHook&) = delete;
    ScopedDriverWaitHook& operator=(const ScopedDriverWaitHook&) = delete;

private:
    DriverWaitHook previous_;
};
