#pragma once
// The page before the archive closing: the cashier's name and position, written into the register.

#include "wizard/param_page.h"

class QLineEdit;

namespace wizard {

class TfmBeforeCloseFN : public TParamPage {
    Q_OBJECT
public:
    explicit TfmBeforeCloseFN(QWidget* parent = nullptr);
    void Next() override;

    QLineEdit* edtCashier = nullptr;
};

} // namespace wizard
