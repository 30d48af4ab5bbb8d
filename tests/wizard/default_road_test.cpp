// The wizard's road on the register as it comes out of the box: the default profile, nothing
// preset and nothing scripted. Every page is reached, no message box appears on the normal
// road, and the register answers every call the pages make.
#include "wizard_window_fixture.h"

#include "platform/emulator/area_fiscal_status.h"
#include "platform/emulator/emulator_codes.h"
#include "wizard/fmu_check_status.h"
#include "wizard/fmu_ffd.h"
#include "wizard/fmu_select_client_type.h"
#include "wizard/fmu_select_work_type.h"
#include "wizard/fmu_serial.h"
#include "wizard/page_list.h"
#include "wizard/pages_connect.h"
#include "wizard/wizard_widgets.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>

using namespace wizard;
using namespace wizardtest;
using emu::EmulatorControl;
using kelvane::Method;

namespace {

// Walks the window from the work type page onward against the emulator as configured by each test.
class DefaultRoadTest : public WizardWindowTest {
protected:
    // Chooses a work type and expects the status check it leads to.
    TfmCheckStatus* chooseWorkType(int row, const char* checkPage)
    {
        // Rejects a device label that starts with a comma. It then picks the row, presses Next and
        // checks the page class. qobject_cast gives null if the shown page is not a
        // TfmCheckStatus, which is why callers assert non-null.
        auto* work = page<TfmSelectWorkType>();
        EXPECT_FALSE(work->lblDevice->text().startsWith(QLatin1Char(','))) << "the device has no name";
        chooseRow(work->listBox, row);
        next();
        EXPECT_EQ(shownClass(), QByteArray(checkPage));
        return qobject_cast<TfmCheckStatus*>(window->ShownPage());
    }

