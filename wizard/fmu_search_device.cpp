/*
 * Searches every serial port that SearchedPort accepts, with one TKelvaneSearchDevice started per
 * port, and lists each register found so the user can pick one. A 100 ms timer polls the searches
 * through UpdateView, which updates the status and adds each successful result once. Each row
 * keeps its port number, which Next uses to find the search again and to set up the driver on that
 * port. Next refuses a missing selection and firmware older than kOldestFirmware. Prev, Home and
 * closing stop the searches.
 */
#include "wizard/fmu_search_device.h"

#include "common/errors.h"
#include "common/format_settings.h"
#include "common/guard.h"
#include "platform/serial_ports.h"
#include "wizard/controller.h"
#include "wizard/page_list.h"
#include "wizard/wizard_driver.h"

#include <QDate>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace wizard {

namespace {

// The search timeout for each port; the chosen register is then connected with the longer
// kConnectTimeoutMs.
constexpr int kSearchTimeoutMs = 300;
constexpr int kConnectTimeoutMs = 1000;
// Next refuses any register whose firmware date is earlier than this.
const QDate kOldestFirmware(2018, 10, 24);

} // namespace

TfmSearchDevice::TfmSearchDevice(QWidget* parent) : TParamPage(parent)
{
    setObjectName(QStringLiteral("fmSearchDevice"));
    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(20, 12, 20, 8);
    auto* status = new QHBoxLayout;
    lblStatus = new QLabel(this);
    lblStatus->setObjectName(QStringLiteral("lblStatus"));
    gifProgress = new QProgressBar(this);
    gifProgress->setObjectName(QStringLiteral("gifProgress"));
    gifProgress->setRange(0, 0); // runs while the search does
    gifProgress->setTextVisible(false);
    gifProgress->setFixedSize(80, 12);
    gifProgress->hide();
    status->addWidget(lblStatus);
    status->addWidget(gifProgress);
    status->addStretch(1);
    l->addLayout(status);

    auto* middle = new QHBoxLayout;
    lvDevices = new QListWidget(this);
    lvDevices->setObjectName(QStringLiteral("lvDevices"));
    lvDevices->setSelectionMode(QAbstractItemView::SingleSelection);
    lvDevices->setEditTriggers(QAbstractItemView::NoEditTriggers);
    middle->addWidget(lvDevices, 1);
    auto* buttons = new QVBoxLayout;
    btnStop = new QPushButton(QStringLiteral("Остановить поиск"), this);
    btnStop->setObjectName(QStringLiteral("btnStop"));
    btnStart = new QPushButton(QStringLiteral("Повторить поиск"), this);
    btnStart->setObjectName(QStringLiteral("btnStart"));
    for (auto* b : {btnStop, btnStart}) {
        b->setAutoDefault(false);
        buttons->addWidget(b);
    }
    buttons->addStretch(1);
    middle->addLayout(buttons);
    l->addLayout(middle, 1);
    lblNext = new QLabel(QStringLiteral("Выберите устройство и нажмите \"Далее...\""), this);
    lblNext->setObjectName(QStringLiteral("lblNext"));
    l->addWidget(lblNext);

    Timer = new QTimer(this);
    Timer->setObjectName(QStringLiteral("Timer"));
    // UpdateView runs on every tick. Start starts the timer, and only the destructor stops it.
    Timer->setInterval(100);
    connect(Timer, &QTimer::timeout, this, guarded(this, &TfmSearchDevice::UpdateView));
    connect(btnStart, &QPushButton::clicked, this, guarded([this] {
                Stop();
                Start();
            }));
    connectClick(btnStop, this, &TfmSearchDevice::Stop);
    connect(lvDevices, &QListWidget::itemSelectionChanged, this, [this] { SelectionChanged(); });
    connect(lvDevices, &QListWidget::itemClicked, this, [this] { SelectionChanged(); });
    connect(lvDevices, &QListWidget::itemDoubleClicked, this, [] { Controller().Next(); });
}

TfmSearchDevice::~TfmSearchDevice()
{
    Timer->stop();
    FSearchDevices.clear(); // each search cancels and waits for its worker
}

void TfmSearchDevice::FormShow()
{
    // Next stays off until a device is selected, and the driver is let go before the ports are
    // searched.
    Controller().EnableNext(false);
    DisconnectDriver();
    Start();
}

