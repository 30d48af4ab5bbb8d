#pragma once
// The register's WiFi link: network name and password, DHCP or a static address, TCP port.

#include "wizard/fmu_net_params.h"

class QLineEdit;

namespace wizard {

class MaskedEdit;

class TfmWiFiParams : public TNetParamsPage {
    Q_OBJECT
public:
    explicit TfmWiFiParams(QWidget* parent = nullptr);
    void FormShow() override;
    void Next() override;

    QLineEdit* edtWiFiSSID = nullptr;
    // Echoes masked, with a toggle to show it; never logged.
    MaskedEdit* edtWiFiPass = nullptr;
};

} // namespace wizard
