#pragma once
// Where a top-level window goes on the screen: whole on the available area, centred for the size
// it will be shown at.

#include <QMargins>
#include <QRect>

class QWidget;

// The frame moved and, where it is larger, shrunk so that it lies inside the area.
QRect FitFrameToArea(QRect frame, const QRect& area);

// The window frame's width on each side: the window manager's once it framed the window, else
// room for a title bar and thin borders, so that the title bar stays on the screen once they are
// added.
QMargins WindowFrameMargins(const QWidget* window);

// Grows the window to the size its layout needs (the size it is shown at), then centres it,
// frame included, on the available area of the primary screen, inside that area.
void CentreWindowOnScreen(QWidget* window);
