#pragma once
// A register still printing: the control tape of a printed line is under way on a held print
// mechanism, so the state while printing is read without a clock. The journal and the paper log
// start empty after it.

#include "driver/kelvane.h"
#include "platform/emulator/emulator_control.h"

#include <gtest/gtest.h>

namespace testsupport {

inline void startHeldControlTape(kelvane::Kelvane& k)
{
    k.setStringForPrinting(QStringLiteral("лента"));
    ASSERT_EQ(k.PrintString(), 0);
    emu::EmulatorControl::holdPrinting();
    k.setOperationType(0);
    ASSERT_EQ(k.JournalOperation(), 0);
    emu::EmulatorControl::clearJournal();
    emu::EmulatorControl::clearPaper();
}

} // namespace testsupport
