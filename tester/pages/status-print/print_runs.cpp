#include "tester/pages/status-print/print_runs.h"

#include "driver/busy_retry.h"
#include "driver/untdriver.h"

namespace printRuns {

int32_t WhenFree(TDriver& d, Command command, const std::function<void()>& step, const std::function<bool()>& stopped)
{
    return busyretry::CallWhileBusy(
        [&d, command] { return (d.*command)(); },
        [&stopped](int32_t code) { return busyretry::PrinterBusy(code) && !(stopped && stopped()); },
        busyretry::kLongPauses, step);
}

void CheckWhenFree(TDriver& d, Command command, const std::function<void()>& step)
{
    TDriver::Check(WhenFree(d, command, step));
}

} // namespace printRuns
