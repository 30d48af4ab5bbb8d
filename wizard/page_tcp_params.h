#pragma once
// The TCP connection: address and port typed or picked from the registers announced on the
// network, and a check of the link.

#include "wizard/param_page.h"
#include "wizard/tcp_device_search.h"
#include "wizard/wizard_config.h"

#include <optional>

class QLabel;
class QProgressBar;
class QPushButton;
class QTreeWidget;

namespace wizard {

class DigitsEdit;
class IpAddressEdit;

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
