/*
 * Checks the register before registration, re-registration or archive closing. Each check compares
 * the register's clock with the computer's, reads whether the session is closed and counts the
 * messages waiting for the OFD. Next is enabled only when the session is closed and no messages
 * wait. Close session, clock sync and refresh each end in a new check, and a closed session with
 * unsent messages shows a skip button that forces Next. The three subclasses differ only in the
 * page their Next names, and each disconnects the driver first.
 */
#include "wizard/fmu_check_status.h"

#include "common/format_settings.h"
#include "common/guard.h"
#include "driver/busy_retry.h"
#include "wizard/controller.h"
#include "wizard/page_list.h"
#include "wizard/wizard_driver.h"
#include "wizard/wizard_widgets.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace wizard {

namespace {

const QColor kGreen(0, 128, 0);
const QColor kRed(255, 0, 0);

// The date part comes from Date and the time part from Time, since the driver reports them
// separately.
QDateTime deviceDateTime(kelvane::Kelvane& d) { return QDateTime(d.Date().date(), d.Time().time()); }

} // namespace

// The absolute difference is cut to whole seconds: 125.7 s gives "2 мин. 5 сек.", 45 s gives " 45
// сек." with a leading blank, and 0.9 s gives "время совпадает".
QString TimeDiffText(const QDateTime& pc, const QDateTime& device)
{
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
    // The sync button spans the three clock rows beside them.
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
    // The skip button is hidden until a check finds a closed session with unsent messages.
    btnSkip->hide();
    buttons->addWidget(btnCloseSession);
    buttons->addWidget(btnUpdataState);
    buttons->addStretch(1);
    buttons->addWidget(btnSkip);
    l->addLayout(buttons);
    for (auto* b : {btnSyncDateTime, btnCloseSession, btnUpdataState, btnSkip})
        b->setAutoDefault(false);

    connectClick(btnCloseSession, this, &TfmCheckStatus::btnCloseSessionClick);
    connectClick(btnSyncDateTime, this, &TfmCheckStatus::btnSyncDateTimeClick);
    connectClick(btnUpdataState, this, &TfmCheckStatus::btnUpdataStateClick);
    connectClick(btnSkip, this, &TfmCheckStatus::btnSkipClick);
}

void TfmCheckStatus::FormShow() { CheckStatus(); }

void TfmCheckStatus::CheckStatus()
{
    // Nothing passes until the check has: a register that does not answer keeps Next disabled.
    btnSkip->hide();
    // Next is disabled before the try, so any failure inside it leaves Next disabled.
    Controller().EnableNext(false);
    // unsent stays 0 when a failure comes before the count is read, so the catch then disconnects.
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
        // The colour comes from comparing the text, so any difference of one second or more shows
        // red.
        setTextColor(lblTimeDiff, diff == QStringLiteral("время совпадает") ? kGreen : kRed);

        // This page treats mode 4 as a closed session; any other mode leaves Close session
        // enabled.
        const bool closed = d.ECRMode() == 4;
        btnCloseSession->setEnabled(!closed);

        d.setOFDExchangeSuspended(false);
        CheckResult(d.FNGetInfoExchangeStatus());
        unsent = d.MessageCount();
        // Refreshing is useful only while messages are waiting.
        btnUpdataState->setEnabled(unsent != 0);

        // There are three outcomes. A closed session with nothing waiting passes. A closed session
        // with messages waiting shows Skip. A session that is not closed fails, whatever the
        // count.
        if (closed && unsent <= 0) {
            setTextColor(lblOFDStatus, Qt::black);
            lblOFDStatus->setText(
                QStringLiteral("Смена закрыта. Все сообщения отправлены в ОФД.\r\nНажмите \"Далее\" для продолжения"));
            Controller().EnableNext(true);
            btnSkip->hide();
        } else if (closed) {
            setTextColor(lblOFDStatus, kRed);
            lblOFDStatus->setText(
                QStringLiteral("Внимание! Есть неотправленные сообщения для ОФД (%1 шт.)\r\nПродолжение невозможно")
                    .arg(unsent));
            btnSkip->show();
        } else {
            setTextColor(lblOFDStatus, kRed);
            lblOFDStatus->setText(QStringLiteral("Внимание! Смена не закрыта.\r\nПродолжение невозможно"));
        }
    } catch (...) {
        // The driver is disconnected only when no messages are known to be waiting, and the error
        // is rethrown for the caller.
        if (unsent == 0)
            DisconnectDriver();
        throw;
    }
    // While unsent messages wait, the register stays connected with the exchange running.
    if (unsent == 0)
        DisconnectDriver();
}

// The guard's scope ends before CheckStatus, which then uses the driver anew.
void TfmCheckStatus::btnCloseSessionClick()
{
    {
        DisconnectGuard disconnect;
        auto& d = WizardDriver();
        CheckResult(d.GetECRStatus());
        // A printer still at an earlier print is waited out before each command that prints.
        if (d.ECRMode() == 8) {
            CheckResult(busyretry::CallWhilePrinting([&d] { return d.SysAdminCancelCheck(); }));
            CheckResult(WaitForPrintingDone());
        }
        // The report with cleaning is printed and the printing is waited out, all inside the
        // guard's scope.
        CheckResult(busyretry::CallWhilePrinting([&d] { return d.PrintReportWithCleaning(); }));
        CheckResult(WaitForPrintingDone());
    }
    CheckStatus();
}

void TfmCheckStatus::btnSyncDateTimeClick()
{
    {
        DisconnectGuard disconnect;
        auto& d = WizardDriver();
        // The date and time come from the computer's clock. The date is set and confirmed before
        // the time is set.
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
    // The controller's Next runs this page's Next (which names the successor) and goes on.
    Controller().EnableNext(true);
    Controller().Next();
}

void TFmCheckStatusBeforeRegistration::Next()
{
    // CheckStatus can leave the driver connected while messages wait, as on the skip path, so it
    // is disconnected before leaving.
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

} // namespace wizard
