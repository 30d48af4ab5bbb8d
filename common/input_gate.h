#pragma once
// An operation under way takes no input. While a page's operation, a wizard step or any other
// handler that talks to the register runs on the main thread, a click, key, wheel or touch made
// meanwhile does nothing, then or after: it is dropped, not held for later. The window stays live
// in the meantime: it repaints between the register's calls (at a bounded pace), a run's stop
// button takes its clicks, a dialog the operation opens (a question, a file dialog) takes the
// user's input as usual, and closing the window asks the waits to end. Input that arrives while a
// single call holds the main thread is taken from the queue at the operation's end, while the gate
// still drops it, so that nothing of it is carried out afterwards. The second press of a double
// click whose first click started an operation does nothing either, also when the operation had
// already ended when it came; two clicks further apart than the double-click interval stay two.
//
// Input reaches only what the user has seen and meant. A press on a push or tool button is one
// press: the second press of its double click does nothing, whatever the first one did. A second
// Enter (Escape, Space on a button, a mnemonic) within the double-click interval of the first is
// no second answer, and a held key's repeat presses nothing (it only types into an edit or moves
// in a list). A dialog (a question, a file dialog, one of the programs' own forms) and a new page
// of the wizard take no key or click in their first moment on screen, the double-click interval:
// what comes sooner is dropped. And once an operation has lasted a moment, the windows it runs in
// show the busy pointer (not over a stop button) until it ends.
//
//     inputgate::Operation op;            // the scope of an operation (the bracket, a wizard step)
//     inputgate::AllowInput stop(btnStop); // a run's stop button takes clicks during it
//     inputgate::WaitNotice wait(text);   // a wait says on the window what it waits for
//
// Main thread only; off it every member does nothing.

#include "common/request_hooks.h"

#include <QString>

#include <chrono>
#include <functional>

class QWidget;

namespace inputgate {

// Installs the gate on the application (once; later calls do nothing). Both programs call it right
// after making the application object and after the wheel's routing, and so does the test main;
// the first operation installs it too.
void Install();

// The scope of an operation on the main thread. Operations nest: the outermost one's end takes
// what input queued up meanwhile and drops it. A plain operation always does so; a handler's
// implicit one (`Implicit`, the slot guard's) only when it called the register (a handler that
// only edits the page keeps the keys typed behind it).
class Operation {
public:
    enum Kind { Explicit, Implicit };
    explicit Operation(Kind kind = Explicit);
    ~Operation();
    Operation(const Operation&) = delete;
    Operation& operator=(const Operation&) = delete;

private:
    bool active_ = false;
};

// Takes the user's input that is waiting to be delivered and drops it: a question about to show
// takes only the input made after it shows (a key pressed with the click that asks it is no
// answer). Other messages are processed as usual.
void DropWaitingInput();

// True while an operation under way processes the window's messages (its pace, a wait): a handler
// run from them (a timer's) runs in the middle of that operation.
bool Midway();

// A new page shows in a window (the wizard's next page): like a dialog that shows, it takes no
// input in its first moment, counted from the end of the operation that showed it.
void Presented();
// True during the first moment of a dialog or page on screen (or while one is shown and not yet
// on screen): the user's keys and clicks are dropped.
bool Settling();
// Once an operation has lasted this long, its windows show the busy pointer.
inline constexpr std::chrono::milliseconds kBusyAfter{300};

// During an operation, input to this widget and the widgets in it is taken as usual (a run's stop
// button). Nests with operations in any order.
class AllowInput {
public:
    explicit AllowInput(QWidget* widget);
    ~AllowInput();
    AllowInput(const AllowInput&) = delete;
    AllowInput& operator=(const AllowInput&) = delete;

private:
    QWidget* widget_ = nullptr;
};

// AfterCall and BeforeRequest, what the driver binding tells of its requests: request_hooks.h.

// A stretch of requests whose answers are read only at its end (a status read, then a model
// parameter, then the status listed): the window's messages wait for its end.
class Unbroken {
public:
    Unbroken();
    ~Unbroken();
    Unbroken(const Unbroken&) = delete;
    Unbroken& operator=(const Unbroken&) = delete;

private:
    bool active_ = false;
};

// Processes the window's messages (repaints, a stop button, the window's close, timers; the user's
// input through the gate), unless they were processed less than kPace ago: painting costs far more than a call, so a
// run keeps its pace, and a stop acts within kPace plus the call in progress. An operation starts
// its pace when it starts (the loop that started it has just processed them).
void ProcessEvents();
inline constexpr std::chrono::milliseconds kPace{30};
// The clock of the pace; an empty one gives back the steady clock (tests drive the pace with a
// clock of their own). Resets the pace.
using Clock = std::function<std::chrono::steady_clock::time_point()>;
void SetClock(Clock clock);

// Waits `time` on the main thread as an operation under way: the window's messages are processed
// meanwhile, the user's input through the gate (the busy pause between two calls).
void Wait(std::chrono::milliseconds time);

// Around each processing of the window's messages (a run's memo lets its view follow its text only
// then). One pair at a time; empty ones remove it.
void SetProcessingHooks(std::function<void()> before, std::function<void()> after);

// Whether a window was closed (by the window system, the user's close) during the operation under
// way: a wait ends on it as on its stop button. Forgotten when the next outermost operation begins.
bool CloseRequested();

// What a wait says while it lasts, on the window the operation runs in (the program shows it where
// it shows an operation's state). Nested notices: the innermost shows; the end of the last one
// clears it.
class WaitNotice {
public:
    explicit WaitNotice(const QString& text);
    ~WaitNotice();
    WaitNotice(const WaitNotice&) = delete;
    WaitNotice& operator=(const WaitNotice&) = delete;

private:
    QString previous_;
    bool active_ = false;
};
// The program's place for the notice: it is given the text, or an empty one when the wait ends.
// One presenter; an empty function removes it.
void SetNoticePresenter(std::function<void(const QString&)> presenter);

} // namespace inputgate
