#pragma once
// Runs a clean-up call (a driver's Disconnect or UnlockPort) when the scope ends, also on an
// exception; a failure of the clean-up itself is ignored, so it never escapes a destructor.

#include <utility>

namespace wizard {

template <class F>
class ScopeExit {
public:
    explicit ScopeExit(F f) : f_(std::move(f)) {}
    ~ScopeExit()
    {
        try {
            f_();
        } catch (...) {
        }
    }
    ScopeExit(const ScopeExit&) = delete;
    ScopeExit& operator=(const ScopeExit&) = delete;

private:
    F f_;
};

} // namespace wizard
