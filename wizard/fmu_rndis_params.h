#pragma once
// The register's static address for the network over its USB cable (RNDIS), and its TCP port.

#include "wizard/fmu_net_params.h"

namespace wizard {

class TfmRNDISParams : public TNetParamsPage {
    Q_OBJECT
public:
    explicit TfmRNDISParams(QWidget* parent = nullptr);
    void FormShow() override;
    void Next() override;
};

} // namespace wizard
