#pragma once
// The port type (serial port or TCP) and the system administrator's password.

#include "wizard/param_page.h"

class QLabel;
class QListWidget;
class QMouseEvent;

namespace wizard {

class SecretEdit;

class TfmSelectPortType : public TParamPage {
    Q_OBJECT
public:
    explicit TfmSelectPortType(QWidget* parent = nullptr);
    void FormShow() override;
    void Next() override;

    QListWidget* listBox = nullptr;
    QLabel* lbl1 = nullptr;
    SecretEdit* edtSysAdminPassword = nullptr;

protected:
    void mouseDoubleClickEvent(QMouseEvent* e) override;
};

} // namespace wizard
