// The connection pages against the emulated component: the link settings written to the driver,
// the TCP port as its code with the driver's real port shown, inputs checked before any write,
// the register's exchange parameters, the waits, the logical devices, the device search as a
// long run, the print server, the port locks and the driver object's life.
#include "tests/support/page_test_fixture.h"
#include "tests/support/queued_input.h"

#include "tests/support/event_wait.h"
#include "tests/tester_pages/worker_page_support.h"

#include "common/util.h"
#include "platform/comp_name.h"
#include "platform/emulator/area_link_settings.h"
#include "tester/long_run.h"
#include "tester/pages/service/connection_test.h"
#include "tester/pages/service/fmu_connection.h"
#include "tester/pages/service/fmu_connection_test.h"
#include "tester/pages/service/fmu_find_device.h"
#include "tester/pages/service/fmu_logic_device.h"
#include "tester/pages/service/fmu_print_server.h"
#include "tester/pages/status-print/fmu_print_operations.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QShowEvent>
#include <QSpinBox>
#include <QTest>

namespace {

using emu::EmulatorControl;
using kelvane::DriverVariant;
using kelvane::Method;
using kelvane::Prop;

// Wraps a literal as the int32 variant, so expected integer writes compare with the same type the
// journal records.
DriverVariant I(int32_t v) { return DriverVariant(v); }

// The show handler as the page gets it when its tab comes into view.
void sendShow(QWidget* page)
{
    // Delivers a show event straight to the page, so its show handler runs without the widget
    // being shown on screen.
    QShowEvent e;
    QApplication::sendEvent(page, &e);
}

// The text in a spin edit's line, as the user left it (not yet a value).
void typeInto(QSpinBox* spin, const QString& text) { spin->findChild<QLineEdit*>()->setText(text); }

class ConnectionPageTest : public PageTest {};

TEST_F(ConnectionPageTest, ListsAndTheInterfaceRule)
{
    TfmConnection* p = open<TfmConnection>();
    // The COM list starts at COM1, so a list index is always the port number minus one. This
    // offset is relied on throughout the cases below.
    ASSERT_EQ(p->cbCOMNumber->count(), 256);
    EXPECT_EQ(p->cbCOMNumber->itemText(0), "COM1");
    EXPECT_EQ(p->cbCOMNumber->itemText(255), "COM256");
    EXPECT_EQ(p->cbBaudRate->count(), 10);
    EXPECT_EQ(p->cbBaudRate->itemText(0), "2400");
    EXPECT_EQ(p->cbBaudRate->itemText(9), "921600");
    ASSERT_EQ(p->cbPortNumber->count(), 5);
    EXPECT_EQ(p->cbPortNumber->itemText(4), "TCP socket");
    EXPECT_EQ(p->cbPortNumber->currentText(), "RS-232");

    // Enabled state of the four TCP port controls. Only the interface at index 4 (TCP socket)
    // turns them on, and moving to any other index turns them off again.
    const auto tcpFields = [p] {
        return QList<bool>{p->seTCPPortCode->isEnabled(), p->edtTCPPortReal->isEnabled(),
                           p->findChild<QLabel*>("lblTCPPortCode")->isEnabled(),
                           p->findChild<QLabel*>("lblTCPPortReal")->isEnabled()};
    };
    EXPECT_EQ(tcpFields(), QList<bool>(4, false));
    p->cbPortNumber->setCurrentIndex(4);
    EXPECT_EQ(tcpFields(), QList<bool>(4, true));
    p->cbPortNumber->setCurrentIndex(2);
    EXPECT_EQ(tcpFields(), QList<bool>(4, false));
}

TEST_F(ConnectionPageTest, ShowFillsFromTheDriverOnlyWhenItExists)
{
    TfmConnection* p = open<TfmConnection>();
    TDriver& d = Driver();
    // Driver values set directly, so the show event below must read them back into the controls.
    d.setTimeout(200);
    d.setBaudRate(3);
    d.setComNumber(2);
    d.setTCPPort(7778);
    d.setConnectionTimeout(500);
    sendShow(p);
    EXPECT_EQ(p->seTimeout->value(), 200);
    EXPECT_EQ(p->cbBaudRate->currentIndex(), 3);
    // Port 2 selects index 1 because the list begins at COM1.
    EXPECT_EQ(p->cbCOMNumber->currentIndex(), 1);
    EXPECT_EQ(p->edtTCPPortReal->text(), "7778");
    EXPECT_EQ(p->seTCPPortCode->value(), 0x12);
    EXPECT_EQ(p->seConnectionTimeout->value(), 500);

    // A port the list does not hold selects nothing.
    d.setComNumber(0);
    sendShow(p);
    EXPECT_EQ(p->cbCOMNumber->currentIndex(), -1);

    // With the driver freed, neither the show handler nor UpdatePage may create a new one or touch
    // the inputs. The 77 typed in stays, and the journal stays empty.
    FreeDriver();
    p->seTimeout->setValue(77);
    sendShow(p);
    p->UpdatePage();
    EXPECT_FALSE(DriverExists());
    EXPECT_EQ(p->seTimeout->value(), 77);
    EXPECT_TRUE(called().isEmpty());
}

// The link settings each button writes, and what the driver then holds.
TEST_F(ConnectionPageTest, SettingsWrittenToTheDriver)
{
    // One button press per case. The list indexes and spin values go into the controls, and the
    // com, TCP and port numbers are what the handler must write.
    struct Case {
        const char* name;
        QPushButton* TfmConnection::*button;
        const char* method;
        int comIndex, baudIndex, timeout, tcpCode, interfaceIndex;
        int32_t comNumber, tcpPort, portNumber; // portNumber -1: not written
    };
    // The expected writes show the mappings. ComNumber is the list index plus one (2 gives 3, 255
    // gives 256, -1 gives 0), and BaudRate is the list index itself. The TCP ports in this table
    // place the code's high nibble at the top and its low nibble beside a fixed 0x30: 0x13 gives
    // 0x1033 = 4147, 0xFF gives 0xF03F, and 0 gives 0x30. Connect writes no PortNumber, while
    // SetExchangeParam writes no ComNumber. SetExchangeParam sends interface indexes 0 and 3 as
    // they stand and the TCP socket as 128.
    const Case cases[] = {
        {"connect on COM3 at 115200", &TfmConnection::btnConnect, "Connect", 2, 6, 150, 0x13, 0, 3, 4147, -1},
        {"connect on the last port", &TfmConnection::btnConnect, "Connect", 255, 0, 1, 0, 0, 256, 0x30, -1},
        {"connect with no port selected", &TfmConnection::btnConnect, "Connect", -1, 9, 0, 0xFF, 0, 0, 0xF03F, -1},
        {"connect sets the TCP port over TCP as well", &TfmConnection::btnConnect, "Connect", 0, 6, 5000, 0x12, 4, 1,
         4146, -1},
        {"exchange parameters of RS-232", &TfmConnection::btnSetExchangeParam, "SetExchangeParam", 0, 4, 100, 0x13, 0,
         -1, 4147, 0},
        {"exchange parameters of WiFi", &TfmConnection::btnSetExchangeParam, "SetExchangeParam", 0, 6, 300, 0x12, 3, -1,
         4146, 3},
        {"exchange parameters of the TCP socket", &TfmConnection::btnSetExchangeParam, "SetExchangeParam", 0, 6, 150,
         0x1F, 4, -1, 0x103F, 128},
    };
    TfmConnection* p = open<TfmConnection>();
    // One page serves every case. The journal is cleared per case, so called() and lastCall() see
    // only this press.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        p->cbCOMNumber->setCurrentIndex(c.comIndex);
        p->cbBaudRate->setCurrentIndex(c.baudIndex);
        p->seTimeout->setValue(c.timeout);
        p->seTCPPortCode->setValue(c.tcpCode);
        p->cbPortNumber->setCurrentIndex(c.interfaceIndex);
        EmulatorControl::clearJournal();
        (p->*c.button)->click();
        ASSERT_EQ(called(), QStringList{c.method});
        const emu::JournalEntry e = lastCall(c.method);
        // nullopt means the property must not appear among the writes of this call at all.
        EXPECT_EQ(e.written(Prop::ComNumber), c.comNumber < 0 ? std::nullopt : std::optional(I(c.comNumber)));
        EXPECT_EQ(e.written(Prop::BaudRate), I(c.baudIndex));
        EXPECT_EQ(e.written(Prop::Timeout), I(c.timeout));
        EXPECT_EQ(e.written(Prop::TCPPort), I(c.tcpPort));
        EXPECT_EQ(e.written(Prop::PortNumber), c.portNumber < 0 ? std::nullopt : std::optional(I(c.portNumber)));
        // After each press the real-port box shows the port the driver holds, not the code typed
        // in. The next line checks the same number on the driver itself.
        EXPECT_EQ(p->edtTCPPortReal->text(), QString::number(c.tcpPort)); // what the driver really has
        EXPECT_EQ(Driver().TCPPort(), c.tcpPort);
        EXPECT_TRUE(allEnabled(p));
    }
}

