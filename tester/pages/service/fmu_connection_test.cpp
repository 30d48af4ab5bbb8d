/*
 * Builds the connection-test page and runs its two tests. Start creates the ConnectionTestWorker
 * on the first click only, links its completed signal to ThreadFinished, and starts it with the
 * three check boxes' states. It then puts WorkerButtons into the running state and starts the
 * display timer. While the worker runs, each timer tick copies its counters through Info into the
 * six labels. ThreadFinished stops the timer, restores the buttons, shows the last counts and
 * rethrows any fatal exception the worker kept. The printing test runs on the main thread inside
 * an OperationScope.
 */
#include "tester/pages/service/fmu_connection_test.h"

#include "common/guard.h"
#include "driver/untdriver.h"
#include "tester/page_form.h"
#include "tester/page_helpers.h"
#include "tester/pages/service/connection_test.h"
#include "tester/pages/service/worker_buttons.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

using namespace fmuConnectionTest;

TfmConnectionTest::TfmConnectionTest(QWidget* parent) : TPage(parent)
{
    using T = TfmConnectionTest;
    PageForm f(this, "fmConnectionTest", "Проверка связи", Texts::Resource);
    f.group("Проверка связи", [&] {
        f.row([&] {
            f.form(
                [&] {
                    // AddRunCounters sets the six label pointers through their references;
                    // UpdateInfo writes to all six, so they must exist before the timer first
                    // fires.
                    AddRunCounters(f, lblRepCount, lblErrCount, lblTxSpeed, lblErrRate, lblTimeLeft, lblCommandTime);
                    f.field("Проверять:", "lblCheck", [&] {
                        chkCheckFM = f.check("chkCheckFM", "Связь с ФН");
                        chkUseShortStatus = f.check("chkUseShortStatus", "Использовать короткий запрос");
                    });
                    f.newRow();
                    chbStopOnError = f.check("chbStopOnError", "Остановка при ошибке");
                },
                1);
            f.buttonColumn([&] {
                btnStart = f.button("btnStart", "Начать", {}, &T::btnStartClick);
                btnStop = f.button("btnStop", "Прервать", {}, &T::btnStopClick);
            });
        });
    });
    f.group("Тест соединения", [&] {
        f.row([&] {
            f.form(
                [&] {
                    f.note("lblPrintTest", "Тест печатает 100 строк и выдает общее время печати.");
                    edtTime = f.edit("edtTime", "Время теста, мс:", {}, {.readOnly = true});
                },
                1);
            f.buttonColumn(
                [&] { btnPrintTest = f.button("btnPrintTest", "Тест соединения", {}, &T::btnPrintTestClick); });
        });
    });
    f.stretch();
    // During a run the choice of request, the stop-on-error box and the printing test (which
    // would print through the driver the worker polls) stay off.
    buttons_ = new WorkerButtons(btnStop, {btnStart, chkCheckFM, chbStopOnError, btnPrintTest});
    Timer = MakeDisplayTimer(this, 300, &T::TimerTimer);
}

TfmConnectionTest::~TfmConnectionTest() { worker_.reset(); }

void TfmConnectionTest::btnStartClick()
{
    TDriver& d = Driver();
    if (!worker_) {
        // The worker and its connection are made only once and reused on later starts, since a
        // second connect would call ThreadFinished twice for each run.
        worker_ = std::make_unique<ConnectionTestWorker>();
        connect(worker_.get(), &DriverWorker::completed, this, guarded(this, &TfmConnectionTest::ThreadFinished));
    }
    // Started first: a start that fails (its settings written to the driver) leaves the buttons on.
    worker_->start(d, chkCheckFM->isChecked(), chkUseShortStatus->isChecked(), chbStopOnError->isChecked());
    buttons_->started();
    Timer->start();
}

void TfmConnectionTest::btnStopClick()
{
    if (worker_)
        worker_->stop();
    // The buttons go to the stop-requested state even when no worker exists yet.
    buttons_->stopRequested();
}

void TfmConnectionTest::TimerTimer() { UpdateInfo(); }

void TfmConnectionTest::UpdateInfo()
{
    // Before the first run there are no counters, so the labels keep their texts.
    if (!worker_)
        return;
    const InfoTexts t = Info(worker_->counters());
    lblRepCount->setText(t.repCount);
    lblErrCount->setText(t.errCount);
    lblTxSpeed->setText(t.speed);
    lblErrRate->setText(t.errRate);
    lblTimeLeft->setText(t.timeLeft);
    lblCommandTime->setText(t.commandTime);
}

// The worker's end (it has called Disconnect): the final counts shown once more.
void TfmConnectionTest::ThreadFinished()
{
    Timer->stop();
    buttons_->ended();
    UpdateInfo();
    // An exception the worker kept is rethrown here on the main thread, only after the timer, the
    // buttons and the counts are already settled, so the page stays usable after a fatal failure.
    if (worker_->fatalException())
        std::rethrow_exception(worker_->fatalException());
}

void TfmConnectionTest::btnPrintTestClick()
{
    OperationScope scope(this);
    const PrintTestResult result = PrintTest(Driver());
    // The time is shown even when a line failed.
    edtTime->setText(QString::number(result.milliseconds));
    // A line that failed ended the printing: the panel shows its answer, not the cut's.
    if (result.failedLine != 0)
        PageNotifier().KeepResult(result.failure);
}
