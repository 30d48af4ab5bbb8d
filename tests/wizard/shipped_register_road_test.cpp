// The wizard on the register as it is shipped (no profile) and on the sample profiles beside the
// emulator's documentation (docs/profiles/): every work type the register's state allows runs to
// its last page, and the operator server in the register's operator table decides what the
// status checks find waiting.
#include "registration_test_support.h"

#include "wizard/fmu_before_close_fn.h"
#include "wizard/fmu_check_lan.h"
#include "wizard/fmu_check_status.h"
#include "wizard/fmu_close_fn.h"
#include "wizard/fmu_ffd.h"
#include "wizard/fmu_fiscalization_before.h"
#include "wizard/fmu_fiscalization_info.h"
#include "wizard/fmu_inn.h"
#include "wizard/fmu_ofd_exchange_state.h"
#include "wizard/fmu_ofd_params.h"
#include "wizard/fmu_select_client_type.h"
#include "wizard/fmu_select_net_type.h"
#include "wizard/fmu_select_work_type.h"
#include "wizard/fmu_work_mode.h"
#include "wizard/wizard_page_helpers.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>

#include <chrono>

using namespace wizard;
using namespace wizardtest;
using emu::EmulatorControl;
using kelvane::Method;

namespace {

const QString kOtherServer = QStringLiteral("ofd.other.test");
const QString kAllSent = QStringLiteral("Все документы успешно отправлены в ОФД\r\nНажмите \"Далее\"");

QString unsentOnCheck(int n)
{
    return QStringLiteral("Внимание! Есть неотправленные сообщения для ОФД (%1 шт.)\r\nПродолжение невозможно").arg(n);
}

QString unsentOnExchangePage(int n)
{
    return QStringLiteral("Кол-во неотправленных документов в ОФД: %1\r\nПроверьте настройки соединения с Интернет")
        .arg(n);
}

class ShippedRoadTest : public RoadWalkTest {
protected:
    // The roads of the tests of the same names.
    void reRegistration();
    void firstRegistrationProfile();
    void linkDownProfile();

    // A new window on the register of the profile, at the work-type page.
    void start(const emu::EmulatorProfile& profile = emu::EmulatorProfile::defaults())
    {
        open(false, profile);
        reachWorkType();
        EmulatorControl::clearJournal();
    }

    TfmCheckStatus* check() { return qobject_cast<TfmCheckStatus*>(window->ShownPage()); }

    // "Настройка связи с ОФД" with this operator server, over Ethernet with the register's own
    // address, to the page that checks what waits for the operator.
    TfmOFDExchangeState* operatorLink(const QString& server)
    {
        chooseRow(page<TfmSelectWorkType>()->listBox, 5);
        next();
        EXPECT_EQ(shownClass(), QByteArray(pc::TfmOFDParams)) << errors();
        auto* ofd = page<TfmOFDParams>();
        typeInto(ofd->edtOFDServer, server);
        typeInto(ofd->edtSenderEmail, QStringLiteral("shop@example.ru"));
        next();
        EXPECT_EQ(shownClass(), QByteArray(pc::TfmSelectNetType)) << errors();
        next(); // Ethernet
        EXPECT_EQ(shownClass(), QByteArray(pc::TfmEthernetParams)) << errors();
        auto* lan = qobject_cast<TfmCheckLAN*>(window->Pages().PageByClass(pc::TfmCheckEthernet));
        lan->Task->Sleep = [](int) {};
        next(); // the settings written, "restart the register", the check runs
        EXPECT_EQ(shownClass(), QByteArray(pc::TfmCheckEthernet)) << errors();
        lan->Task->WaitFor();
        QCoreApplication::sendPostedEvents();
        EXPECT_TRUE(lan->lblStatus->text().startsWith(QStringLiteral("Связь успешно установлена")))
            << lan->lblStatus->text().toStdString();
        next();
        EXPECT_EQ(shownClass(), QByteArray(pc::TfmOFDExchangeState)) << errors();
        return page<TfmOFDExchangeState>();
    }

