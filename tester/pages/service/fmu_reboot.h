/*
 * Declares the restart page; its constructor builds the button and connects its click to
 * btnRebootClick.
 */
#pragma once
// TfmReboot ("Перезагрузка"): restarts the register.

#include "tester/pages.h"

class QPushButton;

class TfmReboot : public TPage {
    Q_OBJECT
public:
    explicit TfmReboot(QWidget* parent = nullptr);

    void btnRebootClick();

    QPushButton* btnReboot = nullptr;
};
