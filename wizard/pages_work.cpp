/*
 * Builds the wizard pages that follow the connection to a register: the choice of work, the
 * register's clock and shift check, serial-number entry, client type and FFD version. Each page
 * fills its widgets in FormShow. In Next, each page writes its choice into the shared Controller
 * state (RegParams, Yur, IsOFDSettingMode) and names the following page in NextPageClass, so the
 * chosen work type decides which pages the rest of the run visits. Register access goes through
 * WizardDriver, and each driver result code passes through CheckResult. Many driver calls sit in a
 * DisconnectGuard scope. The status check instead disconnects explicitly, because it may keep the
 * link open.
 */
#include "wizard/pages_work.h"

#include "common/dialogs.h"
#include "common/errors.h"
#include "common/format_settings.h"
#include "wizard/controller.h"
#include "wizard/page_list.h"
#include "wizard/wizard_driver.h"
#include "wizard/wizard_guard.h"
#include "wizard/wizard_widgets.h"

#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace wizard {

namespace {

// Green is used only when the clocks agree exactly. Red marks a time difference or a state that
// blocks going on.
const QColor kGreen(0, 128, 0);
const QColor kRed(255, 0, 0);

// Builds the list the choice pages share: bold, its font scaled by 1.2 (9 pt becomes 10.8 pt),
// fixed in size and centred between two stretches. A double click asks the controller to advance,
// so a row can be picked and confirmed in one gesture.
QListWidget* makeChoiceList(QWidget* parent, QVBoxLayout* into, int width, int height)
{
    auto* list = new QListWidget(parent);
    list->setObjectName(QStringLiteral("listBox"));
    QFont f = list->font();
    f.setBold(true);
    f.setPointSizeF(f.pointSizeF() * 1.2);
    list->setFont(f);
    list->setFixedSize(width, height);
    auto* centre = new QHBoxLayout;
    centre->addStretch(1);
    centre->addWidget(list);
    centre->addStretch(1);
    into->addLayout(centre);
    QObject::connect(list, &QListWidget::itemDoubleClicked, parent, [] { Controller().Next(); });
    return list;
}

// The driver gives date and time as separate values. Only the date part of one and the time part
// of the other are joined, giving one moment that can be compared with the computer's clock.
QDateTime deviceDateTime(kelvane::Kelvane& d)
{
    return QDateTime(d.Date().date(), d.Time().time());
}

} // namespace

// --- Work type --------------------------------------------------------------------------

TfmSelectWorkType::TfmSelectWorkType(QWidget* parent) : TParamPage(parent)
{
    setObjectName(QStringLiteral("fmSelectWorkType"));
    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(20, 12, 20, 12);
    lblDevice = new QLabel(this);
    lblDevice->setObjectName(QStringLiteral("lblDevice"));
    QFont f = lblDevice->font();
    f.setBold(true);
    lblDevice->setFont(f);
    auto* row = new QHBoxLayout;
    row->addStretch(1);
    lblDevice->setFixedWidth(420);
    row->addWidget(lblDevice);
    row->addStretch(1);
    l->addLayout(row);
    listBox = makeChoiceList(this, l, 420, 190);
    l->addStretch(1);
}

void TfmSelectWorkType::FormShow()
{
    auto& c = Controller();
    // When the list holds a connection page, Back from this page leads there.
    if (TParamPage* connect = c.FindPageByClass(pc::TfmConnectDevice))
        PrevPage = connect;
    c.ClearRegParams();
    listBox->clear();
    // Row order matters: Next maps rows 0 to 4 to these work types by index, and the optional OFD
    // row, when added, is row 5.
    listBox->addItems({QStringLiteral("Регистрация новой ККТ"), QStringLiteral("Перерегистрация ККТ без замены ФН"),
                       QStringLiteral("Перерегистрация ККТ с заменой ФН"),
                       QStringLiteral("Отчет о текущем состоянии расчетов"), QStringLiteral("Закрытие архива ФН")});
    {
        // The guard's scope covers only the model-parameter read below.
        DisconnectGuard disconnect;
        // A value above zero enables OFD and adds a sixth row. Zero or below leaves five rows, so
        // row 5 cannot be chosen.
        c.RegParams.OFDEnabled = ReadModelParamInt(73) > 0;
        if (c.RegParams.OFDEnabled)
            listBox->addItem(QStringLiteral("Настройка связи с ОФД"));
    }
    listBox->setCurrentRow(0);
    listBox->setFocus();
    lblDevice->setText(c.KKTName + QStringLiteral(", зав. номер ") + c.KKTSN);
}

