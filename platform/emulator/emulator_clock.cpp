/*
 * Gives a clock that is either the steady clock or a test clock that only wait() moves on; its
 * whole state is two atomics.
 */
#include "platform/emulator/emulator_clock.h"

#include <QThread>

#include <atomic>

namespace emu::clock {

namespace {

std::atomic<bool> testClockOn{false};
// The test clock's reading, in the steady clock's ticks.
std::atomic<Clock::rep> testTicks{0};

} // namespace

Clock::time_point now()
{
    if (testClockOn.load())
        return Clock::time_point(Clock::duration(testTicks.load()));
    return Clock::now();
}

void wait(std::chrono::microseconds d)
{
    if (d.count() <= 0)
        return;
    if (testClockOn.load()) {
        // With the test clock on, wait(1500us) moves the reading 1.5 ms on and does not sleep.
        testTicks.fetch_add(std::chrono::duration_cast<Clock::duration>(d).count());
        return;
    }
    QThread::usleep(static_cast<unsigned long>(d.count()));
}

void useTestClock(bool on)
{
    // Setting the ticks to the real time before switching on keeps now() from jumping back.
    if (on)
        testTicks.store(Clock::now().time_since_epoch().count());
    testClockOn.store(on);
}

} // namespace emu::clock
