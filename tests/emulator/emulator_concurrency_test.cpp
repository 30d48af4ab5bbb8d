// Worker threads share driver objects: every call and property access is serialised inside the
// emulator, so concurrent use never corrupts an instance or the register.
#include "driver/kelvane.h"
#include "platform/emulator/emulator_control.h"

#include <atomic>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

using emu::EmulatorControl;
using kelvane::Kelvane;

namespace {

TEST(EmulatorConcurrency, SharedAndSeparateInstancesFromSeveralThreads)
{
    emu::EmulatorScope scope;
    Kelvane shared;
    constexpr int kThreads = 6;
    constexpr int kRounds = 300;
    std::atomic<int> failures{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&, t] {
            [[maybe_unused]] kelvane::ComThreadScope com;
            Kelvane own; // a worker's own instance on the same port
            for (int i = 0; i < kRounds; ++i) {
                Kelvane& k = (i % 2) ? shared : own;
                k.setStringForPrinting(QStringLiteral("t%1 line %2").arg(t).arg(i));
                if (k.PrintString() != 0)
                    ++failures;
                if (k.GetShortECRStatus() != 0)
                    ++failures;
                // Reads racing with other threads' calls must see whole values.
                const QString d = k.ECRModeDescription();
                if (!d.isEmpty() && !d.startsWith(QStringLiteral("Закрытая")))
                    ++failures;
                (void)k.ECRInput();
                (void)k.ResultCodeDescription();
                if (t == 0 && i % 50 == 0) {
                    k.setConnected(false);
                    EmulatorControl::journal();
                }
            }
        });
    }
    for (std::thread& th : threads)
        th.join();
    EXPECT_EQ(failures.load(), 0);
    EXPECT_EQ(EmulatorControl::paperLines().size(), kThreads * kRounds);
    EXPECT_EQ(EmulatorControl::journal().size(), size_t(kThreads * kRounds * 2));
}

} // namespace
