#include "common/guard.h"

#include "common/dialogs.h"
#include "common/errors.h"
#include "common/input_gate.h"

#include <QApplication>
#include <QPointer>
#include <QThread>

#include <utility>

namespace {

QWidget* boxParent(QWidget* parent) { return parent ? parent : QApplication::activeWindow(); }

GuardListener& listener()
{
    static GuardListener l;
    return l;
}

QString messageOf(std::exception_ptr e)
{
    try {
        std::rethrow_exception(e);
    } catch (const SilentAbort&) {
        return {};
    } catch (const std::exception& ex) {
        return exceptionText(ex);
    } catch (...) {
        return QStringLiteral("Неизвестная ошибка");
    }
}

// The listener hears of the main thread only: it shows what it hears in the window.
bool onMainThread() { return qApp && QThread::currentThread() == qApp->thread(); }

} // namespace

namespace {
// The runs of runGuarded on the main thread under way.
int guardedDepth = 0;
} // namespace

bool GuardedRunning() { return onMainThread() && guardedDepth > 0; }

GuardListener setGuardListener(GuardListener l) { return std::exchange(listener(), std::move(l)); }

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

bool runGuarded(const std::function<void()>& fn, QWidget* parent, QObject* receiver) noexcept
{
    const bool heard = onMainThread();
    // A handler is an operation: input made while it talks to the register is dropped.
    const inputgate::Operation operation(inputgate::Operation::Implicit);
    uint64_t entered = 0;
    // The handler may delete its receiver before it throws.
    const QPointer<QObject> heardReceiver = heard ? receiver : nullptr;
    // Until its box is answered; the operation's end, which takes the input queued meanwhile, is
    // after it.
    struct Depth {
        bool counted;
        explicit Depth(bool main) : counted(main) { guardedDepth += counted ? 1 : 0; }
        ~Depth() { guardedDepth -= counted ? 1 : 0; }
    } depth(heard);
    try {
        if (heard && listener().enter)
            entered = listener().enter();
        fn();
        return true;
    } catch (...) {
        try {
            const auto handled = heard ? listener().handled : GuardListener{}.handled;
            if (handled)
                handled(entered, heardReceiver.data(), messageOf(std::current_exception()));
        } catch (...) {
            // The listener must not keep the message from being shown.
        }
        showException(std::current_exception(), parent);
    }
    return false;
}
