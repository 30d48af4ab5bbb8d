#pragma once
// The user's input as the window system hands it over: queued, and delivered only when the
// program next processes its window's messages (during a run that keeps the window live, or
// after the handler that holds the window returns), never at once as QTest's clicks are. The
// widget must be shown (its window exists).
//
//     EmulatorControl::afterCall(Method::Sale, 2, [&] { testsupport::queueClick(button); });
//     button->click();   // the second click arrives while the first press is under way

#include <QPoint>
#include <QString>

#include <chrono>

class QWidget;
class QWindow;

namespace testsupport {

// A left click (press and release) at `at` in the widget (its middle when none is given). The
// clicks are stamped on QTest's mouse clock, which moves on by more than the double-click interval
// after each click: two queued clicks are two presses, as QTest's are.
void queueClick(QWidget* widget, QPoint at = QPoint(-1, -1));
// A click `after` the last queued or QTest click (its press that long after the last press): within
// the double-click interval (500 ms in tests) of a click in the same place, it is the second click
// of a double click.
void queueClickAfter(QWidget* widget, std::chrono::milliseconds after, QPoint at = QPoint(-1, -1));
// A click `after` the last queued or QTest click at a point of the screen, to the window that is
// there now (a window that showed under the pointer since takes it), or to `window`, the one the
// test has just put there.
void queueClickOnScreenAfter(QPoint global, std::chrono::milliseconds after, QWindow* window = nullptr);
// A double click as the window system delivers it: two clicks 80 ms apart.
void queueDoubleClick(QWidget* widget, QPoint at = QPoint(-1, -1));
// A key pressed and let go in the window that holds the widget (to its focused widget).
void queueKey(QWidget* widget, int key, const QString& text = {});
// Text typed into an edit as the user types it: the edit clicked, all of its text selected
// (Ctrl+A) and replaced by the characters typed one by one.
void queueTyping(QWidget* edit, const QString& text);
// A key pressed and let go as the keyboard delivers it: to the window that has the focus when it
// is delivered (a dialog that showed meanwhile, if it took the focus).
void queueKeyToFocus(int key, const QString& text = {});
// The user closing the window that holds the widget (the window's close button).
void queueClose(QWidget* widget);
// While it lives, the window system's own messages are handed over at once: a window that shows is
// activated and takes the keyboard before the input already queued is delivered, as under a window
// manager that focuses a new dialog at once. The input queued through this file stays queued.
class WindowSystemAtOnce {
public:
    WindowSystemAtOnce();
    ~WindowSystemAtOnce();
    WindowSystemAtOnce(const WindowSystemAtOnce&) = delete;
    WindowSystemAtOnce& operator=(const WindowSystemAtOnce&) = delete;
};

// The input queued so far delivered now (the event loop's next turn).
void deliverQueuedInput();
// Only the window system's queue handed over now (the user's input, a window's close): what is
// posted in the program meanwhile waits for the event loop.
void deliverWindowSystemQueue();

// The user looks at what has just shown before acting: the events are processed until the first
// moment of a dialog or page on screen has passed (a key or click sooner does nothing).
void waitUntilSeen();
// The user acts again a moment later, not in the instant after the last key or click (which would
// be the second press of a double click or a second Enter): the events are processed meanwhile.
void waitAMoment();

// `key` held down for `held` as the keyboard delivers it, to the window that has the focus: its
// press, then the keyboard's repeat every `every` (a release and a press stamped alike, most of
// them marked as a repeat, some not, as Qt reads them off an X server), then its release. Queued
// on timers: delivered while the event loop runs.
void holdKeyToFocus(int key, std::chrono::milliseconds held, std::chrono::milliseconds every = std::chrono::milliseconds(33),
                    const QString& text = {});

} // namespace testsupport
