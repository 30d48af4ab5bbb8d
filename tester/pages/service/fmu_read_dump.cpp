/*
 * Reads a device's dump in two ways. By hand: DampRequest sets the device code and shows the block
 * count, then each GetData shows a block's number and its lines. Whole: btnStartClick makes the
 * request under HoldDriver and starts a DumpReadWorker for the counted blocks. A 500 ms timer
 * polls the worker's block number into the progress bar, and the worker's completed signal reaches
 * OnCompleted, which stops the timer, gives the buttons back and reports any failure.
 * WorkerButtons keeps every button except Stop off during a run. View and Save use the worker's
 * dump.
 */
#include "tester/pages/service/fmu_read_dump.h"

#include "common/code_pages.h"
#include "common/dialogs.h"
#include "common/guard.h"
#include "common/lang_utils.h"
#include "common/util.h"
#include "driver/untdriver.h"
#include "tester/page_form.h"
#include "tester/page_helpers.h"
#include "tester/pages/service/dump_reader.h"
#include "tester/pages/service/fmu_dump.h"
#include "tester/pages/service/worker_buttons.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>

TfmReadDump::TfmReadDump(QWidget* parent) : TPage(parent)
{
    using T = TfmReadDump;
    PageForm f(this, "fmReadDump", "Дамп", Texts::Resource);
    // Filled in Initialize from fmuReadDump::DeviceCodes.
    f.form([&] { cbDeviceCode = f.combo("cbDeviceCode", "Устройство:", QStringList(), -1); });
    // The whole dump first: its progress stays in sight while the block's memo below takes the
    // rest of the page.
    f.group("Загрузка всех блоков", [&] {
        f.buttonRow([&] {
            btnStart = f.button("btnStart", "Закачать данные", {}, &T::btnStartClick);
            btnStop = f.button("btnStop", "Прервать", {}, &T::btnStopClick);
            btnViewData = f.button("btnViewData", "Посмотреть...", {}, &T::btnViewDataClick);
            btnSaveDump = f.button("btnSaveDump", "Сохранить", {}, &T::btnSaveDumpClick);
        });
        f.row([&] {
            // The range is set when a whole read starts.
            ProgressBar = f.progress("ProgressBar", 0, 0);
            lblCount = f.label("lblCount", QString());
        });
    });
    f.group("Поблочный доступ", [&] {
        f.row([&] {
            f.form(
                [&] {
                    // Read-only: they show the driver's answers, not inputs.
                    edtBlockCount = f.edit("edtBlockCount", "Количество блоков данных:", {}, {.readOnly = true});
                    edtBlockNumber = f.edit("edtBlockNumber", "Номер блока данных:", {}, {.readOnly = true});
                },
                1);
            f.buttonColumn([&] {
                btnDampRequest =
                    f.button("btnDampRequest", "Запрос дампа", QStringLiteral("DampRequest"), &T::btnDampRequestClick);
                btnGetData = f.button("btnGetData", "Получить данные", QStringLiteral("GetData"), &T::btnGetDataClick);
                btnInterruptDataStream =
                    f.button("btnInterruptDataStream", "Прервать выдачу данных", QStringLiteral("InterruptDataStream"),
                             &T::btnInterruptDataStreamClick);
            });
        });
        QLabel* lblMemo = f.label("lblMemo", "Блок данных:");
        Memo = f.listing("Memo", ScrollBars::Vertical);
        lblMemo->setBuddy(Memo);
    });
    // Shown and hidden, the progress keeps its room: nothing below it moves during a read.
    for (QWidget* w : std::initializer_list<QWidget*>{ProgressBar, lblCount}) {
        QSizePolicy policy = w->sizePolicy();
        policy.setRetainSizeWhenHidden(true);
        w->setSizePolicy(policy);
    }
    // Hidden until a whole read starts.
    ShowProgress(false);
    // A run keeps every other button off until the worker's end has been reported.
    QList<QWidget*> driverButtons;
    // Runs after every button has been made, so the by-hand buttons and View and Save are included
    // too; only btnStop stays out.
    for (QPushButton* b : findChildren<QPushButton*>())
        if (b != btnStop)
            driverButtons << b;
    buttons_ = new WorkerButtons(btnStop, driverButtons);
    // Polls every 500 ms while a run lasts.
    Timer = MakeDisplayTimer(this, 500, &T::TimerTimer);
}

TfmReadDump::~TfmReadDump() { worker_.reset(); }

void TfmReadDump::Initialize()
{
    CodeList items;
    for (const fmuReadDump::DeviceItem& d : fmuReadDump::DeviceCodes())
        items.push_back({d.code, d.item});
    FillCodeList(cbDeviceCode, items);
}

// Empty until the first start, since the worker is created there.
QByteArray TfmReadDump::Dump() const { return worker_ ? worker_->dump() : QByteArray(); }

