// The worker task framework and the network link check: its stages against a loopback TCP
// listener standing in for the register on the network, the DHCP wait, stopping, and the check
// page that polls it.
#include "wizard_window_fixture.h"

#include "platform/emulator/area_tables.h"
#include "platform/emulator/emulated_device.h"
#include "platform/emulator/emulator_control.h"
#include "tests/support/queued_input.h"
#include "wizard/check_lan_task.h"
#include "wizard/fmu_check_ethernet.h"
#include "wizard/fmu_check_rndis.h"
#include "wizard/fmu_ethernet_params.h"
#include "wizard/fmu_select_net_type.h"
#include "wizard/page_list.h"
#include "wizard/task_abort.h"
#include "wizard/wizard_widgets.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTcpServer>
#include <QTimer>

#include <atomic>
#include <limits>
#include <thread>

using namespace wizard;
using namespace wizardtest;
using emu::EmulatorControl;
using kelvane::Method;
using kelvane::Prop;
using Kind = testsupport::ScriptedDialogs::Kind;

namespace {

// --- The task state ---------------------------------------------------------------------

TEST(TaskStateTest, StartStopAndTheWorkersFinalResult)
{
    // The state is driven here without any worker thread. Start(4) sets four steps and keeps the
    // text already set. One StepProgress(1) then reads as 25 per cent.
    TTaskState s;
    s.setText(QStringLiteral("шаг"));
    s.Start(4);
    EXPECT_TRUE(s.IsRunning());
    EXPECT_EQ(s.Text(), QStringLiteral("шаг")); // Start keeps the text
    s.StepProgress(1);
    EXPECT_EQ(s.Percents(), 25);
    EXPECT_NO_THROW(s.CheckStopFlag());

    // UserCancel ends the run and marks it both completed and cancelled. It also replaces the text
    // and the failure description with fixed cancel messages.
    s.UserCancel();
    EXPECT_FALSE(s.IsRunning());
    EXPECT_TRUE(s.Completed());
    EXPECT_TRUE(s.UserCancelled());
    EXPECT_EQ(s.Text(), QStringLiteral("Операция отменена"));
    EXPECT_EQ(s.FailedInfo(), QStringLiteral("Операция отменена пользователем"));
    // A try/catch is used instead of EXPECT_THROW so that the TaskAbort's message can be checked
    // as well. That message is the same cancel text that Text() shows.
    try {
        s.CheckStopFlag();
        ADD_FAILURE() << "no abort";
    } catch (const TaskAbort& e) {
        EXPECT_EQ(e.message(), QStringLiteral("Операция отменена"));
    }

    // This is the zero-step case. With Start(0), both the percentage and the remaining time read
    // 0.
    s.Start(0);
    EXPECT_EQ(s.Percents(), 0);
    EXPECT_EQ(s.TimeRemain(), 0);
    // Fail puts a generic word in the visible text and keeps the given reason in FailedInfo.
    s.Fail(QStringLiteral("нет связи"));
    EXPECT_EQ(s.Text(), QStringLiteral("Ошибка"));
    EXPECT_EQ(s.FailedInfo(), QStringLiteral("нет связи"));

    // A stop that arrives after the worker's final result leaves it.
    s.Start(1);
    // Three late calls follow the final result: a Stop, a UserCancel and a setText. None of them
    // changes the text or the success flag, and the cancel does not set UserCancelled.
    s.Finish(QStringLiteral("готово"), true);
    s.Stop(QStringLiteral("Операция прервана"), false);
    s.UserCancel();
    s.setText(QStringLiteral("Операция отменяется..."));
    EXPECT_EQ(s.Text(), QStringLiteral("готово"));
    EXPECT_TRUE(s.Succeeded());
    EXPECT_FALSE(s.UserCancelled());
}

// --- The link check ---------------------------------------------------------------------

// A TCP listener on 127.0.0.1 standing in for the register on the network.
struct Listener {
    // Listening on port 0 lets the system pick a free port, which port() then reads back. A failed
    // listen fails the test at once.
    Listener() { EXPECT_TRUE(server.listen(QHostAddress::LocalHost, 0)); }
    int port() const { return server.serverPort(); }
    // Connections made by the check queue up here. waitForNewConnection(0) later confirms that one
    // arrived, without blocking.
    QTcpServer server;
};

// A loopback port nobody listens on.
int closedPort()
{
    // The port was free a moment ago and is now closed. A connection to it is refused, unless
    // another listener takes that port in the meantime.
    QTcpServer s;
    s.listen(QHostAddress::LocalHost, 0);
    const int port = s.serverPort();
    s.close();
    return port;
}

// The register's wired network: 16.1 (0 DHCP), its address and port.
void presetNetwork(int dhcpFlag, const QString& address, int port)
{
    EmulatorControl::presetTableValue(16, 1, 1, int32_t(dhcpFlag));
    // The address must have four dotted parts, because the loop reads exactly four octets.
    const QStringList octets = address.split('.');
    for (int i = 0; i < 4; ++i)
        EmulatorControl::presetTableValue(16, 1, 3 + i, int32_t(octets[i].toInt()));
    EmulatorControl::presetTableValue(21, 1, 4, int32_t(port));
}

// 16.2 reads 10 from the n-th read on (0: never); counts the reads.
void scriptDhcpStatus(int obtainedAtRead, std::atomic<int>& reads)
{
    // runDefault runs first, so every other table keeps the emulator's own values. Only successful
    // reads of table 16 field 2 are counted and overridden. With obtainedAtRead 3, reads 1 and 2
    // return 0 and read 3 onward returns 10. With 0, every read returns 0.
    EmulatorControl::script(Method::ReadTable, [obtainedAtRead, &reads](emu::CallContext& ctx) {
        const int32_t r = ctx.runDefault();
        if (r == 0 && ctx.getInt(Prop::TableNumber) == 16 && ctx.getInt(Prop::FieldNumber) == 2) {
            const int n = ++reads;
            ctx.setInt(Prop::ValueOfFieldInteger, obtainedAtRead > 0 && n >= obtainedAtRead ? 10 : 0);
        }
        return r;
    });
}

// The entry of the check's own instance: its connection test.
std::optional<emu::JournalEntry> connectionTest()
{
    // The check's own driver instance is told apart from the wizard's by connection type 6,
    // written before its GetECRStatus. The first such journal entry is returned.
    for (const auto& e : EmulatorControl::journal())
        if (e.method == Method::GetECRStatus && e.written(Prop::ConnectionType) == kelvane::DriverVariant(int32_t(6)))
            return e;
    return std::nullopt;
}

class LinkCheckTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A fresh controller for each test keeps the IsRNDIS, IP and port values of one test from
        // reaching the next.
        Controller() = TController();
        task.OnCompleted = [this](TWorkThread*) { ++completions; };
        // Time is virtual: Sleep advances now instead of waiting, so the DHCP timeout is reached
        // without real delay. Both values are atomics because the worker thread calls these
        // lambdas.
        task.Clock = [this] { return now.load(); };
        task.Sleep = [this](int ms) {
            ++sleeps;
            now += ms;
        };
    }
    // Runs the check to its end and delivers its completion.
    void run()
    {
        // The completion is posted back to this thread. It is counted only once sendPostedEvents
        // delivers it, after WaitFor has seen the worker end.
        task.Execute();
        task.WaitFor();
        QCoreApplication::sendPostedEvents();
    }

    WizardEmulator emulator;
    TCheckLANWorkTask task;
    // The virtual clock, in milliseconds, read by task.Clock.
    std::atomic<int64_t> now{0};
    std::atomic<int> sleeps{0};
    int completions = 0;
};

