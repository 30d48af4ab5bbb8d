#pragma once
// X5 mode: the cashier, the tax authority's site, the sender, the FFD version and the reason.

#include "wizard/param_page.h"

class QComboBox;
class QLabel;
class QLineEdit;

namespace wizard {

class TfmRegParamsX5 : public TParamPage {
    Q_OBJECT
public:
    explicit TfmRegParamsX5(QWidget* parent = nullptr);
    void FormShow() override;
    void Next() override;

    QLineEdit* edtCashierName = nullptr;
    QLineEdit* edtCashierPosition = nullptr;
    QLineEdit* edtCashierINN = nullptr;
    QLineEdit* edtFNSSite = nullptr;
    QLineEdit* edtSenderEmail = nullptr;
    QComboBox* cbbFFD = nullptr;
    QLabel* lblReasonCode = nullptr;
    QComboBox* cbbReasonCode = nullptr;
};

} // namespace wizard
