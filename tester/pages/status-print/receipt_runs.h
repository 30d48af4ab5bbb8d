#pragma once
// What the receipt runs of the test-receipt pages share: the driver's port held for the whole run,
// and the printer waited out. Operations the register answers busy are called again through
// busyretry (driver/busy_retry.h).

#include <cstdint>
#include <functional>

class LongRun;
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

// A printing command of the run (a receipt's command, a line, the wait for printing): called
// again while the printer is still at an earlier print (print_runs.h), with the run's step between
// the calls so that its stop button works, then checked: a printer still busy when the wait gives
// up ends the run on that refusal, and nothing after it is sent.
void CheckPrinting(const LongRun& run, const std::function<int32_t()>& call);

} // namespace receiptruns
