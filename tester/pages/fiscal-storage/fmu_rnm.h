#pragma once
// The page "РНМ": a register's registration number from its sequence number, the taxpayer's
// INN and its serial number.

#include "tester/pages.h"

class QLineEdit;
class QPushButton;

class TfmRNM : public TPage {
    Q_OBJECT
public:
    explicit TfmRNM(QWidget* parent = nullptr);

    void btnGenerateRNMClick();
    void btnReadSerialNumberClick();

    QLineEdit* edtNumber;
    QLineEdit* edtINN;
    QLineEdit* edtSerial;
    QLineEdit* edtRNM;
    QPushButton* btnGenerateRNM;
    QPushButton* btnReadSerialNumber;
};
