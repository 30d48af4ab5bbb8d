#pragma once
// Sessions of the emulated register with receipts in them, made through its fiscal model, for the
// tests that read them back (reports, sums, the receipt database).

#include "platform/emulator/emulated_device.h"

#include <gtest/gtest.h>

#include <initializer_list>

namespace testsupport {

struct Receipt {
    int operation; // 1 sale, 2 return of sale, 3 buy, 4 return of buy
    kelvane::Currency summ;
};

// Opens a session, closes a receipt of each operation and sum in it, and closes the session (the
// storage's history comes first, so the session follows the archive's).
inline void addSession(emu::EmulatedDevice& d, std::initializer_list<Receipt> receipts)
{
    d.archive();
    ASSERT_EQ(d.session.open().code, 0);
    for (const Receipt& r : receipts) {
        ASSERT_EQ(d.document.open(0), 0);
        ASSERT_EQ(d.document.addOperation(), 0);
        emu::FiscalDocument doc;
        doc.operationType = r.operation;
        doc.summ = r.summ;
        ASSERT_EQ(d.document.close(doc).code, 0);
    }
    ASSERT_EQ(d.session.close().code, 0);
}

} // namespace testsupport
