#pragma once
// Choosing a computer by name. Where there is no network browser a small modal dialog asks for
// the host name with the caller's instruction text. Folder helpers of the same kind beside it.

#include <QRect>
#include <QString>

#include <functional>
#include <optional>

class QWidget;

namespace CompName {

// Asks for a computer. On OK the name is stored in `name` and the result is true; on Cancel the
// result is false and `name` is unchanged. helpContext is accepted for the callers' sake.
bool BrowseComputer(QWidget* parent, QString& name, const QString& text, int helpContext);

// The dialog behind BrowseComputer: the chosen name, or nothing on Cancel. Tests install their
// own; an empty function restores the host-name dialog.
using ComputerChooser =
    std::function<std::optional<QString>(QWidget* parent, const QString& text, const QString& initial)>;
void setComputerChooser(ComputerChooser chooser);

// The path without a trailing "\", except a drive root of three characters ("C:\") and a
// path of one character, which are kept.
QString RemoveBackSlash(const QString& path);
bool DirExists(const QString& path);
// Moves a rectangle that sticks out past the right or bottom edge of the screen back inside,
// then sets a coordinate that sticks out past the left or top edge to 0.
QRect FitRectToScreen(QRect rect, const QRect& screen);
// Centres a window on the primary screen without changing its size, then fits it.
void CenterWindow(QWidget* window);

} // namespace CompName
