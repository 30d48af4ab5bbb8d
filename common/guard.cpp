#include "common/guard.h"

#include "common/dialogs.h"
#include "common/errors.h"

#include <QApplication>

namespace {

QWidget* boxParent(QWidget* parent) { return parent ? parent : QApplication::activeWindow(); }

} // namespace

void showException(const std::exception& e, QWidget* parent) noexcept
{
    if (dynamic_cast<const SilentAbort*>(&e))
        return;
    try {
        dialogs::error(exceptionText(e), boxParent(parent));
    } catch (...) {
        // The handler of last resort has nobody to tell.
    }
}

void showException(std::exception_ptr e, QWidget* parent) noexcept
{
    if (!e)
        return;
    try {
        std::rethrow_exception(e);
    } catch (const std::exception& ex) {
        showException(ex, parent);
    } catch (...) {
        try {
            dialogs::error(QStringLiteral("Неизвестная ошибка"), boxParent(parent));
        } catch (...) {
        }
    }
}

bool runGuarded(const std::function<void()>& fn, QWidget* parent) noexcept
{
    try {
        fn();
        return true;
    } catch (const SilentAbort&) {
    } catch (...) {
        showException(std::current_exception(), parent);
    }
    return false;
}
