#pragma once
// TfmCashCore ("CashCore"): asks the driver for the description of a CashCore error code.

#include "tester/pages.h"

class QLineEdit;
class QPushButton;
class QSpinBox;

class TfmCashCore : public TPage {
    Q_OBJECT
public:
    explicit TfmCashCore(QWidget* parent = nullptr);

    void btnOpenDrawerClick();

    QSpinBox* edtErrorCode = nullptr;
    QLineEdit* edtErrorDescription = nullptr;
    QPushButton* btnOpenDrawer = nullptr;
};
