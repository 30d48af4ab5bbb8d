#pragma once
// The user page: organisation, operator, address and place of settlements, the sender e-mail and
// the cashier's taxpayer number.

#include "wizard/param_page.h"

class QLineEdit;

namespace wizard {

class TfmUserParams : public TParamPage {
    Q_OBJECT
public:
    explicit TfmUserParams(QWidget* parent = nullptr);
    void FormShow() override;
    void Next() override;

    QLineEdit* edtUser = nullptr;
    QLineEdit* edtOperator = nullptr;
    QLineEdit* edtAddress = nullptr;
    QLineEdit* edtPaymentPlace = nullptr;
    QLineEdit* edtSenderEmail = nullptr;
    QLineEdit* edtCashierINN = nullptr;
};

} // namespace wizard
