#pragma once
// The exception boundary of the wizard's slots: a SilentAbort ends the handler quietly, any
// other exception is shown in an error box (through common/dialogs.h). Nothing crosses the
// event loop.

#include <QObject>

#include <functional>

class QWidget;

namespace wizard {

// Runs fn; true when it completed without an exception.
bool Guarded(QWidget* parent, const std::function<void()>& fn) noexcept;

// A callable for QObject::connect that runs fn through Guarded.
inline auto guardedSlot(QWidget* parent, std::function<void()> fn)
{
    return [parent, fn = std::move(fn)] { Guarded(parent, fn); };
}

} // namespace wizard
