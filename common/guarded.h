#pragma once
// A value that threads read and replace under its own lock: the programs' replaceable parts (the
// driver factory, the service query, the busy pause, the emulated component's dialogs), which
// tests replace while other threads may read them.

#include <mutex>
#include <utility>

template <class T>
class Guarded {
public:
    Guarded() = default;
    explicit Guarded(T value) : value_(std::move(value)) {}

    // A copy of the value, to be used outside the lock.
    T get() const
    {
        std::lock_guard lock(mutex_);
        return value_;
    }
    // Puts `value` in; returns the one it replaced.
    T exchange(T value)
    {
        std::lock_guard lock(mutex_);
        std::swap(value_, value);
        return value;
    }

private:
    mutable std::mutex mutex_;
    T value_{};
};