TEST_F(ConnectionPageTest, TcpPortTravelsAsItsCodeAndTheRealPortIsShown)
{
    TfmConnection* p = open<TfmConnection>();
    sendShow(p);
    // On show the driver's usual 7779 appears in the real-port box and 0x13 in the code box.
    EXPECT_EQ(p->edtTCPPortReal->text(), "7779"); // the register's usual port
    EXPECT_EQ(p->seTCPPortCode->value(), 0x13);
    p->cbPortNumber->setCurrentIndex(4); // TCP socket

    // The register keeps its port as the code: 7779 reads back as 4147.
    p->seTCPPortCode->setValue(0);
    p->btnGetExchangeParam->click();
    // The TCP socket interface travels as port number 128.
    EXPECT_EQ(written(0, Prop::PortNumber), I(128));
    EXPECT_EQ(p->seTCPPortCode->value(), 0x13);
    EXPECT_EQ(p->edtTCPPortReal->text(), "4147");
    EXPECT_EQ(p->cbBaudRate->currentIndex(), 6);
    EXPECT_EQ(p->seTimeout->value(), 150);

    p->seTCPPortCode->setValue(0x12);
    p->seTimeout->setValue(400);
    p->cbBaudRate->setCurrentIndex(2);
    p->btnSetExchangeParam->click();
    EXPECT_EQ(panel(), panelText(0));
    // The driver's port is put back to 7779 before the read, so the 4146 shown after it must come
    // from the stored code 0x12.
    Driver().setTCPPort(7779);
    p->seTCPPortCode->setValue(0);
    p->seTimeout->setValue(0);
    p->btnGetExchangeParam->click();
    EXPECT_EQ(p->seTCPPortCode->value(), 0x12);
    EXPECT_EQ(p->edtTCPPortReal->text(), "4146");
    EXPECT_EQ(p->seTimeout->value(), 400);
    EXPECT_EQ(p->cbBaudRate->currentIndex(), 2);

    // Each interface keeps its own parameters.
    p->cbPortNumber->setCurrentIndex(0);
    p->btnGetExchangeParam->click();
    EXPECT_EQ(p->seTimeout->value(), 150);
    EXPECT_EQ(p->cbBaudRate->currentIndex(), 6);

    // A failed read leaves the inputs; the real port still shows what the driver holds.
    EmulatorControl::forceResult(Method::GetExchangeParam, 115);
    Driver().setTCPPort(7000);
    p->btnGetExchangeParam->click();
    EXPECT_EQ(panel(), panelText(115));
    EXPECT_EQ(p->seTimeout->value(), 150);
    EXPECT_EQ(p->edtTCPPortReal->text(), "7000");

    // Values the register refuses.
    p->cbBaudRate->setCurrentIndex(-1);
    p->btnSetExchangeParam->click();
    EXPECT_EQ(panel(), panelText(114));
}