void TfmSelectWorkType::Next()
{
    auto& c = Controller();
    // Reset on every pass, so only the OFD row leaves the wizard in OFD-setting mode.
    c.IsOFDSettingMode = false;
    auto& p = c.RegParams;
    // currentRow is -1 when no row is selected. That falls to default and names no new page.
    switch (listBox->currentRow()) {
    case 0:
        p.FirstTime = true;
        // A replacement chosen on an earlier pass must not turn a first registration into one.
        p.NewFN = false;
        c.NextPageClass = pc::TFmCheckStatusBeforeRegistration;
        break;
    case 1:
    case 2:
        p.FirstTime = false;
        // Rows 1 and 2 differ only in NewFN. In X5 mode both go to the X5 parameters page,
        // otherwise to the status check before re-registration.
        p.NewFN = listBox->currentRow() == 2;
        c.NextPageClass = c.X5Mode ? pc::TfmKKTParamsX5 : pc::TFmCheckStatusBeforeReRegistration;
        break;
    case 3: c.NextPageClass = pc::TfmCalculationStateReport; break;
    case 4: c.NextPageClass = pc::TFmCheckStatusBeforeCloseFN; break;
    case 5:
        c.IsOFDSettingMode = true;
        c.NextPageClass = pc::TfmOFDParams;
        break;
    default: break; // nothing selected: stay
    }
}

// --- Status check -----------------------------------------------------------------------

QString TimeDiffText(const QDateTime& pc, const QDateTime& device)
{
    // Whole seconds of the absolute difference, in either direction; anything under 1000 ms
    // truncates to 0 and counts as matching. For example, 125400 ms gives s = 125 and the text "2
    // мин. 5 сек.", while s = 5 leaves the minutes part empty and gives " 5 сек.".
    const qint64 s = qAbs(pc.msecsTo(device)) / 1000;
    if (s == 0)
        return QStringLiteral("время совпадает");
    QString text;
    if (s / 60 > 0)
        text = QString::number(s / 60) + QStringLiteral(" мин.");
    return text + QLatin1Char(' ') + QString::number(s % 60) + QStringLiteral(" сек.");
}

TfmCheckStatus::TfmCheckStatus(QWidget* parent) : TParamPage(parent)
{
    setObjectName(QStringLiteral("fmCheckStatus"));
    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(30, 16, 30, 12);
    auto* grid = new QGridLayout;
    // Puts the caption in column 0 and creates the value label in column 1, storing it into the
    // member through the reference.
    auto addRow = [&](int row, const QString& caption, QLabel*& value, const char* name) {
        grid->addWidget(new QLabel(caption, this), row, 0);
        value = new QLabel(this);
        value->setObjectName(QString::fromLatin1(name));
        grid->addWidget(value, row, 1);
    };
    addRow(0, QStringLiteral("Дата и время в ПК:"), lblTimePC, "lblTimePC");
    addRow(1, QStringLiteral("Дата и время в ККТ:"), lblTimeKKT, "lblTimeKKT");
    addRow(2, QStringLiteral("Разница во времени:"), lblTimeDiff, "lblTimeDiff");
    grid->setColumnStretch(1, 1);
    btnSyncDateTime = new QPushButton(QStringLiteral("Синхронизировать дату и время"), this);
    btnSyncDateTime->setObjectName(QStringLiteral("btnSyncDateTime"));
    // The sync button spans all three rows in column 2, centred vertically.
    grid->addWidget(btnSyncDateTime, 0, 2, 3, 1, Qt::AlignVCenter);
    l->addLayout(grid);
    l->addSpacing(16);
    lblOFDStatus = new QLabel(this);
    lblOFDStatus->setObjectName(QStringLiteral("lblOFDStatus"));
    lblOFDStatus->setWordWrap(true);
    QFont f = lblOFDStatus->font();
    f.setBold(true);
    lblOFDStatus->setFont(f);
    l->addWidget(lblOFDStatus);
    l->addStretch(1);
    auto* buttons = new QHBoxLayout;
    btnCloseSession = new QPushButton(QStringLiteral("Закрыть смену"), this);
    btnCloseSession->setObjectName(QStringLiteral("btnCloseSession"));
    btnUpdataState = new QPushButton(QStringLiteral("Обновить состояние"), this);
    btnUpdataState->setObjectName(QStringLiteral("btnUpdataState"));
    btnSkip = new QPushButton(QStringLiteral("Пропустить проверку..."), this);
    btnSkip->setObjectName(QStringLiteral("btnSkip"));
    // Only CheckStatus shows it, when the shift is closed but OFD messages are still unsent.
    btnSkip->hide();
    buttons->addWidget(btnCloseSession);
    buttons->addWidget(btnUpdataState);
    buttons->addStretch(1);
    buttons->addWidget(btnSkip);
    l->addLayout(buttons);
    for (auto* b : {btnSyncDateTime, btnCloseSession, btnUpdataState, btnSkip})
        b->setAutoDefault(false);

    connect(btnCloseSession, &QPushButton::clicked, this, guardedSlot(this, [this] { btnCloseSessionClick(); }));
    connect(btnSyncDateTime, &QPushButton::clicked, this, guardedSlot(this, [this] { btnSyncDateTimeClick(); }));
    connect(btnUpdataState, &QPushButton::clicked, this, guardedSlot(this, [this] { btnUpdataStateClick(); }));
    connect(btnSkip, &QPushButton::clicked, this, guardedSlot(this, [this] { btnSkipClick(); }));
}

