#pragma once
// Waiting for what the event loop delivers (a worker's end, socket data) without sleeping.

#include <QCoreApplication>
#include <QTimer>

namespace testsupport {

// Processes events until the condition holds. Each turn waits for the next event; a wake-up timer
// makes sure one comes, so a condition set by another thread is seen without sleeping. The bound
// counts wake-ups, not time: a loaded machine delivers them later, so the bound stretches with the
// load and only a test that would hang runs out of it.
template <typename Pred>
bool processEventsUntil(Pred pred)
{
    constexpr int kMaxWakeUps = 30000;
    int wakeUps = 0;
    QTimer wake;
    QObject::connect(&wake, &QTimer::timeout, [&wakeUps] { ++wakeUps; });
    wake.start(2);
    while (!pred() && wakeUps < kMaxWakeUps)
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
    return pred();
}

} // namespace testsupport
