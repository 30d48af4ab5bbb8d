#pragma once
// How many documents still wait to be sent to the fiscal data operator.

#include "wizard/param_page.h"

class QLabel;
class QPushButton;

namespace wizard {

class TfmOFDExchangeState : public TParamPage {
    Q_OBJECT
public:
    explicit TfmOFDExchangeState(QWidget* parent = nullptr);
    void FormShow() override;
    void Next() override;

    void UpdateState();

    QLabel* lblInfo = nullptr;
    QPushButton* btnRefresh = nullptr;
};

} // namespace wizard
