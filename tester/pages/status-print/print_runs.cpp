/*
 * Wraps busyretry's wait so that a printing command is sent again while the printer answers busy.
 * The TDriver overloads bind a member command, and the checked forms pass the final answer to
 * TDriver::Check.
 */
#include "tester/pages/status-print/print_runs.h"

#include "driver/busy_retry.h"
#include "driver/untdriver.h"

namespace printRuns {

int32_t WhenFree(const std::function<int32_t()>& call, const std::function<void()>& step,
                 const std::function<bool()>& stopped)
{
    // An empty stopped never ends the wait; once stopped holds, the busy answer becomes final.
    return busyretry::WaitWhileBusy(
        call, [&stopped](int32_t code) { return busyretry::PrinterBusy(code) && !(stopped && stopped()); },
        busyretry::PrinterWaitText(), step);
}

int32_t WhenFree(TDriver& d, Command command, const std::function<void()>& step, const std::function<bool()>& stopped)
{
    return WhenFree([&d, command] { return (d.*command)(); }, step, stopped);
}

void CheckWhenFree(const std::function<int32_t()>& call, const std::function<void()>& step)
{
    TDriver::Check(WhenFree(call, step));
}

void CheckWhenFree(TDriver& d, Command command, const std::function<void()>& step)
{
    CheckWhenFree([&d, command] { return (d.*command)(); }, step);
}

} // namespace printRuns