// A number that is no number, or out of its range, stops the handler before anything is written.
TEST_F(ConnectionPageTest, NumericInputsCheckedBeforeTheFirstWrite)
{
    // Each case types bad text into one spin box's line and presses one button. The expected
    // message names the field by its label.
    struct Case {
        const char* name;
        QPushButton* TfmConnection::*button;
        QSpinBox* TfmConnection::*spin;
        const char* text;
        const char* field;
    };
    const Case cases[] = {
        {"connect, time-out empty", &TfmConnection::btnConnect, &TfmConnection::seTimeout, "", "Таймаут"},
        {"connect, time-out no number", &TfmConnection::btnConnect, &TfmConnection::seTimeout, "1x", "Таймаут"},
        {"connect, code above a byte", &TfmConnection::btnConnect, &TfmConnection::seTCPPortCode, "300",
         "TCP порт (код)"},
        {"parameters, code below 0", &TfmConnection::btnSetExchangeParam, &TfmConnection::seTCPPortCode, "-1",
         "TCP порт (код)"},
        {"parameters, time-out empty", &TfmConnection::btnSetExchangeParam, &TfmConnection::seTimeout, " ", "Таймаут"},
        {"wait, time-out no number", &TfmConnection::btnWaitConnection, &TfmConnection::seConnectionTimeout, "-",
         "Таймаут ожидания"},
    };
    TfmConnection* p = open<TfmConnection>();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EmulatorControl::clearJournal();
        // The message box count before the press. Exactly one more must appear.
        const int boxes = dialogs_.messageCount();
        // Raw text in the line edit, not setValue, so the handler meets the text the user left,
        // which may not be a number at all.
        typeInto(p->*c.spin, QString::fromUtf8(c.text));
        (p->*c.button)->click();
        EXPECT_EQ(dialogs_.messageCount(), boxes + 1);
        EXPECT_EQ(errors().last(),
                  QStringLiteral("Некорректное значение в поле \"%1\"").arg(QString::fromUtf8(c.field)));
        EXPECT_TRUE(allEnabled(p));
        // Nothing was written: the next call carries no writes of this handler.
        p->btnDisconnect->click();
        EXPECT_EQ(called(), QStringList{"Disconnect"});
        EXPECT_TRUE(lastCall("Disconnect").writes.empty());
        // A valid value is restored so the next case fails only on its own field.
        typeInto(p->*c.spin, "1");
    }
}

TEST_F(ConnectionPageTest, ConnectedFlagAndWaits)
{
    TfmConnection* p = open<TfmConnection>();
    sendShow(p);
    // Connect after show uses the settings the show put into the controls, which came from the
    // driver, so it succeeds.
    p->btnConnect->click(); // the driver's own settings, as the page showed them
    EXPECT_EQ(panel(), panelText(0));
    EXPECT_TRUE(p->chkConnected->isChecked());
    p->btnDisconnect->click();
    EXPECT_FALSE(p->chkConnected->isChecked());

    // The checkbox itself connects and disconnects the driver, and its checked state follows the
    // result.
    p->chkConnected->click();
    EXPECT_TRUE(Driver().Connected());
    EXPECT_TRUE(p->chkConnected->isChecked());
    p->chkConnected->click();
    EXPECT_FALSE(Driver().Connected());

    struct Wait {
        QPushButton* TfmConnection::*button;
        const char* method;
    };
    // Each wait writes ConnectionTimeout, links to the register, and leaves the connected flag
    // checked.
    for (const Wait& w : {Wait{&TfmConnection::btnWaitConnection, "WaitConnection"},
                          Wait{&TfmConnection::btnWaitForPrinting, "WaitForPrinting"},
                          Wait{&TfmConnection::btnWaitForCheckClose, "WaitForCheckClose"}}) {
        SCOPED_TRACE(w.method);
        // Set again each turn so every wait is seen writing 2500.
        p->seConnectionTimeout->setValue(2500);
        EmulatorControl::clearJournal();
        (p->*w.button)->click();
        EXPECT_EQ(called(), QStringList{w.method});
        EXPECT_EQ(written(0, Prop::ConnectionTimeout), I(2500));
        EXPECT_EQ(panel(), panelText(0));
        EXPECT_TRUE(p->chkConnected->isChecked()); // each wait links, and the flag follows
    }

    // An open receipt is not closed within the time-out; a register out of reach never links.
    device([](emu::EmulatedDevice& d) { d.document.open(0); });
    p->btnWaitForCheckClose->click();
    EXPECT_EQ(panel(), panelText(-16));
    p->btnDisconnect->click();
    // Port 2, where the emulated register does not sit, so WaitConnection cannot link and the flag
    // stays off.
    Driver().setComNumber(2);
    p->btnWaitConnection->click();
    EXPECT_EQ(panel(), panelText(-16));
    EXPECT_FALSE(p->chkConnected->isChecked());
}

