// What the register's reserve tables change for the pages that read tables by number: the
// registration page writes the time zone into 17/1/66 and reads the FFD version from 17/1/17.
// On the new table layout table 17 is a reserve of one field, so both steps answer "field out of
// range" (114, where a missing table answered 93), and the registration stops there as before.
#include "tests/support/page_test_fixture.h"

#include "platform/emulator/emulator_codes.h"
#include "tester/pages/fiscal-storage/fmu_fn_fiscalization.h"

#include <QComboBox>

namespace {

using emu::EmulatorControl;
using kelvane::DriverVariant;
using kelvane::Method;
using kelvane::Prop;

class ReserveTablesTest : public PageTest {
protected:
    void SetUp() override
    {
        PageTest::SetUp();
        EmulatorControl::presetModelParam(28, true);       // the new table layout
        EmulatorControl::presetModelParam(32, int32_t(0)); // a model that writes fields 21 and 22
        device([](emu::EmulatedDevice& d) { d.fsLifeState = 1; });
    }

    // The last call of the journal with its table address and result.
    static void expectLastCall(Method m, int table, int field, int32_t result)
    {
        const auto journal = EmulatorControl::journal();
        ASSERT_FALSE(journal.empty());
        const emu::JournalEntry& last = journal.back();
        EXPECT_EQ(last.method, m);
        EXPECT_EQ(last.written(Prop::TableNumber), DriverVariant(int32_t(table)));
        EXPECT_EQ(last.written(Prop::FieldNumber), DriverVariant(int32_t(field)));
        EXPECT_EQ(last.result, result);
    }
};

TEST_F(ReserveTablesTest, RegistrationStopsAtTheTimeZoneOfTheReserveTable17)
{
    TfmFNFiscalization* page = open<TfmFNFiscalization>();
    ASSERT_NE(page, nullptr);
    page->cbTimeZone->setCurrentIndex(1);
    page->btnFNBuildRegistrationReport->click();
    expectLastCall(Method::WriteTable, 17, 66, emu::codes::kInvalidValue);
    EXPECT_FALSE(EmulatorControl::calledMethods().contains(QStringLiteral("FNBuildRegistrationReport")));
}

TEST_F(ReserveTablesTest, ReregistrationStopsAtTheFfdVersionOfTheReserveTable17)
{
    TfmFNFiscalization* page = open<TfmFNFiscalization>();
    ASSERT_NE(page, nullptr);
    device([](emu::EmulatedDevice& d) { d.fsLifeState = 3; });
    page->btnFNBuildReregistrationReport->click();
    expectLastCall(Method::ReadTable, 17, 17, emu::codes::kInvalidValue);
    EXPECT_FALSE(EmulatorControl::calledMethods().contains(QStringLiteral("FNBuildReregistrationReport")));
    EXPECT_EQ(panel(), panelText(emu::codes::kInvalidValue));
}

} // namespace
