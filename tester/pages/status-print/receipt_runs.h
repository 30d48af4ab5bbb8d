#pragma once
// What the receipt runs of the test-receipt pages share: the driver's port held for the whole run,
// and operations called again while the register answers that it is busy.

#include <cstdint>
#include <functional>

class TDriver;

namespace receiptruns {

// The register's busy answers: still printing the previous command; the storage still writing
// the previous document.
inline constexpr int32_t kPrinterBusy = 80;
inline constexpr int32_t kStorageBusy = 50;

// The pause between two calls of a busy operation, and how many pauses one operation may take
// before its busy answer counts as a failure (30 seconds in all).
inline constexpr int kPauseMs = 50;
inline constexpr int kMaxPauses = 600;

// The pause: waits `ms` milliseconds with the window's messages processed. Tests put in one that
// does not wait; an empty one puts the default back. Returns the previous one.
using Pause = std::function<void(int ms)>;
Pause setPause(Pause pause);

class ScopedPause {
public:
    explicit ScopedPause(Pause pause) : previous_(setPause(std::move(pause))) {}
    ~ScopedPause() { setPause(std::move(previous_)); }
    ScopedPause(const ScopedPause&) = delete;
    ScopedPause& operator=(const ScopedPause&) = delete;

private:
    Pause previous_;
};

// Calls `call` until it answers other than `busyCode`, with a pause and then `afterPause` (the
// run's stop check, which ends the retries by throwing) between two calls. After kMaxPauses
// pauses the busy answer is returned as it stands.
int32_t CallWhileBusy(const std::function<int32_t()>& call, int32_t busyCode,
                      const std::function<void()>& afterPause = {});

// The driver's port locked for a scope (LockPort, checked); unlocked on leaving only when this
// scope locked it.
class PortLock {
public:
    explicit PortLock(TDriver& driver);
    ~PortLock() noexcept(false);
    PortLock(const PortLock&) = delete;
    PortLock& operator=(const PortLock&) = delete;

private:
    TDriver& driver_;
    bool locked_ = false;
    int uncaught_;
};

} // namespace receiptruns
