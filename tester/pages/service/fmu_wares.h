#pragma once
// TfmWares ("Товары"): one item of the register's goods database read, updated or deleted by its
// code, and the eight money registers the register keeps per item.

#include "tester/pages.h"

class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

class TfmWares : public TPage {
    Q_OBJECT
public:
    explicit TfmWares(QWidget* parent = nullptr);

    void btnReadWareClick();
    void btnUpdateWareClick();
    void btnDeleteWareClick();
    void btnGetWareBaseCashRegsClick();

    QLineEdit* edtWareCode = nullptr;
    QLineEdit* edtPrice = nullptr;
    QLineEdit* edtDepartment = nullptr;
    QComboBox* cbTax1 = nullptr;
    QComboBox* cbTax2 = nullptr;
    QComboBox* cbTax3 = nullptr;
    QComboBox* cbTax4 = nullptr;
    QLineEdit* edtStringForPrinting = nullptr;
    QPlainTextEdit* memOut = nullptr;
    QPushButton* btnReadWare = nullptr;
    QPushButton* btnUpdateWare = nullptr;
    QPushButton* btnDeleteWare = nullptr;
    QPushButton* btnGetWareBaseCashRegs = nullptr;
};
