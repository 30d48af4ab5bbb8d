#pragma once
// TfmPrintBuffer ("Буфер"): the register's print buffer: its line count, one line by number, the
// whole buffer line by line (a run on the main thread that "Прервать" stops), and clearing it.

#include "tester/long_run.h"
#include "tester/pages.h"

class QComboBox;
class QPlainTextEdit;
class QPushButton;
class QSpinBox;

class TfmPrintBuffer : public TPage {
    Q_OBJECT
public:
    explicit TfmPrintBuffer(QWidget* parent = nullptr);

    // The driver handlers end with "Прервать" off.
    void EnableButtons(bool value) override;

    void btnReadPrintBufferLineNumberClick();
    void btnReadPrintBufferLineClick();
    void btnReadPrintBufferClick();
    void btnClearPrintBufferClick();
    void btnClearClick();
    void btnStopClick();

    QSpinBox* seLineNumber = nullptr;
    QComboBox* cbPrintBufferFormat = nullptr;
    QPlainTextEdit* Memo = nullptr;
    QPushButton* btnReadPrintBufferLineNumber = nullptr;
    QPushButton* btnReadPrintBufferLine = nullptr;
    QPushButton* btnReadPrintBuffer = nullptr;
    QPushButton* btnClearPrintBuffer = nullptr;
    QPushButton* btnClear = nullptr;
    QPushButton* btnStop = nullptr;

private:
    LongRun run_{this};
};
