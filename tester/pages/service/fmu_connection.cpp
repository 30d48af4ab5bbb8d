/*
 * Page that moves connection settings between its inputs and the driver. showEvent loads the
 * driver's current values into the inputs. Each button writes the inputs it needs into the driver,
 * calls the matching method, then refreshes the connected box through UpdatePage. The TCP port
 * sits in a spin box as a one-byte code converted with EncodeTCPPort and DecodeTCPPort, while a
 * read-only field shows the driver's real port. The three wait buttons share Wait.
 */
#include "tester/pages/service/fmu_connection.h"

#include "common/guard.h"
#include "common/util.h"
#include "driver/untdriver.h"
#include "tester/page_form.h"
#include "tester/page_helpers.h"
#include "tester/pages/service/connection_inputs.h"
#include "tester/settings_persistence.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>

using namespace connectionInputs;

namespace {

// The item code of the TCP socket interface; only this selection enables the TCP port inputs.
constexpr int kTcpSocket = 128;

} // namespace

TfmConnection::TfmConnection(QWidget* parent) : TPage(parent)
{
    using T = TfmConnection;
    PageForm f(this, "fmConnection", "Связь", Texts::Resource);
    f.row([&] {
        f.column(
            [&] {
                f.group("Параметры", [&] {
                    f.form([&] {
                        // Lists start empty; Initialize fills them.
                        cbCOMNumber = f.combo("cbCOMNumber", "Порт:", QStringList{}, -1, QStringLiteral("ComNumber"));
                        cbBaudRate = f.combo("cbBaudRate", "Скорость:", QStringList{}, -1, QStringLiteral("BaudRate"));
                        seTimeout = f.spin("seTimeout", "Таймаут:", 0);
                        seTimeout->setToolTip(QStringLiteral("Timeout"));
                        cbPortNumber =
                            f.combo("cbPortNumber", "Интерфейс:", QStringList{}, -1, QStringLiteral("PortNumber"));
                        // The 0 to 255 range keeps the code inside the uint8_t it is cast to
                        // before DecodeTCPPort.
                        seTCPPortCode = f.spin("seTCPPortCode", "TCP порт (код):", 0, 0, 255);
                        seTCPPortCode->setToolTip(QStringLiteral("TCPPort"));
                        edtTCPPortReal = f.edit("edtTCPPortReal", "TCP порт:", {},
                                                {.readOnly = true, .hint = QStringLiteral("TCPPort")});
                    });
                });
                f.form([&] {
                    seConnectionTimeout = f.spin("seConnectionTimeout", "Таймаут ожидания:", 0);
                    seConnectionTimeout->setToolTip(QStringLiteral("ConnectionTimeout"));
                });
                chkConnected = f.check("chkConnected", "Устройство подключено", QStringLiteral("Connected"));
                f.stretch();
            },
            1);
        f.buttonColumn([&] {
            btnConnect = f.button("btnConnect", "Установить связь", QStringLiteral("Connect"), &T::btnConnectClick);
            btnDisconnect =
                f.button("btnDisconnect", "Разорвать связь", QStringLiteral("Disconnect"), &T::btnDisconnectClick);
            btnGetExchangeParam = f.button("btnGetExchangeParam", "Получить параметры",
                                           QStringLiteral("GetExchangeParam"), &T::btnGetExchangeParamClick);
            btnSetExchangeParam = f.button("btnSetExchangeParam", "Установить параметры",
                                           QStringLiteral("SetExchangeParam"), &T::btnSetExchangeParamClick);
            btnWaitConnection = f.button("btnWaitConnection", "Ожидать подключения", QStringLiteral("WaitConnection"),
                                         &T::btnWaitConnectionClick);
            btnWaitForPrinting = f.button("btnWaitForPrinting", "Ожидать завершения печати",
                                          QStringLiteral("WaitForPrinting"), &T::btnWaitForPrintingClick);
            btnWaitForCheckClose = f.button("btnWaitForCheckClose", "Ожидать закрытия чека",
                                            QStringLiteral("WaitForCheckClose"), &T::btnWaitForCheckCloseClick);
        });
    });
    // Looked up by name after the form has made them; either may be null, which the loop in
    // cbPortNumberChange allows for.
    lblTCPPortCode = findChild<QLabel*>(QStringLiteral("lblTCPPortCode"));
    lblTCPPortReal = findChild<QLabel*>(QStringLiteral("lblTCPPortReal"));
    // The flag is the driver's state, not an input to keep; a click writes it.
    settings::setNoPersist(chkConnected);
    connectClick(chkConnected, this, &T::chkConnectedClick);
    f.onChange(cbPortNumber, &T::cbPortNumberChange);
}

void TfmConnection::Initialize()
{
    FillComList(cbCOMNumber);
    FillBaudRates(cbBaudRate);
    FillCodeList(cbPortNumber,
                 {{0, R("RS-232")}, {1, R("Bluetooth")}, {2, R("USB")}, {3, R("WiFi")}, {kTcpSocket, R("TCP socket")}});
    // Called once directly, so the TCP inputs match the first selection even if no change signal
    // follows the fill.
    cbPortNumberChange();
}

