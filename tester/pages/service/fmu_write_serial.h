#pragma once
// TfmWriteSerial ("Программирование"): writes the register's serial number, the position of the
// decimal point, and a new password of the service centre. The passwords are secrets: masked,
// never stored with the page's settings, and never repeated in an error.

#include "tester/pages.h"

class QComboBox;
class QLineEdit;
class QPushButton;

class TfmWriteSerial : public TPage {
    Q_OBJECT
public:
    explicit TfmWriteSerial(QWidget* parent = nullptr);

    void btnSetSerialNumberClick();
    void btnSetPointPositionClick();
    void btnSetSCPasswordClick();

    QLineEdit* edtSerialNumber = nullptr;
    QComboBox* cbPointPosition = nullptr;
    QLineEdit* edtSCPassword = nullptr;
    QLineEdit* edtNewSCPassword = nullptr;
    QPushButton* btnSetSerialNumber = nullptr;
    QPushButton* btnSetPointPosition = nullptr;
    QPushButton* btnSetSCPassword = nullptr;
};
