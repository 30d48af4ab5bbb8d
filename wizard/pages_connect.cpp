/*
 * Holds the first pages of the connection path: the driver check, the choice of port type with the
 * administrator password, and the TCP settings with a link check. All three share WizardDriver and
 * the Controller. Each Next sets Controller().NextPageClass: TfmConnectDevice leads to
 * TfmSelectPortType, then TfmSearchDevice for a serial port or TfmTCPParams for TCP, and
 * TfmTCPParams leads to TfmSelectWorkType. TfmConnectDevice will not move on while the driver
 * cannot be created or is older than kMinDriverVersion. TfmTCPParams keeps Next off until the
 * register answers at the typed address.
 */
#include "wizard/pages_connect.h"

#include "common/util.h"

#include "common/dialogs.h"
#include "common/errors.h"
#include "wizard/controller.h"
#include "wizard/page_list.h"
#include "wizard/wizard_config.h"
#include "wizard/wizard_driver.h"
#include "wizard/wizard_guard.h"
#include "wizard/wizard_widgets.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace wizard {

namespace {

QString minVersionText()
{
    // The four parts of kMinDriverVersion in index order, separated by dots, as quoted in both
    // driver messages.
    return QStringLiteral("%1.%2.%3.%4")
        .arg(kMinDriverVersion[0])
        .arg(kMinDriverVersion[1])
        .arg(kMinDriverVersion[2])
        .arg(kMinDriverVersion[3]);
}

QString missingDriverText()
{
    return QStringLiteral("Внимание! Не установлен драйвер ФР\r\nДля корректной работы установите драйвер версии не ниже ") +
           minVersionText() + QStringLiteral(" и перезапустите приложение");
}

QString oldDriverText()
{
    return QStringLiteral("Внимание! Установленная версия драйвера ФР меньше минимальной\r\nДля корректной работы необходима версия не ниже ") +
           minVersionText();
}

// Casts the driver's signed version parts for CompareVersion; a negative part wraps, so -2 becomes
// 4294967294.
uint32_t asUnsigned(int32_t v) { return uint32_t(v); }

} // namespace

// --- Connect page -----------------------------------------------------------------------

TfmConnectDevice::TfmConnectDevice(QWidget* parent) : TParamPage(parent)
{
    setObjectName(QStringLiteral("fmConnectDevice"));
    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(40, 30, 40, 20);
    lbl1 = new QLabel(QStringLiteral("1. Подключите устройство к  ПК\r\n2. Включите устройство, дождитесь звукового сигнала\r\n3. Нажмите \"Далее\""), this);
    lbl1->setObjectName(QStringLiteral("lbl1"));
    QFont f = lbl1->font();
    f.setPointSizeF(f.pointSizeF() * 1.2);
    lbl1->setFont(f);
    lblInfo = new QLabel(this);
    lblInfo->setObjectName(QStringLiteral("lblInfo"));
    lblInfo->setWordWrap(true);
    // The message label is red and starts hidden; FormShow shows it only when the driver check
    // fails.
    setTextColor(lblInfo, Qt::red);
    lblInfo->hide();
    l->addWidget(lbl1);
    l->addSpacing(20);
    l->addWidget(lblInfo);
    l->addStretch(1);
}

QString TfmConnectDevice::DriverProblem(bool* missing) const
{
    *missing = false;
    // Creating the driver is the test for its presence, and any std::exception means missing. The
    // caller's flag is cleared first and set only on that path, so an old driver returns text with
    // *missing still false.
    try {
        CreateDriver();
    } catch (const std::exception&) {
        *missing = true;
        return missingDriverText();
    }
    auto& d = WizardDriver();
    const uint32_t version[4] = {asUnsigned(d.DriverMajorVersion()), asUnsigned(d.DriverMinorVersion()),
                                 asUnsigned(d.DriverRelease()), asUnsigned(d.DriverBuild())};
    // A negative CompareVersion result picks the too-old text; an empty string means the check
    // passed.
    if (CompareVersion(version, kMinDriverVersion) < 0)
        return oldDriverText();
    return {};
}

