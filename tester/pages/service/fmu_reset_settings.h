#pragma once
// TfmResetSettings ("Обнуление"): technological reset, general clearing and the initialisation of
// the EEPROM, each sent as soon as its button is pressed.

#include "tester/pages.h"

class QPushButton;

class TfmResetSettings : public TPage {
    Q_OBJECT
public:
    explicit TfmResetSettings(QWidget* parent = nullptr);

    void btnResetSettingsClick();
    void btnResetSummaryClick();
    void btnInitEEPROMClick();

    QPushButton* btnResetSettings = nullptr;
    QPushButton* btnResetSummary = nullptr;
    QPushButton* btnInitEEPROM = nullptr;
};
