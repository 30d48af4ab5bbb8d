#pragma once
// Waiting for what the event loop delivers (a worker's end, socket data) without sleeping.

#include <QCoreApplication>
#include <QDeadlineTimer>

namespace testsupport {

// Processes events until the condition holds; five seconds bound a test that would hang.
template <typename Pred>
bool processEventsUntil(Pred pred)
{
    QDeadlineTimer deadline(5000);
    while (!pred() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    return pred();
}

} // namespace testsupport
