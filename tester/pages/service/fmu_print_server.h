#pragma once
// TfmPrintServer ("Сервер печати"): the driver's remote mode (a connection to the print server
// on a computer), the exclusive use of a port with the administrator's unlocks, and the driver
// object's life: created, or freed so that the next operation of any page creates it afresh.

#include "tester/pages.h"

class QComboBox;
class QLineEdit;
class QPushButton;
class QShowEvent;

class TfmPrintServer : public TPage {
    Q_OBJECT
public:
    explicit TfmPrintServer(QWidget* parent = nullptr);

    // Fills the COM list.
    void Initialize() override;

    void btnServerConnectClick();
    void btnServerDisconnectClick();
    void btnLockPortClick();
    void btnUnlockPortClick();
    void btnAdminUnlockPortClick();
    void btnAdminUnlockPortsClick();
    // Outside the bracket: the driver object is created when it does not exist.
    void btnCreateDriverClick();
    // Outside the bracket: the driver object is freed. Refused while a long run or a worker of
    // any page uses it.
    void btnFreeDriverClick();
    void btnBrowseClick();

    QLineEdit* edtComputerName = nullptr;
    QPushButton* btnBrowse = nullptr;
    QComboBox* cbCOMNumber = nullptr;
    QPushButton* btnServerConnect = nullptr;
    QPushButton* btnServerDisconnect = nullptr;
    QPushButton* btnLockPort = nullptr;
    QPushButton* btnUnlockPort = nullptr;
    QPushButton* btnAdminUnlockPort = nullptr;
    QPushButton* btnAdminUnlockPorts = nullptr;
    QPushButton* btnCreateDriver = nullptr;
    QPushButton* btnFreeDriver = nullptr;

protected:
    // The port and the computer from the driver, only when the driver object exists.
    void showEvent(QShowEvent* event) override;
};
