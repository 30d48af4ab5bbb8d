#pragma once
// X5 mode: saves the register's parameters for the chain before a registration.

#include "wizard/param_page.h"

class QComboBox;
class QLineEdit;

namespace wizard {

class TfmKKTParamsX5 : public TParamPage {
    Q_OBJECT
public:
    explicit TfmKKTParamsX5(QWidget* parent = nullptr);
    // Reads the register, proposes the file; a cancelled save dialog stays on the page.
    void Next() override;

    QLineEdit* edtFactoryCode = nullptr;
    QLineEdit* edtAutomatNumber = nullptr;
    QComboBox* cbbModelFN = nullptr;
};

} // namespace wizard
