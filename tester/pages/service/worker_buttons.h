#pragma once
// The buttons of a page whose worker thread calls the driver. During a run, from its start until
// the worker's end has been reported, the page's driver controls stay off and its stop button is
// on until it is pressed; between runs the stop button is off. Both hold whatever else turns the
// page's buttons on (the end of a bracket enables every push button of the page). The run is on
// the books of the program's runs meanwhile (WorkerRunStarted), with its page and stop button.
//
//     WorkerButtons buttons_{btnStop, {btnStart, chkCheckFM, ...}};
//     start: buttons_.started();   stop: buttons_.stopRequested();   completed(): buttons_.ended();

#include "common/guard.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QTimer>

class QPushButton;
class QWidget;

class WorkerButtons : public QObject {
public:
    // The stop button and the controls a run keeps off; the stop button goes off now.
    WorkerButtons(QPushButton* stop, const QList<QWidget*>& driverControls);

    // A run begins: the driver controls off, the stop button on.
    void started();
    // The stop was asked: the stop button off, the driver controls still off.
    void stopRequested();
    // The worker's end was reported: the driver controls on, the stop button off.
    void ended();
    bool running() const { return running_; }

    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void apply();

    QPointer<QPushButton> stop_;
    QList<QPointer<QWidget>> controls_;
    bool running_ = false;
    bool stopAsked_ = false;
};

// The display timer of a worker page, named "Timer": off until started, each tick through the
// guard to the page's handler.
template <class Page>
QTimer* MakeDisplayTimer(Page* page, int interval, void (Page::*tick)())
{
    auto* timer = new QTimer(page);
    timer->setObjectName(QStringLiteral("Timer"));
    timer->setInterval(interval);
    QObject::connect(timer, &QTimer::timeout, page, guarded(page, tick));
    return timer;
}
