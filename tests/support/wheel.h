#pragma once
// The mouse wheel turned by a user: the pointer held still over a point of a window, one delta a
// turn (a notch is 120, up positive); and the click that goes with it.

#include <QPoint>
#include <Qt>

class QWidget;

namespace testsupport {

// The innermost widget of the window under the point (global coordinates); none outside it.
QWidget* widgetUnder(QWidget* window, QPoint global);

// The middle of the part of the widget its window shows, in global coordinates.
QPoint middleOf(const QWidget* w);

// Turns the wheel with the pointer on the point, as Qt delivers a wheel from the system: first
// the focus goes to the widget under the pointer, or the nearest of its parents, that takes the
// focus by wheel; then the wheel goes to the innermost widget under the pointer and up its
// parents, within the window, while they ignore it. Returns whether a widget took it.
bool turnWheel(QWidget* window, QPoint global, int delta, Qt::KeyboardModifiers modifiers = Qt::NoModifier);

// A left click with the pointer on the point (global coordinates), as Qt delivers a click from
// the system: pressed and released on the innermost widget of the window under it; while a popup
// (an opened list) is open, of the popup, which takes every click and closes at one outside it.
void click(QWidget* window, QPoint global);

} // namespace testsupport