TEST_F(LinkCheckTest, StaticAddressConnectsAtOnce)
{
    Listener listener;
    presetNetwork(1, QStringLiteral("127.0.0.1"), listener.port());
    QString connecting;
    // The scripted GetECRStatus records the task's text at the moment of the connection test. This
    // shows the "connecting" stage as the page would poll it.
    EmulatorControl::script(Method::GetECRStatus, [&](emu::CallContext& ctx) {
        connecting = task.State().Text(); // the stage while the connection is made
        return ctx.runDefault();
    });
    run();
    EXPECT_EQ(completions, 1);
    EXPECT_FALSE(task.Started());
    EXPECT_TRUE(task.State().Succeeded());
    EXPECT_EQ(connecting, QStringLiteral("Подключение по сети... 127.0.0.1: %1").arg(listener.port()));
    EXPECT_EQ(task.State().Text(),
              QStringLiteral("Связь успешно установлена: 127.0.0.1:%1\r\nНажмите \"Далее\"").arg(listener.port()));
    EXPECT_EQ(task.State().ItemNumber(), 2);
    // A static address skips the DHCP wait, so Sleep is never called.
    EXPECT_EQ(sleeps, 0);
    EXPECT_TRUE(listener.server.waitForNewConnection(0)); // really connected
    const auto e = connectionTest();
    ASSERT_TRUE(e);
    EXPECT_EQ(e->written(Prop::ComputerName), kelvane::DriverVariant(QStringLiteral("127.0.0.1")));
    EXPECT_EQ(e->written(Prop::TCPPort), kelvane::DriverVariant(int32_t(listener.port())));
    // The check's own instance uses a 10000 ms connection timeout. With UseIPAddress false, the
    // address is given through ComputerName.
    EXPECT_EQ(e->written(Prop::TCPConnectionTimeout), kelvane::DriverVariant(int32_t(10000)));
    EXPECT_EQ(e->written(Prop::UseIPAddress), kelvane::DriverVariant(false));
    // The wizard's driver ends disconnected; so does the check's own instance.
    const QStringList c = calls();
    // Status field 16.2 is not among the reads, since the static address needs no DHCP status.
    EXPECT_EQ(c.count(QStringLiteral("ReadTable")), 6); // 16.1, 16.3-6, 21.4
    EXPECT_EQ(c.last(), QStringLiteral("Disconnect"));
}

