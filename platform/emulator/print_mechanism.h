#pragma once
// The register's print mechanism. A command that prints is answered once the register has taken
// it: its lines go to the paper log at once, and the mechanism works through them afterwards at
// the register's pace (EmulatorProfile::printLinesPerSecond; 0 prints at once), by the emulator's
// steady clock (emulator_clock.h) as it stands when the mechanism is asked. A test may hold the
// mechanism: it then prints nothing further until it is let go, so the state while printing can be
// read without a clock.

#include "platform/emulator/emulator_clock.h"

#include <chrono>
#include <cstdint>
#include <optional>

namespace emu {

// The longest a caller waits for the printer: a call that printed returns when its lines are
// printed or after this long, whichever comes first, and a printing command is taken only when
// the printer will be free within it (else the register answers 80, still printing). The wait
// for printing waits as long as its caller asks (ConnectionTimeout), this long when it asks
// nothing.
inline constexpr std::chrono::milliseconds kLongestPrinterWait{800};

class PrintMechanism {
public:
    using Clock = clock::Clock;

    explicit PrintMechanism(int linesPerSecond) : linesPerSecond_(linesPerSecond) {}

    // Lines given to print: behind those still printing, or from `now` when it is idle.
    void take(uint64_t lines, Clock::time_point now = clock::now());
    // Lines taken and not printed yet.
    uint64_t pending(Clock::time_point now = clock::now()) const;
    bool printing(Clock::time_point now = clock::now()) const { return pending(now) > 0; }
    // How long the lines taken still print; none while held with lines to print.
    std::optional<std::chrono::microseconds> timeLeft(Clock::time_point now = clock::now()) const;
    // Whether the printer is free within `limit`: never while held with lines to print.
    bool freeWithin(std::chrono::microseconds limit, Clock::time_point now = clock::now()) const;
    // Whether a printing command is taken now: the printer is free within kLongestPrinterWait.
    bool takesCommand(Clock::time_point now = clock::now()) const { return freeWithin(kLongestPrinterWait, now); }
    // How long the caller of a call that printed, or of the wait for printing, waits: until the
    // printer is free, at most `limit`; nothing while held (a test reads the state).
    std::chrono::microseconds callerWait(std::chrono::microseconds limit = kLongestPrinterWait,
                                         Clock::time_point now = clock::now()) const;

    void hold(bool on, Clock::time_point now = clock::now());
    bool held() const { return held_; }

private:
    int linesPerSecond_ = 0;
    // The lines of the run under way, taken since the mechanism was last idle, and when the run
    // began; a hold keeps what is left as a run that begins when it is let go.
    uint64_t runLines_ = 0;
    Clock::time_point runStart_{};
    bool held_ = false;
};

} // namespace emu
