#pragma once
// The fiscal tags the emulated register has taken, and a receipt to send them into, for the tests
// of the tag engine and of the pages that send tags.

#include "platform/emulator/area_tags.h"
#include "platform/emulator/emulator_control.h"
#include "platform/emulator/fiscal_model.h"

#include <gtest/gtest.h>

#include <vector>

namespace testsupport {

// The first register with its session open and a receipt open on it holding one item.
inline void openReceiptWithItem()
{
    emu::EmulatorControl::withDevice([](emu::EmulatedDevice& d) {
        d.sessionOpen = true;
        ASSERT_EQ(d.document.open(0), 0);
        ASSERT_EQ(d.document.addOperation(), 0);
    });
}

// Every tag sent into a receipt so far, in order.
inline std::vector<emu::SentFiscalTag> sentTags()
{
    std::vector<emu::SentFiscalTag> tags;
    emu::EmulatorControl::withDevice([&tags](emu::EmulatedDevice& d) { tags = d.state<emu::FiscalTagsState>().sent; });
    return tags;
}

// A composite begun and not sent.
inline bool compositeOpen()
{
    bool open = false;
    emu::EmulatorControl::withDevice(
        [&open](emu::EmulatedDevice& d) { open = d.state<emu::FiscalTagsState>().container.has_value(); });
    return open;
}

} // namespace testsupport
