/*
 * Lets the user pick a computer name through a replaceable chooser kept in one function-local
 * static, falling back to a modal host-name input dialog when none is set. Beside it sit path and
 * window helpers: trailing-backslash removal, a folder check, and placement that keeps a window on
 * the screen.
 */
#include "platform/comp_name.h"

#include "common/dialogs.h"

#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QInputDialog>
#include <QScreen>
#include <QWidget>

namespace CompName {

namespace {

// The static chooser lives for the whole process; setComputerChooser overwrites it and
// BrowseComputer reads it on every call.
ComputerChooser& chooserSlot()
{
    static ComputerChooser chooser;
    return chooser;
}

std::optional<QString> askHostName(QWidget* parent, const QString& text, const QString& initial)
{
    QInputDialog dialog(parent);
    dialog.setInputMode(QInputDialog::TextInput);
    dialog.setLabelText(text);
    dialog.setTextValue(initial);
    if (dialogs::exec(dialog) != QDialog::Accepted)
        return std::nullopt;
    // An accepted but blank field gives an empty string, not nullopt, so BrowseComputer still
    // returns true and clears the name.
    return dialog.textValue().trimmed();
}

} // namespace

void setComputerChooser(ComputerChooser chooser) { chooserSlot() = std::move(chooser); }

bool BrowseComputer(QWidget* parent, QString& name, const QString& text, int /*helpContext*/)
{
    const auto& chooser = chooserSlot();
    // An empty std::function tests false, which is how an empty chooser restores the host-name
    // dialog.
    const auto chosen = chooser ? chooser(parent, text, name) : askHostName(parent, text, name);
    if (!chosen)
        return false;
    name = *chosen;
    return true;
}

QString RemoveBackSlash(const QString& path)
{
    // "C:\" is kept as a drive root, "C:\dir\" becomes "C:\dir", and the one-character "\" is kept
    // by the size check.
    const bool driveRoot = path.size() == 3 && path.at(1) == QLatin1Char(':') && path.at(2) == QLatin1Char('\\');
    if (path.size() > 1 && !driveRoot && path.endsWith(QLatin1Char('\\')))
        return path.left(path.size() - 1);
    return path;
}

bool DirExists(const QString& path) { return !path.isEmpty() && QFileInfo(path).isDir(); }

QRect FitRectToScreen(QRect rect, const QRect& screen)
{
    if (rect.right() > screen.right())
        rect.moveRight(screen.right());
    if (rect.bottom() > screen.bottom())
        rect.moveBottom(screen.bottom());
    // The right and bottom edges are fitted first. For example, with a screen of 0..1919 and a
    // rect at x 1800 of width 300, the rect moves to x 1620. A rect wider than the screen ends
    // with its left at 0.
    if (rect.left() < screen.left())
        rect.moveLeft(0);
    if (rect.top() < screen.top())
        rect.moveTop(0);
    return rect;
}

void CenterWindow(QWidget* window)
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    // Without a window or a primary screen nothing moves.
    if (!window || !screen)
        return;
    const QRect area = screen->geometry();
    QRect r = window->frameGeometry();
    r.moveCenter(area.center());
    window->move(FitRectToScreen(r, area).topLeft());
}

} // namespace CompName
