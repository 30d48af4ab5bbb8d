#pragma once
// The link check after the RNDIS set-up.

#include "wizard/fmu_check_lan.h"

namespace wizard {

class TfmCheckRNDIS : public TfmCheckLAN {
    Q_OBJECT
public:
    explicit TfmCheckRNDIS(QWidget* parent = nullptr);
};

} // namespace wizard