// "Ожидать завершения печати" waits as long as "Таймаут ожидания" says: the control tape printed
// again at the register's speed (90 lines, three seconds) is waited out with 20000, and still
// printing after a wait of 1000 or of the component's own (0). The emulator's clock moves on only
// by the waits, so nothing here sleeps.
TEST_F(ConnectionPageTest, WaitForPrintingWaitsAsLongAsTheTimeoutSays)
{
    struct Case {
        const char* timeout;
        int32_t code;
    };
    // At 30 lines a second, 90 lines take 3 seconds, or 3000 ms. A wait of 20000 covers that and
    // returns 0. Waits of 0 and 1000 return 80 with the tape still printing.
    for (const Case& c : {Case{"0", 80}, Case{"1000", 80}, Case{"20000", 0}}) {
        SCOPED_TRACE(c.timeout);
        // Each case gets a fresh emulator with the slow print rate and the test clock, so one
        // case's printing cannot carry into the next.
        emu::EmulatorProfile profile = emu::EmulatorProfile::defaults();
        profile.printLinesPerSecond = 30;
        EmulatorControl::reset(profile);
        EmulatorControl::useTestClock();
        // Ninety lines go onto the control tape, which the journal operation below prints again.
        for (int i = 0; i < 90; ++i) {
            Driver().setStringForPrinting(QStringLiteral("строка %1").arg(i));
            ASSERT_EQ(Driver().PrintString(), 0);
        }
        TfmPrintOperations* operations = open<TfmPrintOperations>();
        operations->cbJrnOperationType->setCurrentIndex(0); // "Печать"
        operations->btnJournalOperation->click();
        ASSERT_EQ(panel(), panelText(0));

        TfmConnection* p = open<TfmConnection>();
        sendShow(p);
        // Typed as raw text so that "0" reaches the handler the same way a user's entry would.
        typeInto(p->seConnectionTimeout, QString::fromLatin1(c.timeout));
        p->btnWaitForPrinting->click();
        EXPECT_EQ(panel(), panelText(c.code));
        // A status read refreshes ECRAdvancedMode, which is 0 only if the printing had finished by
        // the end of the wait.
        ASSERT_EQ(Driver().GetShortECRStatus(), 0);
        EXPECT_EQ(Driver().ECRAdvancedMode(), c.code == 0 ? 0 : 5) << "the printer done when the wait says so";
    }
}

TEST_F(ConnectionPageTest, FailuresGoToTheResultPanel)
{
    // Each button's method is forced to fail in turn, and the failure must reach the result panel.
    checkFailures(open<TfmConnection>(), {{&TfmConnection::btnConnect, Method::Connect},
                                          {&TfmConnection::btnDisconnect, Method::Disconnect},
                                          {&TfmConnection::btnGetExchangeParam, Method::GetExchangeParam},
                                          {&TfmConnection::btnSetExchangeParam, Method::SetExchangeParam},
                                          {&TfmConnection::btnWaitConnection, Method::WaitConnection},
                                          {&TfmConnection::btnWaitForPrinting, Method::WaitForPrinting},
                                          {&TfmConnection::btnWaitForCheckClose, Method::WaitForCheckClose}});
}

// ---- Logical devices ----

class LogicDevicePageTest : public PageTest {
protected:
    // Sets the five inputs AddLD and SetParamLD send, using list indexes for port and rate.
    void fill(TfmLogicDevice* p, const QString& name, int comIndex, int baudIndex, const QString& computer, int timeout)
    {
        p->edtLDName->setText(name);
        p->cbComNumber->setCurrentIndex(comIndex);
        p->cbBaudRate->setCurrentIndex(baudIndex);
        p->edtComputerName->setText(computer);
        p->seTimeout->setValue(timeout);
    }
    // The controls GetLDParams fills.
    static QStringList shown(const TfmLogicDevice* p)
    {
        // Order: name, number, port, rate, computer, time-out, device count, device index.
        return {p->edtLDName->text(),          QString::number(p->seLDNumber->value()),
                p->cbComNumber->currentText(), p->cbBaudRate->currentText(),
                p->edtComputerName->text(),    QString::number(p->seTimeout->value()),
                p->edtLDCount->text(),         QString::number(p->seLDIndex->value())};
    }
};

