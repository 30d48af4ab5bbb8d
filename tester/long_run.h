#pragma once
// LongRun: one long run of a page on the main thread (a listing over hundreds of driver calls, a
// print run, a generator, an export). The run keeps the window alive by processing window
// messages between its steps, at a bounded pace (see processEvents), and can be stopped:
//
//     LongRun run_{this};                                  // a member of the page
//     run_.setStyle({Memo, btnStop});                      // once the controls exist
//
//     void TfmX::btnReadAllClick() { run_.run([this] { AddAllRegisters(); }); }
//     void TfmX::btnStopClick() { run_.stop(); }
//     ... in the listing, per step: run_.checkStop(); <driver call>; <line>; run_.processEvents();
//
// A run: the page's bracket (every button off, back on at the end whatever happens), only the
// stop button on, the stop flag cleared; then the body. The bracket is an operation under way
// (common/input_gate.h): the stop button is the only input the run takes, any other click or key
// meanwhile is dropped. A silent abort ends the body: its message becomes the memo's last line
// ("<Прервано пользователем>", an error line, "Operation aborted"); any other exception passes on
// to the slot's guard. A body that ran to its end leaves the memo's caret at the start. One run at
// a time in the whole program: a start while any run is on starts nothing and tells the user which
// run is on and how to end it (busyText). Closing the page or the window that holds it sets the
// stop flag. (A page outlives its runs: pages are destroyed with the main window after the event
// loop, and processing messages deletes nothing, since deferred deletes wait for the loop that
// posted them.)

#include "common/input_gate.h"

#include <QPointer>
#include <QString>

#include <chrono>
#include <functional>

class QPlainTextEdit;
class QPushButton;
class QWidget;
class TPage;

// "Выполняется операция на странице "<caption>". Новая операция не начата: остановите ее кнопкой
// "<stop button>" или дождитесь ее окончания." (without a stop button, or with one that is off:
// "... Новая операция не начата: дождитесь ее окончания.").
QString BusyText(const QWidget* page, const QPushButton* stopButton);

// A page's run on a worker thread, on the books from its start until its end has been reported,
// so that what must wait for it is refused with its page and stop button (RunningOperationText).
void WorkerRunStarted(const QWidget* page, const QPushButton* stopButton);
void WorkerRunEnded(const QWidget* page);
// BusyText of the run on now: the main-thread run, else the first page's worker run; empty when
// none is on.
QString RunningOperationText();

class LongRun {
public:
    // What the pages' runs do differently.
    struct Style {
        // The memo the run writes into: the end line of a stopped or failed run is appended to
        // it and a finished run puts its caret at the start. None: a run ends without a word
        // (a print run whose memo is its input).
        QPlainTextEdit* memo = nullptr;
        // The stop button ("Прервать"): the only button on during the run.
        QPushButton* stopButton = nullptr;
        // The stop button off but during a run (true), or on with every other button of the
        // page after a run (false).
        bool stopButtonOffAfter = true;
    };

    explicit LongRun(TPage* page) : page_(page) {}
    ~LongRun();
    LongRun(const LongRun&) = delete;
    LongRun& operator=(const LongRun&) = delete;

    // Once the controls exist; a stop button that is off but during a run goes off now, and stays
    // off whatever else turns the page's buttons on (another handler's bracket) until a run.
    void setStyle(const Style& style);

    // Runs the body as described above; false while any run is on, with busyText of that run
    // in a warning.
    bool run(const std::function<void()>& body);
    // The run's page and how to end it: "Выполняется операция на странице "<caption>". Новая
    // операция не начата: остановите ее кнопкой "<stop button>" или дождитесь ее окончания."
    // (without a stop button: "... Новая операция не начата: дождитесь ее окончания.").
    QString busyText() const;
    // The stop button's handler: the run ends at its next stop check. The stop button goes off
    // for the rest of the run, which may still wait (a document's cancel waiting for the printer):
    // it has done what it does.
    void stop();
    // Whether the stop button (or a close) asked the run to end: for runs that end in their own
    // way rather than through checkStop.
    bool stopRequested() const { return stopFlag_; }
    bool running() const { return running_; }
    // True while any page's run is on.
    static bool anyRunning();

    // Between the steps of a run: ends it with "<Прервано пользователем>" when the stop flag is
    // set.
    void checkStop() const;
    // Processes pending window messages (the stop button and the window stay alive; the user's
    // other input is dropped), unless they were processed less than kPace ago: painting a window
    // costs far more than a step of a run, so a run shown on screen keeps its pace, and a stop
    // acts within kPace plus the call in progress. A run starts its pace when it starts (the loop
    // that started it has just processed them). The requests to the register do the same on their
    // own (common/request_hooks.h), so a run stays live between its calls.
    static void processEvents();
    static constexpr std::chrono::milliseconds kPace = inputgate::kPace;
    // The clock the pace is measured on, which also times the operations (SetSteadyClock); an
    // empty one restores the steady clock (tests drive the pace with a clock of their own).
    using Clock = std::function<std::chrono::steady_clock::time_point()>;
    static void setClock(Clock clock);
    // processEvents, then checkStop.
    void step() const;

private:
    class CloseWatcher;
    class StopButtonGuard;

    TPage* page_;
    Style style_;
    QPointer<StopButtonGuard> guard_;
    bool stopFlag_ = false;
    bool running_ = false;
};
