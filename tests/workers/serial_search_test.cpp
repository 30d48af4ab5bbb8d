// The register search on serial ports: the port list and its filter, one search per port on the
// emulated registers, stopping it, and connecting the wizard to the register chosen.
#include "tests/wizard/wizard_window_fixture.h"

#include "common/format_settings.h"
#include "driver/recording_backend.h"
#include "tests/support/queued_input.h"
#include "wizard/comport_utils.h"
#include "wizard/fmu_search_device.h"
#include "wizard/fmu_select_work_type.h"
#include "wizard/page_list.h"
#include "wizard/pages_connect.h"
#include "wizard/search_device.h"

#include <QLabel>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>

#include <condition_variable>
#include <map>
#include <mutex>
#include <set>

using namespace wizard;
using namespace wizardtest;
using emu::EmulatorControl;
using kelvane::Method;
using kelvane::Prop;
using Kind = testsupport::ScriptedDialogs::Kind;

namespace {

// --- Port names, identifiers and rates ------------------------------------------------------

TEST(ComPortUtilsTest, PortNumberFromTheFriendlyName)
{
    const std::pair<const char*, int> cases[] = {
        {"USB Serial Device (COM12)", 12},
        {"Communications Port (COM1)", 1},
        {"Printer Port (LPT1)", -1},
        {"Odd (LPT2) (COM3)", -1},
        {"No closing (COM4", -1},
        {"No port", -1},
        {"Text (COMx)", -1},
        {"Empty (COM)", -1},
        {"Two (COM5) (COM6)", 5},
    };
    for (const auto& [name, expected] : cases)
        EXPECT_EQ(ComNumberFromFriendlyName(QString::fromUtf8(name)), expected) << name;
}

TEST(ComPortUtilsTest, UsbIdentifiersFromTheHardwareId)
{
    struct Case {
        const char* hw;
        int vid, pid;
    };
    const Case cases[] = {
        {"USB\\VID_0E8D&PID_0003", 0x0E8D, 0x0003},
        {"usb\\vid_0e8d&pid_xxxx", 0x0E8D, 0}, // a product identifier that is not hexadecimal
        {"USB\\VID_1FC9&PID_2012&MI_00", 0x1FC9, 0x2012},
        {"ACPI\\PNP0501", 0, 0}, // no vendor: no product either
        {"FTDIBUS\\PID_2012", 0, 0},
        {"USB\\VID_12", 0x12, 0}, // fewer than four characters left
    };
    for (const Case& c : cases) {
        TSerialPortRec r;
        r.HWStr = QString::fromUtf8(c.hw);
        EXPECT_EQ(r.vid(), c.vid) << c.hw;
        EXPECT_EQ(r.pid(), c.pid) << c.hw;
    }
}

TEST(ComPortUtilsTest, BaudrateCodes)
{
    const std::pair<int, int> cases[] = {{2400, 0},   {4800, 1},   {9600, 2},   {19200, 3},  {38400, 4}, {57600, 5},
                                         {115200, 6}, {230400, 7}, {460800, 8}, {921600, 9}, {14400, 6}, {0, 6}};
    for (const auto& [rate, code] : cases)
        EXPECT_EQ(BaudrateToCode(rate), code) << rate;
}

TEST(ComPortUtilsTest, SystemPortsGetNumbersAndUsbIdentifiers)
{
    std::vector<SerialPorts::SystemPortInfo> ports = {
        {"ttyUSB0", "FT232R USB UART", "/dev/ttyUSB0", true, 0x0403, true, 0x6001},
        {"COM7", "USB Serial Device", "COM7", true, 0x0E8D, true, 0x0003},
        {"ttyS0", "", "/dev/ttyS0", false, 0, false, 0},
    };
    auto records = SerialPorts::SystemPortRecords(ports);
    ASSERT_EQ(records.size(), 3u);
    // Sorted by name: COM7 keeps its number, the others are numbered by position.
    EXPECT_EQ(records[0].FriendlyName, QStringLiteral("USB Serial Device (COM7)"));
    EXPECT_EQ(records[1].FriendlyName, QStringLiteral("ttyS0 (COM2)"));
    EXPECT_EQ(records[1].HardwareId, QStringLiteral("SERIAL\\ttyS0"));
    EXPECT_EQ(records[2].FriendlyName, QStringLiteral("FT232R USB UART (COM3)"));
    EXPECT_EQ(records[2].HardwareId, QStringLiteral("USB\\VID_0403&PID_6001"));
    EXPECT_EQ(records[2].DevicePath, QStringLiteral("/dev/ttyUSB0"));

    struct Fixed : SerialPorts::PortEnumerator {
        std::vector<SerialPorts::SerialDeviceRec> r;
        std::vector<SerialPorts::SerialDeviceRec> PresentPorts() override { return r; }
    } fixed;
    fixed.r = records;
    TSerialPorts list;
    list.EnumPorts(fixed);
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list[0].Name, QStringLiteral("COM7"));
    EXPECT_FALSE(SearchedPort(list[0])); // vendor 0E8D
    EXPECT_EQ(list[2].ComNumber, 3);
    EXPECT_EQ(list[2].vid(), 0x0403);
    EXPECT_TRUE(SearchedPort(list[2]));
}

