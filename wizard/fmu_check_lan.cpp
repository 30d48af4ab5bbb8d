/*
 * Starts the link check each time the page is shown and when Повторить is pressed. Start locks
 * navigation, starts a 200 ms timer and runs the worker; each tick copies the task's state text
 * into the label. The worker's completion callback stops the timer, shows the final text and
 * unlocks navigation. StopCheck blocks under a wait cursor until the worker has stopped. Next
 * always leads to the OFD exchange state page.
 */
#include "wizard/fmu_check_lan.h"

#include "common/guard.h"
#include "wizard/controller.h"
#include "wizard/page_list.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace wizard {

// The task is created with the page and lives as long as the page does.
TfmCheckLAN::TfmCheckLAN(QWidget* parent) : TParamPage(parent), Task(std::make_unique<TCheckLANWorkTask>())
{
    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(40, 24, 40, 12);
    lblStatus = new QLabel(this);
    lblStatus->setObjectName(QStringLiteral("lblStatus"));
    lblStatus->setWordWrap(true);
    QFont f = lblStatus->font();
    f.setBold(true);
    lblStatus->setFont(f);
    l->addWidget(lblStatus);
    l->addStretch(1);
    auto* buttons = new QHBoxLayout;
    btnStart = new QPushButton(QStringLiteral("Повторить"), this);
    btnStart->setObjectName(QStringLiteral("btnStart"));
    btnStop = new QPushButton(QStringLiteral("Остановить"), this);
    btnStop->setObjectName(QStringLiteral("btnStop"));
    for (auto* b : {btnStart, btnStop}) {
        b->setAutoDefault(false);
        buttons->addWidget(b);
    }
    buttons->addStretch(1);
    l->addLayout(buttons);
    Timer = new QTimer(this);
    Timer->setObjectName(QStringLiteral("Timer"));
    Timer->setInterval(200);

    // Completed, not the timer, ends the polling and unlocks navigation.
    Task->OnCompleted = [this](TWorkThread*) { Completed(); };
    connect(Timer, &QTimer::timeout, this, [this] { TimerTick(); });
    connectClick(btnStart, this, &TfmCheckLAN::Start);
    connectClick(btnStop, this, &TfmCheckLAN::StopCheck);
}

TfmCheckLAN::~TfmCheckLAN()
{
    // The worker may be using the wizard's driver: it ends before the page and the driver go.
    Task->OnCompleted = nullptr;
    // The callback is cleared before this call, so the stopped run cannot reach Completed on a
    // page being destroyed.
    Task->Stop();
}

void TfmCheckLAN::EnableNavigation(bool enabled)
{
    auto& c = Controller();
    c.EnablePrev(enabled);
    c.EnableNext(enabled);
    c.EnableHome(enabled);
    // The driver settings would use the driver the check is reading through.
    c.EnableSettings(enabled);
}

void TfmCheckLAN::FormShow() { Start(); }

void TfmCheckLAN::Start()
{
    // Navigation is locked before the worker starts, so nothing can leave the page during a run.
    EnableNavigation(false);
    lblStatus->setText(QStringLiteral("Подключение..."));
    btnStart->setEnabled(false);
    btnStop->setEnabled(true);
    Timer->start();
    Task->Execute();
}

void TfmCheckLAN::StopCheck()
{
    // A connection attempt in progress is not interrupted: the wait may take a while.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    Task->Stop();
    QApplication::restoreOverrideCursor();
}

void TfmCheckLAN::TimerTick()
{
    // Start becomes enabled as soon as the state stops running, even before Completed runs; the
    // Stop button is left to Completed.
    btnStart->setEnabled(!Task->State().IsRunning());
    lblStatus->setText(Task->State().Text());
}

void TfmCheckLAN::Completed()
{
    btnStart->setEnabled(true);
    btnStop->setEnabled(false);
    Timer->stop();
    // A last tick after the timer stops, so the label shows the final text even when the run ended
    // between two ticks.
    TimerTick();
    EnableNavigation(true);
}

void TfmCheckLAN::Next() { Controller().NextPageClass = pc::TfmOFDExchangeState; }

} // namespace wizard
