#pragma once
// The exception boundary of every slot of both programs.
//
// No exception may cross the Qt event loop. Every slot of a page or form is connected through
// guarded(): SilentAbort ends the handler without a word, any other exception is shown in an
// error box (the application's default handler). Typical use, one line per button:
//
//     connectClick(btnBeep, this, &TfmStatus::btnBeepClick);

#include <QAbstractButton>
#include <QObject>
#include <QString>

#include <concepts>
#include <cstdint>
#include <exception>
#include <functional>
#include <type_traits>
#include <utility>

class QWidget;

// The application's default exception handler: an error box with the exception's text over
// the parent (the active window when none is given); nothing for SilentAbort.
void showException(const std::exception& e, QWidget* parent = nullptr) noexcept;
void showException(std::exception_ptr e, QWidget* parent = nullptr) noexcept;

// Runs the function and handles whatever it throws with showException; never throws. True
// when the function completed without an exception. The receiver is the object whose slot runs
// (none for a plain function); the listener hears of it.
bool runGuarded(const std::function<void()>& fn, QWidget* parent = nullptr, QObject* receiver = nullptr) noexcept;

// True while runGuarded runs a function on the main thread: a handler is under way, and what
// processes the window's messages now does so in its middle.
bool GuardedRunning();

// Told of the runs of runGuarded on the main thread: enter at the start of each, and for every
// exception the guard handles, before its box, handled with what enter gave at the start of that
// run, the run's receiver (null when it had none or is gone) and the exception's message (empty
// for SilentAbort). One listener (the test program's result panel); an empty one removes it.
// Returns the previous one.
struct GuardListener {
    std::function<uint64_t()> enter;
    std::function<void(uint64_t entered, QObject* receiver, const QString& message)> handled;
};
GuardListener setGuardListener(GuardListener listener);

// The receiver of a guarded member as the listener hears of it: the object, when it is one.
template <class R>
QObject* guardedReceiver(R* receiver)
{
    if constexpr (std::is_base_of_v<QObject, R>)
        return receiver;
    else
        return nullptr;
}

// A callable for QObject::connect that runs the member function through runGuarded. It takes
// exactly the member's parameters, so it fits any signal that carries at least those.
template <class R, class C, class Ret, class... A>
auto guarded(R* receiver, Ret (C::*method)(A...))
{
    return [receiver, method](A... args) {
        runGuarded([&] { (receiver->*method)(std::forward<A>(args)...); }, nullptr, guardedReceiver(receiver));
    };
}

template <class R, class C, class Ret, class... A>
auto guarded(R* receiver, Ret (C::*method)(A...) const)
{
    return [receiver, method](A... args) {
        runGuarded([&] { (receiver->*method)(std::forward<A>(args)...); }, nullptr, guardedReceiver(receiver));
    };
}

// Any other callable (a lambda) through the guard; the signal's arguments are passed on, as
// many as the callable takes.
template <class F>
    requires(!std::is_member_function_pointer_v<std::decay_t<F>>)
auto guarded(F fn)
{
    return [fn = std::move(fn)](auto&&... args) -> void requires std::invocable<const F&, decltype(args)...>
    {
        runGuarded([&] { std::invoke(fn, std::forward<decltype(args)>(args)...); });
    };
}

// Connects a button's clicked() to a member handler through the guard; the connection ends
// with the receiver.
template <class R, class C, class Ret>
QMetaObject::Connection connectClick(QAbstractButton* button, R* receiver, Ret (C::*method)())
{
    return QObject::connect(button, &QAbstractButton::clicked, receiver, guarded(receiver, method));
}
