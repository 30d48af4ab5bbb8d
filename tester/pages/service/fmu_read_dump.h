#pragma once
// TfmReadDump ("Дамп"): a memory dump of one of the register's devices, asked for and read block
// by block by hand, or read whole on a worker thread with a progress bar and a stop button; the
// dump read is shown in the viewer (TfmDump), compared there with a reference file, or saved.

#include "tester/pages.h"

#include <QByteArray>

#include <memory>

class DumpReadWorker;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QTimer;
class WorkerButtons;

class TfmReadDump : public TPage {
    Q_OBJECT
public:
    explicit TfmReadDump(QWidget* parent = nullptr);
    // The worker first: its end is no longer reported, it is stopped and joined.
    ~TfmReadDump() override;

    void Initialize() override;

    void btnDampRequestClick();
    void btnGetDataClick();
    void btnInterruptDataStreamClick();
    void btnStartClick();
    void btnStopClick();
    void btnViewDataClick();
    void btnSaveDumpClick();
    void TimerTimer();

    // The dump of the last whole reading (empty before the first).
    QByteArray Dump() const;
    // The whole-dump worker (null before the first reading): tests wait for its end.
    DumpReadWorker* Worker() const { return worker_.get(); }

    QComboBox* cbDeviceCode = nullptr;
    QPushButton* btnDampRequest = nullptr;
    QLineEdit* edtBlockCount = nullptr;
    QPushButton* btnGetData = nullptr;
    QLineEdit* edtBlockNumber = nullptr;
    QPushButton* btnInterruptDataStream = nullptr;
    QPlainTextEdit* Memo = nullptr;
    QPushButton* btnStart = nullptr;
    QPushButton* btnStop = nullptr;
    QPushButton* btnViewData = nullptr;
    QPushButton* btnSaveDump = nullptr;
    QProgressBar* ProgressBar = nullptr;
    QLabel* lblCount = nullptr;
    QTimer* Timer = nullptr;

private:
    void OnCompleted();
    void ShowProgress(bool visible);

    std::unique_ptr<DumpReadWorker> worker_;
    WorkerButtons* buttons_ = nullptr;
};