    // Streams the status text when Next is unexpectedly disabled. A passed check also leaves the
    // shift button disabled.
    void expectCheckPassed(TfmCheckStatus* check)
    {
        EXPECT_TRUE(nextEnabled()) << check->lblOFDStatus->text().toStdString();
        EXPECT_TRUE(
            check->lblOFDStatus->text().startsWith(QStringLiteral("Смена закрыта. Все сообщения отправлены в ОФД.")));
        EXPECT_FALSE(check->btnCloseSession->isEnabled());
    }
};

// One walked work type: a name for SCOPED_TRACE, the list row to choose and the check page class
// it must lead to.
struct Kind {
    const char* name;
    int row;
    const char* checkPage;
    bool serialPage; // a registration asks for the serial number before the client type
};

TEST_F(DefaultRoadTest, EveryBuiltWorkTypeWalksItsRoadWithoutUnsupportedCalls)
{
    // Rows 0, 1, 2 and 4 are walked.
    const Kind kinds[] = {
        {"registration", 0, pc::TFmCheckStatusBeforeRegistration, true},
        {"re-registration", 1, pc::TFmCheckStatusBeforeReRegistration, false},
        {"re-registration with a new storage", 2, pc::TFmCheckStatusBeforeReRegistration, false},
        {"archive closing", 4, pc::TFmCheckStatusBeforeCloseFN, false},
    };
    for (const Kind& k : kinds) {
        SCOPED_TRACE(k.name);
        // Each kind reopens the window and clears the journal and dialogs, so the unsupported-call
        // and message checks see only this kind's road.
        open(false);
        EmulatorControl::clearJournal();
        dialogs.clear();
        reachWorkType();
        // The default register has the operator table: six kinds of work.
        EXPECT_EQ(page<TfmSelectWorkType>()->listBox->count(), 6);
        EXPECT_TRUE(Controller().RegParams.OFDEnabled);

        TfmCheckStatus* check = chooseWorkType(k.row, k.checkPage);
        ASSERT_NE(check, nullptr);
        expectCheckPassed(check);
        EXPECT_EQ(check->lblTimeDiff->text(), QStringLiteral("время совпадает"));
        // The clock can be set on the way.
        check->btnSyncDateTime->click();
        expectCheckPassed(check);

        // Archive closing stops at its check page. Its checks are made here before the loop moves
        // on.
        if (k.row == 4) {
            // The archive closing itself is walked in registration_road_test.cpp.
            EXPECT_TRUE(unsupportedCalls().isEmpty()) << unsupportedCalls().join(u',').toStdString();
            EXPECT_EQ(dialogs.messageCount(), 0)
                << dialogs.texts(testsupport::ScriptedDialogs::Kind::Error).join(u'\n').toStdString();
            continue;
        }
        next();
        if (k.serialPage) {
            ASSERT_EQ(shownClass(), QByteArray(pc::TfmEnterSerial));
            auto* serial = page<TfmEnterSerial>();
            EXPECT_TRUE(serial->lblSerialEntered->isVisible());
            // On an unregistered register the serial field is prefilled from the emulator profile,
            // so Next goes on without typing.
            EXPECT_EQ(serial->edtSerial->text(), EmulatorControl::profile().serialNumber);
            next();
        }
        ASSERT_EQ(shownClass(), QByteArray(pc::TfmSelectClientType));
        next();
        ASSERT_EQ(shownClass(), QByteArray(pc::TfmFFD));
        auto* ffd = page<TfmFFD>();
        EXPECT_EQ(ffd->cbbFFD->currentText(), QStringLiteral("ФФД 1.05")) << "the register's FFD version";
        next(); // on to the operator page (the rest of the road: registration_road_test.cpp)
        EXPECT_EQ(shownClass(), QByteArray(pc::TfmOFDParams));
        // The register's "ФФД 1.05" item stores 2 in the registration parameters.
        EXPECT_EQ(Controller().RegParams.FFD, 2);
        // Leaving the FFD page must not ask for confirmation.
        EXPECT_EQ(dialogs.count(testsupport::ScriptedDialogs::Kind::WarningOkCancelDefaultCancel), 0);

        EXPECT_TRUE(unsupportedCalls().isEmpty()) << unsupportedCalls().join(u',').toStdString();
        EXPECT_EQ(dialogs.messageCount(), 0)
            << dialogs.texts(testsupport::ScriptedDialogs::Kind::Error).join(u'\n').toStdString();
    }
}

// The shift is opened through the driver before the wizard starts. The check blocks Next, and
// closing the shift prints one report and cancels nothing. The next page is the serial number
// page, because row 0 is a registration.
TEST_F(DefaultRoadTest, OpenSessionIsClosedByTheCheckPage)
{
    ASSERT_EQ(WizardDriver().OpenSession(), 0);
    reachWorkType();
    TfmCheckStatus* check = chooseWorkType(0, pc::TFmCheckStatusBeforeRegistration);
    ASSERT_NE(check, nullptr);
    EXPECT_FALSE(nextEnabled());
    EXPECT_EQ(check->lblOFDStatus->text(), QStringLiteral("Внимание! Смена не закрыта.\r\nПродолжение невозможно"));
    EXPECT_TRUE(check->btnCloseSession->isEnabled());
    EXPECT_FALSE(check->btnSkip->isVisible());

    EmulatorControl::clearJournal();
    check->btnCloseSession->click();
    expectCheckPassed(check);
    EXPECT_EQ(callCount(Method::SysAdminCancelCheck), 0) << "no receipt was open";
    EXPECT_EQ(callCount(Method::PrintReportWithCleaning), 1);
    EXPECT_TRUE(unsupportedCalls().isEmpty()) << unsupportedCalls().join(u',').toStdString();
    EXPECT_EQ(dialogs.messageCount(), 0);
    next();
    EXPECT_EQ(shownClass(), QByteArray(pc::TfmEnterSerial));
}

// An open receipt with one operation inside, reached through re-registration (row 1). Closing
// cancels the receipt before the report, and the printed paper shows the cancellation.
TEST_F(DefaultRoadTest, OpenReceiptIsCancelledThenTheSessionClosed)
{
    EmulatorControl::withDevice([](emu::EmulatedDevice& d) {
        d.sessionOpen = true;
        d.sessionOpenedAt = d.now();
        d.documentOpen = true;
        d.operationsInDocument = 1;
    });
    reachWorkType();
    TfmCheckStatus* check = chooseWorkType(1, pc::TFmCheckStatusBeforeReRegistration);
    ASSERT_NE(check, nullptr);
    EXPECT_FALSE(nextEnabled());
    EXPECT_TRUE(check->btnCloseSession->isEnabled());

    EmulatorControl::clearJournal();
    check->btnCloseSession->click();
    expectCheckPassed(check);
    EXPECT_EQ(calls().mid(0, 5), (QStringList{"GetECRStatus", "SysAdminCancelCheck", "WaitForPrinting",
                                              "PrintReportWithCleaning", "WaitForPrinting"}));
    EXPECT_TRUE(unsupportedCalls().isEmpty()) << unsupportedCalls().join(u',').toStdString();
    EXPECT_TRUE(EmulatorControl::paperLines().contains(QStringLiteral("ЧЕК АННУЛИРОВАН")));
    EXPECT_EQ(dialogs.messageCount(), 0);
}

// Three unsent messages block Next, and the skip leads straight to the serial number page without
// unsupported calls.
TEST_F(DefaultRoadTest, UnsentMessagesRefuseUntilSkipped)
{
    EmulatorControl::withDevice([](emu::EmulatedDevice& d) { d.state<emu::FiscalStatusState>().unsentCount = 3; });
    reachWorkType();
    TfmCheckStatus* check = chooseWorkType(0, pc::TFmCheckStatusBeforeRegistration);
    ASSERT_NE(check, nullptr);
    EXPECT_FALSE(nextEnabled());
    EXPECT_EQ(check->lblOFDStatus->text(),
              QStringLiteral("Внимание! Есть неотправленные сообщения для ОФД (3 шт.)\r\nПродолжение невозможно"));
    EXPECT_TRUE(check->btnSkip->isVisible());
    check->btnSkip->click();
    EXPECT_EQ(shownClass(), QByteArray(pc::TfmEnterSerial));
    EXPECT_TRUE(unsupportedCalls().isEmpty()) << unsupportedCalls().join(u',').toStdString();
}

// With the clock 75 s behind, the default emulator's own date and time methods are enough for the
// sync button to bring the label back to matching.
TEST_F(DefaultRoadTest, ALateClockIsSetByTheSyncButton)
{
    EmulatorControl::withDevice([](emu::EmulatedDevice& d) { d.setNow(QDateTime::currentDateTime().addSecs(-75)); });
    reachWorkType();
    TfmCheckStatus* check = chooseWorkType(0, pc::TFmCheckStatusBeforeRegistration);
    ASSERT_NE(check, nullptr);
    EXPECT_EQ(check->lblTimeDiff->text(), QStringLiteral("1 мин. 15 сек."));
    EXPECT_TRUE(nextEnabled()) << "the clock does not block the wizard";

    check->btnSyncDateTime->click();
    EXPECT_EQ(check->lblTimeDiff->text(), QStringLiteral("время совпадает"));
    EXPECT_EQ(dialogs.messageCount(), 0);
    EXPECT_TRUE(unsupportedCalls().isEmpty()) << unsupportedCalls().join(u',').toStdString();
}

TEST_F(DefaultRoadTest, ARegisterWithoutSerialNumberGetsTheOneEntered)
{
    // A profile with an all-zero serial number makes the serial field editable, so a number must
    // be typed.
    emu::EmulatorProfile p = emu::EmulatorProfile::defaults();
    p.serialNumber = QStringLiteral("0000000000");
    open(false, p);
    reachWorkType();
    ASSERT_NE(chooseWorkType(0, pc::TFmCheckStatusBeforeRegistration), nullptr);
    next();
    ASSERT_EQ(shownClass(), QByteArray(pc::TfmEnterSerial));
    auto* serial = page<TfmEnterSerial>();
    EXPECT_TRUE(serial->edtSerial->isEnabled());
    typeInto(serial->edtSerial, QStringLiteral("0012345678901234"));
    next();
    EXPECT_EQ(shownClass(), QByteArray(pc::TfmSelectClientType));
    // Entering the number shows one information box and nothing else of that kind.
    EXPECT_EQ(dialogs.texts(testsupport::ScriptedDialogs::Kind::Information),
              QStringList{QStringLiteral("Заводской номер успешно введен!\r\nПерезагрузите устройство")});
    // The serial is read back through the driver, so the entered number must be stored on the
    // device, not only shown.
    ASSERT_EQ(WizardDriver().ReadSerialNumber(), 0);
    EXPECT_EQ(WizardDriver().SerialNumber(), QStringLiteral("0012345678901234"));
    EXPECT_TRUE(unsupportedCalls().isEmpty()) << unsupportedCalls().join(u',').toStdString();
}

// RegisterKKT writes every cell it needs on a register with nothing preset: the default one
// (old table layout) and one whose model parameter 28 selects the new layout.
struct RegisterCase {
    const char* name;
    bool newLayout;
    bool firstTime;
    bool newFN;
    int ffd;
};

// Uses a local WizardEmulator rather than the window fixture, calling RegisterKKT directly with no
// pages.
class RegisterOnPlainRegister : public ::testing::TestWithParam<RegisterCase> {};

TEST_P(RegisterOnPlainRegister, EveryWriteAndTheReportSucceed)
{
    const RegisterCase& c = GetParam();
    WizardEmulator emulator;
    if (c.newLayout)
        EmulatorControl::presetModelParam(28, true);
    // A first registration, or one on a new storage, needs a storage not yet registered.
    const int lifeState = c.firstTime || c.newFN ? 1 : 3;
    EmulatorControl::withDevice([lifeState](emu::EmulatedDevice& d) { d.fsLifeState = lifeState; });
    TRegParams p;
    p.FirstTime = c.firstTime;
    p.NewFN = c.newFN;
    p.OFDEnabled = true;
    p.FFD = c.ffd;
    p.INN = QStringLiteral("7701234567");
    p.RNM = QStringLiteral("0000000001012345");
    p.User = QStringLiteral("ООО \"РОМАШКА\"");
    p.Cashier = QStringLiteral("Иванов");
    p.Address = QStringLiteral("г. Москва");
    p.TaxSystem = 1;
    p.WorkMode = 4; // an automatic device
    p.WorkModeEx = 0;
    p.Agent = 4;
    p.AutomatNumber = QStringLiteral("A-17");
    p.ReasonCode = 3;
    p.ReasonCodesEx = 0x80000001u;
    p.OFDServer = QStringLiteral("ofd.example");
    p.OFDPort = 7777;
    p.ServerKM = QStringLiteral("km.example");
    p.PortKM = 7790;
    p.CashierINN = QStringLiteral("500100732259");
    // Every table write made during registration is checked for a zero result, with
    // table/row/field streamed on failure. No FNCancelDocument call means no fiscal document was
    // abandoned.
    ASSERT_NO_THROW(RegisterKKT(p));
    for (const TableWrite& w : tableWrites())
        EXPECT_EQ(w.result, 0) << w.table << "/" << w.row << "/" << w.field;
    EXPECT_EQ(callCount(Method::FNCancelDocument), 0);
    // The automatic device's number reads back through the logical table 24.
    EXPECT_EQ(ReadTableStr(24, 1, 1), QStringLiteral("A-17"));
    // In the old layout the version read back equals c.ffd. In the new layout it is always 2, so
    // NewReregistration12 (ffd 4) expects 2.
    EXPECT_EQ(GetFFDVersion(), c.newLayout ? 2 : c.ffd) << "the new layout reports the version in use";
}

// Five cases, each named after its name field so failures show which layout and registration kind
// broke.
INSTANTIATE_TEST_SUITE_P(Cases, RegisterOnPlainRegister,
                         ::testing::Values(RegisterCase{"OldRegistration105", false, true, false, 2},
                                           RegisterCase{"OldReregistration12", false, false, false, 4},
                                           RegisterCase{"OldReplacement12", false, false, true, 4},
                                           RegisterCase{"NewRegistration105", true, true, false, 2},
                                           RegisterCase{"NewReregistration12", true, false, false, 4}),
                         [](const ::testing::TestParamInfo<RegisterCase>& i) { return std::string(i.param.name); });

} // namespace
