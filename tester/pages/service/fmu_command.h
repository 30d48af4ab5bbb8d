#pragma once
// TfmCommand ("Команда"): sends a command typed as hexadecimal bytes through the byte exchange
// and shows the reply, lists the single-byte command codes the register does not support, and
// runs the driver's network ping.

#include "tester/long_run.h"
#include "tester/pages.h"

class QLineEdit;
class QPlainTextEdit;
class QPushButton;

class TfmCommand : public TPage {
    Q_OBJECT
public:
    explicit TfmCommand(QWidget* parent = nullptr);

    void btnSendClick();
    void btnSupportedCommandsClick();
    void btnPingClick();

    QLineEdit* edtTxData = nullptr;
    QLineEdit* edtRxData = nullptr;
    QPushButton* btnSend = nullptr;
    QPushButton* btnSupportedCommands = nullptr;
    QPlainTextEdit* memOut = nullptr;
    QLineEdit* edtURL = nullptr;
    QPushButton* btnPing = nullptr;
    QLineEdit* edtPingResult = nullptr;
    QLineEdit* edtPingTime = nullptr;

private:
    LongRun run_;
};
