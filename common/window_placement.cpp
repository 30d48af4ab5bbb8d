/*
 * Places top-level windows. FitFrameToArea keeps a rectangle inside a screen area, and
 * WindowFrameMargins estimates the decoration round the client area. CentreWindowOnScreen combines
 * them: it sizes the window for its layout, adds the margins to get the outer frame, centres and
 * fits that frame on the primary screen, then resizes and moves the window to match.
 */
#include "common/window_placement.h"

#include <QGuiApplication>
#include <QLayout>
#include <QScreen>
#include <QStyle>
#include <QWidget>

#include <algorithm>

QRect FitFrameToArea(QRect frame, const QRect& area)
{
    if (!area.isValid())
        return frame;
    frame.setWidth(std::min(frame.width(), area.width()));
    frame.setHeight(std::min(frame.height(), area.height()));
    // The upper bound is the last left edge that keeps the right edge inside; after the shrink
    // above it is never below area.left(). For example, a frame 800 wide in an area 1000 wide at
    // left 0 may start anywhere from 0 to 200.
    frame.moveLeft(std::clamp(frame.left(), area.left(), area.left() + area.width() - frame.width()));
    frame.moveTop(std::clamp(frame.top(), area.top(), area.top() + area.height() - frame.height()));
    return frame;
}

QMargins WindowFrameMargins(const QWidget* window)
{
    const QRect frame = window->frameGeometry();
    const QRect client = window->geometry();
    // Until the window manager frames the window the two geometries are equal, and the estimate
    // below is used instead.
    if (frame != client)
        return {client.left() - frame.left(), client.top() - frame.top(), frame.right() - client.right(),
                frame.bottom() - client.bottom()};
    const int border = 4;
    return {border, window->style()->pixelMetric(QStyle::PM_TitleBarHeight) + 2 * border, border, border};
}

void CentreWindowOnScreen(QWidget* window)
{
    if (QLayout* layout = window->layout())
        layout->activate();
    window->resize(window->size().expandedTo(window->minimumSizeHint()).expandedTo(window->minimumSize()));
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QMargins m = WindowFrameMargins(window);
    const QRect area = screen->availableGeometry();
    QRect frame(QPoint(0, 0), window->size().grownBy(m));
    frame.moveCenter(area.center());
    frame = FitFrameToArea(frame, area);
    // pos() is the frame's top-left corner, size() the client area's.
    if (frame.size() != window->size().grownBy(m))
        window->resize(frame.size().shrunkBy(m));
    window->move(frame.topLeft());
}
