#include "common/main_window_close.h"

#include "common/guard.h"
#include "common/input_gate.h"

#include <QApplication>
#include <QCloseEvent>
#include <QTimer>
#include <QWidget>

namespace {
// How often a waiting close looks whether the operation has ended: it looks only when the
// window's messages are processed, at the operation's pace or in the loop that follows it.
constexpr int kRetryMs = 30;
} // namespace

MainWindowClose::MainWindowClose(QWidget* window) : QObject(window), window_(window), retry_(new QTimer(this))
{
    retry_->setInterval(kRetryMs);
    connect(retry_, &QTimer::timeout, this, &MainWindowClose::retry);
}

bool MainWindowClose::operationUnderWay() { return GuardedRunning() || inputgate::Midway(); }

bool MainWindowClose::pending() const { return retry_->isActive(); }

bool MainWindowClose::postpone(QCloseEvent* event)
{
    if (operationUnderWay()) {
        event->ignore();
        retry_->start();
        return true;
    }
    retry_->stop();
    // Queued as a call, which no event loop drops: whatever runs before it (a box an earlier
    // message opens) the program ends.
    QMetaObject::invokeMethod(QCoreApplication::instance(), &QCoreApplication::quit, Qt::QueuedConnection);
    return false;
}

void MainWindowClose::retry()
{
    // Neither in the operation's middle nor in a question or box it shows, nor in a menu.
    if (operationUnderWay() || QApplication::activeModalWidget() || QApplication::activePopupWidget())
        return;
    retry_->stop();
    if (window_)
        window_->close();
}
