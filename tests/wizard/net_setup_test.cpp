// The operator-link set-up pages: the choice of the link, the table writes of the Ethernet, WiFi
// and RNDIS pages, the exchange state and the final page.
#include "wizard_window_fixture.h"

#include "common/guard.h"
#include "tests/support/secret_field.h"

#include "platform/emulator/area_fiscal_status.h"
#include "wizard/fmu_check_ethernet.h"
#include "wizard/fmu_check_rndis.h"
#include "wizard/fmu_ethernet_params.h"
#include "wizard/fmu_final_message.h"
#include "wizard/fmu_ofd_exchange_state.h"
#include "wizard/fmu_rndis_params.h"
#include "wizard/fmu_select_net_type.h"
#include "wizard/fmu_wifi_params.h"
#include "wizard/page_list.h"
#include "wizard/wizard_widgets.h"

#include <QAction>
#include <QCheckBox>
#include <QEventLoop>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTest>
#include <QTimer>

using namespace wizard;
using namespace wizardtest;
using emu::EmulatorControl;
using kelvane::Method;
using Kind = testsupport::ScriptedDialogs::Kind;

namespace {

// --- Net type ---------------------------------------------------------------------------

TEST_F(WizardWindowTest, NetTypeNamesTheSetUpPage)
{
    // Each row of the list is expected to pick one set-up page and set the RNDIS flag; only row 2
    // sets it, and NetType takes the row index, so row 2 gives NetType 2, IsRNDIS true and the
    // RNDIS parameters page.
    const struct {
        int row;
        const char* next;
        bool rndis;
    } cases[] = {{0, pc::TfmEthernetParams, false}, {1, pc::TfmWiFiParams, false}, {2, pc::TfmRNDISParams, true}};
    auto* p = page<TfmSelectNetType>();
    p->FormShow();
    // Showing the page selects the first row, so Ethernet is the default choice.
    EXPECT_EQ(p->listBox->currentRow(), 0);
    for (const auto& c : cases) {
        // The flag starts as the opposite of the expected value, so the check below passes only if
        // Next itself sets it and not because of an earlier loop pass.
        Controller().IsRNDIS = !c.rndis;
        p->listBox->setCurrentRow(c.row);
        p->Next();
        EXPECT_EQ(Controller().NextPageClass, QByteArray(c.next));
        EXPECT_EQ(Controller().NetType, c.row);
        EXPECT_EQ(Controller().IsRNDIS, c.rndis);
    }
}

// --- The set-up pages' writes -----------------------------------------------------------

// Every WriteTable as "table.field=value" (row 1 throughout).
QStringList writes()
{
    // Each journalled write becomes "table.field=value", e.g. integer 7790 written to table 21
    // field 4 gives "21.4=7790" and text "shop" to 21.7 gives "21.7=shop". The list keeps the
    // journal's order, so cases compare both the cells and their order.
    QStringList out;
    for (const TableWrite& w : tableWrites()) {
        EXPECT_EQ(w.row, 1);
        // A write holding text uses it as is, so an empty password appears as "21.8="; otherwise
        // the int32 value is printed in decimal.
        const QString value = std::holds_alternative<QString>(w.text) ? std::get<QString>(w.text)
                                                                      : QString::number(std::get<int32_t>(w.integer));
        out << QStringLiteral("%1.%2=%3").arg(w.table).arg(w.field).arg(value);
    }
    return out;
}

// Needs the edits enabled, so DHCP is unticked first by a click, which runs the page's own toggle
// handling rather than only setting the state.
void setAddresses(TNetParamsPage* p, const char* address, const char* mask, const char* gateway, const char* dns,
                  const char* port)
{
    // The box is checked for null before use, so this helper can be called on any page.
    if (p->chkDHCP && p->chkDHCP->isChecked())
        p->chkDHCP->click();
    p->ipStatic->setText(QString::fromUtf8(address));
    p->ipMask->setText(QString::fromUtf8(mask));
    p->ipGateway->setText(QString::fromUtf8(gateway));
    p->ipDNS->setText(QString::fromUtf8(dns));
    p->edtTCPPort->setText(QString::fromUtf8(port));
}

// Dereferences the DHCP box without a check, so it is only called with the three pages shown to
// have one.
void useDhcp(TNetParamsPage* p, const char* port)
{
    if (!p->chkDHCP->isChecked())
        p->chkDHCP->click();
    p->edtTCPPort->setText(QString::fromUtf8(port));
}

// One set-up page, what the user enters, and the exact ordered cells, next page and message
// expected from Next.
struct WriteCase {
    const char* name;
    const char* page;
    std::function<void(TNetParamsPage*)> enter;
    QStringList written;
    const char* next;    // empty: refused
    const char* message; // the information box, or the refusal
};

class SetUpWritesTest : public WizardWindowTest, public ::testing::WithParamInterface<WriteCase> {};

TEST_P(SetUpWritesTest, WritesExactlyTheseCells)
{
    const WriteCase& c = GetParam();
    // The page is found by its class name; the cast returns null if it is no parameters page,
    // which stops the case.
    auto* p = qobject_cast<TNetParamsPage*>(window->Pages().PageByClass(c.page));
    ASSERT_NE(p, nullptr);
    // runGuarded reports whether the call ran through; here showing the page must not fail before
    // anything is entered.
    ASSERT_TRUE(runGuarded([p] { p->FormShow(); }));
    c.enter(p);
    // Clearing the journal here keeps the reads and writes of FormShow and the entry step out of
    // the comparison, leaving only those made by Next.
    EmulatorControl::clearJournal();
    // A refused Next must leave this empty, which the empty next of the refused cases then
    // matches.
    Controller().NextPageClass.clear();
    const bool accepted = runGuarded([p] { p->Next(); });
    EXPECT_EQ(writes(), c.written);
    EXPECT_EQ(Controller().NextPageClass, QByteArray(c.next));
    // A case with an empty next expects Next to be refused; a non-empty next expects it to run
    // through.
    EXPECT_EQ(accepted, *c.next != 0);
    // Success and refusal each show exactly one box: the information text or the error naming the
    // field.
    ASSERT_EQ(dialogs.messageCount(), 1);
    EXPECT_EQ(dialogs.shown().last().kind, accepted ? Kind::Information : Kind::Error);
    EXPECT_EQ(dialogs.shown().last().text, QString::fromUtf8(c.message));
    if (accepted) {
        // After an accepted write, the last device call must be Disconnect.
        EXPECT_EQ(calls().last(), QStringLiteral("Disconnect"));
    }
}

// The information texts shown after a successful write, one per page kind; the WiFi page uses its
// own.
const char* const kEthernetWritten =
    "Настройки Ethernet успешно записаны.\r\nПерезагрузите устройство и нажмите \"ОК\"";
const char* const kRndisWritten = "Настройки RNDIS успешно записаны.\r\nПерезагрузите устройство и нажмите \"ОК\"";
const char* const kWiFiWritten = "Настройки WiFi успешно записаны.\r\nПерезагрузите устройство и нажмите \"ОК\"";

INSTANTIATE_TEST_SUITE_P(
    Cases, SetUpWritesTest,
    ::testing::Values(
        WriteCase{"EthernetDhcp",
                  pc::TfmEthernetParams,
                  [](TNetParamsPage* p) { useDhcp(p, "7790"); },
                  {"21.3=1", "21.6=0", "16.1=0", "21.4=7790", "21.9=0"},
                  pc::TfmCheckEthernet,
                  kEthernetWritten},
        WriteCase{"EthernetStatic",
                  pc::TfmEthernetParams,
                  [](TNetParamsPage* p) { setAddresses(p, "1.2.3.4", "255.255.255.0", "1.2.3.1", "8.8.8.8", "7779"); },
                  {"21.3=1", "21.6=0", "16.1=1", "16.3=1", "16.4=2", "16.5=3", "16.6=4", "16.7=1", "16.8=2", "16.9=3",
                   "16.10=1", "16.11=255", "16.12=255", "16.13=255", "16.14=0", "21.4=7779", "21.9=0"},
                  pc::TfmCheckEthernet,
                  kEthernetWritten},
        WriteCase{"Rndis",
                  pc::TfmRNDISParams,
                  [](TNetParamsPage* p) { setAddresses(p, "192.168.7.2", "255.255.255.0", "192.168.7.1", "", "7778"); },
                  {"21.3=1", "21.6=0", "16.1=1", "16.3=192", "16.4=168", "16.5=7", "16.6=2", "16.7=192", "16.8=168",
                   "16.9=7", "16.10=1", "16.11=255", "16.12=255", "16.13=255", "16.14=0", "21.4=7778", "21.9=1"},
                  pc::TfmCheckRNDIS,
                  kRndisWritten},
        WriteCase{"WiFiDhcpEmptyPassword",
                  pc::TfmWiFiParams,
                  [](TNetParamsPage* p) {
                      // The cast holds because the case names the WiFi page; the name is set
                      // before DHCP, and the empty password is still written, as "21.8=".
                      static_cast<TfmWiFiParams*>(p)->edtWiFiSSID->setText(QStringLiteral("shop"));
                      useDhcp(p, "7779");
                  },
                  {"21.3=1", "21.6=1", "21.7=shop", "21.8=", "22.1=0", "21.9=0", "21.4=7779"},
                  pc::TfmOFDExchangeState,
                  kWiFiWritten},
        // A register cannot join a network without a name: nothing is written.
        WriteCase{"WiFiEmptyName",
                  pc::TfmWiFiParams,
                  [](TNetParamsPage* p) {
                      // Even with a valid port and DHCP, an empty name alone refuses Next with
                      // nothing written.
                      static_cast<TfmWiFiParams*>(p)->edtWiFiSSID->clear();
                      useDhcp(p, "7779");
                  },
                  {},
                  "",
                  "Введите значение \"Точка доступа WiFI\"!"},
        WriteCase{"WiFiStatic",
                  pc::TfmWiFiParams,
                  [](TNetParamsPage* p) {
                      // WiFi writes each address as one text cell (22.2 IP, 22.3 mask, 22.4
                      // gateway, 22.5 DNS), unlike the wired pages' per-part cells, and the
                      // password with its ";" goes out unchanged.
                      auto* w = static_cast<TfmWiFiParams*>(p);
                      w->edtWiFiSSID->setText(QStringLiteral("shop"));
                      w->edtWiFiPass->setText(QStringLiteral("s3cret;pass"));
                      setAddresses(p, "10.0.0.5", "255.255.255.0", "10.0.0.1", "8.8.8.8", "7779");
                  },
                  {"21.3=1", "21.6=1", "21.7=shop", "21.8=s3cret;pass", "22.1=1", "22.2=10.0.0.5", "22.3=255.255.255.0",
                   "22.4=10.0.0.1", "22.5=8.8.8.8", "21.9=0", "21.4=7779"},
                  pc::TfmOFDExchangeState,
                  kWiFiWritten},
        // Every input is checked first: a bad one writes nothing.
        WriteCase{"PortZero",
                  pc::TfmEthernetParams,
                  [](TNetParamsPage* p) { useDhcp(p, "0"); },
                  {},
                  "",
                  "Некорректное значение в поле \"Порт\""},
        WriteCase{
            "PortTooLarge",
            pc::TfmRNDISParams,
            [](TNetParamsPage* p) { setAddresses(p, "192.168.7.2", "255.255.255.0", "192.168.7.1", "", "65536"); },
            {},
            "",
            "Некорректное значение в поле \"Порт\""},
        WriteCase{"PortNoNumber",
                  pc::TfmEthernetParams,
                  [](TNetParamsPage* p) { setAddresses(p, "1.2.3.4", "255.255.255.0", "1.2.3.1", "", "77x"); },
                  {},
                  "",
                  "Некорректное значение в поле \"Порт\""},
        WriteCase{"PortEmpty",
                  pc::TfmWiFiParams,
                  [](TNetParamsPage* p) {
                      // The name is valid, so the refusal here can only come from the empty port.
                      static_cast<TfmWiFiParams*>(p)->edtWiFiSSID->setText(QStringLiteral("shop"));
                      useDhcp(p, "");
                  },
                  {},
                  "",
                  "Некорректное значение в поле \"Порт\""},
        WriteCase{"OctetTooLarge",
                  pc::TfmEthernetParams,
                  [](TNetParamsPage* p) { setAddresses(p, "1.2.3.256", "255.255.255.0", "1.2.3.1", "", "7779"); },
                  {},
                  "",
                  "Некорректное значение в поле \"IP адрес\"\r\nВведите четыре числа от 0 до 255 через точку"},
        WriteCase{"MaskIncomplete",
                  pc::TfmRNDISParams,
                  [](TNetParamsPage* p) { setAddresses(p, "192.168.7.2", "255.255.255", "192.168.7.1", "", "7779"); },
                  {},
                  "",
                  "Некорректное значение в поле \"Маска\"\r\nВведите четыре числа от 0 до 255 через точку"},
        WriteCase{"WiFiBadDns",
                  pc::TfmWiFiParams,
                  [](TNetParamsPage* p) {
                      // The IP is left empty and is not what gets refused; the error must name the
                      // DNS, whose "8.8.8" has three parts.
                      static_cast<TfmWiFiParams*>(p)->edtWiFiSSID->setText(QStringLiteral("shop"));
                      setAddresses(p, "", "255.255.255.0", "10.0.0.1", "8.8.8", "7779");
                  },
                  {},
                  "",
                  "Некорректное значение в поле \"DNS\"\r\nВведите четыре числа от 0 до 255 через точку"}),
    [](const auto& info) { return std::string(info.param.name); });

// --- Addresses typed as the user types them ----------------------------------------------

const char* const kAddressRefused =
    "Некорректное значение в поле \"%1\"\r\nВведите четыре числа от 0 до 255 через точку";

// The page has been on screen for a moment before the user types into it.
void letThePageShow()
{
    // Runs the event loop for 500 ms so the page's pending show and timer work is done before any
    // input reaches it.
    QEventLoop loop;
    QTimer::singleShot(500, &loop, &QEventLoop::quit);
    loop.exec();
}

// A typed address and, for each case, whether the hint must show and whether Next refuses or
// writes.
struct TypedAddressCase {
    const char* name;
    int netType;       // the line chosen on the net-type page: 0 Ethernet, 1 WiFi, 2 RNDIS
    const char* edit;  // the address edit typed into
    const char* typed; // what the user types there
    bool hint;         // the line under the edit says what an address is
    const char* field; // the field named by the refusal of "Далее"; empty: accepted
    QStringList cells; // accepted: the cells holding the typed address, as written
};

class TypedAddressTest : public WizardWindowTest, public ::testing::WithParamInterface<TypedAddressCase> {};

// Whatever is typed into an address edit stays in it as typed: an address that is none is
// refused by "Далее" with the field and the rule named, and nothing is written; a good one is
// written exactly as typed. Never another address.
TEST_P(TypedAddressTest, WritesTheTypedAddressOrNothing)
{
    const TypedAddressCase& c = GetParam();
    auto* netType = page<TfmSelectNetType>();
    netType->listBox->setCurrentRow(c.netType);
    // Next acts from the current page, so the net-type page is made current before going on.
    Controller().CurrentPage = netType;
    next();
    // The page reached is kept so a refusal can be checked as staying on it.
    const QByteArray setUpPage = shownClass();
    auto* p = qobject_cast<TNetParamsPage*>(window->ShownPage());
    ASSERT_NE(p, nullptr) << setUpPage.constData();
    letThePageShow();

    // DHCP is unticked by a real mouse click at the centre of the box's indicator, found through
    // the style, so it goes the way a user's click does; the assert proves the click landed.
    if (p->chkDHCP && p->chkDHCP->isChecked()) {
        QStyleOptionButton box;
        box.initFrom(p->chkDHCP);
        testsupport::queueClick(
            p->chkDHCP, p->chkDHCP->style()->subElementRect(QStyle::SE_CheckBoxIndicator, &box, p->chkDHCP).center());
        testsupport::deliverQueuedInput();
        ASSERT_FALSE(p->chkDHCP->isChecked());
    }
    // The WiFi page refuses an empty name first, so a name is typed before any address is judged.
    if (auto* wifi = qobject_cast<TfmWiFiParams*>(p))
        typeInto(wifi->edtWiFiSSID, QStringLiteral("shop"));
    // Good addresses in the other edits, then the case's text.
    const struct {
        IpAddressEdit* edit;
        const char* text;
    } good[] = {{p->ipStatic, "10.0.0.5"}, {p->ipMask, "255.255.255.0"}, {p->ipGateway, "10.0.0.1"}};
    for (const auto& g : good)
        if (g.edit->isVisible())
            typeInto(g.edit, QString::fromUtf8(g.text));
    // Only the WiFi page takes typing in its DNS edit, so only there is a valid DNS typed.
    if (qobject_cast<TfmWiFiParams*>(p))
        typeInto(p->ipDNS, QStringLiteral("8.8.8.8"));
    // The edit is found by object name, e.g. "ipGateway", and its hint by that name plus "Hint".
    auto* edit = p->findChild<IpAddressEdit*>(QString::fromLatin1(c.edit));
    ASSERT_NE(edit, nullptr);
    typeInto(edit, QString::fromUtf8(c.typed)); // every key kept

    // The line under each edit that says what an address is.
    const auto hintOf = [p](const QString& edit) { return p->findChild<QLabel*>(edit + QStringLiteral("Hint")); };
    if (QLabel* hint = hintOf(edit->objectName())) {
        EXPECT_EQ(hint->isVisible(), c.hint);
        EXPECT_EQ(hint->text(), QStringLiteral("Введите четыре числа от 0 до 255 через точку"));
    } else {
        ADD_FAILURE() << "no line under the edit says what an address is";
    }
    // Every other edit holds a valid address, so its hint must stay hidden; edits without a hint
    // are skipped.
    for (auto* other : p->findChildren<IpAddressEdit*>()) {
        if (other != edit && hintOf(other->objectName())) {
            EXPECT_FALSE(hintOf(other->objectName())->isVisible()) << other->objectName().toStdString();
        }
    }

    EmulatorControl::clearJournal();
    // Information boxes shown so far are counted so that only one from this Next is expected.
    const int informed = dialogs.count(Kind::Information);
    testsupport::queueClick(window->btnNext);
    testsupport::deliverQueuedInput();
    // A case naming a field expects a refusal: same page, no write, no new information box and
    // exactly one error naming that field.
    if (*c.field) {
        EXPECT_EQ(shownClass(), setUpPage);
        EXPECT_EQ(writes(), QStringList());
        EXPECT_EQ(dialogs.count(Kind::Information), informed);
        ASSERT_EQ(dialogs.count(Kind::Error), 1);
        EXPECT_EQ(dialogs.shown().last().text, QString::fromUtf8(kAddressRefused).arg(QString::fromUtf8(c.field)));
        return;
    }
    EXPECT_EQ(dialogs.count(Kind::Error), 0);
    EXPECT_EQ(dialogs.count(Kind::Information), informed + 1);
    const QStringList written = writes();
    // Only the case's cells are looked for, since the other cells written differ by page.
    for (const QString& cell : c.cells)
        EXPECT_TRUE(written.contains(cell)) << cell.toStdString() << " not in " << written.join(u' ').toStdString();
    // The link check that follows ends before the window goes.
    if (auto* check = qobject_cast<TfmCheckEthernet*>(window->ShownPage()))
        check->Task->WaitFor();
    if (auto* check = qobject_cast<TfmCheckRNDIS*>(window->ShownPage()))
        check->Task->WaitFor();
    QCoreApplication::sendPostedEvents();
}

// A part is judged by its digits as well as its value: "0001" is refused although it is 1, while
// "001" and "010" are written as 1 and 10. The hint shows once a part is impossible, but not for
// an empty or missing part, which only Next refuses.
INSTANTIATE_TEST_SUITE_P(
    Cases, TypedAddressTest,
    ::testing::Values(
        // The last key would make a part above 255: it is kept, said, and the page refuses.
        TypedAddressCase{"EthernetLastPart300", 0, "ipStatic", "192.168.137.300", true, "IP адрес", {}},
        TypedAddressCase{"EthernetMaskPart256", 0, "ipMask", "255.256.255.0", true, "Маска", {}},
        TypedAddressCase{"EthernetGatewayFourDigits", 0, "ipGateway", "10.0.0001.1", true, "Шлюз", {}},
        TypedAddressCase{"EthernetGatewayFifthPart", 0, "ipGateway", "10.0.0.1.5", true, "Шлюз", {}},
        TypedAddressCase{"EthernetLetter", 0, "ipStatic", "10.0.o.5", true, "IP адрес", {}},
        // An empty part may still be typed: nothing is said until "Далее" refuses it.
        TypedAddressCase{"EthernetEmptyPart", 0, "ipStatic", "192.168..30", false, "IP адрес", {}},
        TypedAddressCase{"EthernetUnfinished", 0, "ipGateway", "192.168.137", false, "Шлюз", {}},
        TypedAddressCase{"EthernetValid",
                         0,
                         "ipStatic",
                         "192.168.137.30",
                         false,
                         "",
                         {"16.3=192", "16.4=168", "16.5=137", "16.6=30"}},
        // Leading zeros: the numbers typed, as decimal.
        TypedAddressCase{"EthernetLeadingZeros",
                         0,
                         "ipStatic",
                         "192.168.001.010",
                         false,
                         "",
                         {"16.3=192", "16.4=168", "16.5=1", "16.6=10"}},
        TypedAddressCase{"RndisLastPart300", 2, "ipStatic", "192.168.7.300", true, "IP адрес", {}},
        TypedAddressCase{
            "RndisValid", 2, "ipGateway", "192.168.7.1", false, "", {"16.7=192", "16.8=168", "16.9=7", "16.10=1"}},
        TypedAddressCase{"WiFiDnsPart300", 1, "ipDNS", "8.8.8.300", true, "DNS", {}},
        TypedAddressCase{"WiFiGatewayPart256", 1, "ipGateway", "10.0.256.1", true, "Шлюз", {}},
        TypedAddressCase{"WiFiValid", 1, "ipMask", "255.255.0.0", false, "", {"22.3=255.255.0.0"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(WizardWindowTest, EthernetAndWiFiPagesLoadFromTheRegister)
{
    // With 16.1 at 0 the Ethernet page shows DHCP ticked, and with 22.1 at 1 the WiFi page shows
    // it unticked.
    EmulatorControl::presetTableValue(16, 1, 1, int32_t(0));
    EmulatorControl::presetTableValue(21, 1, 7, QStringLiteral("shop"));
    EmulatorControl::presetTableValue(21, 1, 8, QStringLiteral("s3cret"));
    EmulatorControl::presetTableValue(22, 1, 1, int32_t(1));
    EmulatorControl::presetTableValue(22, 1, 3, QStringLiteral("255.255.0.0"));
    auto* eth = page<TfmEthernetParams>();
    ASSERT_TRUE(runGuarded([eth] { eth->FormShow(); }));
    // With DHCP ticked, the address edit and its label are disabled but still show the device's
    // address, mask and port.
    EXPECT_TRUE(eth->chkDHCP->isChecked());
    EXPECT_FALSE(eth->ipStatic->isEnabled());
    EXPECT_FALSE(eth->lbl4->isEnabled());
    EXPECT_EQ(eth->ipStatic->text(), EmulatorControl::profile().ipAddress);
    EXPECT_EQ(eth->ipMask->text(), QStringLiteral("255.255.255.0"));
    EXPECT_EQ(eth->edtTCPPort->text(), QString::number(EmulatorControl::profile().tcpPort));
    // Unticking enables the address edit and its label again.
    eth->chkDHCP->click();
    EXPECT_TRUE(eth->ipStatic->isEnabled());
    EXPECT_TRUE(eth->lbl1->isEnabled());

    auto* wifi = page<TfmWiFiParams>();
    ASSERT_TRUE(runGuarded([wifi] { wifi->FormShow(); }));
    EXPECT_EQ(wifi->edtWiFiSSID->text(), QStringLiteral("shop"));
    EXPECT_EQ(wifi->edtWiFiPass->text(), QStringLiteral("s3cret"));
    // The password echoes masked until the user asks to see it; typing at its end appends.
    testsupport::expectMaskedSecretField(wifi->edtWiFiPass, QStringLiteral("s3cret"), QStringLiteral("!"));
    EXPECT_FALSE(wifi->chkDHCP->isChecked());
    EXPECT_TRUE(wifi->ipMask->isEnabled());
    EXPECT_EQ(wifi->ipMask->text(), QStringLiteral("255.255.0.0"));
    // The WiFi page hides its IP edit, and loading both pages shows no box.
    EXPECT_TRUE(wifi->ipStatic->isHidden());
    EXPECT_EQ(dialogs.messageCount(), 0);
}

// The wired pages show the register's DNS server but write none: the field takes no typing, so
// nothing typed there is dropped unseen. The WiFi page writes its DNS and keeps it editable.
TEST_F(WizardWindowTest, DnsIsTypedOnlyWhereItIsWritten)
{
    // The wired pages' DNS edit must keep its text when typed into; the WiFi one must take the
    // typing.
    const struct {
        const char* page;
        bool editable;
    } cases[] = {{pc::TfmEthernetParams, false}, {pc::TfmRNDISParams, false}, {pc::TfmWiFiParams, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.page);
        auto* p = qobject_cast<TNetParamsPage*>(window->Pages().PageByClass(c.page));
        ASSERT_NE(p, nullptr);
        ASSERT_TRUE(runGuarded([p] { p->FormShow(); }));
        // DHCP is unticked so the edits are enabled; the assert then shows a wired DNS edit
        // refuses typing while still enabled, not by being disabled.
        if (p->chkDHCP && p->chkDHCP->isChecked())
            p->chkDHCP->click();
        ASSERT_TRUE(p->ipDNS->isEnabled());
        const QString shown = p->ipDNS->text();
        p->ipDNS->setFocus();
        // Selecting all first makes the typed text replace the shown text on an editable edit.
        p->ipDNS->selectAll();
        QTest::keyClicks(p->ipDNS, QStringLiteral("1.1.1.1"));
        EXPECT_EQ(p->ipDNS->text(), c.editable ? QStringLiteral("1.1.1.1") : shown);
    }
}

TEST_F(WizardWindowTest, AFailedWriteKeepsTheWizardOnThePage)
{
    auto* net = page<TfmSelectNetType>();
    net->listBox->setCurrentRow(0);
    Controller().CurrentPage = net;
    next();
    ASSERT_EQ(shownClass(), QByteArray(pc::TfmEthernetParams));
    // The forced results for WriteTable include code 79, whose text the error box must show.
    EmulatorControl::forceResults(Method::WriteTable, {0, 0, 79});
    next();
    // A failed write keeps the Ethernet page, shows only the error and still ends with Disconnect.
    EXPECT_EQ(shownClass(), QByteArray(pc::TfmEthernetParams));
    ASSERT_EQ(dialogs.count(Kind::Error), 1);
    EXPECT_EQ(dialogs.shown().last().text, QStringLiteral("Ошибка 79, Неверный пароль"));
    EXPECT_EQ(dialogs.count(Kind::Information), 0);
    EXPECT_EQ(calls().last(), QStringLiteral("Disconnect"));
}

// --- Exchange state and the end ---------------------------------------------------------

void setUnsent(int n)
{
    // Sets the emulated device's count of documents not yet sent, which the exchange page reads.
    EmulatorControl::withDevice([n](emu::EmulatedDevice& d) { d.state<emu::FiscalStatusState>().unsentCount = n; });
}

TEST_F(WizardWindowTest, ExchangeStateShowsTheUnsentDocumentsAndGoesOn)
{
    // With 3 documents unsent the page names the count and asks to check the connection; after
    // refresh with 0 it says all were sent.
    setUnsent(3);
    auto* p = page<TfmOFDExchangeState>();
    ASSERT_TRUE(runGuarded([p] { p->FormShow(); }));
    EXPECT_EQ(p->lblInfo->text(),
              QStringLiteral("Кол-во неотправленных документов в ОФД: 3\r\nПроверьте настройки соединения с Интернет"));
    setUnsent(0);
    p->btnRefresh->click();
    EXPECT_EQ(p->lblInfo->text(), QStringLiteral("Все документы успешно отправлены в ОФД\r\nНажмите \"Далее\""));
    EXPECT_EQ(calls().last(), QStringLiteral("Disconnect"));

    // Reached from the link check with documents waiting, it still lets the user go on.
    setUnsent(3);
    // Going on from the Ethernet check reaches the exchange page; Next stays enabled though
    // documents wait, then the final page, then back to the connect page, with no box shown.
    Controller().CurrentPage = window->Pages().PageByClass(pc::TfmCheckEthernet);
    next();
    ASSERT_EQ(shownClass(), QByteArray(pc::TfmOFDExchangeState));
    EXPECT_TRUE(p->lblInfo->text().startsWith(QStringLiteral("Кол-во неотправленных документов в ОФД: 3\r\n")));
    EXPECT_TRUE(window->btnNext->isEnabled());
    next();
    ASSERT_EQ(shownClass(), QByteArray(pc::TfmFinalMessage));
    EXPECT_EQ(page<TfmFinalMessage>()->lblInfo->text(),
              QStringLiteral("Все шаги выполнены. \r\nНажмите \"Далее\" для возврата в начало"));
    next();
    EXPECT_EQ(shownClass(), QByteArray(pc::TfmConnectDevice));
    EXPECT_EQ(dialogs.messageCount(), 0);
}

TEST_F(WizardWindowTest, ExchangeStateFailureKeepsTheLastText)
{
    auto* p = page<TfmOFDExchangeState>();
    p->lblInfo->setText(QStringLiteral("прежний текст"));
    // Code 115 on the status read must leave the label's earlier text and show one error beginning
    // with that code.
    EmulatorControl::forceResult(Method::FNGetInfoExchangeStatus, 115);
    p->btnRefresh->click();
    EXPECT_EQ(p->lblInfo->text(), QStringLiteral("прежний текст"));
    ASSERT_EQ(dialogs.count(Kind::Error), 1);
    EXPECT_TRUE(dialogs.shown().last().text.startsWith(QStringLiteral("Ошибка 115, ")));
}

} // namespace
