#pragma once
// TfmFindDevice ("Поиск устройства"): the driver's own search for the register over the
// computer's ports. The search runs as a long run of the page: "Прервать", or closing the
// window, ends it with "<Прервано пользователем>" in place of its result.

#include "tester/long_run.h"
#include "tester/pages.h"

class QPlainTextEdit;
class QPushButton;

class TfmFindDevice : public TPage {
    Q_OBJECT
public:
    explicit TfmFindDevice(QWidget* parent = nullptr);

    void btnFindClick();
    void btnStopClick();

    bool running() const { return run_.running(); }

    QPlainTextEdit* Memo = nullptr;
    QPushButton* btnFind = nullptr;
    QPushButton* btnStop = nullptr;

private:
    LongRun run_;
};
