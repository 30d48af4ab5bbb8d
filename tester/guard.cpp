/*
 * Reports exceptions as error boxes on the active window and does nothing for SilentAbort.
 * runGuarded runs a callable and reports whatever escapes it. OperationScope turns a form's
 * buttons off for its lifetime. None of these functions lets an exception escape, including a
 * failure of the reporting itself.
 */
#include "tester/guard.h"

#include "common/dialogs.h"
#include "common/errors.h"

#include <QApplication>

void showException(const std::exception& e) noexcept
{
    // dynamic_cast also matches classes derived from SilentAbort.
    if (dynamic_cast<const SilentAbort*>(&e))
        return;
    try {
        dialogs::error(exceptionText(e), QApplication::activeWindow());
    } catch (...) {
        // The handler of last resort has nobody to tell.
    }
}

void showException(std::exception_ptr e) noexcept
{
    if (!e)
        return;
    try {
        // The exception is rethrown so that its type can be recovered.
        std::rethrow_exception(e);
    } catch (const std::exception& ex) {
        showException(ex);
    } catch (...) {
        try {
            dialogs::error(QStringLiteral("Unknown exception"), QApplication::activeWindow());
        } catch (...) {
        }
    }
}

void runGuarded(const std::function<void()>& fn) noexcept
{
    try {
        fn();
    } catch (const SilentAbort&) {
    } catch (...) {
        showException(std::current_exception());
    }
}

OperationScope::OperationScope(TBaseForm& form)
    : form_(form), uncaught_(std::uncaught_exceptions())
{
    try {
        form_.EnableButtons(false);
    } catch (...) {
        // The destructor will not run: give the buttons back before the exception leaves.
        try {
            form_.EnableButtons(true);
        } catch (...) {
        }
        throw;
    }
}

OperationScope::~OperationScope()
{
    try {
        form_.EnableButtons(true);
    } catch (...) {
        // The failure is reported only when no new exception is in flight, so it never competes
        // with one that is already leaving the scope.
        if (std::uncaught_exceptions() == uncaught_)
            showException(std::current_exception());
    }
}
