/*
 * Holds the driver's port for the length of a run's scope, and sends each printing command through
 * printRuns' wait for a free printer, calling the run's step between tries.
 */
#include "tester/pages/status-print/receipt_runs.h"

#include "common/errors.h"
#include "driver/untdriver.h"
#include "tester/long_run.h"
#include "tester/pages/status-print/print_runs.h"

#include <exception>

namespace receiptruns {

PortLock::PortLock(TDriver& driver) : driver_(driver), uncaught_(std::uncaught_exceptions())
{
    Check(driver_.LockPort());
    locked_ = true;
}

PortLock::~PortLock() noexcept(false)
{
    if (!locked_)
        return;
    // No exception has begun since construction, so an unlock failure leaves from here. During
    // unwinding it is swallowed instead, because a second exception leaving a destructor would
    // call std::terminate.
    if (std::uncaught_exceptions() == uncaught_) {
        driver_.UnlockPort();
        return;
    }
    // Leaving on an exception: that one goes on, whatever the unlock meets.
    try {
        driver_.UnlockPort();
    } catch (...) {
    }
}

void CheckPrinting(const LongRun& run, const std::function<int32_t()>& call)
{
    printRuns::CheckWhenFree(call, [&run] { run.step(); });
}

} // namespace receiptruns
