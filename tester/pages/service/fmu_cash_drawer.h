#pragma once
// TfmCashDrawer ("Денежный ящик"): opens the cash drawer with the number given.

#include "tester/pages.h"

class QPushButton;
class QSpinBox;

class TfmCashDrawer : public TPage {
    Q_OBJECT
public:
    explicit TfmCashDrawer(QWidget* parent = nullptr);

    void btnOpenDrawerClick();

    QSpinBox* seDrawer = nullptr;
    QPushButton* btnOpenDrawer = nullptr;
};