TEST_F(LogicDevicePageTest, StoreAddEnumerateActivateDelete)
{
    TfmLogicDevice* p = open<TfmLogicDevice>();
    EXPECT_EQ(p->cbComNumber->count(), 256);
    // Index 0 is COM1. AddLD must send it as LDComNumber 1, and it writes its five properties in
    // exactly this order.
    fill(p, "Касса 1", 0, 6, "", 100);
    p->btnAddLD->click();
    EXPECT_EQ(called(), QStringList{"AddLD"});
    const emu::JournalEntry add = lastCall("AddLD");
    EXPECT_EQ(add.writtenNames(), (QStringList{"LDName", "LDBaudrate", "LDComNumber", "LDComputerName", "LDTimeout"}));
    EXPECT_EQ(add.written(Prop::LDComNumber), I(1));
    // After the add the controls show the new device: number 1, count 1, index 0.
    EXPECT_EQ(shown(p), (QStringList{"Касса 1", "1", "COM1", "115200", "", "100", "1", "0"}));

    fill(p, "Касса 2", 2, 3, "server", 250);
    p->btnAddLD->click();
    // The second device gets number 2 and index 1, and the count becomes 2.
    EXPECT_EQ(shown(p), (QStringList{"Касса 2", "2", "COM3", "19200", "server", "250", "2", "1"}));

    // Enumerating index 0 brings back the first device, while the count still reads 2.
    p->seLDIndex->setValue(0);
    p->btnEnumLD->click();
    EXPECT_EQ(lastCall("EnumLD").written(Prop::LDIndex), I(0));
    EXPECT_EQ(shown(p), (QStringList{"Касса 1", "1", "COM1", "115200", "", "100", "2", "0"}));

    // Parameters of device 2 changed, then read back.
    p->seLDNumber->setValue(2);
    fill(p, "Касса 2а", 1, 5, "", 300);
    p->btnSetParamLD->click();
    EXPECT_EQ(lastCall("SetParamLD").writtenNames(),
              (QStringList{"LDNumber", "LDName", "LDBaudrate", "LDComNumber", "LDComputerName", "LDTimeout"}));
    // The inputs are wiped before the read, so everything shown afterwards must come from device
    // 2's stored parameters.
    fill(p, "", 0, 0, "", 0);
    p->seLDNumber->setValue(2);
    p->btnGetParamLD->click();
    EXPECT_EQ(shown(p), (QStringList{"Касса 2а", "2", "COM2", "57600", "", "300", "2", "1"}));

    // The active device gives the driver its connection, kept for a new driver object.
    p->btnGetActiveLD->click();
    EXPECT_EQ(panel(), panelText(-21));
    p->seLDNumber->setValue(2);
    p->btnSetActiveLD->click();
    EXPECT_EQ(panel(), panelText(0));
    EXPECT_EQ(Driver().ComNumber(), 2);
    // Freeing the driver makes a new object on the next use. The active device's port, rate and
    // time-out must still be its settings.
    FreeDriver();
    EXPECT_EQ(Driver().ComNumber(), 2);
    EXPECT_EQ(Driver().BaudRate(), 5);
    EXPECT_EQ(Driver().Timeout(), 300);
    fill(p, "", 0, 0, "", 0);
    p->btnGetActiveLD->click();
    EXPECT_EQ(shown(p), (QStringList{"Касса 2а", "2", "COM2", "57600", "", "300", "2", "1"}));

    p->seLDNumber->setValue(1);
    p->btnDeleteLD->click();
    EXPECT_EQ(lastCall("DeleteLD").written(Prop::LDNumber), I(1));
    p->btnGetCountLD->click();
    EXPECT_EQ(p->edtLDCount->text(), "1");
    // After deleting device 1 only index 0 remains, so index 1 is past the end and EnumLD fails.
    p->seLDIndex->setValue(1); // past the last
    p->btnEnumLD->click();
    EXPECT_EQ(panel(), panelText(-21));
    EXPECT_TRUE(allEnabled(p));
}

TEST_F(LogicDevicePageTest, AfterAFailureTheDriversValuesAreShown)
{
    TfmLogicDevice* p = open<TfmLogicDevice>();
    fill(p, "Касса", 3, 2, "pc", 50);
    p->btnAddLD->click();
    // The page's inputs differ from the driver's; the failed read shows the driver's.
    fill(p, "другое", 7, 7, "x", 9);
    p->seLDNumber->setValue(5);
    p->btnGetParamLD->click();
    EXPECT_EQ(panel(), panelText(-21));
    EXPECT_EQ(shown(p), (QStringList{"Касса", "5", "COM4", "9600", "pc", "50", "1", "0"}));
    // A device with a rate the driver does not know is refused.
    p->cbBaudRate->setCurrentIndex(-1);
    p->btnAddLD->click();
    EXPECT_EQ(panel(), panelText(-6));
}

