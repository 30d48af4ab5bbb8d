#pragma once
// TfmCashTotalizer ("Денежные регистры"): lists the money registers 0 to 255, or the extended
// registers 4096 to 4522, into a read-only memo, and asks the device to synchronise its registers
// with the fiscal storage's counters. The listings run on the main thread and can be stopped.

#include "tester/long_run.h"
#include "tester/pages.h"

#include <QString>

class QPlainTextEdit;
class QPushButton;

namespace fmuCashTotalizer {

// Extended registers whose contents are counts, not money.
bool IsCountRegister(int number);

} // namespace fmuCashTotalizer

class TfmCashTotalizer : public TPage {
    Q_OBJECT
public:
    explicit TfmCashTotalizer(QWidget* parent = nullptr);

    void btnReadAllClick();
    void btnReadExCashRegClick();
    void btnReadFNCountersClick();
    void btnStopClick();

    bool running() const { return run_.running(); }

    QPlainTextEdit* Memo = nullptr;
    QPushButton* btnReadAll = nullptr;
    QPushButton* btnReadExCashReg = nullptr;
    QPushButton* btnReadFNCounters = nullptr;
    QPushButton* btnStop = nullptr;

private:
    LongRun run_;
};
