#pragma once
// TfmExtendedService ("Расширенное"): one-button service settings of the register: the switches
// of table 10 written under the service password, the two print-form presets, raw service
// commands, the board's firmware version and the fiscal storage's OSU support.

#include "tester/pages.h"

#include <cstdint>

class QComboBox;
class QLineEdit;
class QPushButton;

class TfmExtendedService : public TPage {
    Q_OBJECT
public:
    explicit TfmExtendedService(QWidget* parent = nullptr);

    void btnSetNarrowTapeClick();
    void btnSetWideTapeClick();
    void btnSetFNTimeout2secClick();
    void btnSetFNTimeout30secClick();
    void btnDecreaseReceiptSensorSensitiveClick();
    void btnResetReceiptSensorSensitiveClick();
    void btnEnableWorkaroundBugFNClick();
    void DisableWorkaroundBugFNClick();
    void btnSetLoggingClick();
    void bntEnableClassicPrintClick();
    void bntEnableCompactPrintClick();
    void btnSetDFUClick();
    void btnFormatSDClick();
    void btnEnable100MbitClick();
    void btnDisable100MbitClick();
    void btnGetFwVersionClick();
    void SetLastFDDateClick();
    void btnFNOSUSupportClick();

    QPushButton* btnSetNarrowTape = nullptr;
    QPushButton* btnSetWideTape = nullptr;
    QPushButton* btnSetFNTimeout2sec = nullptr;
    QPushButton* btnSetFNTimeout30sec = nullptr;
    QPushButton* btnDecreaseReceiptSensorSensitive = nullptr;
    QPushButton* btnResetReceiptSensorSensitive = nullptr;
    QPushButton* btnEnableWorkaroundBugFN = nullptr;
    QPushButton* btnDisableWorkaroundBugFN = nullptr;
    QComboBox* cbLogSettings = nullptr;
    QPushButton* btnSetLogging = nullptr;
    QPushButton* bntEnableClassicPrint = nullptr;
    QPushButton* bntEnableCompactPrint = nullptr;
    QPushButton* btnSetDFU = nullptr;
    QPushButton* btnFormatSD = nullptr;
    QPushButton* btnEnable100Mbit = nullptr;
    QPushButton* btnDisable100Mbit = nullptr;
    QPushButton* btnGetFwVersion = nullptr;
    QLineEdit* edtFwVersion = nullptr;
    QPushButton* btnSetLastFDDate = nullptr;
    QPushButton* btnFNOSUSupport = nullptr;
    QLineEdit* edtOSUSupport = nullptr;

private:
    // A switch of table 10 under the service password.
    void SetServiceValue(int32_t field, int32_t value);
    void SendCommand(const QByteArray& command);
};