void TfmConnection::cbPortNumberChange()
{
    // Compares the item code and not the index, so the list order does not matter.
    const bool tcp = ItemCode(cbPortNumber) == kTcpSocket;
    for (QWidget* w : {static_cast<QWidget*>(seTCPPortCode), static_cast<QWidget*>(edtTCPPortReal),
                       static_cast<QWidget*>(lblTCPPortCode), static_cast<QWidget*>(lblTCPPortReal)})
        if (w)
            w->setEnabled(tcp);
}

void TfmConnection::showEvent(QShowEvent* event)
{
    TPage::showEvent(event);
    runGuarded([this] {
        // The page can be shown before a driver exists; the inputs then keep their values.
        if (!DriverExists())
            return;
        TDriver& d = Driver();
        seTimeout->setValue(d.Timeout());
        // The driver's baud-rate value is used as the combo index, so the order FillBaudRates
        // gives must match it.
        cbBaudRate->setCurrentIndex(d.BaudRate());
        // Port numbers start at 1 and combo indexes at 0: port 1 is index 0, and btnConnectClick
        // adds the 1 back.
        cbCOMNumber->setCurrentIndex(d.ComNumber() - 1);
        ShowTCPPort();
        // The driver's port is turned into its code, so the spin box and the read-only field show
        // the same port two ways.
        seTCPPortCode->setValue(EncodeTCPPort(uint16_t(d.TCPPort())));
        seConnectionTimeout->setValue(d.ConnectionTimeout());
    });
}

void TfmConnection::UpdatePage()
{
    if (DriverExists())
        chkConnected->setChecked(Driver().Connected());
}

void TfmConnection::ShowTCPPort() { edtTCPPortReal->setText(QString::number(Driver().TCPPort())); }

void TfmConnection::btnConnectClick()
{
    OperationScope scope(this);
    // Both spin values are read before any setter runs, so the driver gets nothing until both are
    // read.
    const int timeout = SpinValue(seTimeout, R("Таймаут"));
    const int code = SpinValue(seTCPPortCode, R("TCP порт (код)"));
    TDriver& d = Driver();
    d.setComNumber(cbCOMNumber->currentIndex() + 1);
    d.setBaudRate(cbBaudRate->currentIndex());
    d.setTimeout(timeout);
    d.setTCPPort(DecodeTCPPort(uint8_t(code)));
    // Whatever Connect returns, the port field and the box are then refreshed from the driver.
    d.Connect();
    ShowTCPPort();
    UpdatePage();
}

void TfmConnection::btnDisconnectClick()
{
    OperationScope scope(this);
    Driver().Disconnect();
    UpdatePage();
}

void TfmConnection::btnGetExchangeParamClick()
{
    OperationScope scope(this);
    TDriver& d = Driver();
    // The interface goes to the driver first, so the parameters read belong to the selected one.
    d.setPortNumber(ItemCode(cbPortNumber));
    // The inputs take the answer only on 0; the port field and the box are refreshed either way.
    if (d.GetExchangeParam() == 0) {
        seTimeout->setValue(d.Timeout());
        cbBaudRate->setCurrentIndex(d.BaudRate());
        seTCPPortCode->setValue(EncodeTCPPort(uint16_t(d.TCPPort())));
    }
    ShowTCPPort();
    UpdatePage();
}

void TfmConnection::btnSetExchangeParamClick()
{
    OperationScope scope(this);
    const int timeout = SpinValue(seTimeout, R("Таймаут"));
    const int code = SpinValue(seTCPPortCode, R("TCP порт (код)"));
    TDriver& d = Driver();
    d.setTimeout(timeout);
    d.setBaudRate(cbBaudRate->currentIndex());
    d.setTCPPort(DecodeTCPPort(uint8_t(code)));
    // All parameters, the interface included, are in the driver before SetExchangeParam.
    d.setPortNumber(ItemCode(cbPortNumber));
    d.SetExchangeParam();
    ShowTCPPort();
    UpdatePage();
}

void TfmConnection::chkConnectedClick()
{
    OperationScope scope(this);
    // The box's new state is the request; UpdatePage then shows what the driver reports, so a
    // refused connect unticks it.
    Driver().setConnected(chkConnected->isChecked());
    UpdatePage();
}

// Takes a Kelvane member and calls it on the TDriver, so TDriver must be a Kelvane or derived from
// it. The timeout is set before the call it bounds.
void TfmConnection::Wait(int32_t (kelvane::Kelvane::*method)())
{
    OperationScope scope(this);
    const int timeout = SpinValue(seConnectionTimeout, R("Таймаут ожидания"));
    TDriver& d = Driver();
    d.setConnectionTimeout(timeout);
    (d.*method)();
    // The method's result is not shown; only the connected state is refreshed.
    UpdatePage();
}

void TfmConnection::btnWaitConnectionClick() { Wait(&kelvane::Kelvane::WaitConnection); }
void TfmConnection::btnWaitForPrintingClick() { Wait(&kelvane::Kelvane::WaitForPrinting); }
void TfmConnection::btnWaitForCheckCloseClick() { Wait(&kelvane::Kelvane::WaitForCheckClose); }
