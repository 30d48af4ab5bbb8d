#pragma once
// The link check after the Ethernet set-up.

#include "wizard/fmu_check_lan.h"

namespace wizard {

class TfmCheckEthernet : public TfmCheckLAN {
    Q_OBJECT
public:
    explicit TfmCheckEthernet(QWidget* parent = nullptr);
};

} // namespace wizard
