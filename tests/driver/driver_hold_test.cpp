// The hold on the driver object: recursive on one thread, another thread waits for the last level
// to go, and a release lets a waiting thread in around a join and takes every level back.
#include "driver/untdriver.h"
#include "tests/support/thread_gate.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace {

using testsupport::ThreadGate;

// Tells when a thread finds the driver held and waits for it.
class DriverHoldTest : public ::testing::Test {
protected:
    DriverHoldTest() { waiting_.open(); }

    ThreadGate waiting_;
    ScopedDriverWaitHook hook_{[this] { waiting_.pass(); }};
};

TEST_F(DriverHoldTest, AnotherThreadWaitsUntilTheLastLevelIsLetGo)
{
    std::atomic<bool> taken{false};
    std::thread other;
    {
        const DriverHold outer;
        {
            const DriverHold inner; // the same thread takes it again at once
        }
        other = std::thread([&] {
            const DriverHold hold;
            taken = true;
        });
        ASSERT_TRUE(waiting_.waitArrival());
        EXPECT_FALSE(taken.load()) << "still held by the outer level";
    }
    other.join();
    EXPECT_TRUE(taken.load());
}

TEST_F(DriverHoldTest, AReleaseLetsAWaitingThreadInForAJoinAndTakesEveryLevelBack)
{
    const DriverHold outer;
    const DriverHold inner;
    std::atomic<int> steps{0};
    std::thread worker([&] {
        const DriverHold hold;
        ++steps;
    });
    ASSERT_TRUE(waiting_.waitArrival());
    {
        const DriverHoldRelease release;
        worker.join(); // would never end while the joining thread holds the driver
    }
    EXPECT_EQ(steps.load(), 1);

    // Both levels are back: a new thread waits again.
    ThreadGate again;
    again.open();
    const ScopedDriverWaitHook hook([&] { again.pass(); });
    std::atomic<bool> taken{false};
    std::thread late([&] {
        const DriverHold hold;
        taken = true;
    });
    EXPECT_TRUE(again.waitArrival());
    EXPECT_FALSE(taken.load());
    {
        const DriverHoldRelease release;
        late.join();
    }
    EXPECT_TRUE(taken.load());
}

TEST_F(DriverHoldTest, AReleaseWithoutAHoldDoesNothing)
{
    {
        const DriverHoldRelease release;
    }
    std::atomic<bool> taken{false};
    std::thread other([&] {
        const DriverHold hold;
        taken = true;
    });
    other.join();
    EXPECT_TRUE(taken.load());
    EXPECT_FALSE(waiting_.arrived()) << "nothing held the driver";
}

} // namespace
