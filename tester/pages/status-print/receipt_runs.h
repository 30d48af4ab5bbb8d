#pragma once
// What the receipt runs of the test-receipt pages share: the driver's port held for the whole run.
// Operations the register answers busy are called again through busyretry (driver/busy_retry.h).

class TDriver;

namespace receiptruns {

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
