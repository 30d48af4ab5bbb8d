#pragma once
// The emulator's steady clock, which the register's pace is measured on: the computer's, or for
// tests one that stands still and moves on only by the waits of the callers (a call's pace, the
// wait for printing), so that a print at the register's speed is read without sleeping.

#include <chrono>

namespace emu::clock {

using Clock = std::chrono::steady_clock;

Clock::time_point now();
// A caller's wait for the register: it sleeps, or moves the test clock on.
void wait(std::chrono::microseconds d);
// The test clock on (standing where the computer's clock is now) or off.
void useTestClock(bool on);

} // namespace emu::clock
