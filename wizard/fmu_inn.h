#pragma once
// The taxpayer-number page: the user's taxpayer number and the register's registration number.

#include "wizard/param_page.h"

class QLabel;
class QLineEdit;

namespace wizard {

class TfmINN : public TParamPage {
    Q_OBJECT
public:
    explicit TfmINN(QWidget* parent = nullptr);
    void FormShow() override;
    void Next() override;

    QLineEdit* edtINN = nullptr;
    QLineEdit* edtRNM = nullptr;
    QLabel* lblInfo = nullptr;
};

} // namespace wizard
