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

    // Reached again: what waited goes out at the next exchange with its ticket, and stays sent
    // when the link is cut once more.
    EmulatorControl::withDevice([](emu::EmulatedDevice& d) { emu::operatorLink(d).offline = false; });
    ASSERT_EQ(k.FNGetUnconfirmedDocCount(), 0);
    EXPECT_EQ(k.DocumentCount(), 0); // reached: nothing waits
    k.setDocumentNumber(8);
    EXPECT_EQ(k.FNGetOFDTicketByDocNumber(), 0);
    EmulatorControl::withDevice([](emu::EmulatedDevice& d) { emu::operatorLink(d).offline = true; });
    ASSERT_EQ(k.FNGetUnconfirmedDocCount(), 0);
    EXPECT_EQ(k.DocumentCount(), 0);
}

// The link as a user sets it: another server in the operator table (19/1/1) keeps the
// documents made from then on in the queue; the profile's server written back sends them, with
// their tickets, at the next status query.
TEST_F(FnDocuments, AnotherOperatorServerKeepsNewDocumentsUnsentUntilItIsSetBack)
{
    const auto writeServer = [this](const QString& server) {
        k.setTableNumber(19);
        k.setRowNumber(1);
        k.setFieldNumber(1);
        k.setValueOfFieldString(server);
        return k.WriteTable();
    };
    const auto unsent = [this] {
        EXPECT_EQ(k.FNGetInfoExchangeStatus(), 0);
        return k.MessageCount();
    };
    EXPECT_EQ(unsent(), 0) << "the shipped register reaches its operator";

    ASSERT_EQ(writeServer(QStringLiteral("ofd.other.test")), 0);
    EXPECT_EQ(unsent(), 0) << "what went out stays sent";
    ASSERT_EQ(k.OpenSession(), 0);
    const int32_t opened = k.DocumentNumber();
    EXPECT_EQ(unsent(), 1);
    EXPECT_EQ(k.DocumentNumber(), opened);
    EXPECT_EQ(k.InfoExchangeStatus() & 0x02, 0x02);
    ASSERT_EQ(k.FNGetUnconfirmedDocCount(), 0);
    EXPECT_EQ(k.DocumentCount(), 1);
    k.setDocumentNumber(opened);
    EXPECT_EQ(k.FNGetOFDTicketByDocNumber(), 8) << "no ticket while it waits";

    // The profile's server again, as a user types it: the document goes out at the next query.
    ASSERT_EQ(writeServer(QStringLiteral(" OFD.test ")), 0);
    EXPECT_EQ(unsent(), 0);
    k.setDocumentNumber(opened);
    EXPECT_EQ(k.FNGetOFDTicketByDocNumber(), 0);
}

// The profile names the operator's server (the operator table starts with it) and whether the
// operator answers at all.
TEST(OperatorLink, TheProfileNamesTheServerAndWhetherTheOperatorAnswers)
{
    struct Case {
        const char* name;
        QByteArray ini;
        const char* server;
        int unsentAfterADocument;
    } cases[] = {
        {"shipped", "", "ofd.test", 0},
        {"another server, in the table from the start", "[Operator]\nServer=ofd.example.ru\n", "ofd.example.ru", 0},
        // The storage's unconfirmed correction form waits with the new document.
        {"the operator does not answer", "[Operator]\nOnline=false\n", "ofd.test", 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const emu::EmulatorProfile p = emu::EmulatorProfile::fromIniText(c.ini, emu::EmulatorProfile::defaults());
        emu::EmulatorScope scope(p);
        Kelvane k;
        k.setTableNumber(19);
        k.setRowNumber(1);
        k.setFieldNumber(1);
        ASSERT_EQ(k.ReadTable(), 0);
        EXPECT_EQ(k.ValueOfFieldString(), QString::fromLatin1(c.server));
        ASSERT_EQ(k.OpenSession(), 0);
        ASSERT_EQ(k.FNGetInfoExchangeStatus(), 0);
        EXPECT_EQ(k.MessageCount(), c.unsentAfterADocument);
    }
}

} // namespace