TEST_F(LogicDevicePageTest, NumbersCheckedBeforeTheFirstWriteAndTheBrowser)
{
    TfmLogicDevice* p = open<TfmLogicDevice>();
    // An empty number is refused and named "Номер". A letter in the time-out is then refused under
    // "Таймаут", for SetParamLD and AddLD alike, which makes three message boxes.
    typeInto(p->seLDNumber, "");
    p->btnSetParamLD->click();
    EXPECT_EQ(errors().last(), "Некорректное значение в поле \"Номер\"");
    typeInto(p->seLDNumber, "1");
    typeInto(p->seTimeout, "z");
    p->btnSetParamLD->click();
    EXPECT_EQ(errors().last(), "Некорректное значение в поле \"Таймаут\"");
    p->btnAddLD->click();
    EXPECT_EQ(dialogs_.messageCount(), 3);
    // GetCountLD writes nothing, so no earlier refused handler left writes behind.
    EmulatorControl::clearJournal();
    p->btnGetCountLD->click();
    EXPECT_EQ(called(), QStringList{"GetCountLD"});
    EXPECT_TRUE(lastCall("GetCountLD").writes.empty());

    QString asked;
    // The chooser stub records the prompt and the initial text, then answers SERVER-2, which must
    // land in the computer name box.
    CompName::setComputerChooser([&](QWidget*, const QString& text, const QString& initial) -> std::optional<QString> {
        asked = text + "|" + initial;
        return QStringLiteral("SERVER-2");
    });
    p->btnBrowse->click();
    EXPECT_EQ(asked, "Укажите имя компьютера|");
    EXPECT_EQ(p->edtComputerName->text(), "SERVER-2");
    // A chooser that returns no name (a cancel) leaves the box as it was.
    CompName::setComputerChooser([](QWidget*, const QString&, const QString&) { return std::optional<QString>(); });
    p->btnBrowse->click();
    EXPECT_EQ(p->edtComputerName->text(), "SERVER-2");
    // The chooser is reset to an empty function so later tests do not meet this stub.
    CompName::setComputerChooser({});
}

TEST_F(LogicDevicePageTest, FailuresGoToTheResultPanel)
{
    checkFailures(open<TfmLogicDevice>(), {{&TfmLogicDevice::btnAddLD, Method::AddLD},
                                           {&TfmLogicDevice::btnDeleteLD, Method::DeleteLD},
                                           {&TfmLogicDevice::btnSetParamLD, Method::SetParamLD},
                                           {&TfmLogicDevice::btnGetParamLD, Method::GetParamLD},
                                           {&TfmLogicDevice::btnSetActiveLD, Method::SetActiveLD},
                                           {&TfmLogicDevice::btnGetActiveLD, Method::GetActiveLD},
                                           {&TfmLogicDevice::btnGetCountLD, Method::GetCountLD},
                                           {&TfmLogicDevice::btnEnumLD, Method::EnumLD}});
}

// ---- Device search ----

class FindDevicePageTest : public PageTest {};

TEST_F(FindDevicePageTest, FoundOnItsPortAtTheRateItSitsOn)
{
    struct Case {
        const char* name;
        std::function<void()> setUp;
        QStringList lines;
    };
    // Builds a setup step that resets the emulator with its register on the given COM port and
    // rate index.
    const auto registerAt = [](int com, int baud) {
        return [com, baud] {
            emu::EmulatorProfile profile = emu::EmulatorProfile::defaults();
            profile.comNumber = com;
            profile.baudIndex = baud;
            EmulatorControl::reset(profile);
        };
    };
    // The found rate follows the register's rate index. In these cases 6 gives 115200, 2 gives
    // 9600, 9 gives 921600, and index 12, outside the table, is reported as 4800. A port locked by
    // another owner is not found.
    const Case cases[] = {
        {"the profile's register", [] {}, {"Устройство найдено.", "Порт: COM1, Скорость: 115200"}},
        {"on COM3 at code 6", registerAt(3, 6), {"Устройство найдено.", "Порт: COM3, Скорость: 115200"}},
        {"on COM2 at 9600", registerAt(2, 2), {"Устройство найдено.", "Порт: COM2, Скорость: 9600"}},
        {"at a code outside the table", registerAt(3, 12), {"Устройство найдено.", "Порт: COM3, Скорость: 4800"}},
        {"on a port of its own", registerAt(7, 9), {"Устройство найдено.", "Порт: COM7, Скорость: 921600"}},
        {"its port held by another",
         [] {
             device([](emu::EmulatedDevice& d) {
                 d.portLocked = true;
                 d.portLockOwner = 999999;
             });
         },
         {"Устройство не найдено."}},
    };
    TfmFindDevice* p = open<TfmFindDevice>();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Reset before each case's own setup, so a lock or profile from the previous case cannot
        // carry over.
        EmulatorControl::reset();
        c.setUp();
        p->Memo->setPlainText("прежний текст");
        EXPECT_EQ(press(p->btnFind, p->Memo), c.lines);
        EXPECT_EQ(called(), QStringList{"FindDevice"});
        // Two lines means found, with code 0. Anything else is not found, with code -1.
        EXPECT_EQ(panel(), panelText(c.lines.size() == 2 ? 0 : -1));
        EXPECT_TRUE(allEnabled(p));
    }

    // The search leaves the driver set for the register it found: the next call links there.
    EmulatorControl::reset();
    registerAt(3, 4)();
    // The driver starts on COM1 while the register sits on COM3. After the search the driver holds
    // 3, and the status call that follows succeeds there.
    Driver().setComNumber(1);
    p->btnFind->click();
    EXPECT_EQ(Driver().ComNumber(), 3);
    EXPECT_EQ(Driver().GetShortECRStatus(), 0);

    // Over a TCP link the search looks at its address.
    Driver().setConnectionType(6);
    EXPECT_EQ(press(p->btnFind, p->Memo).first(), "Устройство найдено.");
    Driver().setIPAddress("10.0.0.1");
    EXPECT_EQ(press(p->btnFind, p->Memo), QStringList{"Устройство не найдено."});
}

