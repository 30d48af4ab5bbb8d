#pragma once
// Shared by the tests of the service pages' workers and helpers: a fresh emulated register with
// a driver object of the test program's kind, and waiting for events without sleeping.

#include "driver/untdriver.h"
#include "platform/emulator/emulator_control.h"
#include "tests/support/event_wait.h"

#include <gtest/gtest.h>

namespace testsupport {

// How many calls of the method the journal holds.
inline int countCalls(kelvane::Method m)
{
    int n = 0;
    for (const emu::JournalEntry& e : emu::EmulatorControl::journal())
        n += e.method == m ? 1 : 0;
    return n;
}

} // namespace testsupport

class EmulatedDriverTest : public ::testing::Test {
protected:
    emu::EmulatorScope scope_;
    TDriver d_;
};
