#pragma once
// A page test against a register that may still be printing: the waits for the printer do not
// wait. Their pauses are counted, the held printer is let go at the pause `letGoAt_` (never at 0),
// and `atPause_` runs in each.

#include "tests/support/held_printer.h"
#include "tests/support/page_test_fixture.h"

#include "driver/busy_retry.h"

#include <functional>

class BusyPrinterPageTest : public PageTest {
public:
    template <class Page>
    Page* page()
    {
        return open<Page>();
    }

protected:
    int pauses_ = 0;
    int letGoAt_ = 0;
    std::function<void(int)> atPause_;
    busyretry::ScopedPause pause_{[this](int ms) {
        EXPECT_EQ(ms, busyretry::kPauseMs);
        ++pauses_;
        if (pauses_ == letGoAt_)
            emu::EmulatorControl::holdPrinting(false);
        if (atPause_)
            atPause_(pauses_);
    }};

    // The register still printing the control tape: the journal, the paper and the pauses start
    // empty.
    void busyPrinter()
    {
        testsupport::startHeldControlTape(Driver());
        pauses_ = 0;
        dialogs_.clear();
    }
};
