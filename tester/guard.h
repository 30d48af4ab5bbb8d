#pragma once
// The exception boundary of every slot, and the handler bracket of every page operation.
//
// No exception may cross the Qt event loop. Every slot of a page or form is connected through
// guarded(): SilentAbort ends the handler without a word, any other exception is shown in an
// error box (the application's default handler). Typical use, one line per button:
//
//     connectClick(btnBeep, this, &TfmStatus::btnBeepClick);
//
//     void TfmStatus::btnBeepClick()
//     {
//         OperationScope scope(this);     // EnableButtons(false) ... EnableButtons(true)
//         Check(Driver().Beep());
//     }

#include "tester/base_form.h"

#include <QAbstractButton>
#include <QObject>

#include <concepts>
#include <exception>
#include <functional>
#include <type_traits>
#include <utility>

// The application's default exception handler: an error box with the exception's text;
// nothing for SilentAbort.
void showException(const std::exception& e) noexcept;
void showException(std::exception_ptr e) noexcept;

// Runs the function and handles whatever it throws with showException; never throws.
void runGuarded(const std::function<void()>& fn) noexcept;

// A callable for QObject::connect that runs the member function through runGuarded. It takes
// exactly the member's parameters, so it fits any signal that carries at least those.
template <class R, class C, class Ret, class... A>
auto guarded(R* receiver, Ret (C::*method)(A...))
{
    return [receiver, method](A... args) {
        runGuarded([&] { (receiver->*method)(std::forward<A>(args)...); });
    };
}

template <class R, class C, class Ret, class... A>
auto guarded(R* receiver, Ret (C::*method)(A...) const)
{
    return [receiver, method](A... args) {
        runGuarded([&] { (receiver->*method)(std::forward<A>(args)...); });
    };
}

// Any other callable (a lambda) through the guard; the signal's arguments are passed on, as
// many as the callable takes.
template <class F>
    requires(!std::is_member_function_pointer_v<std::decay_t<F>>)
auto guarded(F fn)
{
    return [fn = std::move(fn)](auto&&... args) -> void
        requires std::invocable<const F&, decltype(args)...>
    {
        runGuarded([&] { std::invoke(fn, std::forward<decltype(args)>(args)...); });
    };
}

// Connects a button's clicked() to a member handler through the guard; the connection ends
// with the receiver.
template <class R, class C, class Ret>
QMetaObject::Connection connectClick(QAbstractButton* button, R* receiver, Ret (C::*method)())
{
    return QObject::connect(button, &QAbstractButton::clicked, receiver,
                            guarded(receiver, method));
}

// The handler bracket: EnableButtons(false) now, EnableButtons(true) at the end of the scope
// whatever the outcome. The destructor never throws: an exception from the closing call is
// shown by the default handler unless another exception is already on its way.
class OperationScope {
public:
    explicit OperationScope(TBaseForm& form);
    explicit OperationScope(TBaseForm* form) : OperationScope(*form) {}
    ~OperationScope();
    OperationScope(const OperationScope&) = delete;
    OperationScope& operator=(const OperationScope&) = delete;

private:
    TBaseForm& form_;
    int uncaught_;
};
