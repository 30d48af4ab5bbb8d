#pragma once
// A register still busy with the previous command answers so and does nothing with the new one: a
// printing command while the printer is still at the previous print (80), a line while the print
// buffer is full (75), a document while the storage still writes the previous one (50). The
// callers send the command again after a pause until it is taken or their bound is reached, and
// then go on with the last answer (a run ends on it). One pause serves the whole program, so that
// tests put in one that does not wait.

#include <QString>

#include <chrono>
#include <cstdint>
#include <functional>

namespace busyretry {

inline constexpr int32_t kPrinterBusy = 80;
inline constexpr int32_t kPrintBufferFull = 75;
inline constexpr int32_t kStorageBusy = 50;

// The pause between two calls (milliseconds).
inline constexpr int kPauseMs = 50;
// The bounds: a few short pauses (the driver's wrapped printing and the wizard's storage commands,
// five calls in all), or the time a register takes for a long print, for a run that waits the
// printer out between its printing commands: 30 seconds by the clock, and never fewer pauses than
// fill that time (kLongPauses, what a wait with pauses that take no time makes).
inline constexpr int kShortPauses = 4;
inline constexpr std::chrono::milliseconds kLongWait{30000};
inline constexpr int kLongPauses = int(kLongWait.count() / kPauseMs);

// The printer busy (80) or its buffer full (75).
bool PrinterBusy(int32_t code);

// What a long wait says on the window while it lasts.
QString PrinterWaitText();
QString StorageWaitText();
// The same of the cancel of a document a stopped or closed press began: the window says what it
// still waits for after its stop.
QString CancelWaitText();

// Calls `call` while `busy` holds for its answer, with a pause and then `afterPause` (a run's
// stop check, which ends the retries by throwing) between two calls, at most `maxPauses` pauses;
// returns the last answer.
int32_t CallWhileBusy(const std::function<int32_t()>& call, const std::function<bool(int32_t)>& busy, int maxPauses,
                      const std::function<void()>& afterPause = {});
// What ends a long wait before its bound: a window the user closes (a run's stop ends it through
// `afterPause`), or nothing (the cancel of a document that a stopped or closed run began, which
// must not end where the run ended: it has no `afterPause` either).
enum class WaitEnd { BoundOrClose, BoundOnly };
// The long wait: the same for at most kLongWait, while the window says what it waits for (`text`)
// and stays live; a window the user closes meanwhile ends it, unless `end` is BoundOnly (the run's
// stop ends it through `afterPause`). Returns the last answer: a busy one when the wait ended
// unanswered.
int32_t WaitWhileBusy(const std::function<int32_t()>& call, const std::function<bool(int32_t)>& busy,
                      const QString& text, const std::function<void()>& afterPause = {},
                      WaitEnd end = WaitEnd::BoundOrClose);
// The long wait while the answer is `busyCode` (80 the printer, 50 the storage).
int32_t WaitWhileBusy(const std::function<int32_t()>& call, int32_t busyCode,
                      const std::function<void()>& afterPause = {});
// The long wait for a busy printer (PrinterBusy).
int32_t CallWhilePrinting(const std::function<int32_t()>& call, const std::function<void()>& afterPause = {});
// The cancel of a document that a press began and did not end: a busy printer is waited out with
// the long wait, which neither a stop nor the window's close that ended the press ends
// (WaitEnd::BoundOnly).
int32_t CancelWhilePrinting(const std::function<int32_t()>& cancel);

// One pause of `ms` milliseconds: the test's, else the default.
void Pause(int ms);

// The pause: waits `ms` milliseconds. By default the main thread processes the window's messages
// meanwhile as an operation under way does (common/input_gate.h: the window repaints, a run's stop
// button works, the user's other input is dropped), and any other thread sleeps. Tests put in one
// that does not wait; an empty one puts the default back. Returns the previous one.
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