// --- The page ---------------------------------------------------------------------------

class FakePorts : public SerialPorts::PortEnumerator {
public:
    explicit FakePorts(std::vector<SerialPorts::SerialDeviceRec> ports) : ports_(std::move(ports)) {}
    std::vector<SerialPorts::SerialDeviceRec> PresentPorts() override { return ports_; }

private:
    std::vector<SerialPorts::SerialDeviceRec> ports_;
};

emu::EmulatorProfile fourPorts()
{
    emu::EmulatorProfile p;
    p.portNames = {QStringLiteral("COM1"), QStringLiteral("COM2"), QStringLiteral("COM3"), QStringLiteral("COM4")};
    return p;
}

class SearchPageTest : public WizardWindowTest {
protected:
    // The port-type page with the serial port chosen, then the search page.
    TfmSearchDevice* goToSearch()
    {
        next();
        page<TfmSelectPortType>()->listBox->setCurrentRow(0);
        next();
        EXPECT_EQ(shownClass(), QByteArray(pc::TfmSearchDevice));
        return page<TfmSearchDevice>();
    }
    // Every search ended; then one timer tick.
    void finish(TfmSearchDevice* p)
    {
        for (const auto& s : p->SearchDevices())
            s->Wait();
        p->UpdateView();
    }
    std::shared_ptr<ISearchDevice> searchOf(TfmSearchDevice* p, int port)
    {
        for (const auto& s : p->SearchDevices())
            if (s->GetParams().PortNumber == port)
                return s;
        return nullptr;
    }
    QStringList rows(TfmSearchDevice* p)
    {
        QStringList out;
        for (int i = 0; i < p->lvDevices->count(); ++i)
            out << p->lvDevices->item(i)->text();
        return out;
    }
    // Baud-rate codes of the tries on a port, in order (written before each LockPort).
    std::vector<int> triedCodes(int port)
    {
        std::vector<int> codes;
        for (const auto& e : EmulatorControl::journal())
            if (e.method == Method::LockPort && e.written(Prop::ComNumber) == kelvane::DriverVariant(int32_t(port)))
                codes.push_back(std::get<int32_t>(*e.written(Prop::BaudRate)));
        return codes;
    }
    // Every lock that succeeded has its unlock, per instance, and no register stays locked.
    void expectNoPortLeftLocked()
    {
        std::map<uint64_t, int> held;
        for (const auto& e : EmulatorControl::journal()) {
            if (e.method == Method::LockPort && e.result == 0)
                ++held[e.instance];
            if (e.method == Method::UnlockPort)
                --held[e.instance];
        }
        for (const auto& [instance, n] : held)
            EXPECT_EQ(n, 0) << "instance " << instance;
        EmulatorControl::withDevice([](emu::EmulatedDevice& d) { EXPECT_FALSE(d.portLocked); });
    }
};

