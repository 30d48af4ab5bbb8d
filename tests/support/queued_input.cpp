#include "tests/support/queued_input.h"

#include "common/input_gate.h"

#include <QApplication>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QGuiApplication>
#include <QStyleHints>
#include <QTimer>
#include <QString>
#include <QWidget>
#include <QWindow>
#include <QtTest/qtestmouse.h>
#include <qpa/qwindowsysteminterface.h>

#include <gtest/gtest.h>

#include <algorithm>

namespace testsupport {

namespace {

using Async = QWindowSystemInterface::AsynchronousDelivery;

QWindow* windowOf(QWidget* widget)
{
    QWindow* window = widget ? widget->window()->windowHandle() : nullptr;
    EXPECT_NE(window, nullptr) << "the widget's window is not shown";
    return window;
}

// The window system's stamp of a key event: milliseconds of its own clock, one apart at least
// (a release and the next press are never stamped alike but by the keyboard's repeat).
ulong keyStamp(bool again = false)
{
    static QElapsedTimer clock;
    static ulong last = 0;
    if (!clock.isValid())
        clock.start();
    if (!again)
        last = std::max(last + 1, ulong(clock.elapsed()) + 1);
    return last;
}

// A key event to the window (the focus window when none), stamped.
void key(QWindow* window, QEvent::Type type, int k, Qt::KeyboardModifiers modifiers, const QString& text = {},
         bool repeat = false, bool sameStamp = false)
{
    QWindowSystemInterface::handleKeyEvent<Async>(window, keyStamp(sameStamp), type, k, modifiers, text, repeat);
}

// The press of the last click on QTest's mouse clock (its release moved the clock on by the
// double-click interval).
ulong lastPress() { return ulong(QTest::lastMouseTimestamp - QTest::mouseDoubleClickInterval - 1); }

// A click to the window at `local` in it (`global` on the screen) whose press is stamped `stamp`;
// the clock then stands past the double-click interval.
void click(QWindow* window, QPointF local, QPointF global, ulong stamp)
{
    QWindowSystemInterface::handleMouseEvent<Async>(window, stamp, local, global, Qt::LeftButton, Qt::LeftButton,
                                                    QEvent::MouseButtonPress);
    QWindowSystemInterface::handleMouseEvent<Async>(window, stamp + 1, local, global, Qt::NoButton,
                                                    Qt::LeftButton, QEvent::MouseButtonRelease);
    QTest::lastMouseTimestamp = int(stamp + 1) + QTest::mouseDoubleClickInterval;
}

void click(QWidget* widget, QPoint at, ulong stamp)
{
    QWindow* window = windowOf(widget);
    if (!window)
        return;
    if (at == QPoint(-1, -1))
        at = widget->rect().center();
    click(window, widget->mapTo(widget->window(), at), widget->mapToGlobal(at), stamp);
}

} // namespace

void queueClick(QWidget* widget, QPoint at) { click(widget, at, ulong(QTest::lastMouseTimestamp + 1)); }

void queueClickAfter(QWidget* widget, std::chrono::milliseconds after, QPoint at)
{
    click(widget, at, lastPress() + ulong(after.count()));
}

void queueClickOnScreenAfter(QPoint global, std::chrono::milliseconds after, QWindow* window)
{
    if (!window) {
        QWidget* under = QApplication::widgetAt(global);
        window = under ? under->window()->windowHandle() : nullptr;
    }
    ASSERT_NE(window, nullptr) << "no window under the pointer";
    click(window, window->mapFromGlobal(global), global, lastPress() + ulong(after.count()));
}

void queueDoubleClick(QWidget* widget, QPoint at)
{
    queueClick(widget, at);
    queueClickAfter(widget, std::chrono::milliseconds(80), at);
}

void queueKey(QWidget* widget, int key, const QString& text)
{
    QWindow* window = windowOf(widget);
    if (!window)
        return;
    testsupport::key(window, QEvent::KeyPress, key, Qt::NoModifier, text);
    testsupport::key(window, QEvent::KeyRelease, key, Qt::NoModifier, text);
}

void queueTyping(QWidget* edit, const QString& text)
{
    QWindow* window = windowOf(edit);
    if (!window)
        return;
    queueClick(edit);
    key(window, QEvent::KeyPress, Qt::Key_A, Qt::ControlModifier);
    key(window, QEvent::KeyRelease, Qt::Key_A, Qt::ControlModifier);
    for (const QChar ch : text) {
        // The key of a printable character is its upper-case code (Qt::Key_A, Qt::Key_Period...).
        const int key = ch.toUpper().unicode();
        queueKey(edit, key, QString(ch));
    }
}

void queueKeyToFocus(int key, const QString& text)
{
    // No window: the window system's key goes to the focus window of the moment it is delivered.
    testsupport::key(nullptr, QEvent::KeyPress, key, Qt::NoModifier, text);
    testsupport::key(nullptr, QEvent::KeyRelease, key, Qt::NoModifier, text);
}

void queueClose(QWidget* widget)
{
    if (QWindow* window = windowOf(widget))
        QWindowSystemInterface::handleCloseEvent<Async>(window);
}

// The tests run with the platform's asynchronous delivery, the default.
WindowSystemAtOnce::WindowSystemAtOnce() { QWindowSystemInterface::setSynchronousWindowSystemEvents(true); }

WindowSystemAtOnce::~WindowSystemAtOnce() { QWindowSystemInterface::setSynchronousWindowSystemEvents(false); }

void deliverQueuedInput() { QCoreApplication::processEvents(); }

void waitUntilSeen()
{
    while (inputgate::Settling())
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 10);
}

void waitAMoment()
{
    QEventLoop loop;
    QTimer::singleShot(QGuiApplication::styleHints()->mouseDoubleClickInterval() + 50, &loop, &QEventLoop::quit);
    loop.exec();
    waitUntilSeen();
}

void holdKeyToFocus(int k, std::chrono::milliseconds held, std::chrono::milliseconds every, const QString& text)
{
    key(nullptr, QEvent::KeyPress, k, Qt::NoModifier, text);
    int n = 0;
    for (auto at = every; at < held; at += every, ++n) {
        // Each repeat is a release and a press stamped alike. Qt marks them as a repeat when it
        // finds the press waiting behind the release; every third pair it does not, as when the
        // press comes a moment after Qt has read the release.
        const bool marked = n % 3 != 2;
        QTimer::singleShot(at, [k, text, marked] {
            key(nullptr, QEvent::KeyRelease, k, Qt::NoModifier, text, marked);
            key(nullptr, QEvent::KeyPress, k, Qt::NoModifier, text, marked, true);
        });
    }
    QTimer::singleShot(held, [k, text] { key(nullptr, QEvent::KeyRelease, k, Qt::NoModifier, text); });
}

void deliverWindowSystemQueue() { QWindowSystemInterface::flushWindowSystemEvents(); }

} // namespace testsupport
