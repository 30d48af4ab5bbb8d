#pragma once
// A value read and replaced under its own lock: the runners of the component's dialogs, which
// tests replace while instances on other threads may read them.

#include <mutex>
#include <utility>

namespace emu {

template <class T>
class Guarded {
public:
    T get() const
    {
        std::lock_guard lock(mutex_);
        return value_;
    }
    // Puts a new value in and gives the previous one back.
    T exchange(T value)
    {
        std::lock_guard lock(mutex_);
        std::swap(value, value_);
        return value;
    }

private:
    mutable std::mutex mutex_;
    T value_{};
};

} // namespace emu