void TfmConnectDevice::FormShow()
{
    lblInfo->hide();
    bool missing = false;
    const QString problem = DriverProblem(&missing);
    // The two failures differ in Settings: a missing driver disables it as well as Next, while an
    // old one disables only Next.
    if (missing) {
        lblInfo->setText(problem);
        Controller().EnableNext(false);
        Controller().EnableSettings(false);
        lblInfo->show();
        return;
    }
    if (!problem.isEmpty()) {
        lblInfo->setText(problem);
        lblInfo->show();
        Controller().EnableNext(false);
        return;
    }
    lblInfo->hide();
    Controller().EnableNext(true);
}

void TfmConnectDevice::Next()
{
    // Next is disabled in these cases; the refusal also holds for any other way to press it.
    bool missing = false;
    const QString problem = DriverProblem(&missing);
    if (!problem.isEmpty())
        throw UserError(problem);
    Controller().NextPageClass = pc::TfmSelectPortType;
}

// --- Port-type page ---------------------------------------------------------------------

TfmSelectPortType::TfmSelectPortType(QWidget* parent) : TParamPage(parent)
{
    setObjectName(QStringLiteral("fmSelectPortType"));
    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(20, 20, 20, 20);
    listBox = new QListWidget(this);
    listBox->setObjectName(QStringLiteral("listBox"));
    QFont f = listBox->font();
    f.setBold(true);
    f.setPointSizeF(f.pointSizeF() * 1.2);
    listBox->setFont(f);
    // Row 0 is the serial port and row 1 is TCP; Next relies on this order.
    listBox->addItems({QStringLiteral("COM-порт"), QStringLiteral("TCP (Ethernet, WiFi, RNDIS)")});
    listBox->setFixedSize(360, 120);
    auto* centre = new QHBoxLayout;
    centre->addStretch(1);
    auto* column = new QVBoxLayout;
    column->addWidget(listBox);
    auto* row = new QHBoxLayout;
    lbl1 = new QLabel(QStringLiteral("Пароль системного администратора:"), this);
    lbl1->setObjectName(QStringLiteral("lbl1"));
    edtSysAdminPassword = new SecretEdit(this);
    edtSysAdminPassword->setObjectName(QStringLiteral("edtSysAdminPassword"));
    edtSysAdminPassword->setFixedWidth(110);
    row->addWidget(lbl1);
    row->addSpacing(10);
    row->addWidget(edtSysAdminPassword);
    row->addStretch(1);
    column->addLayout(row);
    centre->addLayout(column);
    centre->addStretch(1);
    l->addLayout(centre);
    l->addStretch(1);
    // Double-clicking an item moves on at once, with the clicked row as the choice.
    connect(listBox, &QListWidget::itemDoubleClicked, this, [] { Controller().Next(); });
}

void TfmSelectPortType::mouseDoubleClickEvent(QMouseEvent* e)
{
    // Double-clicks that reach the page itself, outside the list, also act as Next after the base
    // handler.
    TParamPage::mouseDoubleClickEvent(e);
    Controller().Next();
}

void TfmSelectPortType::FormShow()
{
    // Each show selects row 0 and fills in the password the driver holds now.
    listBox->setCurrentRow(0);
    listBox->setFocus();
    edtSysAdminPassword->setText(QString::number(WizardDriver().SysAdminPassword()));
}

void TfmSelectPortType::Next()
{
    auto& d = WizardDriver();
    d.setSysAdminPassword(StrToInt(edtSysAdminPassword->text(), true));
    d.setPassword(d.SysAdminPassword());
    auto& c = Controller();
    // Any row other than 0 means TCP, including -1 when no row is current.
    c.IsComConnection = listBox->currentRow() == 0;
    c.NextPageClass = c.IsComConnection ? pc::TfmSearchDevice : pc::TfmTCPParams;
}