void TfmSearchDevice::Start()
{
    gifProgress->show();
    btnStart->setEnabled(false);
    btnStop->setEnabled(true);
    lvDevices->clear();
    Controller().EnableNext(false);
    FPorts.clear();
    // Dropping the previous searches also drops their results, to match the cleared list.
    FSearchDevices.clear();
    FPorts.EnumPorts(*SerialPorts::CurrentPortEnumerator());
    for (const TSerialPortRec& port : FPorts) {
        if (!SearchedPort(port))
            continue;
        // One search object is created per accepted port and started at once, before the next port
        // is looked at.
        auto search = std::make_shared<TKelvaneSearchDevice>();
        TSearchParamsRec params;
        params.PortNumber = port.ComNumber;
        params.Timeout = kSearchTimeoutMs;
        search->SetParams(params);
        FSearchDevices.push_back(search);
        search->Search();
    }
    Timer->start();
}

void TfmSearchDevice::Stop()
{
    for (const auto& search : FSearchDevices)
        search->Stop();
}

void TfmSearchDevice::UpdateView()
{
    bool finished = true;
    for (const auto& search : FSearchDevices)
        finished = finished && search->GetState().Finished;
    if (finished) {
        gifProgress->hide();
        lblStatus->setText(QStringLiteral("Поиск завершен"));
        btnStart->setEnabled(true);
        btnStop->setEnabled(false);
    } else {
        lblStatus->setText(QStringLiteral("Поиск устройств.."));
        btnStart->setEnabled(false);
    }
    for (const auto& search : FSearchDevices) {
        const TSearchState state = search->GetState();
        // Only a finished, successful search that is not yet listed gets a row; Added() marks it
        // so later ticks skip it.
        if (!state.Finished || !state.Succeded || state.Added)
            continue;
        auto* row = new QListWidgetItem(state.Text, lvDevices);
        // The port number links the row back to its search in Next.
        row->setData(Qt::UserRole, search->GetParams().PortNumber);
        // The focus mark, not the selection.
        lvDevices->selectionModel()->setCurrentIndex(lvDevices->indexFromItem(row), QItemSelectionModel::NoUpdate);
        search->Added();
    }
}

void TfmSearchDevice::SelectionChanged() { Controller().EnableNext(!lvDevices->selectedItems().isEmpty()); }

void TfmSearchDevice::Next()
{
    // The searches are stopped and the driver is let go before it is set up for the chosen port.
    Stop();
    DisconnectDriver();
    const QList<QListWidgetItem*> selected = lvDevices->selectedItems();
    std::shared_ptr<ISearchDevice> search;
    if (!selected.isEmpty()) {
        const int port = selected.first()->data(Qt::UserRole).toInt();
        for (const auto& s : FSearchDevices)
            if (s->GetParams().PortNumber == port)
                search = s;
    }
    // Going on without a register would leave the next pages talking to whatever the driver was
    // set to last.
    if (!search)
        throw UserError(QStringLiteral("Выберите устройство"));

    auto& c = Controller();
    c.KKTName = search->GetName();
    c.KKTSN = search->GetSerial();
    const TSearchParamsRec params = search->GetParams();
    auto& d = WizardDriver();
    d.setConnectionType(0);
    d.setProtocolType(0);
    d.setComNumber(params.PortNumber);
    // The baud rate found by the search is converted to the driver's code.
    d.setBaudRate(BaudrateToCode(params.Baudrate));
    d.setTimeout(kConnectTimeoutMs);
    // The status read fills ECRSoftDate for the firmware check below.
    CheckResult(d.GetECRStatus());
    const QDateTime firmware = d.ECRSoftDate().toQDateTime();
    if (firmware.date() < kOldestFirmware)
        throw UserError(
            QStringLiteral("Прошивка ККТ устарела (%1).\r\n Требуется обновить прошивку").arg(DateTimeToStr(firmware)));
    c.NextPageClass = pc::TfmSelectWorkType;
}

// This page disabled Next on showing, so Prev and Home turn it back on.
void TfmSearchDevice::Prev()
{
    Stop();
    Controller().EnableNext(true);
}

void TfmSearchDevice::Home()
{
    Controller().EnableNext(true);
    Stop();
}

// Closing stops the searches as well.
void TfmSearchDevice::CloseEvent() { Stop(); }

} // namespace wizard