TEST_F(SearchPageTest, FindsEachRegisterOnItsPortAtItsRateOnly)
{
    auto profile = fourPorts();
    profile.comNumber = 3;
    profile.baudIndex = 0; // 2400, the last rate tried
    open(false, profile);
    emu::EmulatorProfile second;
    second.comNumber = 2;
    second.serialNumber = QStringLiteral("0000000000000002");
    EmulatorControl::addRegister(second);
    // The register on COM2 answers the metrics request with an error of its own.
    EmulatorControl::script(Method::GetDeviceMetrics, [](emu::CallContext& ctx) {
        const int32_t r = ctx.runDefault();
        return r == 0 && ctx.getInt(Prop::ComNumber) == 2 ? ctx.fail(211, QStringLiteral("Ошибка ФН")) : r;
    });
    auto* p = goToSearch();
    EXPECT_FALSE(window->btnNext->isEnabled());
    ASSERT_EQ(p->SearchDevices().size(), 4u);
    finish(p);

    EXPECT_EQ(rows(p), (QStringList{QStringLiteral("ПЕННЕКС-01Ф, COM2, 115200, ЗН: 0000000000000002: 211, Ошибка ФН"),
                                    QStringLiteral("ПЕННЕКС-01Ф, COM3, 2400, ЗН: 0012345678901234")}));
    EXPECT_EQ(p->lvDevices->item(1)->data(Qt::UserRole).toInt(), 3);
    for (int port : {1, 4}) {
        const TSearchState s = searchOf(p, port)->GetState();
        EXPECT_TRUE(s.Finished && !s.Succeded) << port;
        EXPECT_EQ(s.Text, QStringLiteral("Не найдено"));
        EXPECT_EQ(triedCodes(port), (std::vector<int>{6, 1, 7, 8, 9, 5, 3, 2, 4, 0})); // the ten rates in order
    }
    EXPECT_EQ(triedCodes(3).size(), 10u); // found after nine failed tries
    EXPECT_EQ(triedCodes(2).size(), 1u);
    EXPECT_EQ(searchOf(p, 3)->GetParams().Baudrate, 2400);
    EXPECT_EQ(p->lblStatus->text(), QStringLiteral("Поиск завершен"));
    EXPECT_TRUE(p->btnStart->isEnabled());
    EXPECT_FALSE(p->btnStop->isEnabled());
    EXPECT_TRUE(p->gifProgress->isHidden());
    EXPECT_TRUE(p->lvDevices->selectedItems().isEmpty());
    EXPECT_FALSE(window->btnNext->isEnabled());
    expectNoPortLeftLocked();
    // Every try is made with the search's own settings.
    for (const auto& e : EmulatorControl::journal()) {
        if (e.method != Method::LockPort)
            continue;
        EXPECT_EQ(e.written(Prop::Timeout), kelvane::DriverVariant(int32_t(1000)));
        EXPECT_EQ(e.written(Prop::SearchTimeout), kelvane::DriverVariant(int32_t(600)));
        EXPECT_EQ(e.written(Prop::MaxCommandSendCount), kelvane::DriverVariant(int32_t(1)));
        EXPECT_EQ(e.written(Prop::MaxAnswerReadCount), kelvane::DriverVariant(int32_t(1)));
    }

    // A later tick adds nothing; choosing the row connects the wizard's driver to it.
    p->UpdateView();
    EXPECT_EQ(p->lvDevices->count(), 2);
    p->lvDevices->item(1)->setSelected(true);
    EXPECT_TRUE(window->btnNext->isEnabled());
    next();
    ASSERT_EQ(shownClass(), QByteArray(pc::TfmSelectWorkType)) << dialogs.texts(Kind::Error).join('|').toStdString();
    EXPECT_EQ(Controller().KKTName, QStringLiteral("ПЕННЕКС-01Ф"));
    EXPECT_EQ(Controller().KKTSN, QStringLiteral("0012345678901234"));
    auto& d = WizardDriver();
    EXPECT_EQ(d.ConnectionType(), 0);
    EXPECT_EQ(d.ComNumber(), 3);
    EXPECT_EQ(d.BaudRate(), 0);
    EXPECT_EQ(d.Timeout(), 1000);
}