// --- TCP page ---------------------------------------------------------------------------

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
    // The port edit starts at kDefaultTcpPort; FormShow replaces it with the driver's TCPPort on
    // every show.
    edtTCPPort->setText(QString::fromLatin1(kDefaultTcpPort));
    edtTCPPort->setFixedWidth(80);
    form->addRow(QStringLiteral("IP адрес:"), edtIP);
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
    // Height for two text lines, the size of the success message, so showing it does not push the
    // list down.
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
    ListView->setEditTriggers(QAbstractItemView::NoEditTriggers);
    ListView->setSelectionBehavior(QAbstractItemView::SelectRows);
    ListView->setSelectionMode(QAbstractItemView::SingleSelection);
    l->addWidget(ListView, 1);

    // One row per announcing address: a new address adds a row, a later announcement from it
    // replaces its row's texts.
    FSearch->OnFound = [this](int row, const TTCPSearchItem& item) {
        const QStringList texts{item.Serial, item.IP, QString::number(item.Port)};
        // topLevelItem gives nullptr for an index past the end, so an unseen row number appends a
        // row at the end. With two rows, row 1 is rewritten in place and row 2 adds a third.
        if (QTreeWidgetItem* existing = ListView->topLevelItem(row)) {
            for (int column = 0; column < texts.size(); ++column)
                existing->setText(column, texts[column]);
        } else {
            new QTreeWidgetItem(ListView, texts);
        }
    };
    connect(ListView, &QTreeWidget::itemClicked, this, [this] { rowClicked(); });
    connect(btnCheckConnection, &QPushButton::clicked, this, guardedSlot(this, [this] { btnCheckConnectionClick(); }));
}

// The search is stopped with the page, since OnFound captures this and writes to ListView.
TfmTCPParams::~TfmTCPParams() { FSearch->Stop(); }

void TfmTCPParams::FormShow()
{
    // Next stays off until a check on this visit succeeds.
    Controller().EnableNext(false);
    auto& d = WizardDriver();
    edtIP->setText(d.ComputerName());
    edtTCPPort->setText(QString::number(d.TCPPort()));
    edtIP->setFocus();
    // The list and the picked row are reset before listening starts again, so only announcements
    // heard on this visit can be picked and compared.
    ListView->clear();
    picked_.reset();
    d.Disconnect();
    FSearch->Start();
    gifProgress->show();
}

void TfmTCPParams::rowClicked()
{
    // Does nothing without a current row; otherwise it rebuilds the announcement from the row's
    // texts, and a non-numeric port text becomes 0 through toInt.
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
    d.setTCPPort(StrToInt(edtTCPPort->text()));
    d.setTCPConnectionTimeout(kTcpConnectionTimeoutMs);
    // A nonzero status means no link: the message says so, Next goes off, and the Controller keeps
    // whatever name and serial it had.
    if (d.GetECRStatus() != 0) {
        lblInfo->setText(QStringLiteral("Нет связи с устройством"));
        Controller().EnableNext(false);
        return;
    }
    CheckResult(d.ReadSerialNumber());
    // Name and serial are trimmed once, and the same values go to the message, the Controller and
    // the comparison below.
    const QString name = d.UDescription().trimmed();
    const QString serial = d.SerialNumber().trimmed();
    lblInfo->setText(QStringLiteral("Найдено устройство %1, Зав. номер: %2\r\nДля продолжения нажмите \"Далее\"").arg(name, serial));
    auto& c = Controller();
    c.KKTName = name;
    c.KKTSN = serial;
    // Next is on before the comparison, so a mismatch only warns. The comparison runs only while
    // both edits still hold the picked row as text. A picked port of 7778 matches the field "7778"
    // but not "07778", so editing either field skips the warning.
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
    // Moving on disconnects the driver and stops the search, so the next page starts with no open
    // link and no listener.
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
    // FormShow turned Next off, so leaving backwards turns it on again for the page returned to.
    Controller().EnableNext(true);
}

} // namespace wizard
