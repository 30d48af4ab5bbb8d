#pragma once
// TfmConnectionTest ("Проверка связи"): one status request repeated on a worker thread as fast as
// the register answers, with the counts, the rate, the error percentage and the time per request
// shown from a timer; and the printing test (100 lines and a cut, timed) on the main thread.

#include "tester/pages.h"

#include <memory>

class ConnectionTestWorker;
class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTimer;
class WorkerButtons;

class TfmConnectionTest : public TPage {
    Q_OBJECT
public:
    explicit TfmConnectionTest(QWidget* parent = nullptr);
    // The worker first: its end is no longer reported, it is stopped and joined.
    ~TfmConnectionTest() override;

    void btnStartClick();
    void btnStopClick();
    void btnPrintTestClick();
    void TimerTimer();
    void UpdateInfo();

    // The worker (null before the first run): tests wait for its end.
    ConnectionTestWorker* Worker() const { return worker_.get(); }

    QLabel* lblRepCount = nullptr;
    QLabel* lblErrCount = nullptr;
    QLabel* lblTxSpeed = nullptr;
    QLabel* lblErrRate = nullptr;
    QLabel* lblTimeLeft = nullptr;
    QLabel* lblCommandTime = nullptr;
    QCheckBox* chkCheckFM = nullptr;
    QCheckBox* chkUseShortStatus = nullptr;
    QCheckBox* chbStopOnError = nullptr;
    QPushButton* btnStart = nullptr;
    QPushButton* btnStop = nullptr;
    QLineEdit* edtTime = nullptr;
    QPushButton* btnPrintTest = nullptr;
    QTimer* Timer = nullptr;

private:
    void ThreadFinished();

    std::unique_ptr<ConnectionTestWorker> worker_;
    WorkerButtons* buttons_ = nullptr;
};
