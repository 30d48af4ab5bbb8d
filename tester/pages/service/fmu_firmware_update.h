#pragma once
// TfmFirmwareUpdate ("Прошивка"): starts a firmware update that the driver carries out (by DFU
// over USB or by XMODEM over RS-232) after warnings on the connection, the fiscal storage's FFD
// version and an open session, and shows the driver's progress from a timer; the update can be
// interrupted.

#include "tester/pages.h"

#include <QString>

class QComboBox;
class QLineEdit;
class QPushButton;
class QTimer;

namespace fmuFirmwareUpdate {

// True when the storage's version text names FFD 1.2 ("fn 1.2" or "fn_v_1_2", letter case kept).
bool IsFNCompatibleToFFD12(const QString& version);

} // namespace fmuFirmwareUpdate

class TfmFirmwareUpdate : public TPage {
    Q_OBJECT
public:
    explicit TfmFirmwareUpdate(QWidget* parent = nullptr);

    void btnUpdateFirmwareClick();
    void btnCancelFirmwareUpdateClick();
    void btnOpenFileClick();
    void TimerTimer();

    QLineEdit* edtFileName = nullptr;
    QPushButton* btnOpenFile = nullptr;
    QComboBox* cbUpdateMethod = nullptr;
    QLineEdit* edtFWUpdateStatus = nullptr;
    QPushButton* btnUpdateFirmware = nullptr;
    QPushButton* btnCancelFirmwareUpdate = nullptr;
    QTimer* Timer = nullptr;

private:
    // The warning box; true for OK.
    bool Confirm(const QString& text);
};