// Each showing of the page reads the register again rather than keeping the labels from before.
void TfmCheckStatus::FormShow() { CheckStatus(); }

void TfmCheckStatus::CheckStatus()
{
    // Nothing passes until the check has: a register that does not answer keeps Next disabled.
    btnSkip->hide();
    Controller().EnableNext(false);
    // Stays 0 until the message count is read, so a failure before that point is handled as if
    // nothing were unsent.
    int32_t unsent = 0;
    try {
        auto& d = WizardDriver();
        CheckResult(d.GetECRStatus());
        const QDateTime device = deviceDateTime(d);
        const QDateTime pc = QDateTime::currentDateTime();
        lblTimePC->setText(DateTimeToStr(pc));
        lblTimeKKT->setText(DateTimeToStr(device));
        const QString diff = TimeDiffText(pc, device);
        lblTimeDiff->setText(diff);
        // The colour follows TimeDiffText's result: only the exact matching phrase is green.
        setTextColor(lblTimeDiff, diff == QStringLiteral("время совпадает") ? kGreen : kRed);

        // The code treats mode 4 as a closed shift. In any other mode the close-shift button stays
        // enabled.
        const bool closed = d.ECRMode() == 4;
        btnCloseSession->setEnabled(!closed);

        // Suspension is switched off before the exchange status is read, and stays off while the
        // link is kept open for unsent messages.
        d.setOFDExchangeSuspended(false);
        CheckResult(d.FNGetInfoExchangeStatus());
        unsent = d.MessageCount();
        // Refreshing matters only while messages wait, so with a count of 0 the button is
        // disabled.
        btnUpdataState->setEnabled(unsent != 0);

        // There are three outcomes. A closed shift with nothing unsent enables Next. A closed
        // shift with unsent messages shows the skip button but keeps Next disabled. An open shift
        // blocks both. A negative count takes the first branch, yet only exactly 0 disconnects
        // below.
        if (closed && unsent <= 0) {
            setTextColor(lblOFDStatus, Qt::black);
            lblOFDStatus->setText(QStringLiteral("Смена закрыта. Все сообщения отправлены в ОФД.\r\nНажмите \"Далее\" для продолжения"));
            Controller().EnableNext(true);
            btnSkip->hide();
        } else if (closed) {
            setTextColor(lblOFDStatus, kRed);
            lblOFDStatus->setText(QStringLiteral("Внимание! Есть неотправленные сообщения для ОФД (%1 шт.)\r\nПродолжение невозможно").arg(unsent));
            btnSkip->show();
        } else {
            setTextColor(lblOFDStatus, kRed);
            lblOFDStatus->setText(QStringLiteral("Внимание! Смена не закрыта.\r\nПродолжение невозможно"));
        }
    } catch (...) {
        // Disconnects only when no unsent count was read, then passes the exception on to the
        // caller unchanged.
        if (unsent == 0)
            DisconnectDriver();
        throw;
    }
    // While unsent messages wait, the register stays connected with the exchange running.
    if (unsent == 0)
        DisconnectDriver();
}

