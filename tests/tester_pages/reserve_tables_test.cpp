// The registration page on the new table layout: the register keeps its settings table 17 there
// too, so the page's time-zone write (17/1/66) and FFD read (17/1/17) reach real fields and the
// registration and re-registration go on to their reports. Reserve tables fill only numbers no
// page uses.
#include "tests/support/page_test_fixture.h"

#include "platform/emulator/area_tables.h"
#include "platform/emulator/emulator_codes.h"
#include "tester/pages/fiscal-storage/fmu_fn_fiscalization.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>

#include <algorithm>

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

    // The first call of the method on that table and field, with its result.
    static void expectCall(Method m, int table, int field, int32_t result)
    {
        const auto journal = EmulatorControl::journal();
        const auto it = std::find_if(journal.begin(), journal.end(), [&](const emu::JournalEntry& e) {
            return e.method == m && e.written(Prop::TableNumber) == DriverVariant(int32_t(table)) &&
                   e.written(Prop::FieldNumber) == DriverVariant(int32_t(field));
        });
        ASSERT_NE(it, journal.end());
        EXPECT_EQ(it->result, result);
    }
};

TEST_F(ReserveTablesTest, RegistrationWritesTheTimeZoneIntoTable17OfTheNewLayout)
{
    TfmFNFiscalization* page = open<TfmFNFiscalization>();
    ASSERT_NE(page, nullptr);
    page->cbTimeZone->setCurrentIndex(1);
    page->edtKKTRegistrationNumber->setText(QStringLiteral("0000000001012345"));
    page->chbTax0->click();
    page->btnFNBeginRegistrationReport->click();
    page->btnFNBuildRegistrationReport->click();
    EXPECT_EQ(panel(), panelText(0));
    DriverVariant zone;
    device([&zone](emu::EmulatedDevice& d) { zone = emu::tableCellValue(d, 17, 1, 66); });
    EXPECT_EQ(zone, DriverVariant(int32_t(2)));
    expectCall(Method::WriteTable, 17, 66, 0);
    EXPECT_EQ(EmulatorControl::calledMethods().last(), QStringLiteral("FNBuildRegistrationReport"));
}

TEST_F(ReserveTablesTest, ReregistrationReadsTheFfdVersionFromTable17OfTheNewLayout)
{
    TfmFNFiscalization* page = open<TfmFNFiscalization>();
    ASSERT_NE(page, nullptr);
    device([](emu::EmulatedDevice& d) { d.fsLifeState = 3; });
    page->edtKKTRegistrationNumber->setText(QStringLiteral("0000000001012345"));
    page->chbTax0->click();
    page->cbReportTypeInt->setCurrentIndex(2); // a re-registration of the registered storage
    page->btnFNBeginRegistrationReport->click();
    page->btnFNBuildReregistrationReport->click();
    EXPECT_EQ(panel(), panelText(0));
    expectCall(Method::ReadTable, 17, 17, 0);
    EXPECT_EQ(EmulatorControl::calledMethods().last(), QStringLiteral("FNBuildReregistrationReport"));
}

} // namespace
