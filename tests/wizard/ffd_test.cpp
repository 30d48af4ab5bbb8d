// The FFD-version page: the stored version preselected, the warning for old firmware.
#include "wizard_window_fixture.h"

#include "common/errors.h"
#include "wizard/fmu_ffd.h"
#include "wizard/page_list.h"

#include <QComboBox>

using namespace wizard;
using namespace wizardtest;
using emu::EmulatorControl;
using Kind = testsupport::ScriptedDialogs::Kind;

namespace {

// The FFD code stored in (17,1,17) and the combo index that FormShow is expected to select for it.
struct PreselectCase {
    int stored;
    int index;
};

class FfdPreselectTest : public WizardWindowTest, public ::testing::WithParamInterface<PreselectCase> {};

TEST_P(FfdPreselectTest, ItemCarryingTheStoredCode)
{
    // Parameter 28 set to false puts the page on the old layout, so the stored code is read from
    // (17,1,17).
    EmulatorControl::presetModelParam(28, false);
    EmulatorControl::presetTableValue(17, 1, 17, int32_t(GetParam().stored));
    auto* p = page<TfmFFD>();
    // The combo starts on the other index, so a passing check proves that FormShow set the
    // selection. FormShow must also not disconnect the driver.
    p->cbbFFD->setCurrentIndex(1 - GetParam().index);
    EmulatorControl::clearJournal();
    p->FormShow();
    EXPECT_EQ(p->cbbFFD->currentIndex(), GetParam().index);
    EXPECT_EQ(EmulatorControl::calledMethods().count(QStringLiteral("Disconnect")), 0);
}

// Only stored code 4 selects index 1; codes 2, 3 and 0 all select index 0.
INSTANTIATE_TEST_SUITE_P(Cases, FfdPreselectTest,
                         ::testing::Values(PreselectCase{2, 0}, PreselectCase{4, 1}, PreselectCase{3, 0},
                                           PreselectCase{0, 0}));

struct WarnCase {
    int model;
    bool newLayout;
    const char* soft;
    int index; // 0 FFD 1.05, 1 FFD 1.2
    bool warns;
};

// The empty SetUp leaves the window unopened, so each case can open it with its own model and
// firmware profile.
class FfdWarningTest : public WizardWindowTest, public ::testing::WithParamInterface<WarnCase> {
protected:
    void SetUp() override {}
};

TEST_P(FfdWarningTest, OldFirmwareWarnsBeforeFfd12)
{
    const auto& c = GetParam();
    emu::EmulatorProfile profile;
    profile.modelId = c.model;
    profile.softVersion = QString::fromLatin1(c.soft);
    open(false, profile);
    EmulatorControl::presetModelParam(28, c.newLayout);
    auto* p = page<TfmFFD>();
    p->cbbFFD->setCurrentIndex(c.index);
    // Index 0 maps to FFD code 2 and index 1 to code 4.
    const int code = c.index == 0 ? 2 : 4;

    // A declined warning throws SilentAbort. Presetting FFD to 255 shows that a declined Next
    // stored nothing; accepting on the second try stores the code and moves to the OFD parameters
    // page.
    dialogs.answerQuestions({false});
    Controller().NextPageClass.clear();
    Controller().RegParams.FFD = 255;
    if (c.warns) {
        EXPECT_THROW(p->Next(), SilentAbort);
        ASSERT_EQ(dialogs.count(Kind::WarningOkCancelDefaultCancel), 1);
        EXPECT_EQ(dialogs.shown().last().title, QStringLiteral("Внимание!"));
        EXPECT_EQ(
            dialogs.shown().last().text,
            QStringLiteral(
                "Установленная в ККТ версия прошивки\r\nскорее всего несовместима ФФД 1.2\r\nВы уверены, что хотите продолжить?"));
        EXPECT_EQ(Controller().RegParams.FFD, 255);
        dialogs.answerQuestions({true});
        ASSERT_NO_THROW(p->Next());
    } else {
        ASSERT_NO_THROW(p->Next());
        EXPECT_EQ(dialogs.count(Kind::WarningOkCancelDefaultCancel), 0);
    }
    EXPECT_EQ(Controller().RegParams.FFD, code);
    EXPECT_EQ(Controller().NextPageClass, QByteArray(pc::TfmOFDParams));
}

// A warning appears only for model 19 on the old layout choosing FFD 1.2 with firmware C.1 or E.4.
// It does not appear for FFD 1.05, model 152, the new layout, or firmware D.7, C.4, C.3 and E.3.
INSTANTIATE_TEST_SUITE_P(Cases, FfdWarningTest,
                         ::testing::Values(WarnCase{19, false, "C.1", 1, true}, WarnCase{19, false, "C.1", 0, false},
                                           WarnCase{152, false, "C.1", 1, false}, // model 152 never warns
                                           WarnCase{19, true, "C.1", 1, false},   // new table layout
                                           WarnCase{19, false, "D.7", 1, false}, WarnCase{19, false, "C.4", 1, false},
                                           WarnCase{19, false, "C.3", 1, false}, WarnCase{19, false, "E.3", 1, false},
                                           WarnCase{19, false, "E.4", 1, true}));

} // namespace