    // From the exchange page through the final page back to the work types.
    void leaveOperatorLink()
    {
        next();
        expectShown(pc::TfmFinalMessage);
        next();
        expectShown(pc::TfmConnectDevice);
        reachWorkType();
    }

    // "Отчет о текущем состоянии расчетов": a new document of the storage.
    void settlementReport()
    {
        chooseRow(page<TfmSelectWorkType>()->listBox, 3);
        next();
        expectShown(pc::TfmCalculationStateReport);
        next();
        expectShown(pc::TfmSelectWorkType);
        EXPECT_EQ(dialogs.texts(Kind::Information).last(), QStringLiteral("Отчет успешно распечатан"));
    }

    // The operator server written into the register's operator table by another program (the test
    // program's table page, through its own driver object), while the wizard waits.
    static void writeServerElsewhere(const QString& server)
    {
        kelvane::Kelvane k;
        k.setConnectionType(6);
        k.setIPAddress(EmulatorControl::profile().ipAddress);
        k.setTCPPort(EmulatorControl::profile().tcpPort);
        k.setTableNumber(19);
        k.setRowNumber(1);
        k.setFieldNumber(1);
        k.setValueOfFieldString(server);
        ASSERT_EQ(k.WriteTable(), 0) << k.ResultCodeDescription().toStdString();
        k.Disconnect();
    }
};

// --- The shipped register: every work type a storage in fiscal mode allows -----------------

TEST_F(ShippedRoadTest, ReRegistrationWithoutANewStorage) { reRegistration(); }

void ShippedRoadTest::reRegistration()
{
    start();
    const emu::EmulatorProfile& shipped = EmulatorControl::profile();
    chooseWork(1, pc::TFmCheckStatusBeforeReRegistration);
    enterRegistrationData(
        std::nullopt,
        [&](TfmINN* p) {
            // The register's own numbers, which this work does not let the user change.
            EXPECT_FALSE(p->edtINN->isEnabled());
            EXPECT_EQ(p->edtINN->text(), shipped.inn);
            EXPECT_EQ(p->edtRNM->text(), shipped.rnm);
        },
        [](TfmWorkMode* p) { p->cbReasonCode->setCurrentIndex(1); });
    registerTo(QStringLiteral("Произведена перерегистрация ККТ со следующими параметрами:"));
    leave();
    expectCleanRoad();
    EXPECT_EQ(callCount(Method::FNBuildReregistrationReport), 1);
    auto& d = WizardDriver();
    ASSERT_EQ(d.FNGetFiscalizationResult(), 0);
    EXPECT_EQ(d.INN(), shipped.inn);
    EXPECT_EQ(d.KKTRegistrationNumber(), shipped.rnm);
    EXPECT_EQ(d.RegistrationReasonCode(), 3);
    DisconnectDriver();
}

TEST_F(ShippedRoadTest, SettlementReport)
{
    start();
    settlementReport();
    EXPECT_EQ(callCount(Method::FNBuildCalculationStateReport), 1);
    expectCleanRoad();
}

TEST_F(ShippedRoadTest, ArchiveClosing)
{
    start();
    chooseWork(4, pc::TFmCheckStatusBeforeCloseFN);
    expectShown(pc::TfmBeforeCloseFN);
    typeInto(page<TfmBeforeCloseFN>()->edtCashier, QStringLiteral("Петров"));
    next();
    expectShown(pc::TfmCloseFN);
    EXPECT_EQ(page<TfmCloseFN>()->lblStatus->text(), QStringLiteral("Архив ФН успешно закрыт "));
    next();
    expectShown(pc::TfmSelectWorkType);
    EXPECT_EQ(callCount(Method::FNCloseFiscalMode), 1);
    expectCleanRoad();
}

TEST_F(ShippedRoadTest, OperatorLink)
{
    start();
    TfmOFDExchangeState* state = operatorLink(EmulatorControl::profile().operatorServer);
    EXPECT_EQ(state->lblInfo->text(), kAllSent);
    leaveOperatorLink();
    expectCleanRoad();
}

// --- The operator link as the user sets it -------------------------------------------------

// Another operator server set with the wizard's own operator-link work: what went out stays
// sent, a document made from then on waits ("Проверка отправки данных в ОФД" counts it, also
// after "Обновить состояние"), and the profile's server set back sends it.
TEST_F(ShippedRoadTest, AnotherOperatorServerKeepsNewDocumentsUnsentUntilItIsSetBack)
{
    start();
    settlementReport(); // the register reaches its operator: the report goes out
    TfmOFDExchangeState* state = operatorLink(kOtherServer);
    EXPECT_EQ(state->lblInfo->text(), kAllSent);
    leaveOperatorLink();

    settlementReport();
    state = operatorLink(kOtherServer);
    EXPECT_EQ(state->lblInfo->text(), unsentOnExchangePage(1));
    EXPECT_TRUE(nextEnabled()) << "the user may go on";
    state->btnRefresh->click();
    EXPECT_EQ(state->lblInfo->text(), unsentOnExchangePage(1));
    leaveOperatorLink();

    state = operatorLink(EmulatorControl::profile().operatorServer);
    EXPECT_EQ(state->lblInfo->text(), kAllSent);
    leaveOperatorLink();
    expectCleanRoad();
}

// The status check before a re-registration with a document waiting: "Пропустить проверку..."
// goes on; back on the check, the server set back and "Обновить состояние" lets the wizard go on.
TEST_F(ShippedRoadTest, TheStatusCheckShowsWhatWaitsUntilTheServerIsSetBack)
{
    start();
    settlementReport(); // the register reaches its operator: the report goes out
    writeServerElsewhere(kOtherServer);
    settlementReport();
    chooseRow(page<TfmSelectWorkType>()->listBox, 1);
    next();
    expectShown(pc::TFmCheckStatusBeforeReRegistration);
    EXPECT_EQ(check()->lblOFDStatus->text(), unsentOnCheck(1));
    EXPECT_FALSE(nextEnabled());
    EXPECT_TRUE(check()->btnUpdataState->isEnabled());
    ASSERT_TRUE(check()->btnSkip->isVisible());
    check()->btnUpdataState->click();
    EXPECT_EQ(check()->lblOFDStatus->text(), unsentOnCheck(1)) << "nothing changed";

    check()->btnSkip->click();
    expectShown(pc::TfmSelectClientType);
    back();
    expectShown(pc::TFmCheckStatusBeforeReRegistration);
    EXPECT_EQ(check()->lblOFDStatus->text(), unsentOnCheck(1));

    writeServerElsewhere(EmulatorControl::profile().operatorServer);
    check()->btnUpdataState->click();
    EXPECT_EQ(check()->lblOFDStatus->text(), kCheckPassed);
    EXPECT_TRUE(nextEnabled());
    EXPECT_FALSE(check()->btnSkip->isVisible());
    EXPECT_FALSE(check()->btnUpdataState->isEnabled());
    next();
    expectShown(pc::TfmSelectClientType);
    expectCleanRoad();
}

// --- The sample profiles -------------------------------------------------------------------

// A storage ready for its first registration: the registration, and a re-registration with a
// new storage, run to their end with the numbers the profile file names.
TEST_F(ShippedRoadTest, FirstRegistrationProfile) { firstRegistrationProfile(); }

void ShippedRoadTest::firstRegistrationProfile()
{
    const emu::EmulatorProfile p = sampleProfile("first-registration.ini");
    EXPECT_EQ(p.fsLifeState, 1);
    const struct {
        const char* name;
        int row;
        const char* checkPage;
        const char* heading;
    } roads[] = {
        {"registration", 0, pc::TFmCheckStatusBeforeRegistration,
         "Произведена фискализация ККТ со следующими параметрами:"},
        {"re-registration with a new storage", 2, pc::TFmCheckStatusBeforeReRegistration,
         "Произведена перерегистрация ККТ со следующими параметрами:"},
    };
    for (const auto& road : roads) {
        SCOPED_TRACE(road.name);
        dialogs.clear();
        start(p);
        chooseWork(road.row, road.checkPage);
        if (road.row == 0) {
            expectShown(pc::TfmEnterSerial);
            next();
        }
        enterRegistrationData(
            std::nullopt,
            [&](TfmINN* numbers) {
                EXPECT_TRUE(numbers->edtINN->isEnabled());
                typeInto(numbers->edtINN, p.inn);
                typeInto(numbers->edtRNM, p.rnm);
            },
            [](TfmWorkMode* modes) {
                if (!modes->chkTax[0]->isChecked())
                    modes->chkTax[0]->click();
            });
        registerTo(QString::fromUtf8(road.heading));
        leave();
        expectCleanRoad();
        auto& d = WizardDriver();
        ASSERT_EQ(d.FNGetFiscalizationResult(), 0);
        EXPECT_EQ(d.INN(), p.inn);
        EXPECT_EQ(d.KKTRegistrationNumber(), p.rnm);
        ASSERT_EQ(d.FNGetStatus(), 0);
        EXPECT_EQ(d.FNLifeState(), 3) << "in fiscal mode now";
        DisconnectDriver();
    }
}

// The operator never answers: the storage's unconfirmed document and every new one wait; the
// status check shows them and lets the user skip it.
TEST_F(ShippedRoadTest, LinkDownProfile) { linkDownProfile(); }

void ShippedRoadTest::linkDownProfile()
{
    const emu::EmulatorProfile p = sampleProfile("link-down.ini");
    EXPECT_FALSE(p.operatorOnline);
    start(p);
    settlementReport();
    chooseRow(page<TfmSelectWorkType>()->listBox, 4);
    next();
    expectShown(pc::TFmCheckStatusBeforeCloseFN);
    EXPECT_EQ(check()->lblOFDStatus->text(), unsentOnCheck(2));
    check()->btnUpdataState->click();
    EXPECT_EQ(check()->lblOFDStatus->text(), unsentOnCheck(2));
    ASSERT_TRUE(check()->btnSkip->isVisible());
    check()->btnSkip->click();
    expectShown(pc::TfmBeforeCloseFN);
    expectCleanRoad();
}

// "Далее" double-clicked at every step, as an impatient user does: the second press of each double
// click does nothing, whether the step it follows is still under way or has just ended. Every page
// is shown before the one after it (a registration is never made from a page the user did not
// see), and each road does its work once.
TEST_F(ShippedRoadTest, NextDoubleClickedAtEveryStepStillShowsEveryPage)
{
    doubleClickNext = true;
    {
        SCOPED_TRACE("re-registration");
        reRegistration();
    }
    {
        SCOPED_TRACE("first registration");
        firstRegistrationProfile();
    }
    {
        SCOPED_TRACE("operator link down");
        linkDownProfile();
    }
}

// Two clicks on "Далее" further apart than the double-click interval are two presses; a double
// click on a list line still takes its line and goes on, once.
TEST_F(ShippedRoadTest, ClicksASecondApartAndADoubleClickedLineStayWhatTheyAre)
{
    open(false);
    expectShown(pc::TfmConnectDevice);
    testsupport::waitUntilSeen();
    testsupport::queueClick(window->btnNext);
    testsupport::deliverQueuedInput();
    expectShown(pc::TfmSelectPortType);
    testsupport::waitUntilSeen();
    testsupport::queueClickAfter(window->btnNext, std::chrono::milliseconds(1000));
    testsupport::deliverQueuedInput();
    // Past the port types (the first listed, the serial port) to the serial search.
    EXPECT_NE(shownClass(), QByteArray(pc::TfmSelectPortType));
    EXPECT_NE(shownClass(), QByteArray(pc::TfmConnectDevice));

    start();
    QListWidget* works = page<TfmSelectWorkType>()->listBox;
    const QRect line = works->visualItemRect(works->item(3));
    testsupport::waitUntilSeen();
    testsupport::queueDoubleClick(works->viewport(), line.center());
    testsupport::deliverQueuedInput();
    expectShown(pc::TfmCalculationStateReport);
    EXPECT_EQ(works->currentRow(), 3);
    EXPECT_EQ(callCount(Method::FNBuildCalculationStateReport), 0) << "the report waits for its own page's Далее";
}

} // namespace
