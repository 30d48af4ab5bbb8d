#include "tests/support/queued_input.h"

#include <QCoreApplication>
#include <QString>
#include <QWidget>
#include <QWindow>
#include <qpa/qwindowsysteminterface.h>

#include <gtest/gtest.h>

namespace testsupport {

namespace {

using Async = QWindowSystemInterface::AsynchronousDelivery;

QWindow* windowOf(QWidget* widget)
{
    QWindow* window = widget ? widget->window()->windowHandle() : nullptr;
    EXPECT_NE(window, nullptr) << "the widget's window is not shown";
    return window;
}

} // namespace

void queueClick(QWidget* widget, QPoint at)
{
    QWindow* window = windowOf(widget);
    if (!window)
        return;
    if (at == QPoint(-1, -1))
        at = widget->rect().center();
    const QPointF local = widget->mapTo(widget->window(), at);
    const QPointF global = widget->mapToGlobal(at);
    QWindowSystemInterface::handleMouseEvent<Async>(window, local, global, Qt::LeftButton, Qt::LeftButton,
                                                    QEvent::MouseButtonPress);
    QWindowSystemInterface::handleMouseEvent<Async>(window, local, global, Qt::NoButton, Qt::LeftButton,
                                                    QEvent::MouseButtonRelease);
}

void queueKey(QWidget* widget, int key, const QString& text)
{
    QWindow* window = windowOf(widget);
    if (!window)
        return;
    QWindowSystemInterface::handleKeyEvent<Async>(window, QEvent::KeyPress, key, Qt::NoModifier, text);
    QWindowSystemInterface::handleKeyEvent<Async>(window, QEvent::KeyRelease, key, Qt::NoModifier, text);
}

void queueClose(QWidget* widget)
{
    if (QWindow* window = windowOf(widget))
        QWindowSystemInterface::handleCloseEvent<Async>(window);
}

void deliverQueuedInput() { QCoreApplication::processEvents(); }

} // namespace testsupport
