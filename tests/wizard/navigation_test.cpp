// The main window's navigation: start, the page graph, Back and Home, refusals.
#include "wizard_window_fixture.h"

#include "common/errors.h"
#include "common/guard.h"
#include "platform/emulator/properties_dialog.h"
#include "tests/support/secret_field.h"
#include "wizard/fmu_check_status.h"
#include "wizard/fmu_ffd.h"
#include "wizard/fmu_select_client_type.h"
#include "wizard/fmu_select_work_type.h"
#include "wizard/fmu_serial.h"
#include "wizard/page_list.h"
#include "wizard/pages_connect.h"
#include "wizard/wizard_widgets.h"

#include <QEventLoop>
#include <QLabel>
#include <QListWidget>
#include <QTimer>
#include <QTreeWidget>

using namespace wizard;
using namespace wizardtest;
using emu::EmulatorControl;

namespace {

// --- The page graph as a table of edges --------------------------------------------------

struct Edge {
    const char* from;
    // A value of -2 becomes setCurrentRow(-1), which leaves the list with no current row.
    int row; // list row chosen on the page; -1 leaves the page's choice, -2 clears it
    // The value given to Controller().X5Mode before the page's Next runs.
    bool x5;
    const char* to; // NextPageClass after the page's Next
};

class PageGraphTest : public WizardWindowTest, public ::testing::WithParamInterface<Edge> {};

TEST_P(PageGraphTest, NextNamesTheSuccessor)
{
    const Edge& e = GetParam();
    // These are the same two presets as RegistrationRoadOverTcp, so each page sees the register as
    // it does on that road.
    EmulatorControl::presetModelParam(28, false);
    EmulatorControl::presetTableValue(17, 1, 17, int32_t(2));
    TParamPage* p = window->Pages().PageByClass(e.from);
    ASSERT_NE(p, nullptr) << e.from;
    Controller().X5Mode = e.x5;
    // FormShow prepares the page as showing it would, before the list row is chosen and Next is
    // called.
    runGuarded([p] { p->FormShow(); });
    if (auto* list = p->findChild<QListWidget*>(QStringLiteral("listBox")); list && e.row != -1)
        list->setCurrentRow(e.row == -2 ? -1 : e.row);
    // NextPageClass is cleared, so an empty result means the page named no successor.
    Controller().NextPageClass.clear();
    ASSERT_NO_THROW(p->Next());
    EXPECT_EQ(Controller().NextPageClass, QByteArray(e.to));
}

// In the work-type edges, rows 1 and 2 lead to TfmKKTParamsX5 in X5 mode and to the
// re-registration status check otherwise. Row 0 leads to the registration status check in both
// modes.
INSTANTIATE_TEST_SUITE_P(
    Edges, PageGraphTest,
    ::testing::Values(Edge{pc::TfmConnectDevice, -1, false, pc::TfmSelectPortType},
                      Edge{pc::TfmSelectPortType, 0, false, pc::TfmSearchDevice},
                      Edge{pc::TfmSelectPortType, 1, false, pc::TfmTCPParams},
                      Edge{pc::TfmTCPParams, -1, false, pc::TfmSelectWorkType},
                      Edge{pc::TfmSelectWorkType, 0, false, pc::TFmCheckStatusBeforeRegistration},
                      Edge{pc::TfmSelectWorkType, 0, true, pc::TFmCheckStatusBeforeRegistration},
                      Edge{pc::TfmSelectWorkType, 1, false, pc::TFmCheckStatusBeforeReRegistration},
                      Edge{pc::TfmSelectWorkType, 2, false, pc::TFmCheckStatusBeforeReRegistration},
                      Edge{pc::TfmSelectWorkType, 1, true, pc::TfmKKTParamsX5},
                      Edge{pc::TfmSelectWorkType, 2, true, pc::TfmKKTParamsX5},
                      Edge{pc::TfmSelectWorkType, 3, false, pc::TfmCalculationStateReport},
                      Edge{pc::TfmSelectWorkType, 4, false, pc::TFmCheckStatusBeforeCloseFN},
                      Edge{pc::TfmSelectWorkType, 5, false, pc::TfmOFDParams},
                      Edge{pc::TfmSelectWorkType, -2, false, ""}, // nothing selected: stay
                      Edge{pc::TFmCheckStatusBeforeRegistration, -1, false, pc::TfmEnterSerial},
                      Edge{pc::TFmCheckStatusBeforeReRegistration, -1, false, pc::TfmSelectClientType},
                      Edge{pc::TFmCheckStatusBeforeCloseFN, -1, false, pc::TfmBeforeCloseFN},
                      Edge{pc::TfmEnterSerial, -1, false, pc::TfmSelectClientType},
                      Edge{pc::TfmEnterSerial, -1, true, pc::TfmKKTParamsX5},
                      Edge{pc::TfmSelectClientType, 0, false, pc::TfmFFD},
                      Edge{pc::TfmFFD, -1, false, pc::TfmOFDParams}),
    [](const auto& info) { return std::string(info.param.from) + "_" + std::to_string(info.index); });

TEST_F(WizardWindowTest, WorkTypeWithoutSelectionStays)
{
    // Here the list is emptied entirely, not just deselected. NextPageClass is preset to "TfmFFD"
    // so that any write by the page would show.
    auto* p = page<TfmSelectWorkType>();
    p->listBox->clear();
    Controller().NextPageClass = "TfmFFD";
    p->Next();
    EXPECT_EQ(Controller().NextPageClass, QByteArray("TfmFFD")); // untouched by the page
}

TEST(PageListTest, ThirtyOnePagesInOrderAndExistingOnesCreatable)
{
    const auto& list = PageList();
    // There are 31 entries, with TfmConnectDevice first and TFmCheckStatusBeforeReRegistration
    // last. Each one must have a create function.
    ASSERT_EQ(list.size(), 31u);
    EXPECT_STREQ(list.front().className, pc::TfmConnectDevice);
    EXPECT_STREQ(list.back().className, pc::TFmCheckStatusBeforeReRegistration);
    int built = 0;
    for (const auto& e : list)
        built += e.create ? 1 : 0;
    EXPECT_EQ(built, 31);
}

// --- Start, the road, Back and Home ------------------------------------------------------

TEST_F(WizardWindowTest, StartsOnTheConnectPageWithBackDisabled)
{
    // The window opens on the connect page with Back disabled and Next enabled.
    EXPECT_EQ(shownClass(), QByteArray(pc::TfmConnectDevice));
    EXPECT_EQ(window->CaptionText(), QStringLiteral("Подключите устройство"));
    EXPECT_FALSE(window->btnPrev->isEnabled());
    EXPECT_TRUE(window->btnNext->isEnabled());
    EXPECT_TRUE(window->windowTitle().startsWith(QStringLiteral("Мастер фискализации ")));
    EXPECT_TRUE(window->windowTitle().endsWith(QStringLiteral(" (64-bit)")));
}

TEST_F(WizardWindowTest, CaptionMarksTheX5Mode)
{
    // open(true) reopens the window in X5 mode. Both the window title and the controller flag show
    // it.
    open(true);
    EXPECT_TRUE(window->windowTitle().endsWith(QStringLiteral(" (64-bit) [X5]")));
    EXPECT_TRUE(Controller().X5Mode);
}

TEST_F(WizardWindowTest, RegistrationRoadOverTcp)
{
    EmulatorControl::presetModelParam(28, false);
    EmulatorControl::presetTableValue(17, 1, 17, int32_t(2));
    // A copy of the emulator's profile supplies the address, port and serial number expected along
    // the road.
    const auto profile = EmulatorControl::profile();

    next();
    ASSERT_EQ(shownClass(), QByteArray(pc::TfmSelectPortType));
    EXPECT_TRUE(window->btnPrev->isEnabled());
    auto* portType = page<TfmSelectPortType>();
    // The system administrator password field is masked and starts with "30".
    EXPECT_EQ(portType->edtSysAdminPassword->echoMode(), QLineEdit::Password);
    EXPECT_EQ(portType->edtSysAdminPassword->text(), QStringLiteral("30"));
    portType->listBox->setCurrentRow(1);
    next();
    ASSERT_EQ(shownClass(), QByteArray(pc::TfmTCPParams));
    auto* tcp = page<TfmTCPParams>();
    // On the TCP page, Next stays locked until a connection check finds a device. The search for
    // announced registers runs while the page is shown.
    EXPECT_FALSE(window->btnNext->isEnabled());
    EXPECT_TRUE(tcp->Search().active());
    tcp->edtIP->setText(profile.ipAddress);
    tcp->edtTCPPort->setText(QString::number(profile.tcpPort));
    tcp->btnCheckConnection->click();
    // The label names the device by its trimmed description and the profile's serial number.
    EXPECT_EQ(tcp->lblInfo->text(),
              QStringLiteral("Найдено устройство %1, Зав. номер: %2\r\nДля продолжения нажмите \"Далее\"")
                  .arg(WizardDriver().UDescription().trimmed(), profile.serialNumber));
    EXPECT_TRUE(window->btnNext->isEnabled());
    EXPECT_EQ(Controller().KKTSN, profile.serialNumber);
    // The wizard's own driver connects with connection type 6 and a 2000 ms timeout. The link
    // check uses 10000 ms on its own instance instead.
    EXPECT_EQ(WizardDriver().ConnectionType(), 6);
    EXPECT_EQ(WizardDriver().TCPConnectionTimeout(), 2000);
    next();
    ASSERT_EQ(shownClass(), QByteArray(pc::TfmSelectWorkType));
    // Leaving the TCP page stops its search.
    EXPECT_FALSE(tcp->Search().active());
    auto* work = page<TfmSelectWorkType>();
    // The work-type page names the device by KKTName and serial number.
    EXPECT_EQ(work->lblDevice->text(), Controller().KKTName + QStringLiteral(", зав. номер ") + profile.serialNumber);
    next(); // registration
    ASSERT_EQ(shownClass(), QByteArray(pc::TFmCheckStatusBeforeRegistration));
    EXPECT_EQ(window->CaptionText(), QStringLiteral("Проверка состояния"));
    // The error dialogs are included in the failure message, to show why the status check kept
    // Next locked.
    ASSERT_TRUE(window->btnNext->isEnabled())
        << dialogs.texts(testsupport::ScriptedDialogs::Kind::Error).join('|').toStdString();
    next();
    ASSERT_EQ(shownClass(), QByteArray(pc::TfmEnterSerial));
    next();
    ASSERT_EQ(shownClass(), QByteArray(pc::TfmSelectClientType));
    next();
    ASSERT_EQ(shownClass(), QByteArray(pc::TfmFFD));
    EXPECT_TRUE(Controller().Yur);
    next();
    // The FFD page's Next sets FFD to 2 in the registration parameters.
    EXPECT_EQ(Controller().RegParams.FFD, 2);
    EXPECT_EQ(shownClass(), QByteArray(pc::TfmOFDParams)); // the rest: registration_road_test.cpp
    // The whole road, up to the OFD page, shows no dialog at all.
    EXPECT_EQ(dialogs.messageCount(), 0)
        << dialogs.texts(testsupport::ScriptedDialogs::Kind::Error).join('|').toStdString();
}

TEST_F(WizardWindowTest, TheTcpPageRefusesAnEmptyPortNamingTheField)
{
    next(); // port type
    page<TfmSelectPortType>()->listBox->setCurrentRow(1);
    next();
    ASSERT_EQ(shownClass(), QByteArray(pc::TfmTCPParams));
    auto* tcp = page<TfmTCPParams>();
    tcp->edtIP->setText(EmulatorControl::profile().ipAddress);
    // An empty port is refused before any connection attempt. The error names the field's label,
    // not its content.
    tcp->edtTCPPort->clear();
    tcp->btnCheckConnection->click();
    EXPECT_EQ(dialogs.texts(testsupport::ScriptedDialogs::Kind::Error),
              QStringList{QStringLiteral("Некорректное значение в поле \"Порт\"")});
    EXPECT_FALSE(window->btnNext->isEnabled());
    EXPECT_EQ(shownClass(), QByteArray(pc::TfmTCPParams));
}

TEST_F(WizardWindowTest, BackWalksThePagesLeftAndTheWorkTypeReturnsToTheStart)
{
    next(); // port type
    page<TfmSelectPortType>()->listBox->setCurrentRow(1);
    next(); // TCP
    ASSERT_EQ(shownClass(), QByteArray(pc::TfmTCPParams));
    back();
    EXPECT_EQ(shownClass(), QByteArray(pc::TfmSelectPortType));
    EXPECT_TRUE(window->btnNext->isEnabled()); // the TCP page's Back enables Next again
    EXPECT_FALSE(page<TfmTCPParams>()->Search().active());
    page<TfmSelectPortType>()->listBox->setCurrentRow(1);
    next();
    // reach the work type through the TCP page
    auto* tcp = page<TfmTCPParams>();
    tcp->edtIP->setText(EmulatorControl::profile().ipAddress);
    tcp->edtTCPPort->setText(QString::number(EmulatorControl::profile().tcpPort));
    tcp->btnCheckConnection->click();
    next();
    ASSERT_EQ(shownClass(), QByteArray(pc::TfmSelectWorkType));
    next(); // status check
    ASSERT_EQ(shownClass(), QByteArray(pc::TFmCheckStatusBeforeRegistration));
    back();
    EXPECT_EQ(shownClass(), QByteArray(pc::TfmSelectWorkType));
    // Back from the work-type page skips the port and TCP pages and goes straight to the connect
    // page.
    back();
    EXPECT_EQ(shownClass(), QByteArray(pc::TfmConnectDevice));
    EXPECT_FALSE(window->btnPrev->isEnabled());
}

TEST_F(WizardWindowTest, HomeReturnsToTheConnectPageAndChecksTheDriverAgain)
{
    next();
    ASSERT_EQ(shownClass(), QByteArray(pc::TfmSelectPortType));
    window->btnHome->click();
    EXPECT_EQ(shownClass(), QByteArray(pc::TfmConnectDevice));
    // Home also points Controller().CurrentPage at the first page of the list.
    EXPECT_EQ(Controller().CurrentPage, window->Pages().GetItem(0));
    EXPECT_FALSE(window->btnPrev->isEnabled());
}

TEST_F(WizardWindowTest, DriverSettingsDisconnectFirst)
{
    int shown = 0;
    // The properties runner counts its calls and returns false. It is reset to empty right after
    // the click, so later tests get the default runner.
    emu::setPropertiesRunner([&shown](emu::ConnectionSettings&) {
        ++shown;
        return false;
    });
    // The journal is cleared so that the calls checked below come only from the menu click.
    EmulatorControl::clearJournal();
    window->btnMenu->click();
    emu::setPropertiesRunner({});
    EXPECT_EQ(shown, 1);
    const QStringList c = EmulatorControl::calledMethods();
    // The driver is disconnected before its settings dialog is shown.
    EXPECT_EQ(c, (QStringList{QStringLiteral("Disconnect"), QStringLiteral("ShowProperties")}));
}

// A page whose Home refuses (as a page with work still running might).
class RefusingHomePage : public TParamPage {
public:
    // Home throws a UserError. The window must show the message and keep the current page.
    void Home() override { throw UserError(QStringLiteral("Поиск не остановлен")); }
};

TEST_F(WizardWindowTest, HomeRefusedByThePageShowsTheMessageAndStays)
{
    next();
    ASSERT_EQ(shownClass(), QByteArray(pc::TfmSelectPortType));
    RefusingHomePage refusing;
    // This page is a local object, so CurrentPage is pointed back at a real page at the end,
    // before the local goes away.
    Controller().CurrentPage = &refusing;
    window->btnHome->click();
    EXPECT_EQ(shownClass(), QByteArray(pc::TfmSelectPortType));
    EXPECT_EQ(Controller().CurrentPage, &refusing);
    ASSERT_EQ(dialogs.count(testsupport::ScriptedDialogs::Kind::Error), 1);
    EXPECT_EQ(dialogs.shown().last().text, QStringLiteral("Поиск не остановлен"));
    Controller().CurrentPage = page<TfmSelectPortType>();
}

TEST_F(WizardWindowTest, RefusedNextShowsTheMessageAndStays)
{
    next();
    auto* portType = page<TfmSelectPortType>();
    // An empty password makes the port-type page's Next refuse.
    portType->edtSysAdminPassword->clear();
    next();
    EXPECT_EQ(shownClass(), QByteArray(pc::TfmSelectPortType));
    ASSERT_EQ(dialogs.count(testsupport::ScriptedDialogs::Kind::Error), 1);
    // A password: the message names the field, not what it holds.
    EXPECT_EQ(dialogs.shown().last().text,
              QStringLiteral("Некорректное значение в поле \"Пароль системного администратора\""));
    next(); // pressing again runs the page's Next again
    EXPECT_EQ(dialogs.count(testsupport::ScriptedDialogs::Kind::Error), 2);
    EXPECT_EQ(shownClass(), QByteArray(pc::TfmSelectPortType));
    // Once the field is filled again through the masked-field helper, the next Next passes to the
    // device search page.
    testsupport::expectMaskedSecretField(portType->edtSysAdminPassword, QStringLiteral("3"), QStringLiteral("0"));
    next();
    EXPECT_EQ(shownClass(), QByteArray(pc::TfmSearchDevice));
}

// --- The connect page's driver check ----------------------------------------------------

TEST_F(WizardWindowTest, MissingDriverDisablesNextAndSettingsEvenAfterHome)
{
    // The window is rebuilt from scratch with driver creation set to fail twice. The connect page
    // then starts without a driver, and the check that Home repeats also fails.
    window.reset();
    FreeDriver();
    EmulatorControl::failNextCreation();
    EmulatorControl::failNextCreation();
    Controller() = TController();
    bool x5 = false;
    WizardOptions o;
    o.announcePort = 0;
    window = std::make_unique<TfmMain>(o, &x5);
    window->show();
    QApplication::processEvents();
    auto* connect = page<TfmConnectDevice>();
    EXPECT_FALSE(connect->lblInfo->isHidden());
    EXPECT_TRUE(connect->lblInfo->text().startsWith(QStringLiteral("Внимание! Не установлен драйвер ФР\r\n")));
    // The warning names the minimum driver version required.
    EXPECT_TRUE(connect->lblInfo->text().contains(QStringLiteral("4.13.0.594")));
    EXPECT_FALSE(window->btnNext->isEnabled());
    EXPECT_FALSE(window->btnMenu->isEnabled());
    window->btnHome->click();
    EXPECT_FALSE(window->btnNext->isEnabled());
    EXPECT_FALSE(window->btnMenu->isEnabled());
    // Also Next through the controller (a list double click) goes nowhere.
    Controller().Next();
    EXPECT_EQ(shownClass(), QByteArray(pc::TfmConnectDevice));
}

struct VersionCase {
    int v[4];
    bool accepted;
};

class DriverVersionTest : public WizardWindowTest, public ::testing::WithParamInterface<VersionCase> {
protected:
    // SetUp opens no window here, so each case opens its own with the profile's driver version.
    void SetUp() override {}
};

TEST_P(DriverVersionTest, MinimumVersion)
{
    emu::EmulatorProfile p;
    p.driverMajor = GetParam().v[0];
    p.driverMinor = GetParam().v[1];
    p.driverRelease = GetParam().v[2];
    p.driverBuild = GetParam().v[3];
    open(false, p);
    auto* connect = page<TfmConnectDevice>();
    EXPECT_EQ(window->btnNext->isEnabled(), GetParam().accepted);
    EXPECT_TRUE(window->btnMenu->isEnabled());
    EXPECT_EQ(connect->lblInfo->isHidden(), GetParam().accepted);
    if (!GetParam().accepted) {
        EXPECT_EQ(
            connect->lblInfo->text(),
            QStringLiteral(
                "Внимание! Установленная версия драйвера ФР меньше минимальной\r\nДля корректной работы необходима версия не ниже 4.13.0.594"));
        window->btnHome->click();
        EXPECT_FALSE(window->btnNext->isEnabled());
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, DriverVersionTest,
                         ::testing::Values(VersionCase{{4, 13, 0, 593}, false}, VersionCase{{4, 12, 9, 9999}, false},
                                           VersionCase{{4, 13, 0, 594}, true}, VersionCase{{4, 14, 0, 0}, true},
                                           VersionCase{{5, 0, 0, 0}, true}));

TEST(CompareVersionTest, Order)
{
    const uint32_t a[4] = {4, 13, 0, 594}, b[4] = {4, 13, 0, 593}, c[4] = {4, 13, 0, 594};
    EXPECT_EQ(CompareVersion(a, b), 1);
    EXPECT_EQ(CompareVersion(b, a), -1);
    EXPECT_EQ(CompareVersion(a, c), 0);
    const uint32_t big[4] = {0xFFFFFFFFu, 0, 0, 0};
    // The parts are unsigned, so 0xFFFFFFFF counts as the largest value, not as -1.
    EXPECT_EQ(CompareVersion(big, a), 1); // unsigned
}

// --- The TCP page ----------------------------------------------------------------------

class TcpPageTest : public WizardWindowTest {
protected:
    void SetUp() override
    {
        // Every test here starts on the TCP page, reached through the port-type page's row 1.
        WizardWindowTest::SetUp();
        next();
        page<TfmSelectPortType>()->listBox->setCurrentRow(1);
        next();
        ASSERT_EQ(shownClass(), QByteArray(pc::TfmTCPParams));
        tcp = page<TfmTCPParams>();
    }
    TfmTCPParams* tcp = nullptr;
};

TEST_F(TcpPageTest, UnreachableAddressGivesNoConnection)
{
    tcp->edtIP->setText(QStringLiteral("10.9.9.9"));
    tcp->edtTCPPort->setText(QStringLiteral("7778"));
    // The page addresses the register by ComputerName; keep the component's own address
    // property from pointing at the register too.
    WizardDriver().setIPAddress(QStringLiteral("10.9.9.9"));
    tcp->btnCheckConnection->click();
    EXPECT_EQ(tcp->lblInfo->text(), QStringLiteral("Нет связи с устройством"));
    EXPECT_FALSE(window->btnNext->isEnabled());
    // Even a failed check ends with the wizard's driver disconnected.
    EXPECT_EQ(EmulatorControl::calledMethods().last(), QStringLiteral("Disconnect"));
}

TEST_F(TcpPageTest, AnnouncedRegisterFillsTheAddressAndAMismatchedSerialWarns)
{
    const auto profile = EmulatorControl::profile();
    // A nonzero bound port shows that the search listener is active.
    const quint16 port = tcp->Search().boundPort();
    ASSERT_NE(port, 0);
    // The datagram is handed to handleDatagram directly with its sender address. Serial 999
    // differs from the profile's serial, so the later check warns.
    tcp->Search().handleDatagram(QStringLiteral("SN:%1;IP:%2;port:%3")
                                     .arg(QStringLiteral("999"), profile.ipAddress)
                                     .arg(profile.tcpPort)
                                     .toLatin1(),
                                 QHostAddress(profile.ipAddress));
    ASSERT_EQ(tcp->ListView->topLevelItemCount(), 1);
    QTreeWidgetItem* row = tcp->ListView->topLevelItem(0);
    EXPECT_EQ(row->text(0), QStringLiteral("999"));
    tcp->ListView->setCurrentItem(row);
    // Emitting itemClicked runs the page's handler, which copies the row's address and port into
    // the edits.
    emit tcp->ListView->itemClicked(row, 0);
    EXPECT_EQ(tcp->edtIP->text(), profile.ipAddress);
    EXPECT_EQ(tcp->edtTCPPort->text(), QString::number(profile.tcpPort));
    tcp->btnCheckConnection->click();
    EXPECT_TRUE(window->btnNext->isEnabled());
    // The connection succeeds and Next unlocks, but exactly one warning names the announced serial
    // 999.
    ASSERT_EQ(dialogs.count(testsupport::ScriptedDialogs::Kind::Warning), 1);
    EXPECT_TRUE(dialogs.shown().last().text.contains(QStringLiteral("999")));
    // Leaving the page stops the listener; the row keeps its own copy.
    next();
    EXPECT_FALSE(tcp->Search().active());
    EXPECT_EQ(tcp->ListView->topLevelItem(0)->text(1), profile.ipAddress);
}

// The list of announced registers, keyed by serial: what the page lists for announcements from
// the senders given.
TEST_F(TcpPageTest, AnnouncedRegistersAreListedOncePerSerial)
{
    struct Datagram {
        const char* text;
        const char* sender;
    };
    struct Row {
        const char* serial;
        const char* ip;
        const char* port;
    };
    const struct Case {
        const char* name;
        std::vector<Datagram> sent;
        std::vector<Row> rows;
    } cases[] = {
        {"two serials from one address on two ports",
         {{"SN:111;IP:10.0.0.5;port:7778", "10.0.0.5"}, {"SN:222; IP:10.0.0.5; port:7779", "10.0.0.5"}},
         {{"111", "10.0.0.5", "7778"}, {"222", "10.0.0.5", "7779"}}},
        {"one serial from two addresses",
         {{"SN:111;IP:10.0.0.5;port:7778", "10.0.0.5"}, {"SN:111;IP:10.0.0.6;port:7778", "10.0.0.6"}},
         {{"111", "10.0.0.5", "7778"}}},
        {"a serial of 21 characters",
         {{"SN:123456789012345678901;IP:10.0.0.5;port:7778", "10.0.0.5"}},
         {{"123456789012345678901", "10.0.0.5", "7778"}}},
        {"an address other than the sender's",
         {{"SN:111;IP:10.0.0.7;port:7778", "10.0.0.5"}},
         {{"111", "10.0.0.7", "7778"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The list is built anew each time the page is shown.
        back();
        page<TfmSelectPortType>()->listBox->setCurrentRow(1);
        next();
        ASSERT_EQ(shownClass(), QByteArray(pc::TfmTCPParams));
        ASSERT_EQ(tcp->ListView->topLevelItemCount(), 0);
        for (const Datagram& d : c.sent)
            tcp->Search().handleDatagram(QByteArray(d.text), QHostAddress(QString::fromLatin1(d.sender)));
        // The rows are compared in the order the datagrams were handled.
        ASSERT_EQ(tcp->ListView->topLevelItemCount(), int(c.rows.size()));
        for (int i = 0; i < int(c.rows.size()); ++i) {
            const QTreeWidgetItem* row = tcp->ListView->topLevelItem(i);
            EXPECT_EQ(row->text(0), QString::fromLatin1(c.rows[size_t(i)].serial));
            EXPECT_EQ(row->text(1), QString::fromLatin1(c.rows[size_t(i)].ip));
            EXPECT_EQ(row->text(2), QString::fromLatin1(c.rows[size_t(i)].port));
        }
    }
}

TEST_F(TcpPageTest, ReturningToThePageClearsTheFoundDeviceText)
{
    const auto profile = EmulatorControl::profile();
    tcp->edtIP->setText(profile.ipAddress);
    tcp->edtTCPPort->setText(QString::number(profile.tcpPort));
    tcp->btnCheckConnection->click();
    // A successful check first fills the label with the found device.
    ASSERT_TRUE(tcp->lblInfo->text().startsWith(QStringLiteral("Найдено устройство")));
    back();
    ASSERT_EQ(shownClass(), QByteArray(pc::TfmSelectPortType));
    page<TfmSelectPortType>()->listBox->setCurrentRow(1);
    next();
    ASSERT_EQ(shownClass(), QByteArray(pc::TfmTCPParams));
    // After returning to the page, Next is locked again and the label is empty.
    EXPECT_FALSE(window->btnNext->isEnabled());
    EXPECT_TRUE(tcp->lblInfo->text().isEmpty()) << tcp->lblInfo->text().toStdString();
}

// One key more than the register's address: the edit keeps it and says what an address is, and
// the check looks for the address typed, not for the register the text would be without that key.
TEST_F(TcpPageTest, TheCheckLooksForTheAddressTyped)
{
    QEventLoop loop; // the page has been on screen for a moment before the user types
    QTimer::singleShot(500, &loop, &QEventLoop::quit);
    loop.exec();
    const auto profile = EmulatorControl::profile();
    // typeInto enters the text key by key. Here the register's address has one extra character
    // appended.
    typeInto(tcp->edtIP, profile.ipAddress + QStringLiteral("0"));
    typeInto(tcp->edtTCPPort, QString::number(profile.tcpPort));
    testsupport::queueClick(tcp->btnCheckConnection);
    testsupport::deliverQueuedInput();
    EXPECT_EQ(tcp->lblInfo->text(), QStringLiteral("Нет связи с устройством"));
    EXPECT_FALSE(window->btnNext->isEnabled());
    // No serial number is taken from a failed check.
    EXPECT_TRUE(Controller().KKTSN.isEmpty());
    auto* hint = tcp->findChild<QLabel*>(QStringLiteral("edtIPHint"));
    ASSERT_NE(hint, nullptr) << "no line under the edit says what an address is";
    EXPECT_TRUE(hint->isVisible());
    EXPECT_EQ(hint->text(), QStringLiteral("Введите четыре числа от 0 до 255 через точку"));

    // The address put right: the hint goes and the register answers.
    typeInto(tcp->edtIP, profile.ipAddress);
    EXPECT_FALSE(hint->isVisible());
    testsupport::queueClick(tcp->btnCheckConnection);
    testsupport::deliverQueuedInput();
    EXPECT_TRUE(window->btnNext->isEnabled()) << tcp->lblInfo->text().toStdString();
    EXPECT_EQ(Controller().KKTSN, profile.serialNumber);
}

TEST_F(TcpPageTest, BadPortTextIsRefusedAndLeavesNextAsItWas)
{
    // An empty port is refused with one error, and Next stays locked as it was when the page
    // opened.
    tcp->edtTCPPort->setText(QString());
    tcp->btnCheckConnection->click();
    EXPECT_EQ(dialogs.count(testsupport::ScriptedDialogs::Kind::Error), 1);
    EXPECT_FALSE(window->btnNext->isEnabled());
}

} // namespace
