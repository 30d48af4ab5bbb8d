#pragma once
// TfmTotalizers ("Регистры"): reads one register of the device by its number, an operation
// register, a money register or an extended money register, into two read-only edits. The page
// tests the result itself: on a non-zero code both edits are cleared.

#include "tester/pages.h"

class QLineEdit;
class QPushButton;
class QSpinBox;

class TfmTotalizers : public TPage {
    Q_OBJECT
public:
    explicit TfmTotalizers(QWidget* parent = nullptr);

    void btnGetOperationRegClick();
    void btnGetCashRegClick();
    void btnGetCashRegExClick();

    QSpinBox* seRegisterNumber = nullptr;
    QLineEdit* edtRegName = nullptr;
    QLineEdit* edtRegContent = nullptr;
    QPushButton* btnGetOperationReg = nullptr;
    QPushButton* btnGetCashReg = nullptr;
    QPushButton* btnGetCashRegEx = nullptr;

private:
    void clearEdits();
};
