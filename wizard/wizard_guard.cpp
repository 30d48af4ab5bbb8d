/*
 * Runs a slot body and reports whether it finished: a SilentAbort fails quietly, and any other
 * exception shows an error dialog whose own failure is swallowed.
 */
#include "wizard/wizard_guard.h"

#include "common/dialogs.h"
#include "common/errors.h"

#include <QApplication>

namespace wizard {

bool Guarded(QWidget* parent, const std::function<void()>& fn) noexcept
{
    try {
        fn();
        return true;
    } catch (const SilentAbort&) {
    } catch (const std::exception& e) {
        try {
            dialogs::error(exceptionText(e), parent);
        } catch (...) {
        }
    } catch (...) {
        try {
            dialogs::error(QStringLiteral("Неизвестная ошибка"), parent);
        } catch (...) {
        }
    }
    return false;
}

} // namespace wizard