// Closes the shift over its own connection, then reruns the whole check, which reconnects and
// refreshes every label.
void TfmCheckStatus::btnCloseSessionClick()
{
    {
        DisconnectGuard disconnect;
        auto& d = WizardDriver();
        CheckResult(d.GetECRStatus());
        // In mode 8, SysAdminCancelCheck runs and its printing is awaited first, so the report
        // with cleaning is requested only after that.
        if (d.ECRMode() == 8) {
            CheckResult(d.SysAdminCancelCheck());
            CheckResult(d.WaitForPrinting());
        }
        CheckResult(d.PrintReportWithCleaning());
        CheckResult(d.WaitForPrinting());
    }
    CheckStatus();
}

void TfmCheckStatus::btnSyncDateTimeClick()
{
    {
        DisconnectGuard disconnect;
        auto& d = WizardDriver();
        // The computer's current date and time are loaded into the driver's properties before the
        // three calls that write them to the register.
        d.setDate(kelvane::OleDateTime::fromDate(QDate::currentDate()));
        d.setTime(kelvane::OleDateTime::fromTime(QTime::currentTime()));
        CheckResult(d.SetDate());
        CheckResult(d.ConfirmDate());
        CheckResult(d.SetTime());
    }
    CheckStatus();
}

void TfmCheckStatus::btnUpdataStateClick() { CheckStatus(); }

void TfmCheckStatus::btnSkipClick()
{
    // Enables Next, runs this page's own Next (the subclass disconnects and names its following
    // page), then asks the controller to advance.
    Controller().EnableNext(true);
    Next();
    Controller().Next();
}

void TFmCheckStatusBeforeRegistration::Next()
{
    // CheckStatus can leave the link open when messages were unsent, so each of these Next methods
    // disconnects before naming its page.
    DisconnectDriver();
    Controller().NextPageClass = pc::TfmEnterSerial;
}

void TFmCheckStatusBeforeReRegistration::Next()
{
    DisconnectDriver();
    Controller().NextPageClass = pc::TfmSelectClientType;
}

void TFmCheckStatusBeforeCloseFN::Next()
{
    DisconnectDriver();
    Controller().NextPageClass = pc::TfmBeforeCloseFN;
}

// --- Serial number ----------------------------------------------------------------------

bool SerialEntered(const QString& serial)
{
    // Any character other than '0' counts as entered. Empty text never enters the loop and counts
    // as not entered, as does "000".
    for (const QChar c : serial)
        if (c != QLatin1Char('0'))
            return true;
    return false;
}

