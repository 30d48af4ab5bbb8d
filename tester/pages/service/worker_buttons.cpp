/*
 * Keeps a page's stop button and driver controls in step with a worker run: started, stopRequested
 * and ended set two flags, apply derives every enabled state from them, and an event filter on
 * each widget turns off any that something else turned on against those flags. started and ended
 * also report the run with the page found by walking up from the stop button.
 */
#include "tester/pages/service/worker_buttons.h"

#include "tester/long_run.h"
#include "tester/pages.h"

#include <QEvent>
#include <QPushButton>
#include <QWidget>

WorkerButtons::WorkerButtons(QPushButton* stop, const QList<QWidget*>& driverControls) : QObject(stop), stop_(stop)
{
    stop->installEventFilter(this);
    for (QWidget* w : driverControls) {
        controls_.append(w);
        w->installEventFilter(this);
    }
    apply();
}

namespace {
// The page that holds the button.
const QWidget* pageOf(const QWidget* w)
{
    while (w && !qobject_cast<const TPage*>(w))
        w = w->parentWidget();
    return w;
}
} // namespace

void WorkerButtons::started()
{
    running_ = true;
    stopAsked_ = false;
    apply();
    WorkerRunStarted(pageOf(stop_), stop_);
}

void WorkerButtons::stopRequested()
{
    stopAsked_ = true;
    apply();
}

void WorkerButtons::ended()
{
    running_ = false;
    stopAsked_ = false;
    apply();
    WorkerRunEnded(pageOf(stop_));
}

void WorkerButtons::apply()
{
    if (stop_)
        stop_->setEnabled(running_ && !stopAsked_);
    for (const QPointer<QWidget>& w : std::as_const(controls_))
        if (w)
            w->setEnabled(!running_);
}

bool WorkerButtons::eventFilter(QObject* watched, QEvent* event)
{
    // Whatever turned a control on against the run's state is undone at once.
    if (event->type() == QEvent::EnabledChange) {
        auto* w = static_cast<QWidget*>(watched);
        const bool wanted = w == stop_ ? running_ && !stopAsked_ : !running_;
        // Only switching off happens here, so the EnabledChange that setEnabled(false) raises
        // passes through without effect and cannot loop.
        if (w->isEnabled() && !wanted)
            w->setEnabled(false);
    }
    return false;
}
