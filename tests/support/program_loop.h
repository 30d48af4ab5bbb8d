#pragma once
// The program's event loop as main() runs it (QApplication::exec), for a test of how the program
// ends: the user's input queued before it is delivered in it. It runs until the program ends by
// itself (its main window closed) or, for a program that stays running, until the watchdog ends
// it: a bound for a program that would never end, no measure of time.

#include <QApplication>
#include <QTimer>

#include <chrono>

namespace testsupport {

// True when the loop ended by itself (the program quit), false when the watchdog had to end it.
inline bool runProgramLoop(std::chrono::milliseconds watchdog = std::chrono::seconds(20))
{
    // A quit asked outside any loop (a window of an earlier test closed) was no quit of this one:
    // it goes now, while no loop runs.
    QCoreApplication::processEvents();
    bool ended = true;
    QTimer bound;
    bound.setSingleShot(true);
    QObject::connect(&bound, &QTimer::timeout, [&ended] {
        ended = false;
        QCoreApplication::exit(1);
    });
    bound.start(watchdog);
    QApplication::exec();
    return ended;
}

} // namespace testsupport
