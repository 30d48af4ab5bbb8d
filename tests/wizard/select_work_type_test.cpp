// The work-type page against the emulator.
#include "wizard_window_fixture.h"

#include "common/guard.h"
#include "wizard/fmu_select_work_type.h"
#include "wizard/page_list.h"

#include <QLabel>
#include <QListWidget>

using namespace wizard;
using namespace wizardtest;
using emu::EmulatorControl;
using kelvane::Method;
using Kind = testsupport::ScriptedDialogs::Kind;

namespace {

// show() runs FormShow under runGuarded and returns the page. FormShow reads from the emulator
// each time, so a test presets values before calling it.
class WorkTypeTest : public WizardWindowTest {
protected:
    TfmSelectWorkType* show()
    {
        auto* p = page<TfmSelectWorkType>();
        runGuarded([p] { p->FormShow(); });
        return p;
    }
};

// Parameter 73 read as 0 gives five items and OFDEnabled false; read as 19 it gives six, the
// operator-link item last. Six rather than eleven after the second show means the list is rebuilt,
// not appended. FormShow leaves the connection closed.
TEST_F(WorkTypeTest, SixthItemOnlyWithTheOperatorTable)
{
    EmulatorControl::presetModelParam(73, int32_t(0));
    auto* p = show();
    EXPECT_EQ(p->listBox->count(), 5);
    EXPECT_FALSE(Controller().RegParams.OFDEnabled);
    EXPECT_EQ(p->listBox->currentRow(), 0);
    EXPECT_EQ(p->listBox->item(4)->text(), QStringLiteral("Закрытие архива ФН"));

    EmulatorControl::presetModelParam(73, int32_t(19));
    p = show();
    EXPECT_EQ(p->listBox->count(), 6);
    EXPECT_TRUE(Controller().RegParams.OFDEnabled);
    EXPECT_EQ(p->listBox->item(5)->text(), QStringLiteral("Настройка связи с ОФД"));
    EXPECT_EQ(p->PrevPage, window->Pages().GetItem(0));
    EXPECT_EQ(EmulatorControl::calledMethods().last(), QStringLiteral("Disconnect"));
}

// FormShow wipes RegParams (INN empty, FFD 255). Each Next overwrites the flags from the row: row
// 2 sets NewFN and clears FirstTime, row 0 does the reverse, row 5 sets IsOFDSettingMode and row 3
// clears it.
TEST_F(WorkTypeTest, ShowClearsTheRecordAndRegistrationForgetsAnEarlierReplacement)
{
    auto& rp = Controller().RegParams;
    rp.INN = QStringLiteral("7707083893");
    rp.FFD = 4;
    auto* p = show();
    EXPECT_TRUE(rp.INN.isEmpty());
    EXPECT_EQ(rp.FFD, 255);
    p->listBox->setCurrentRow(2);
    p->Next();
    EXPECT_TRUE(rp.NewFN);
    EXPECT_FALSE(rp.FirstTime);
    p->listBox->setCurrentRow(0);
    p->Next();
    EXPECT_TRUE(rp.FirstTime);
    EXPECT_FALSE(rp.NewFN);
    p->listBox->setCurrentRow(5);
    p->Next();
    EXPECT_TRUE(Controller().IsOFDSettingMode);
    p->listBox->setCurrentRow(3);
    p->Next();
    EXPECT_FALSE(Controller().IsOFDSettingMode);
}

// A forced result 114 on the parameter read yields exactly one error dialog whose text starts with
// that code, and Disconnect still comes last.
TEST_F(WorkTypeTest, FailedParameterReadIsShown)
{
    EmulatorControl::forceResult(Method::ReadModelParamValue, 114);
    show();
    ASSERT_EQ(dialogs.count(Kind::Error), 1);
    EXPECT_TRUE(dialogs.shown().last().text.startsWith(QStringLiteral("Ошибка 114, ")));
    EXPECT_EQ(EmulatorControl::calledMethods().last(), QStringLiteral("Disconnect"));
}

} // namespace
