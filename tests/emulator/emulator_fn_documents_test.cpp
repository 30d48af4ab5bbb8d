// The archive's documents as the storage gives them out: every kind read as TLV records that
// add up to the length announced and end on 8, as text with one line per field, and the queue of
// documents waiting for the operator's ticket.
#include "driver/kelvane.h"
#include "platform/emulator/area_fn_documents.h"
#include "platform/emulator/emulated_device.h"
#include "platform/emulator/emulator_control.h"
#include "platform/emulator/fiscal_model.h"

#include "common/code_pages.h"

#include <gtest/gtest.h>

namespace {

using emu::EmulatorControl;
using kelvane::Kelvane;

class FnDocuments : public ::testing::Test {
protected:
    emu::EmulatorScope scope;
    Kelvane k;
};

TEST_F(FnDocuments, EveryKindReadsAsWellFormedRecordsAndAsText)
{
    EmulatorControl::withDevice([](emu::EmulatedDevice& d) { d.fsLifeState = 7; }); // closed: 8 kinds
    ASSERT_EQ(k.FNGetStatus(), 0);
    const int last = k.DocumentNumber();
    ASSERT_EQ(last, 8);
    for (int n = 1; n <= last; ++n) {
        SCOPED_TRACE(n);
        k.setDocumentNumber(n);
        ASSERT_EQ(k.FNRequestFiscalDocumentTLV(), 0);
        const int length = k.DataLength();
        int read = 0;
        int records = 0;
        while (k.FNReadFiscalDocumentTLV() == 0) {
            const QByteArray r = cp1251::fromUnicode(k.TLVData());
            ASSERT_GE(r.size(), 4);
            const int size = uint8_t(r[2]) | uint8_t(r[3]) << 8;
            EXPECT_EQ(size, r.size() - 4);
            read += int(r.size());
            ++records;
        }
        EXPECT_EQ(k.ResultCode(), 8);
        EXPECT_EQ(read, length);

        k.setRequestDocumentType(0);
        k.setShowTagNumber(true);
        ASSERT_EQ(k.FNGetDocumentAsString(), 0);
        EXPECT_EQ(k.StringForPrinting().split('\n').size(), records + 1); // the title, a line each
    }
    k.setDocumentNumber(last + 1);
    EXPECT_EQ(k.FNRequestFiscalDocumentTLV(), 8);
}

TEST_F(FnDocuments, TheQueueFollowsTheTicketsWhileTheOperatorIsOutOfReach)
{
    ASSERT_EQ(k.FNGetUnconfirmedDocCount(), 0);
    EXPECT_EQ(k.DocumentCount(), 0); // reached: nothing waits
    EmulatorControl::withDevice([](emu::EmulatedDevice& d) {
        emu::operatorLink(d).offline = true;
        d.session.open();
    });
    ASSERT_EQ(k.FNGetInfoExchangeStatus(), 0);
    EXPECT_EQ(k.MessageCount(), 2); // the correction form and the new session report
    EXPECT_EQ(k.DocumentNumber(), 7);
    k.setDocumentNumber(8);
    EXPECT_EQ(k.FNGetOFDTicketByDocNumber(), 8); // no ticket yet
    EmulatorControl::withDevice([](emu::EmulatedDevice& d) { d.archive().confirm(7); });
    ASSERT_EQ(k.FNGetInfoExchangeStatus(), 0);
    EXPECT_EQ(k.MessageCount(), 1);
    EXPECT_EQ(k.DocumentNumber(), 8);
    k.setDocumentNumber(7);
    ASSERT_EQ(k.FNGetOFDTicketByDocNumber(), 0);
    EXPECT_EQ(cp1251::fromUnicode(k.FiscalSignOFD()).size(), 18);
}

} // namespace
