#pragma once
// The common part of the network set-up pages: the address edits with their labels, the DHCP
// box that switches them off, the register's TCP port and the hint line.

#include "wizard/net_settings.h"
#include "wizard/param_page.h"

class QCheckBox;
class QFormLayout;
class QLabel;

namespace wizard {

class DigitsEdit;
class IpAddressEdit;

class TNetParamsPage : public TParamPage {
    Q_OBJECT
public:
    QCheckBox* chkDHCP = nullptr; // none on the RNDIS page
    QLabel* lbl1 = nullptr;
    IpAddressEdit* ipStatic = nullptr;
    QLabel* lbl2 = nullptr;
    IpAddressEdit* ipMask = nullptr;
    QLabel* lbl3 = nullptr;
    IpAddressEdit* ipGateway = nullptr;
    QLabel* lbl4 = nullptr;
    IpAddressEdit* ipDNS = nullptr;
    DigitsEdit* edtTCPPort = nullptr;
    QLabel* lblHint = nullptr;

protected:
    TNetParamsPage(const QString& hint, bool withDHCP, QWidget* parent);

    // The address edits and their labels are enabled exactly when DHCP is not chosen.
    void ApplyDHCP();
    bool DHCPChecked() const;
    // The "Настройки <kind> успешно записаны." box, after everything is written.
    void ReportWritten(const QString& kind);

    // The wired address (Ethernet and RNDIS): table 16 into the edits, 21.4 into the port.
    void LoadWired();
    struct WiredAddress {
        Octets address{}, mask{}, gateway{};
    };
    // The address, mask and gateway edits, each checked.
    WiredAddress ParseWired() const;
    // Into table 16: the address, the gateway and the mask.
    static void WriteWired(const WiredAddress& a);

    QFormLayout* form_ = nullptr;
};

} // namespace wizard