QStringList SplitScannerText(const QString& text)
{
    QStringList items;
    const qsizetype n = text.size();
    qsizetype i = 0;
    // Every code unit up to 0x20 is blank, so tabs, CR and LF separate items just as spaces do.
    auto isBlank = [](QChar c) { return c.unicode() <= 0x20; };
    while (i < n && isBlank(text[i]))
        ++i;
    // Empty or all-blank text gives no items at all, not one empty item.
    if (i >= n)
        return items;
    while (true) {
        QString item;
        // A quoted part runs to the next single quote character. A doubled quote inside stands for
        // one quote, and an unclosed quote takes the rest of the text.
        if (i < n && text[i] == QLatin1Char('"')) {
            ++i;
            while (i < n) {
                if (text[i] == QLatin1Char('"')) {
                    if (i + 1 < n && text[i + 1] == QLatin1Char('"')) {
                        item += QLatin1Char('"');
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                item += text[i++];
            }
        }
        // Characters right after a closing quote join the same item, so "ab"cd gives abcd.
        while (i < n && !isBlank(text[i]) && text[i] != QLatin1Char(';'))
            item += text[i++];
        items << item;
        while (i < n && isBlank(text[i]))
            ++i;
        if (i >= n)
            break;
        // Blanks alone also separate items, so a b and a;b both give two items. As a trace,
        // a;;"b""c" d; gives a, an empty item, b"c, d and a final empty item.
        if (text[i] == QLatin1Char(';')) {
            ++i;
            while (i < n && isBlank(text[i]))
                ++i;
            if (i >= n) {
                items << QString(); // a ";" at the end leaves an empty last item
                break;
            }
        }
    }
    return items;
}

QString ExtractSerial(const QString& text)
{
    const QStringList items = SplitScannerText(text);
    // For example, x;y;SN123;z gives SN123. With two items or fewer, the raw text is returned
    // untrimmed.
    return items.size() > 2 ? items[2] : text;
}

bool SerialKeyAllowed(QChar c)
{
    const char16_t u = c.unicode();
    // Takes backspace (8), '-', digits, ';', capital Latin letters and every code unit from 97 to
    // 255, which covers the lowercase Latin letters. Space and the double quote are outside the
    // set.
    return u == 8 || u == '-' || (u >= '0' && u <= '9') || u == ';' || (u >= 'A' && u <= 'Z') || (u >= 97 && u <= 255);
}

TfmEnterSerial::TfmEnterSerial(QWidget* parent) : TParamPage(parent)
{
    setObjectName(QStringLiteral("fmSerial"));
    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(40, 30, 40, 20);
    auto* row = new QHBoxLayout;
    row->addWidget(new QLabel(QStringLiteral("Заводской номер:"), this));
    edtSerial = new QLineEdit(this);
    edtSerial->setObjectName(QStringLiteral("edtSerial"));
    // Twenty characters while a new serial is typed. FormShow switches this limit between 20 and
    // 32767.
    edtSerial->setMaxLength(20);
    edtSerial->setFixedWidth(240);
    // Typed keys are screened by this page's eventFilter before the edit sees them.
    edtSerial->installEventFilter(this);
    row->addWidget(edtSerial);
    row->addStretch(1);
    l->addLayout(row);
    lblSerialEntered = new QLabel(QStringLiteral("Заводской номер уже введен. Нажмите \"Далее\""), this);
    lblSerialEntered->setObjectName(QStringLiteral("lblSerialEntered"));
    lblSerialEntered->hide();
    l->addWidget(lblSerialEntered);
    l->addStretch(1);
}

bool TfmEnterSerial::eventFilter(QObject* watched, QEvent* event)
{
    // Only key presses on the edit are screened; everything else goes to the base class.
    if (watched != edtSerial || event->type() != QEvent::KeyPress)
        return TParamPage::eventFilter(watched, event);
    auto* key = static_cast<QKeyEvent*>(event);
    // Enter reduces scanned text in place to its serial number and moves the caret to the end.
    // Returning true keeps the key from reaching the edit.
    if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
        edtSerial->setText(ExtractSerial(edtSerial->text()));
        edtSerial->end(false);
        return true;
    }
    if (key->key() == Qt::Key_Backspace || (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier)))
        return false; // editing keys and shortcuts (paste is not filtered)
    const QString text = key->text();
    // Presses whose text is empty or starts with a control character or DEL type nothing, and pass
    // through unscreened.
    if (text.isEmpty() || text[0].unicode() < 0x20 || text[0].unicode() == 0x7F)
        return false; // keys that type nothing: moving the caret, Delete
    // A press is swallowed if any character it would type fails SerialKeyAllowed.
    for (const QChar c : text)
        if (!SerialKeyAllowed(c))
            return true;
    return false;
}

QString TfmEnterSerial::ReadSerial()
{
    // The guard limits the connection to this one read.
    DisconnectGuard disconnect;
    auto& d = WizardDriver();
    CheckResult(d.ReadSerialNumber());
    return d.SerialNumber();
}

void TfmEnterSerial::FormShow()
{
    const QString serial = ReadSerial();
    QPalette p = edtSerial->palette();
    if (SerialEntered(serial)) {
        lblSerialEntered->show();
        edtSerial->setEnabled(false);
        // The disabled edit takes the button colour as its background, marking it as read-only.
        p.setColor(QPalette::Base, p.color(QPalette::Button));
        // QLineEdit cuts text to its maximum length, so the limit is raised before a stored serial
        // longer than 20 characters is shown.
        edtSerial->setMaxLength(32767);
        edtSerial->setText(serial);
    } else {
        lblSerialEntered->hide();
        edtSerial->setEnabled(true);
        p.setColor(QPalette::Base, QApplication::palette().color(QPalette::Base));
        edtSerial->setMaxLength(20);
    }
    edtSerial->setPalette(p);
}

void TfmEnterSerial::Next()
{
    // The stored serial is read first. When the register already has one, or the edit is empty,
    // nothing is written and only the next page is named.
    const QString current = ReadSerial();
    if (!SerialEntered(current) && !edtSerial->text().isEmpty()) {
        // Extraction runs again because the text may have been typed or pasted without pressing
        // Enter.
        const QString serial = ExtractSerial(edtSerial->text());
        DisconnectGuard disconnect;
        auto& d = WizardDriver();
        // The serial is read once more inside the write's own connection. A serial present by then
        // is shown in the error instead of being replaced.
        CheckResult(d.ReadSerialNumber());
        const QString now = d.SerialNumber();
        if (!SerialEntered(now)) {
            d.setSerialNumber(serial);
            CheckResult(d.SetSerialNumber());
            dialogs::information(QStringLiteral("Заводской номер успешно введен!\r\nПерезагрузите устройство"), this);
        } else {
            dialogs::error(QStringLiteral("Заводской номер уже введен!\r\n") + now, this, QStringLiteral("Внимание"));
        }
    }
    auto& c = Controller();
    // The next page is named on every path that does not raise, including after the error dialog.
    c.NextPageClass = c.X5Mode ? pc::TfmKKTParamsX5 : pc::TfmSelectClientType;
}