struct RowCase {
    const char* name;
    int32_t metricsCode; // forced on top of the answer (0: the plain answer)
    bool serialFails;
    const char* row;
};

class SearchRowTest : public SearchPageTest, public ::testing::WithParamInterface<RowCase> {};

TEST_P(SearchRowTest, RowText)
{
    const RowCase& c = GetParam();
    if (c.metricsCode != 0)
        EmulatorControl::script(Method::GetDeviceMetrics, [code = c.metricsCode](emu::CallContext& ctx) {
            const int32_t r = ctx.runDefault();
            return r == 0 ? ctx.fail(code, QStringLiteral("Ошибка ФН")) : r;
        });
    if (c.serialFails)
        EmulatorControl::script(Method::ReadSerialNumber, [](emu::CallContext& ctx) {
            return ctx.fail(115, QStringLiteral("Нет серийного номера "));
        });
    auto* p = goToSearch();
    finish(p);
    EXPECT_EQ(rows(p), QStringList{QString::fromUtf8(c.row)});
    if (c.serialFails) { // the serial is trimmed, the row keeps the text as it came
        EXPECT_EQ(searchOf(p, 1)->GetSerial(), QStringLiteral("Нет серийного номера"));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SearchRowTest,
    ::testing::Values(RowCase{"Plain", 0, false, "ПЕННЕКС-01Ф, COM1, 115200, ЗН: 0012345678901234"},
                      RowCase{"ErrorAnswer", 211, false,
                              "ПЕННЕКС-01Ф, COM1, 115200, ЗН: 0012345678901234: 211, Ошибка ФН"},
                      RowCase{"NoSerial", 0, true, "ПЕННЕКС-01Ф, COM1, 115200, ЗН: Нет серийного номера "}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SearchPageTest, ExcludedAndUnnumberedPortsAreNotSearched)
{
    SerialPorts::ScopedPortEnumerator ports(std::make_shared<FakePorts>(std::vector<SerialPorts::SerialDeviceRec>{
        {QStringLiteral("USB Serial (COM5)"), QStringLiteral("USB\\VID_0E8D&PID_0003"), {}},
        {QStringLiteral("Modem (COM6)"), QStringLiteral("USB\\VID_1234&PID_2012"), {}},
        {QStringLiteral("Printer Port (LPT1)"), QStringLiteral("ACPI\\PNP0400"), {}},
        {QStringLiteral("Register (COM7)  "), QStringLiteral("USB\\VID_1FC9&PID_0083"), {}},
        {QStringLiteral("Broken (COM8"), QStringLiteral("ACPI\\PNP0501"), {}},
        {QStringLiteral("No identifier (COM10)"), QString(), {}},
        {QStringLiteral("Communications Port (COM9)"), QStringLiteral("ACPI\\PNP0501"), {}},
    }));
    auto* p = goToSearch();
    std::vector<int> searched;
    for (const auto& s : p->SearchDevices())
        searched.push_back(s->GetParams().PortNumber);
    EXPECT_EQ(searched, (std::vector<int>{7, 9}));
    finish(p);
    EXPECT_EQ(p->lvDevices->count(), 0); // the emulated register sits on COM1
}

TEST_F(SearchPageTest, NoPortsFinishesAtTheFirstTick)
{
    SerialPorts::ScopedPortEnumerator ports(std::make_shared<FakePorts>(std::vector<SerialPorts::SerialDeviceRec>{}));
    auto* p = goToSearch();
    EXPECT_TRUE(p->SearchDevices().empty());
    p->UpdateView();
    EXPECT_EQ(p->lblStatus->text(), QStringLiteral("Поиск завершен"));
    EXPECT_EQ(p->lvDevices->count(), 0);
    EXPECT_FALSE(window->btnNext->isEnabled());
    // Next pressed any other way refuses rather than going on without a register.
    Controller().CurrentPage = p;
    window->btnNextClick();
    EXPECT_EQ(shownClass(), QByteArray(pc::TfmSearchDevice));
    ASSERT_EQ(dialogs.count(Kind::Error), 1);
    EXPECT_EQ(dialogs.shown().last().text, QStringLiteral("Выберите устройство"));
}

// Holds the first metrics request on the given ports until opened, outside the emulator's lock.
class Gate {
public:
    explicit Gate(std::set<int> ports) : ports_(std::move(ports)) {}
    void arrive(int port)
    {
        std::unique_lock lock(m_);
        if (open_ || !ports_.count(port) || passed_.count(port))
            return;
        passed_.insert(port);
        cv_.notify_all();
        cv_.wait(lock, [this] { return open_; });
    }
    void waitArrived(size_t n)
    {
        std::unique_lock lock(m_);
        cv_.wait(lock, [&] { return passed_.size() >= n; });
    }
    void open()
    {
        std::lock_guard lock(m_);
        open_ = true;
        cv_.notify_all();
    }

private:
    std::mutex m_;
    std::condition_variable cv_;
    std::set<int> ports_, passed_;
    bool open_ = false;
};

// Holds the given method at the gate (by default the metrics request).
class GatedBackend : public kelvane::RecordingBackend {
public:
    GatedBackend(std::unique_ptr<kelvane::KelvaneBackend> inner, std::shared_ptr<Gate> gate,
                 Method gated = Method::GetDeviceMetrics)
        : RecordingBackend(std::move(inner), std::make_shared<kelvane::Recording>()), gate_(std::move(gate)),
          gated_(gated)
    {
    }
    int32_t call(Method m) override
    {
        if (m == gated_)
            gate_->arrive(getInteger(Prop::ComNumber));
        return RecordingBackend::call(m);
    }

private:
    std::shared_ptr<Gate> gate_;
    Method gated_;
};

// Driver instances created in its scope hold the gated method at the gate.
kelvane::KelvaneFactory gatedFactory(std::shared_ptr<Gate> gate, Method gated = Method::GetDeviceMetrics)
{
    return [gate = std::move(gate), gated] {
        return std::unique_ptr<kelvane::KelvaneBackend>(
            std::make_unique<GatedBackend>(EmulatorControl::factory()(), gate, gated));
    };
}

class SearchStopTest : public SearchPageTest {
protected:
    void TearDown() override
    {
        gate->open(); // never leave a worker waiting
        SearchPageTest::TearDown();
    }
    std::shared_ptr<Gate> gate = std::make_shared<Gate>(std::set<int>{2, 3});
};

TEST_F(SearchStopTest, StopEndsEverySearchWithinOneTryAndKeepsTheRowsFound)
{
    emu::EmulatorProfile profile;
    profile.portNames = {QStringLiteral("COM1"), QStringLiteral("COM2"), QStringLiteral("COM3")};
    open(false, profile);
    kelvane::ScopedKelvaneFactory gated(gatedFactory(gate));
    auto* p = goToSearch();
    gate->waitArrived(2);   // COM2 and COM3 are inside their first try
    searchOf(p, 1)->Wait(); // COM1 has found its register
    p->UpdateView();
    ASSERT_EQ(p->lvDevices->count(), 1);
    EXPECT_EQ(p->lblStatus->text(), QStringLiteral("Поиск устройств.."));
    EXPECT_FALSE(p->btnStart->isEnabled());
    // The user's click on the stop button while the searches run, once the page has been seen.
    testsupport::waitUntilSeen();
    testsupport::queueClick(p->btnStop);
    testsupport::deliverQueuedInput();
    gate->open();
    finish(p);

    EXPECT_EQ(rows(p), QStringList{QStringLiteral("ПЕННЕКС-01Ф, COM1, 115200, ЗН: 0012345678901234")});
    for (int port : {2, 3}) {
        const TSearchState s = searchOf(p, port)->GetState();
        EXPECT_TRUE(s.Finished && !s.Succeded);
        EXPECT_EQ(s.Text, QStringLiteral("Поиск отменен"));
        EXPECT_EQ(triedCodes(port).size(), 1u) << port; // the try under way, then no other
    }
    EXPECT_EQ(p->lblStatus->text(), QStringLiteral("Поиск завершен"));
    expectNoPortLeftLocked();

    // The wizard takes the user's next click: "< Назад" leads back to the port types.
    testsupport::queueClick(window->btnPrev);
    testsupport::deliverQueuedInput();
    EXPECT_EQ(shownClass(), QByteArray(pc::TfmSelectPortType));
}

// The worker may start before or after the Stop; either way it is held inside its first try
// until the Stop has been made, so a Stop that is kept ends the search before a second try
// however the threads are scheduled, and one that is lost lets it try every rate.
TEST(SearchDeviceTest, StopRightAfterSearchIsNeverLost)
{
    emu::EmulatorScope scope;
    for (int round = 0; round < 20; ++round) {
        const auto gate = std::make_shared<Gate>(std::set<int>{2});
        kelvane::ScopedKelvaneFactory gated(gatedFactory(gate, Method::LockPort));
        TKelvaneSearchDevice search;
        TSearchParamsRec params;
        params.PortNumber = 2; // an existing port without a register: every try fails
        params.Timeout = 300;
        search.SetParams(params);
        EmulatorControl::clearJournal();
        search.Search();
        search.Stop();
        gate->open();
        search.Wait();
        EXPECT_EQ(search.GetState().Text, QStringLiteral("Поиск отменен"));
        EXPECT_LE(callCount(Method::LockPort), 1);
    }
}

TEST(SearchDeviceTest, ParametersGoToTheInstance)
{
    emu::EmulatorScope scope;
    TKelvaneSearchDevice search;
    EXPECT_EQ(search.GetBaudrates(),
              (std::vector<int>{115200, 4800, 230400, 460800, 921600, 57600, 19200, 9600, 38400, 2400}));
    TSearchParamsRec params;
    params.PortNumber = 1;
    params.Timeout = 300;
    search.SetParams(params);
    search.Search();
    search.Wait();
    EXPECT_TRUE(search.GetState().Succeded);
    EXPECT_EQ(search.GetParams().Baudrate, 115200);
    EXPECT_EQ(search.GetName(), QStringLiteral("ПЕННЕКС-01Ф"));
    const auto j = EmulatorControl::journal();
    ASSERT_FALSE(j.empty());
    // Created with the operator exchange suspended; the parameters follow a Disconnect.
    ASSERT_GE(j.size(), 2u);
    EXPECT_EQ(j[0].method, Method::Disconnect);
    EXPECT_EQ(j[0].written(Prop::OFDExchangeSuspended), kelvane::DriverVariant(true));
    EXPECT_EQ(j[1].writtenNames(), (QStringList{"PortNumber", "Timeout", "ConnectionType", "ProtocolType"}));
    EXPECT_EQ(j[1].written(Prop::PortNumber), kelvane::DriverVariant(int32_t(1)));
    EXPECT_EQ(j[1].written(Prop::Timeout), kelvane::DriverVariant(int32_t(300)));
}

// Starting the searches of many ports costs the page's thread no driver call: every call of a
// search, the parameters' Disconnect first, runs on its worker.
TEST(SearchDeviceTest, EveryCallOfASearchRunsOnItsWorker)
{
    emu::EmulatorScope scope;
    EmulatorControl::clearJournal();
    TKelvaneSearchDevice search;
    TSearchParamsRec params;
    params.PortNumber = 1;
    params.Timeout = 300;
    search.SetParams(params);
    EXPECT_TRUE(EmulatorControl::journal().empty());
    search.Search();
    search.Wait();
    ASSERT_TRUE(search.GetState().Succeded);
    const auto j = EmulatorControl::journal();
    ASSERT_FALSE(j.empty());
    for (const auto& e : j)
        EXPECT_FALSE(e.mainThread) << e.name();
}

// A driver instance that fails as the search starts ends the search with the failure's text.
TEST(SearchDeviceTest, AnInstanceFailingAtTheStartEndsTheSearchWithItsReason)
{
    emu::EmulatorScope scope;
    TKelvaneSearchDevice search;
    TSearchParamsRec params;
    params.PortNumber = 1;
    params.Timeout = 300;
    search.SetParams(params);
    EmulatorControl::failNextCall(Method::Disconnect);
    search.Search();
    search.Wait();
    const TSearchState state = search.GetState();
    EXPECT_TRUE(state.Finished);
    EXPECT_FALSE(state.Succeded);
    EXPECT_TRUE(state.Text.contains(QStringLiteral("Disconnect"))) << state.Text.toStdString();
}

struct FirmwareCase {
    QDate date;
    bool accepted;
};

class FirmwareTest : public SearchPageTest, public ::testing::WithParamInterface<FirmwareCase> {};

TEST_P(FirmwareTest, OldFirmwareIsRefused)
{
    emu::EmulatorProfile profile;
    profile.softDate = GetParam().date;
    open(false, profile);
    auto* p = goToSearch();
    finish(p);
    ASSERT_EQ(p->lvDevices->count(), 1);
    p->lvDevices->item(0)->setSelected(true);
    next();
    if (GetParam().accepted) {
        EXPECT_EQ(shownClass(), QByteArray(pc::TfmSelectWorkType));
        EXPECT_EQ(dialogs.messageCount(), 0);
        return;
    }
    EXPECT_EQ(shownClass(), QByteArray(pc::TfmSearchDevice));
    ASSERT_EQ(dialogs.count(Kind::Error), 1);
    EXPECT_EQ(dialogs.shown().last().text, QStringLiteral("Прошивка ККТ устарела (%1).\r\n Требуется обновить прошивку")
                                               .arg(DateTimeToStr(QDateTime(GetParam().date, QTime(0, 0)))));
}

INSTANTIATE_TEST_SUITE_P(Cases, FirmwareTest,
                         ::testing::Values(FirmwareCase{QDate(2018, 10, 24), true},
                                           FirmwareCase{QDate(2018, 10, 23), false}));

TEST_F(SearchPageTest, RegisterThatStopsAnsweringKeepsTheWizardOnThePage)
{
    auto* p = goToSearch();
    finish(p);
    p->lvDevices->item(0)->setSelected(true);
    EmulatorControl::forceResult(Method::GetECRStatus, -1);
    next();
    EXPECT_EQ(shownClass(), QByteArray(pc::TfmSearchDevice));
    ASSERT_EQ(dialogs.count(Kind::Error), 1);
    EXPECT_EQ(dialogs.shown().last().text, QStringLiteral("Ошибка -1, Нет связи"));
}

TEST_F(SearchPageTest, BackStopsTheSearchAndEnablesNext)
{
    auto* p = goToSearch();
    back();
    EXPECT_EQ(shownClass(), QByteArray(pc::TfmSelectPortType));
    EXPECT_TRUE(window->btnNext->isEnabled());
    for (const auto& s : p->SearchDevices()) {
        s->Wait();
        EXPECT_TRUE(s->GetState().Finished);
    }
}

} // namespace
