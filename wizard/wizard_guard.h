#pragma once
// Moved: the slot guard of both programs is common/guard.h. The names below stay until the
// last wizard page uses connectClick/guarded/runGuarded of that header.

#include "common/guard.h"

#include <functional>

namespace wizard {

inline bool Guarded(QWidget* parent, const std::function<void()>& fn) noexcept { return runGuarded(fn, parent); }

inline auto guardedSlot(QWidget* parent, std::function<void()> fn)
{
    return [parent, fn = std::move(fn)] { runGuarded(fn, parent); };
}

} // namespace wizard