// --- Client type ------------------------------------------------------------------------

TfmSelectClientType::TfmSelectClientType(QWidget* parent) : TParamPage(parent)
{
    setObjectName(QStringLiteral("fmSelectClientType"));
    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(20, 20, 20, 12);
    listBox = makeChoiceList(this, l, 420, 90);
    listBox->addItems({QStringLiteral("Юридическое лицо"), QStringLiteral("Индивидуальный предприниматель")});
    l->addStretch(1);
}

void TfmSelectClientType::FormShow()
{
    listBox->setCurrentRow(0);
    listBox->setFocus();
}

void TfmSelectClientType::Next()
{
    auto& c = Controller();
    // Yur is true only for row 0. Row 1, and no selection (-1), set it to false.
    c.Yur = listBox->currentRow() == 0;
    c.NextPageClass = pc::TfmFFD;
}

// --- FFD version ------------------------------------------------------------------------

TfmFFD::TfmFFD(QWidget* parent) : TParamPage(parent)
{
    setObjectName(QStringLiteral("fmFFD"));
    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(40, 30, 40, 20);
    lblHint = new QLabel(QStringLiteral("Укажите нужные параметры и нажмите \"Далее\""), this);
    lblHint->setObjectName(QStringLiteral("lblHint"));
    l->addWidget(lblHint);
    l->addSpacing(12);
    auto* row = new QHBoxLayout;
    row->addWidget(new QLabel(QStringLiteral("Версия ФФД:"), this));
    cbbFFD = new QComboBox(this);
    cbbFFD->setObjectName(QStringLiteral("cbbFFD"));
    // The item data are the codes stored in RegParams.FFD: 2 and 4, the same indices FFDName maps
    // to these two versions.
    cbbFFD->addItem(QStringLiteral("ФФД 1.05"), 2);
    cbbFFD->addItem(QStringLiteral("ФФД 1.2"), 4);
    cbbFFD->setFixedWidth(160);
    row->addWidget(cbbFFD);
    row->addStretch(1);
    l->addLayout(row);
    l->addStretch(1);
}

void TfmFFD::FormShow()
{
    const int index = cbbFFD->findData(GetFFDVersion());
    // When GetFFDVersion matches no item's data, findData gives -1 and the first item is selected.
    cbbFFD->setCurrentIndex(index >= 0 ? index : 0);
}

void TfmFFD::Next()
{
    const int code = cbbFFD->currentData().toInt();
    auto& d = WizardDriver();
    CheckResult(d.GetDeviceMetrics());
    // Model 152 skips the firmware check and goes straight to storing the code.
    if (d.UModel() != 152) {
        d.setModelParamNumber(28);
        // Counts as the new layout only when ReadModelParamValue returns 0 and the value read is
        // true. Any other result falls through to the firmware check.
        const bool newLayout = d.ReadModelParamValue() == 0 && kelvane::variantIsTrue(d.ModelParamValue());
        if (!newLayout) {
            CheckResult(d.GetECRStatus());
            const QString sv = d.ECRSoftVersion();
            // Versions starting with D, or exactly C.4, C.3 or E.3, need no warning. Other
            // versions ask only when code 4 is chosen.
            const bool knownGood = sv.startsWith(QLatin1Char('D')) || sv == QStringLiteral("C.4") ||
                                   sv == QStringLiteral("C.3") || sv == QStringLiteral("E.3");
            // Cancelling raises SilentAbort, so Next ends without storing the code or naming a
            // page.
            if (!knownGood && code == 4 &&
                !dialogs::current().question(this, dialogs::MessageKind::WarningOkCancelDefaultCancel, QStringLiteral("Внимание!"),
                                             QStringLiteral("Установленная в ККТ версия прошивки\r\nскорее всего несовместима ФФД 1.2\r\nВы уверены, что хотите продолжить?")))
                throw SilentAbort();
        }
    }
    auto& c = Controller();
    c.RegParams.FFD = code;
    c.NextPageClass = pc::TfmOFDParams;
}

} // namespace wizard
