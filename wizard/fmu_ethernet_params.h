#pragma once
// The register's wired network: DHCP or a static address, and its TCP port.

#include "wizard/fmu_net_params.h"

namespace wizard {

class TfmEthernetParams : public TNetParamsPage {
    Q_OBJECT
public:
    explicit TfmEthernetParams(QWidget* parent = nullptr);
    void FormShow() override;
    void Next() override;
};

} // namespace wizard
