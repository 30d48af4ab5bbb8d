#pragma once
// The end of the operator-link work; Next returns to the start.

#include "wizard/param_page.h"

class QLabel;

namespace wizard {

class TfmFinalMessage : public TParamPage {
    Q_OBJECT
public:
    explicit TfmFinalMessage(QWidget* parent = nullptr);
    void Next() override;

    QLabel* lblInfo = nullptr;
};

} // namespace wizard
