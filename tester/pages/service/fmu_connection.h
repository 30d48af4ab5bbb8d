#pragma once
// TfmConnection ("Связь"): the driver's own link: connect and disconnect with its port, rate,
// time-out and TCP port; the register's exchange parameters per interface; the connected flag;
// and the waits for a link, for a print to end and for a receipt to be closed.
//
// The TCP port is edited as its one-byte code (DecodeTCPPort, EncodeTCPPort), so a port the code
// cannot represent changes on the way; the read-only "TCP порт:" field shows the port the driver
// holds after every operation that reads or writes it. Every input is read (and refused with
// the field's message) before the first property is written.

#include "tester/pages.h"

#include <cstdint>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QShowEvent;
class QSpinBox;

namespace kelvane {
class Kelvane;
}

class TfmConnection : public TPage {
    Q_OBJECT
public:
    explicit TfmConnection(QWidget* parent = nullptr);

    // Fills the COM and interface lists, selects "RS-232" and applies the interface rule.
    void Initialize() override;
    // The connected flag from the driver, when the driver object exists.
    void UpdatePage() override;

    void btnConnectClick();
    void btnDisconnectClick();
    void btnGetExchangeParamClick();
    void btnSetExchangeParamClick();
    void chkConnectedClick();
    void btnWaitConnectionClick();
    void btnWaitForPrintingClick();
    void btnWaitForCheckCloseClick();
    // The TCP fields are on exactly for "TCP socket".
    void cbPortNumberChange();

    QComboBox* cbCOMNumber = nullptr;
    QComboBox* cbBaudRate = nullptr;
    QSpinBox* seTimeout = nullptr;
    QComboBox* cbPortNumber = nullptr;
    QSpinBox* seTCPPortCode = nullptr;
    QLineEdit* edtTCPPortReal = nullptr;
    QPushButton* btnConnect = nullptr;
    QPushButton* btnDisconnect = nullptr;
    QPushButton* btnGetExchangeParam = nullptr;
    QPushButton* btnSetExchangeParam = nullptr;
    QCheckBox* chkConnected = nullptr;
    QSpinBox* seConnectionTimeout = nullptr;
    QPushButton* btnWaitConnection = nullptr;
    QPushButton* btnWaitForPrinting = nullptr;
    QPushButton* btnWaitForCheckClose = nullptr;

protected:
    // Fills the controls from the driver, only when the driver object exists.
    void showEvent(QShowEvent* event) override;

private:
    // "TCP порт:" := the driver's TCPPort.
    void ShowTCPPort();
    // One of the waits: ConnectionTimeout, the method, the connected flag.
    void Wait(int32_t (kelvane::Kelvane::*method)());

    QLabel* lblTCPPortCode = nullptr;
    QLabel* lblTCPPortReal = nullptr;
};