// The search is one call that returns when it is over: the page offers no stop, and its button
// is off while the search runs.
TEST_F(FindDevicePageTest, TheSearchIsOneCallWithoutAStop)
{
    TfmFindDevice* p = open<TfmFindDevice>();
    QStringList buttons;
    // The page's only push button is the search itself, so it has no stop.
    for (const QPushButton* b : p->findChildren<QPushButton*>())
        buttons << b->text();
    EXPECT_EQ(buttons, QStringList{"Поиск"});

    bool findOff = false;
    // The script records whether the button was disabled during the call, then runs the normal
    // search so the press still yields its two lines.
    EmulatorControl::script(Method::FindDevice, [&](emu::CallContext& ctx) {
        findOff = !p->btnFind->isEnabled();
        return ctx.runDefault();
    });
    EXPECT_EQ(press(p->btnFind, p->Memo).size(), 2);
    EXPECT_TRUE(findOff);
    EXPECT_EQ(called(), QStringList{"FindDevice"});
    EXPECT_TRUE(p->btnFind->isEnabled());
}

TEST_F(FindDevicePageTest, FailureReportsNotFound)
{
    checkFailures(open<TfmFindDevice>(), {{&TfmFindDevice::btnFind, Method::FindDevice}},
                  {.after = [](TfmFindDevice* p, const auto&) {
                      EXPECT_EQ(lines(p->Memo), QStringList{"Устройство не найдено."});
                  }});
}

// ---- Print server ----

class PrintServerPageTest : public PageTest {
protected:
    static bool locked()
    {
        bool l = false;
        // Reads the emulated device's lock flag through device().
        device([&](emu::EmulatedDevice& d) { l = d.portLocked; });
        return l;
    }
};

TEST_F(PrintServerPageTest, ServerLinkAndPortLocks)
{
    TfmPrintServer* p = open<TfmPrintServer>();
    EXPECT_EQ(p->cbCOMNumber->count(), 256);
    p->edtComputerName->setText("localhost");
    // ServerConnect writes the computer name and opens one link on the emulated print server.
    // Disconnect closes it, and an unknown host fails.
    p->btnServerConnect->click();
    EXPECT_EQ(written(0, Prop::ComputerName), DriverVariant(QStringLiteral("localhost")));
    EXPECT_EQ(panel(), panelText(0));
    EXPECT_EQ(emu::printServer().links.size(), 1u);
    p->btnServerDisconnect->click();
    EXPECT_TRUE(emu::printServer().links.empty());
    p->edtComputerName->setText("far-away-host");
    p->btnServerConnect->click();
    EXPECT_EQ(panel(), panelText(-1));

    p->cbCOMNumber->setCurrentIndex(0);
    EmulatorControl::clearJournal();
    p->btnLockPort->click();
    // Lock writes the selected list index plus one as the port.
    EXPECT_EQ(written(0, Prop::ComNumber), I(1));
    EXPECT_TRUE(locked());
    p->btnUnlockPort->click();
    EXPECT_FALSE(locked());

    // Held by another: refused until the administrator frees it.
    device([](emu::EmulatedDevice& d) {
        d.portLocked = true;
        d.portLockOwner = 999999;
    });
    p->btnLockPort->click();
    EXPECT_EQ(panel(), panelText(-14));
    p->btnUnlockPort->click();
    EXPECT_TRUE(locked());
    p->btnAdminUnlockPort->click();
    EXPECT_FALSE(locked());
    p->btnLockPort->click();
    EXPECT_EQ(panel(), panelText(0));
    // The lock is handed to another owner while held, so AdminUnlockPorts must clear a foreign
    // lock too.
    device([](emu::EmulatedDevice& d) { d.portLockOwner = 999999; });
    p->btnAdminUnlockPorts->click();
    EXPECT_FALSE(locked());
    EXPECT_TRUE(allEnabled(p));
}

