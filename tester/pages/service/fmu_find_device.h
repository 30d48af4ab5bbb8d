#pragma once
// TfmFindDevice ("Поиск устройства"): the driver's own search for the register over the
// computer's ports, one call that returns when the search is over.

#include "tester/pages.h"

class QPlainTextEdit;
class QPushButton;

class TfmFindDevice : public TPage {
    Q_OBJECT
public:
    explicit TfmFindDevice(QWidget* parent = nullptr);

    void btnFindClick();

    QPlainTextEdit* Memo = nullptr;
    QPushButton* btnFind = nullptr;
};
