#pragma once
// The first pages of every run: the driver check, the port type and the TCP connection.

#include "wizard/param_page.h"
#include "wizard/tcp_device_search.h"
#include "wizard/wizard_config.h"

#include <optional>

class QLabel;
class QListWidget;
class QProgressBar;
class QPushButton;
class QTreeWidget;

namespace wizard {

class DigitsEdit;
class IpAddressEdit;
class SecretEdit;

class TfmConnectDevice : public TParamPage {
    Q_OBJECT
public:
    explicit TfmConnectDevice(QWidget* parent = nullptr);
    void FormShow() override;
    void Next() override;

    QLabel* lbl1 = nullptr;
    QLabel* lblInfo = nullptr;

private:
    // Empty when the driver exists and is recent enough, else the message shown.
    QString DriverProblem(bool* missing) const;
};

class TfmSelectPortType : public TParamPage {
    Q_OBJECT
public:
    explicit TfmSelectPortType(QWidget* parent = nullptr);
    void FormShow() override;
    void Next() override;

    QListWidget* listBox = nullptr;
    QLabel* lbl1 = nullptr;
    SecretEdit* edtSysAdminPassword = nullptr;

protected:
    void mouseDoubleClickEvent(QMouseEvent* e) override;
};

class TfmTCPParams : public TParamPage {
    Q_OBJECT
public:
    explicit TfmTCPParams(quint16 announcePort = kAnnouncePort, QWidget* parent = nullptr);
    ~TfmTCPParams() override;
    void FormShow() override;
    void Next() override;
    void Prev() override;

    void btnCheckConnectionClick();
    TTCPDeviceSearch& Search() { return *FSearch; }

    IpAddressEdit* edtIP = nullptr;
    DigitsEdit* edtTCPPort = nullptr;
    QPushButton* btnCheckConnection = nullptr;
    QLabel* lblInfo = nullptr;
    QTreeWidget* ListView = nullptr;
    QProgressBar* gifProgress = nullptr;

private:
    void rowClicked();

    TTCPDeviceSearch* FSearch = nullptr;
    // The announcement picked from the list, to compare with the register that answers.
    std::optional<TTCPSearchItem> picked_;
};

} // namespace wizard
