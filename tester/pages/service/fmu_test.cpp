/*
 * Runs the stress test page. Start makes one StressTestWorker, keeps it for later runs and
 * connects its completed signal through guarded to ThreadFinished. It then starts the worker with
 * the count and the stop-on-error choice. A display timer (300 ms) polls the worker's cycle and
 * error counters into the labels, while WorkerButtons switches Start and Stop between the running
 * and idle states. ThreadFinished stops the timer, shows the final counts and error text, and
 * rethrows a fatal exception the worker kept, so the exception surfaces on this thread.
 */
#include "tester/pages/service/fmu_test.h"

#include "common/guard.h"
#include "common/util.h"
#include "driver/untdriver.h"
#include "tester/page_form.h"
#include "tester/page_helpers.h"
#include "tester/pages/service/stress_test.h"
#include "tester/pages/service/worker_buttons.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

TfmTest::TfmTest(QWidget* parent) : TPage(parent)
{
    using T = TfmTest;
    PageForm f(this, "fmTest", "Тест", Texts::Resource);
    f.group("Открытие/отмена чека", [&] {
        f.row([&] {
            f.form(
                [&] {
                    edtCount = f.edit("edtCount", "Количество повторов:", QStringLiteral("10"));
                    f.field("Выполнено:", "lblRepCountCaption", [&] { lblRepCount = f.label("lblRepCount", "0"); });
                    f.field("Кол-во ошибок:", "lblErrorCountCaption",
                            [&] { lblErrorCount = f.label("lblErrorCount", "0"); });
                    f.newRow();
                    chkStopOnError = f.check("chkStopOnError", "Останавливать при ошибке");
                    lblError = f.note("lblError", QString());
                },
                1);
            f.buttonColumn([&] {
                btnStart = f.button("btnStart", "Начать", {}, &T::btnStartClick);
                btnStop = f.button("btnStop", "Прервать", {}, &T::btnStopClick);
            });
        });
    });
    f.stretch();
    buttons_ = new WorkerButtons(btnStop, {btnStart});
    Timer = MakeDisplayTimer(this, 300, &T::TimerTimer);
}

TfmTest::~TfmTest() { worker_.reset(); }

void TfmTest::btnStartClick()
{
    // A count that is no number raises before anything starts; 0 or less runs until stopped.
    const int count = StrToInt(edtCount);
    TDriver& d = Driver();
    // The connection is made only when the worker is created, so each run reaches ThreadFinished
    // once rather than once per Start.
    if (!worker_) {
        worker_ = std::make_unique<StressTestWorker>();
        connect(worker_.get(), &DriverWorker::completed, this, guarded(this, &TfmTest::ThreadFinished));
    }
    lblError->clear();
    // Started first: a start that fails (its settings written to the driver) leaves the buttons on.
    worker_->start(d, count, chkStopOnError->isChecked());
    buttons_->started();
    Timer->start();
}

void TfmTest::btnStopClick()
{
    if (worker_)
        worker_->stop();
    // Stop only asks the worker to end; the buttons return to idle later, in ThreadFinished, when
    // completed arrives.
    buttons_->stopRequested();
}

void TfmTest::TimerTimer() { UpdateInfo(); }

void TfmTest::UpdateInfo()
{
    // Before the first Start there is no worker, so the labels keep their initial "0".
    if (!worker_)
        return;
    lblRepCount->setText(QString::number(worker_->repCount()));
    lblErrorCount->setText(QString::number(worker_->errCount()));
}

// The worker's end (it has called Disconnect).
void TfmTest::ThreadFinished()
{
    Timer->stop();
    buttons_->ended();
    UpdateInfo();
    // The last counts are shown before the error text and before any rethrow, so they are on
    // screen even when the run ended fatally.
    lblError->setText(worker_->errorText());
    if (worker_->fatalException())
        std::rethrow_exception(worker_->fatalException());
}