TEST_F(PrintServerPageTest, DriverObjectLife)
{
    TfmPrintServer* p = open<TfmPrintServer>();
    Driver().setComNumber(3);
    Driver().setComputerName("SRV");
    sendShow(p);
    // ComNumber 3 selects index 2, and the computer name comes from the driver.
    EXPECT_EQ(p->cbCOMNumber->currentIndex(), 2);
    EXPECT_EQ(p->edtComputerName->text(), "SRV");

    p->btnFreeDriver->click();
    EXPECT_FALSE(DriverExists());
    p->edtComputerName->setText("kept");
    // Once the driver is freed, the show handler must not create a new one nor overwrite the typed
    // name.
    sendShow(p);
    EXPECT_FALSE(DriverExists());
    EXPECT_EQ(p->edtComputerName->text(), "kept");
    EXPECT_TRUE(called().isEmpty());

    p->btnCreateDriver->click();
    EXPECT_TRUE(DriverExists());
    // A new object starts with its own settings, so the port is 1 again rather than the 3 set
    // before.
    EXPECT_EQ(Driver().ComNumber(), 1); // a new object: its settings afresh

    // The next operation after a free makes a new object.
    p->btnFreeDriver->click();
    EmulatorControl::clearJournal();
    // A freed driver is created again by the next operation that needs it.
    p->btnServerDisconnect->click();
    EXPECT_TRUE(DriverExists());
    EXPECT_EQ(called(), QStringList{"ServerDisconnect"});

    // Not while a long run uses the object: the refusal names the run's page and how to end it.
    TPage other;
    other.setWindowTitle("Прогон");
    // While the run executes, the free is refused and the message names the run's page.
    LongRun run(&other);
    run.run([&] { p->btnFreeDriver->click(); });
    EXPECT_TRUE(DriverExists());
    EXPECT_EQ(errors().last(),
              "Выполняется операция на странице \"Прогон\". Новая операция не начата: дождитесь ее окончания.");

    // Nor while a worker thread uses it; once the worker has ended, it may go.
    {
        ConnectionTestWorker worker;
        // The worker takes the driver, so freeing is refused with a second error until the worker
        // is stopped and has ended.
        worker.start(Driver(), false, true, false);
        p->btnFreeDriver->click();
        EXPECT_TRUE(DriverExists());
        EXPECT_EQ(errors().size(), 2);
        worker.stop();
        // Events are processed until the thread has really ended. Only after that may the free go
        // through, and it adds no error.
        ASSERT_TRUE(testsupport::processEventsUntil([&] { return !worker.isRunning(); }));
    }
    p->btnFreeDriver->click();
    EXPECT_FALSE(DriverExists());
    EXPECT_EQ(errors().size(), 2);
}

// What the password box shows is what the next command sends, also from a driver object made
// anew.
TEST_F(PrintServerPageTest, ANewDriverObjectTakesThePasswordTheBoxShows)
{
    TfmPrintServer* p = open<TfmPrintServer>();
    QLineEdit* box = window_->edtPassword;
    // Select-all first, so the typed 301 replaces the box's text, and the driver takes it as its
    // password.
    box->selectAll();
    QTest::keyClicks(box, "301");
    ASSERT_EQ(Driver().Password(), 301);

    p->btnFreeDriver->click();
    EmulatorControl::clearJournal();
    // The driver was freed, so this call runs on a new object, which must still send the 301 the
    // box shows.
    p->btnServerDisconnect->click();

    EXPECT_EQ(box->text(), "301");
    EXPECT_EQ(called(), QStringList{"ServerDisconnect"});
    EXPECT_EQ(written(0, Prop::Password), I(301));
    EXPECT_EQ(Driver().Password(), 301);
}

// A worker page's run: the refusal names the page and its stop button, which ends the run.
TEST_F(PrintServerPageTest, TheDriverObjectStaysWhileAWorkerPageRuns)
{
    TfmPrintServer* p = open<TfmPrintServer>();
    TfmConnectionTest test;
    test.show();
    // Starting the connection test page leaves its worker running with the driver.
    test.btnStart->click();
    ASSERT_TRUE(test.Worker() && test.Worker()->isRunning());

    p->btnFreeDriver->click();
    EXPECT_TRUE(DriverExists());
    EXPECT_EQ(errors(), QStringList{"Выполняется операция на странице \"Проверка связи\". Новая операция не начата: "
                                    "остановите ее кнопкой \"Прервать\" или дождитесь ее окончания."});

    // Stop is clicked as queued input. Once stop is pressed but the worker has not yet ended, the
    // refusal drops the stop hint and only asks to wait.
    testsupport::queueClick(test.btnStop);
    testsupport::deliverQueuedInput();
    p->btnFreeDriver->click();
    EXPECT_TRUE(DriverExists());
    EXPECT_EQ(errors().last(), "Выполняется операция на странице \"Проверка связи\". Новая операция не начата: "
                               "дождитесь ее окончания.");
    // After the worker ends, the free succeeds, and the two refusals remain the only errors.
    ASSERT_TRUE(testsupport::waitWorkerEnd(&test));
    p->btnFreeDriver->click();
    EXPECT_FALSE(DriverExists());
    EXPECT_EQ(errors().size(), 2);
}

TEST_F(PrintServerPageTest, FailuresGoToTheResultPanel)
{
    // Each print server button's method is forced to fail in turn, and the failure must reach the
    // result panel.
    checkFailures(open<TfmPrintServer>(), {{&TfmPrintServer::btnServerConnect, Method::ServerConnect},
                                           {&TfmPrintServer::btnServerDisconnect, Method::ServerDisconnect},
                                           {&TfmPrintServer::btnLockPort, Method::LockPort},
                                           {&TfmPrintServer::btnUnlockPort, Method::UnlockPort},
                                           {&TfmPrintServer::btnAdminUnlockPort, Method::AdminUnlockPort},
                                           {&TfmPrintServer::btnAdminUnlockPorts, Method::AdminUnlockPorts}});
}

} // namespace
