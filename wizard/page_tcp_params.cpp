/*
 * Sets up and checks a TCP link to the register. While the page is shown, FSearch listens for
 * announcements on the port given to the constructor, and OnFound adds each one to ListView.
 * Clicking a row copies its address and port into the edits and remembers it in picked_.
 * btnCheckConnectionClick configures WizardDriver from the edits, queries the register, and
 * enables Next only when it answers, storing its name and serial in the Controller. Next and Prev
 * both disconnect the driver and stop the search.
 */
#include "wizard/page_tcp_params.h"

#include "common/dialogs.h"
#include "common/guard.h"
#include "common/util.h"
#include "wizard/controller.h"
#include "wizard/page_list.h"
#include "wizard/wizard_config.h"
#include "wizard/wizard_driver.h"
#include "wizard/wizard_widgets.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace wizard {

TfmTCPParams::TfmTCPParams(quint16 announcePort, QWidget* parent) : TParamPage(parent)
{
    setObjectName(QStringLiteral("fmTCPParams"));
    FSearch = new TTCPDeviceSearch(announcePort, this);
    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(20, 12, 20, 8);
    auto* form = new QFormLayout;
    edtIP = new IpAddressEdit(this);
    edtIP->setObjectName(QStringLiteral("edtIP"));
    edtIP->setFixedWidth(160);
    edtTCPPort = new DigitsEdit(this);
    edtTCPPort->setObjectName(QStringLiteral("edtTCPPort"));
    edtTCPPort->setText(QString::fromLatin1(kDefaultTcpPort));
    edtTCPPort->setFixedWidth(80);
    addAddressRow(form, new QLabel(QStringLiteral("IP адрес:"), this), edtIP);
    form->addRow(QStringLiteral("Порт:"), edtTCPPort);
    auto* top = new QHBoxLayout;
    top->addLayout(form);
    auto* checkColumn = new QVBoxLayout;
    btnCheckConnection = new QPushButton(QStringLiteral("Проверить связь c ККТ"), this);
    btnCheckConnection->setObjectName(QStringLiteral("btnCheckConnection"));
    btnCheckConnection->setAutoDefault(false);
    checkColumn->addWidget(btnCheckConnection);
    checkColumn->addStretch(1);
    top->addSpacing(20);
    top->addLayout(checkColumn);
    top->addStretch(1);
    l->addLayout(top);
    lblInfo = new QLabel(this);
    lblInfo->setObjectName(QStringLiteral("lblInfo"));
    lblInfo->setWordWrap(true);
    // Room for two lines, because the success message has two, so the layout does not shift when
    // the message appears.
    lblInfo->setMinimumHeight(lblInfo->fontMetrics().lineSpacing() * 2);
    l->addWidget(lblInfo);

    auto* listHeader = new QHBoxLayout;
    listHeader->addWidget(new QLabel(QStringLiteral("Устройства в сети (поиск по UDP) :"), this));
    gifProgress = new QProgressBar(this);
    gifProgress->setObjectName(QStringLiteral("gifProgress"));
    gifProgress->setRange(0, 0); // runs while the page listens
    gifProgress->setTextVisible(false);
    gifProgress->setFixedSize(80, 12);
    gifProgress->hide();
    listHeader->addWidget(gifProgress);
    listHeader->addStretch(1);
    l->addLayout(listHeader);

    ListView = new QTreeWidget(this);
    ListView->setObjectName(QStringLiteral("ListView"));
    ListView->setRootIsDecorated(false);
    ListView->setHeaderLabels({QStringLiteral("Зав.Номер"), QStringLiteral("IP адрес"), QStringLiteral("Порт")});
    ListView->setColumnWidth(0, 150);
    ListView->setColumnWidth(1, 120);
    ListView->header()->setStretchLastSection(true);
    // Rows are read-only and only one can be selected, so currentItem in rowClicked names a single
    // announcement.
    ListView->setEditTriggers(QAbstractItemView::NoEditTriggers);
    ListView->setSelectionBehavior(QAbstractItemView::SelectRows);
    ListView->setSelectionMode(QAbstractItemView::SingleSelection);
    l->addWidget(ListView, 1);

    // One row per announced serial, in the order of arrival.
    FSearch->OnFound = [this](const TTCPSearchItem& item) {
        new QTreeWidgetItem(ListView, {item.Serial, item.IP, QString::number(item.Port)});
    };
    connect(ListView, &QTreeWidget::itemClicked, this, [this] { rowClicked(); });
    connectClick(btnCheckConnection, this, &TfmTCPParams::btnCheckConnectionClick);
}

