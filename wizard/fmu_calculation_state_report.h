#pragma once
// The settlement report page: prints the report on the current state of settlements.

#include "wizard/param_page.h"

namespace wizard {

class TfmCalculationStateReport : public TParamPage {
    Q_OBJECT
public:
    explicit TfmCalculationStateReport(QWidget* parent = nullptr);
    void Next() override;
};

} // namespace wizard
