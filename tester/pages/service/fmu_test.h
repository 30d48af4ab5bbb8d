#pragma once
// TfmTest ("Тест"): the stress test, a cycle of printing, cutting, register reads and a receipt
// opened and cancelled, repeated on a worker thread a given number of times or until stopped,
// with the cycles and the failed operations shown from a timer.

#include "tester/pages.h"

#include <memory>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTimer;
class StressTestWorker;
class WorkerButtons;

class TfmTest : public TPage {
    Q_OBJECT
public:
    explicit TfmTest(QWidget* parent = nullptr);
    // The worker first: its end is no longer reported, it is stopped and joined.
    ~TfmTest() override;

    void btnStartClick();
    void btnStopClick();
    void TimerTimer();
    void UpdateInfo();

    // The worker (null before the first run): tests wait for its end.
    StressTestWorker* Worker() const { return worker_.get(); }

    QLineEdit* edtCount = nullptr;
    QLabel* lblRepCount = nullptr;
    QLabel* lblErrorCount = nullptr;
    QCheckBox* chkStopOnError = nullptr;
    QLabel* lblError = nullptr;
    QPushButton* btnStart = nullptr;
    QPushButton* btnStop = nullptr;
    QTimer* Timer = nullptr;

private:
    void ThreadFinished();

    std::unique_ptr<StressTestWorker> worker_;
    WorkerButtons* buttons_ = nullptr;
};