struct DhcpCase {
    const char* name;
    int obtainedAtRead; // 0: never
    int sleeps;
    bool succeeds;
};

// The link-check fixture, run once for each DhcpCase.
class DhcpWaitTest : public LinkCheckTest, public ::testing::WithParamInterface<DhcpCase> {};

TEST_P(DhcpWaitTest, WaitsForTheAddress)
{
    const DhcpCase& c = GetParam();
    Listener listener;
    presetNetwork(0, QStringLiteral("127.0.0.1"), listener.port());
    std::atomic<int> reads{0};
    scriptDhcpStatus(c.obtainedAtRead, reads);
    QString waiting;
    // This replacement keeps advancing now, so the timeout is still reached. It also records the
    // text shown during a pause.
    task.Sleep = [&](int ms) {
        waiting = task.State().Text();
        ++sleeps;
        now += ms;
    };
    // Worked cases against this 1000 ms limit: an address on the first read needs no pause. On the
    // third read, it follows two pauses. If it never comes, the wait gives up after the 21st
    // pause.
    task.DhcpTimeoutMs = 1000;
    run();
    EXPECT_EQ(sleeps, c.sleeps);
    EXPECT_EQ(task.State().Succeeded(), c.succeeds);
    if (c.sleeps > 0) {
        EXPECT_EQ(waiting, QStringLiteral("Ожидание получения IP адреса..."));
    }
    if (!c.succeeds) {
        EXPECT_EQ(task.State().Text(), QStringLiteral("Не удается получить IP по DHCP 0"));
        // A DHCP failure ends the run before the connection stage. No entry with connection type 6
        // appears.
        EXPECT_FALSE(connectionTest()); // no connection is tried
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, DhcpWaitTest,
                         ::testing::Values(DhcpCase{"FirstRead", 1, 0, true}, DhcpCase{"ThirdRead", 3, 2, true},
                                           // more than 1000 ms have passed after the 21st pause of 50 ms
                                           DhcpCase{"Never", 0, 21, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(LinkCheckTest, RndisUsesTheEnteredAddressWithoutReadingTheRegister)
{
    Listener listener;
    // The register answers at the RNDIS address while its tables still hold others.
    emu::EmulatorProfile profile;
    profile.ipAddress = QStringLiteral("127.0.0.1");
    profile.tcpPort = listener.port();
    EmulatorControl::reset(profile);
    presetNetwork(1, QStringLiteral("10.1.1.1"), 7000);
    // In RNDIS mode, the check takes its address and port from the controller fields set here.
    Controller().IsRNDIS = true;
    Controller().IP = QStringLiteral("127.0.0.1");
    Controller().TCPPort = listener.port();
    run();
    EXPECT_TRUE(task.State().Succeeded()) << task.State().Text().toStdString();
    // ReadTable is never called, so the check did not consult the register's tables.
    EXPECT_EQ(callCount(Method::ReadTable), 0);
    const auto e = connectionTest();
    ASSERT_TRUE(e);
    EXPECT_EQ(e->written(Prop::ComputerName), kelvane::DriverVariant(QStringLiteral("127.0.0.1")));
    EXPECT_EQ(e->written(Prop::TCPPort), kelvane::DriverVariant(int32_t(listener.port())));
}

TEST_F(LinkCheckTest, UnreachableAddressNamesAddressPortAndDescription)
{
    // The refused connection produces a failure text naming the address, the port and the driver's
    // description of the error.
    const int port = closedPort();
    presetNetwork(1, QStringLiteral("127.0.0.1"), port);
    run();
    EXPECT_FALSE(task.State().Succeeded());
    EXPECT_EQ(task.State().Text(),
              QStringLiteral("Ошибка подключения к : 127.0.0.1:%1, Нет связи \r\nПроверьте настройки сети").arg(port));
    // A failed run still delivers its completion exactly once.
    EXPECT_EQ(completions, 1);
}

TEST_F(LinkCheckTest, FailedTableReadEndsTheRun)
{
    // Every ReadTable now returns 93. The first table read fails, and the run ends with the code
    // and its description before any connection is tried.
    EmulatorControl::forceResult(Method::ReadTable, 93);
    run();
    EXPECT_FALSE(task.State().Succeeded());
    EXPECT_EQ(task.State().Text(), QStringLiteral("Ошибка 93, Таблица не определена"));
    EXPECT_FALSE(connectionTest());
}

TEST_F(LinkCheckTest, StopDuringTheDhcpWaitEndsWithinOnePass)
{
    // The port is never reached, because the DHCP status below never reports an address.
    presetNetwork(0, QStringLiteral("127.0.0.1"), 7779);
    std::atomic<int> reads{0};
    scriptDhcpStatus(0, reads);
    std::atomic<bool> waiting{false};
    std::atomic<int> readsAtStop{0};
    // At its first pause, the worker records the read count, signals that it is waiting, and then
    // blocks until the stop flag is raised.
    task.Sleep = [&](int) {
        readsAtStop = reads.load();
        waiting = true;
        while (!task.State().StopFlag()) // until the page asks to stop
            std::this_thread::yield();
    };
    task.Execute();
    // This spins until the worker sits in its pause, so the Stop below lands inside the DHCP wait.
    while (!waiting)
        std::this_thread::yield();
    task.Stop(); // waits for the worker, then completes
    // This completion is counted here without sendPostedEvents, so Stop delivers it directly.
    EXPECT_EQ(completions, 1);
    EXPECT_FALSE(task.Started());
    EXPECT_EQ(task.State().Text(), QStringLiteral("Операция отменена"));
    EXPECT_TRUE(task.State().UserCancelled());
    EXPECT_FALSE(task.State().Succeeded());
    EXPECT_EQ(reads - readsAtStop, 1); // one more read, then the stop flag
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(completions, 1); // the queued completion of that run does not run again
    task.Stop();               // nothing left to stop
    EXPECT_EQ(completions, 1);
}

TEST_F(LinkCheckTest, AnotherRunAfterTheFirst)
{
    Listener listener;
    // The listener is created first. Because it holds its port, closedPort cannot return the same
    // port.
    presetNetwork(1, QStringLiteral("127.0.0.1"), closedPort());
    run();
    EXPECT_FALSE(task.State().Succeeded());
    // The same task object is run again after a failure. Success on the second run shows that the
    // failed state does not carry over.
    presetNetwork(1, QStringLiteral("127.0.0.1"), listener.port());
    run();
    EXPECT_TRUE(task.State().Succeeded());
    EXPECT_EQ(completions, 2);
}

// --- The check page ---------------------------------------------------------------------

class CheckPageTest : public WizardWindowTest {
protected:
    // Net type, then the Ethernet page with a static address, then Next to the check page.
    TfmCheckEthernet* checkAt(const QString& address, int port, bool dhcp = false)
    {
        // Row 0 of the net-type list leads to the Ethernet parameters page, as the next assertion
        // checks.
        auto* netType = page<TfmSelectNetType>();
        netType->listBox->setCurrentRow(0);
        Controller().CurrentPage = netType;
        next();
        EXPECT_EQ(shownClass(), QByteArray(pc::TfmEthernetParams));
        auto* eth = page<TfmEthernetParams>();
        // A click toggles the box, so it is clicked only when its state differs from the wanted
        // one.
        if (eth->chkDHCP->isChecked() != dhcp)
            eth->chkDHCP->click();
        eth->ipStatic->setText(address);
        eth->ipMask->setText(QStringLiteral("255.0.0.0"));
        eth->ipGateway->setText(QStringLiteral("127.0.0.1"));
        eth->edtTCPPort->setText(QString::number(port));
        auto* check = page<TfmCheckEthernet>();
        // The fixture's sleep is installed before Next starts the check, so the worker uses it
        // from its very first pause.
        check->Task->Sleep = sleep;
        next();
        EXPECT_EQ(shownClass(), QByteArray(pc::TfmCheckEthernet));
        return check;
    }
    // Back, Next, Home and the driver-settings menu are expected to be locked or unlocked
    // together.
    void expectNavigation(bool enabled)
    {
        EXPECT_EQ(window->btnPrev->isEnabled(), enabled);
        EXPECT_EQ(window->btnNext->isEnabled(), enabled);
        EXPECT_EQ(window->btnHome->isEnabled(), enabled);
        EXPECT_EQ(window->btnMenu->isEnabled(), enabled);
    }
    // By default, pauses return at once. Tests that need the worker held replace this with a
    // blocking lambda.
    std::function<void(int)> sleep = [](int) {};
};

TEST_F(CheckPageTest, NavigationIsLockedUntilTheCheckHasEnded)
{
    Listener listener;
    auto* check = checkAt(QStringLiteral("127.0.0.1"), listener.port());
    // Entering the check page writes the Ethernet settings and asks for a reboot through the
    // scripted dialogs before the check runs.
    EXPECT_EQ(dialogs.texts(Kind::Information),
              QStringList{
                  QStringLiteral("Настройки Ethernet успешно записаны.\r\nПерезагрузите устройство и нажмите \"ОК\"")});
    // The check runs: Back, Next, Home and the driver settings stay locked until it completes.
    expectNavigation(false);
    EXPECT_EQ(check->lblStatus->text(), QStringLiteral("Подключение..."));
    EXPECT_FALSE(check->btnStart->isEnabled());
    EXPECT_TRUE(check->btnStop->isEnabled());
    // While the check runs, the page's timer polls the task. After completion, the timer is
    // stopped.
    EXPECT_TRUE(check->Timer->isActive());
    // The completion reaches the page only after sendPostedEvents. Only then do navigation, the
    // label and the buttons change.
    check->Task->WaitFor();
    QCoreApplication::sendPostedEvents();
    expectNavigation(true);
    EXPECT_EQ(check->lblStatus->text(),
              QStringLiteral("Связь успешно установлена: 127.0.0.1:%1\r\nНажмите \"Далее\"").arg(listener.port()));
    EXPECT_TRUE(check->btnStart->isEnabled());
    EXPECT_FALSE(check->btnStop->isEnabled());
    EXPECT_FALSE(check->Timer->isActive());

    // Back returns to the set-up page; its Next writes again and checks again.
    back();
    EXPECT_EQ(shownClass(), QByteArray(pc::TfmEthernetParams));
    // The write count is taken before Next, so a rise proves that the settings are written again
    // on each pass.
    const int writesBefore = callCount(Method::WriteTable);
    next();
    EXPECT_EQ(shownClass(), QByteArray(pc::TfmCheckEthernet));
    EXPECT_GT(callCount(Method::WriteTable), writesBefore);
    expectNavigation(false);
    check->Task->WaitFor();
    QCoreApplication::sendPostedEvents();
    expectNavigation(true);
    next();
    // After a successful check, Next continues to the OFD exchange state page.
    EXPECT_EQ(shownClass(), QByteArray(pc::TfmOFDExchangeState));
}

TEST_F(CheckPageTest, TimerShowsTheProgressAndStopEndsTheCheck)
{
    std::atomic<bool> waiting{false};
    TfmCheckEthernet* check = nullptr;
    // The lambda reads check by reference. check is assigned below before checkAt starts the
    // worker, so it is set when the lambda first runs.
    sleep = [&](int) {
        waiting = true;
        while (!check->Task->State().StopFlag())
            std::this_thread::yield();
    };
    check = page<TfmCheckEthernet>();
    // DHCP: the register never reports its address.
    emu::EmulatorControl::withDevice(
        [](emu::EmulatedDevice& d) { d.state<emu::DhcpState>().readsToAddress = std::numeric_limits<int>::max(); });
    checkAt(QStringLiteral("127.0.0.1"), 7779, true);
    while (!waiting)
        std::this_thread::yield();
    // TimerTick is called directly, so the label takes the task's current text without waiting for
    // the timer.
    check->TimerTick();
    EXPECT_EQ(check->lblStatus->text(), QStringLiteral("Ожидание получения IP адреса..."));
    EXPECT_FALSE(check->btnStart->isEnabled());
    // The user's clicks, once the page has been seen: "Прервать" while the check waits, then
    // "Повторить".
    testsupport::waitUntilSeen();
    testsupport::queueClick(check->btnStop);
    testsupport::deliverQueuedInput();
    // A stop during the wait shows the cancel text, unlocks navigation and enables the restart
    // button again.
    EXPECT_EQ(check->lblStatus->text(), QStringLiteral("Операция отменена"));
    expectNavigation(true);
    EXPECT_TRUE(check->btnStart->isEnabled());
    // "Повторить" starts a new run with the navigation locked again.
    waiting = false;
    testsupport::queueClick(check->btnStart);
    testsupport::deliverQueuedInput();
    // Navigation locks as soon as the restart is clicked, before the worker reaches its pause.
    expectNavigation(false);
    while (!waiting)
        std::this_thread::yield();
    testsupport::queueClick(check->btnStop);
    testsupport::deliverQueuedInput();
    expectNavigation(true);

    // The wizard goes on at the user's click: "< Назад" leads back to the set-up page.
    testsupport::queueClick(window->btnPrev);
    testsupport::deliverQueuedInput();
    EXPECT_EQ(shownClass(), QByteArray(pc::TfmEthernetParams));
}

TEST_F(CheckPageTest, RndisCheckConnectsToTheEnteredAddress)
{
    Listener listener;
    auto* netType = page<TfmSelectNetType>();
    // Row 2 of the net-type list leads to the RNDIS parameters page.
    netType->listBox->setCurrentRow(2);
    Controller().CurrentPage = netType;
    next();
    ASSERT_EQ(shownClass(), QByteArray(pc::TfmRNDISParams));
    // The RNDIS page's fields are reached by object name through findChild.
    auto* rndis = window->Pages().PageByClass(pc::TfmRNDISParams);
    rndis->findChild<IpAddressEdit*>(QStringLiteral("ipStatic"))->setText(QStringLiteral("127.0.0.1"));
    rndis->findChild<IpAddressEdit*>(QStringLiteral("ipMask"))->setText(QStringLiteral("255.0.0.0"));
    rndis->findChild<IpAddressEdit*>(QStringLiteral("ipGateway"))->setText(QStringLiteral("127.0.0.1"));
    rndis->findChild<DigitsEdit*>(QStringLiteral("edtTCPPort"))->setText(QString::number(listener.port()));
    // The journal is cleared after the fields are entered, so the ReadTable count below covers
    // only the write and the check.
    EmulatorControl::clearJournal();
    next();
    ASSERT_EQ(shownClass(), QByteArray(pc::TfmCheckRNDIS));
    auto* check = page<TfmCheckRNDIS>();
    check->Task->WaitFor();
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(check->lblStatus->text(),
              QStringLiteral("Связь успешно установлена: 127.0.0.1:%1\r\nНажмите \"Далее\"").arg(listener.port()));
    // The register was written, never read by the check.
    EXPECT_EQ(callCount(Method::ReadTable), 0);
}

TEST_F(CheckPageTest, ClosingDuringACheckStopsIt)
{
    std::atomic<bool> waiting{false};
    // The page is taken before checkAt, so the blocking sleep can test this page's task for the
    // stop flag.
    TfmCheckEthernet* check = page<TfmCheckEthernet>();
    sleep = [&](int) {
        waiting = true;
        while (!check->Task->State().StopFlag())
            std::this_thread::yield();
    };
    checkAt(QStringLiteral("127.0.0.1"), 7779, true);
    while (!waiting)
        std::this_thread::yield();
    // The worker is still blocked in its pause. Destroying the window must raise its stop flag and
    // wait for it before the driver is freed.
    window.reset(); // the page stops its worker before the driver goes
    EXPECT_FALSE(DriverCreated());
}

} // namespace