void TfmReadDump::ShowProgress(bool visible)
{
    ProgressBar->setVisible(visible);
    lblCount->setVisible(visible);
}

void TfmReadDump::btnDampRequestClick()
{
    OperationScope scope(this);
    TDriver& d = Driver();
    d.setDeviceCode(ItemCode(cbDeviceCode));
    // A failed request clears the count so that no earlier count is left showing.
    if (d.DampRequest() == 0)
        edtBlockCount->setText(QString::number(d.DataBlockNumber()));
    else
        edtBlockCount->clear();
}

void TfmReadDump::btnGetDataClick()
{
    OperationScope scope(this);
    memoClear(Memo);
    TDriver& d = Driver();
    // A failure leaves both the block number and the memo empty.
    if (d.GetData() != 0) {
        edtBlockNumber->clear();
        return;
    }
    edtBlockNumber->setText(QString::number(d.DataBlockNumber()));
    // DataBlock arrives as text and is turned into bytes before being split into lines.
    for (const QString& line : fmuReadDump::BlockLines(textToBytes(d.DataBlock())))
        memoAdd(Memo, line);
}

void TfmReadDump::btnInterruptDataStreamClick()
{
    OperationScope scope(this);
    Driver().InterruptDataStream();
}

// No bracket: the buttons stay off until the worker's end has been reported. A dump request
// that fails, or anything that raises before the worker starts, gives them back.
void TfmReadDump::btnStartClick()
{
    EnableButtons(false);
    buttons_->started();
    bool started = false;
    // Runs on every exit that happens before started becomes true, whether an early return or an
    // exception, and gives the buttons back. It holds the flag by reference, so the last value is
    // what counts.
    struct Restore {
        TfmReadDump* page;
        const bool& started;
        ~Restore()
        {
            if (started)
                return;
            page->buttons_->ended();
            // Wrapped in runGuarded because the destructor can run while an exception is
            // unwinding.
            runGuarded([this] { page->EnableButtons(true); });
        }
    } restore{this, started};

    TDriver& d = Driver();
    int count = 0;
    {
        // The hold covers only the device code, the request and the count, and it ends before the
        // worker takes the driver.
        const auto hold = HoldDriver();
        d.setDeviceCode(ItemCode(cbDeviceCode));
        if (d.DampRequest() != 0)
            return;
        count = d.DataBlockNumber();
    }
    // Created once and reused, so OnCompleted is connected only once.
    if (!worker_) {
        worker_ = std::make_unique<DumpReadWorker>();
        connect(worker_.get(), &DriverWorker::completed, this, guarded(this, &TfmReadDump::OnCompleted));
    }
    // With 40 blocks the bar spans 0 to 40 and fills as the timer reads the worker's block number.
    ProgressBar->setMaximum(count);
    ProgressBar->setValue(0);
    lblCount->clear();
    ShowProgress(true);
    worker_->start(d, count);
    // Set only after start returns; if start throws, Restore still gives the buttons back.
    started = true;
    Timer->start();
}

void TfmReadDump::btnStopClick()
{
    // Before any run there is no worker, and only the buttons and progress are touched.
    if (worker_)
        worker_->stop();
    // The other buttons stay off until OnCompleted reports the end.
    buttons_->stopRequested();
    ShowProgress(false);
}

void TfmReadDump::TimerTimer()
{
    if (!worker_)
        return;
    // The worker may still be reading, so this is a snapshot.
    const int block = worker_->blockNumber();
    ProgressBar->setValue(block);
    lblCount->setText(FormatRes(GetRes("Получено блоков: %d"), {QString::number(block)}));
}

void TfmReadDump::OnCompleted()
{
    // The page is made usable again before the rethrow or the warning, so a failed run does not
    // leave the buttons off.
    Timer->stop();
    buttons_->ended();
    ShowProgress(false);
    EnableButtons(true);
    // A fatal exception takes precedence over the result code.
    if (worker_->fatalException())
        std::rethrow_exception(worker_->fatalException());
    if (worker_->resultCode() != 0)
        dialogs::warning(fmuReadDump::ErrorText(worker_->resultCode(), worker_->resultCodeDescription()), this);
}

void TfmReadDump::btnViewDataClick()
{
    TDeviceRec device;
    {
        // Held as in btnStartClick while the two properties are read; the dump itself comes from
        // the worker.
        const auto hold = HoldDriver();
        TDriver& d = Driver();
        device.Code = d.DeviceCode();
        device.Description = d.DeviceCodeDescription();
    }
    ShowDumpDlg(this, Dump(), device);
}

// Saves Dump(), which is empty before the first whole read.
void TfmReadDump::btnSaveDumpClick() { fmuDump::SaveDumpAs(this, Dump()); }
