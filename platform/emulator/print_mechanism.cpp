/*
 * Models printing as one run of lines that starts at runStart_ and is consumed at linesPerSecond_.
 * pending derives the unprinted count from elapsed time, and timeLeft, freeWithin and callerWait
 * are built on it. take extends the current run or starts a new one. hold freezes what is left, so
 * it resumes as a fresh run when released.
 */
#include "platform/emulator/print_mechanism.h"

#include <algorithm>

namespace emu {

namespace {

constexpr int64_t kMicrosecondsPerSecond = 1000000;

} // namespace

uint64_t PrintMechanism::pending(Clock::time_point now) const
{
    if (held_)
        return runLines_;
    if (linesPerSecond_ <= 0 || runLines_ == 0)
        return 0;
    // A clock reading before runStart_ counts as no time passed. Example: 10 lines at 4 per second
    // after 1.5 s gives 1500000*4/1000000 = 6 printed and 4 pending.
    const int64_t elapsedUs =
        std::max<int64_t>(0, std::chrono::duration_cast<std::chrono::microseconds>(now - runStart_).count());
    const auto printed = uint64_t(elapsedUs) * uint64_t(linesPerSecond_) / kMicrosecondsPerSecond;
    return runLines_ - std::min(runLines_, printed);
}

void PrintMechanism::take(uint64_t lines, Clock::time_point now)
{
    // An idle mechanism starts a new run now, so time spent idle is not credited against the new
    // lines.
    if (pending(now) == 0) {
        runLines_ = 0;
        runStart_ = now;
    }
    runLines_ += lines;
}

std::optional<std::chrono::microseconds> PrintMechanism::timeLeft(Clock::time_point now) const
{
    // The idle check comes before the hold check, so a held mechanism with nothing left still
    // reports zero.
    if (pending(now) == 0)
        return std::chrono::microseconds{0};
    if (held_)
        return std::nullopt;
    // Rounded up: once this much has passed, the last line is printed.
    const auto runUs = int64_t((runLines_ * kMicrosecondsPerSecond + uint64_t(linesPerSecond_) - 1) /
                               uint64_t(linesPerSecond_));
    // linesPerSecond_ is positive here, because pending returned nonzero without a hold. Example:
    // 10 lines at 3 per second give (10000000+2)/3 = 3333334 µs.
    const auto left = runStart_ + std::chrono::microseconds(runUs) - now;
    return std::max(std::chrono::microseconds{0}, std::chrono::ceil<std::chrono::microseconds>(left));
}

bool PrintMechanism::freeWithin(std::chrono::microseconds limit, Clock::time_point now) const
{
    const std::optional<std::chrono::microseconds> left = timeLeft(now);
    return left && *left <= limit;
}

std::chrono::microseconds PrintMechanism::callerWait(std::chrono::microseconds limit, Clock::time_point now) const
{
    const std::optional<std::chrono::microseconds> left = timeLeft(now);
    // When held with lines left, the caller does not wait, so a test can read the state at once.
    if (!left)
        return std::chrono::microseconds{0};
    return std::min<std::chrono::microseconds>(*left, limit);
}

void PrintMechanism::hold(bool on, Clock::time_point now)
{
    if (on == held_)
        return;
    // Going on hold keeps only the unprinted lines. Resetting runStart_ on either change means
    // held time is never counted as printing.
    if (on)
        runLines_ = pending(now);
    held_ = on;
    runStart_ = now;
}

} // namespace emu
