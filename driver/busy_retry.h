#pragma once
// A register still busy with the previous command answers so and does nothing with the new one: a
// printing command while the printer is still at the previous print (80), a line while the print
// buffer is full (75), a document while the storage still writes the previous one (50). The
// callers send the command again after a pause until it is taken or their bound is reached, and
// then go on with the last answer (a run ends on it). One pause serves the whole program, so that
// tests put in one that does not wait.

#include <cstdint>
#include <functional>

namespace busyretry {

inline constexpr int32_t kPrinterBusy = 80;
inline constexpr int32_t kPrintBufferFull = 75;
inline constexpr int32_t kStorageBusy = 50;

// The pause between two calls (milliseconds).
inline constexpr int kPauseMs = 50;
// The bounds, in pauses: a few short ones (the driver's wrapped printing and the wizard's storage
// commands, five calls in all), or the time a register takes for a long print (30 seconds), for
// a run that waits the printer out between its printing commands.
inline constexpr int kShortPauses = 4;
inline constexpr int kLongPauses = 600;

// The printer busy (80) or its buffer full (75).
bool PrinterBusy(int32_t code);

// Calls `call` while `busy` holds for its answer, with a pause and then `afterPause` (a run's
// stop check, which ends the retries by throwing) between two calls, at most `maxPauses` pauses;
// returns the last answer.
int32_t CallWhileBusy(const std::function<int32_t()>& call, const std::function<bool(int32_t)>& busy, int maxPauses,
                      const std::function<void()>& afterPause = {});
// The same while the answer is `busyCode`.
int32_t CallWhileBusy(const std::function<int32_t()>& call, int32_t busyCode, int maxPauses,
                      const std::function<void()>& afterPause = {});
// Waits out a busy printer (PrinterBusy) for as long as a long print takes.
int32_t CallWhilePrinting(const std::function<int32_t()>& call, const std::function<void()>& afterPause = {});

// One pause of `ms` milliseconds: the test's, else the default.
void Pause(int ms);

// The pause: waits `ms` milliseconds. By default the main thread processes the window's messages
// but the user's input meanwhile (the window repaints; a click waits for the run to take it
// between its steps), and any other thread sleeps. Tests put in one that does not wait; an empty
// one puts the default back. Returns the previous one.
using PauseFunction = std::function<void(int ms)>;
PauseFunction SetPause(PauseFunction pause);

class ScopedPause {
public:
    explicit ScopedPause(PauseFunction pause) : previous_(SetPause(std::move(pause))) {}
    ~ScopedPause() { SetPause(std::move(previous_)); }
    ScopedPause(const ScopedPause&) = delete;
    ScopedPause& operator=(const ScopedPause&) = delete;

private:
    PauseFunction previous_;
};

} // namespace busyretry
