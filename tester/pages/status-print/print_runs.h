#pragma once
// The printing commands of a run that sends several of them. A register still printing an
// earlier long print (a document copy, a report, the control tape) refuses every printing command
// with 80 and does nothing; such a run waits the printer out before each of its printing commands
// (driver/busy_retry.h: the command again after a pause, for as long as a long print takes), so
// that it prints whole, and ends on the refusal only when that wait's bound is reached. The pause
// is the program's one (tests put in their own).

#include <cstdint>
#include <functional>

class TDriver;

namespace printRuns {

using Command = int32_t (TDriver::*)();

// Sends the printing command, again after each pause while the printer is still busy (80, 75);
// `step` runs after each pause (the run's window messages and stop check, which ends the wait by
// throwing), and a `stopped` that holds after a pause ends the wait with the busy answer. Returns
// the last answer: a busy one only when the bound was reached or the run was stopped.
int32_t WhenFree(const std::function<int32_t()>& call, const std::function<void()>& step = {},
                 const std::function<bool()>& stopped = {});
int32_t WhenFree(TDriver& d, Command command, const std::function<void()>& step = {},
                 const std::function<bool()>& stopped = {});
// The same, checked: any other failure, and a printer still busy at the bound, ends the run
// silently (SilentAbort) with its answer on the result panel.
void CheckWhenFree(const std::function<int32_t()>& call, const std::function<void()>& step = {});
void CheckWhenFree(TDriver& d, Command command, const std::function<void()>& step = {});

} // namespace printRuns