// The search is stopped with the page, since OnFound captures this and writes to ListView.
TfmTCPParams::~TfmTCPParams() { FSearch->Stop(); }

void TfmTCPParams::FormShow()
{
    // Next stays off until btnCheckConnectionClick gets an answer on this visit.
    Controller().EnableNext(false);
    lblInfo->clear(); // a register found on an earlier visit is not connected now
    auto& d = WizardDriver();
    edtIP->setText(d.ComputerName());
    edtTCPPort->setText(QString::number(d.TCPPort()));
    edtIP->setFocus();
    // The list and picked_ are cleared before the search restarts, so a row from an earlier visit
    // is neither shown nor compared with the register.
    ListView->clear();
    picked_.reset();
    d.Disconnect();
    FSearch->Start();
    gifProgress->show();
}

void TfmTCPParams::rowClicked()
{
    // Reads the columns as OnFound wrote them: 0 is the serial, 1 the address and 2 the port. A
    // port text that is not a number becomes 0 through toInt.
    const QTreeWidgetItem* row = ListView->currentItem();
    if (!row)
        return;
    // The row holds its own copy of the announcement.
    picked_ = TTCPSearchItem{row->text(0), row->text(2).toInt(), row->text(1)};
    edtIP->setText(picked_->IP);
    edtTCPPort->setText(QString::number(picked_->Port));
}

void TfmTCPParams::btnCheckConnectionClick()
{
    DisconnectGuard disconnect;
    auto& d = WizardDriver();
    d.setConnectionType(6);
    d.setProtocolType(0);
    d.setComputerName(edtIP->text());
    d.setUseIPAddress(false);
    d.setTCPPort(StrToInt(edtTCPPort->text(), QStringLiteral("Порт")));
    d.setTCPConnectionTimeout(kTcpConnectionTimeoutMs);
    // Any nonzero status counts as no link: the message says so, Next is disabled, and no name or
    // serial is stored.
    if (d.GetECRStatus() != 0) {
        lblInfo->setText(QStringLiteral("Нет связи с устройством"));
        Controller().EnableNext(false);
        return;
    }
    CheckResult(d.ReadSerialNumber());
    const QString name = d.UDescription().trimmed();
    const QString serial = d.SerialNumber().trimmed();
    lblInfo->setText(
        QStringLiteral("Найдено устройство %1, Зав. номер: %2\r\nДля продолжения нажмите \"Далее\"").arg(name, serial));
    // The Controller keeps the same trimmed name and serial that the message shows.
    auto& c = Controller();
    c.KKTName = name;
    c.KKTSN = serial;
    // Next is enabled before the comparison below, so a mismatch only warns. The comparison runs
    // only while both edits still hold the picked row as text. With a picked port of 7778 the
    // field must read "7778"; "07778" skips the warning.
    c.EnableNext(true);
    // A register picked from the announcements must be the one that announced itself there.
    if (picked_ && picked_->IP == edtIP->text() && QString::number(picked_->Port) == edtTCPPort->text() &&
        picked_->Serial.trimmed() != serial)
        dialogs::warning(QStringLiteral("Заводской номер устройства (%1) не совпадает с объявленным в сети (%2)")
                             .arg(serial, picked_->Serial),
                         this);
}

void TfmTCPParams::Next()
{
    // The driver is disconnected on the way out, so the following page starts without an open
    // link.
    DisconnectDriver();
    Controller().NextPageClass = pc::TfmSelectWorkType;
    FSearch->Stop();
    gifProgress->hide();
}

void TfmTCPParams::Prev()
{
    DisconnectDriver();
    FSearch->Stop();
    gifProgress->hide();
    // FormShow turned Next off, so it is turned back on here and the page returned to does not
    // inherit the disabled button.
    Controller().EnableNext(true);
}

} // namespace wizard
