#include "common/input_gate.h"

#include <QApplication>
#include <QEvent>
#include <QEventLoop>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QPointer>
#include <QSinglePointEvent>
#include <QStyleHints>
#include <QThread>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <algorithm>
#include <optional>
#include <utility>
#include <vector>

namespace inputgate {

namespace {

// A press of a mouse button as the window system stamped it.
struct Press {
    ulong time = 0;
    QPointF position;
    Qt::MouseButton button = Qt::NoButton;
};

// An operation under way. The windows that were up when it began: one it opens takes input (a
// question, a file dialog, a list in it), these do not (the window it runs in, an operation run
// from a dialog). The dialog and the popup on top then tell an operation run from a dialog.
struct Level {
    std::vector<QPointer<QWidget>> shown;
    QPointer<QWidget> modal;
    QPointer<QWidget> popup;
    // The queued input is taken at its end (a plain operation, or one that called the register).
    bool flush = false;
    // The press of the click that started it (none when a timer or a key did).
    std::optional<Press> press;
};

struct State {
    // Operations under way, outermost first.
    std::vector<Level> levels;
    bool flushing = false;
    // Input waiting when a dialog is about to show is taken and dropped.
    int draining = 0;
    // The last press the window system delivered, and the press that started the last operation
    // that ended: the second press of its double click does nothing.
    std::optional<Press> lastPress;
    std::optional<Press> ended;
    // The events delivered since the last press or release are the click's own: an operation
    // that begins now was started by that click, not by a timer or a key.
    bool clicked = false;
    // The buttons whose release goes with a press that was dropped as a double click's second.
    Qt::MouseButtons releaseDropped;
    // A call was answered since the last request began.
    bool answered = false;
    // Unbroken stretches of requests under way.
    int unbroken = 0;
    // The window's messages processed in the middle of an operation (its pace, a wait).
    int midway = 0;
    bool closeRequested = false;
    std::vector<QPointer<QWidget>> allowed;
    std::optional<std::chrono::steady_clock::time_point> lastProcessed;
    Clock clock;
    std::function<void()> before;
    std::function<void()> after;
    std::function<void(const QString&)> presenter;
    QString notice;
    bool installed = false;
};

State& state()
{
    static State s;
    return s;
}

bool onMainThread()
{
    const QCoreApplication* app = QCoreApplication::instance();
    return app && QThread::currentThread() == app->thread();
}

std::chrono::steady_clock::time_point now()
{
    const Clock& clock = state().clock;
    return clock ? clock() : std::chrono::steady_clock::now();
}

bool isUserInput(QEvent::Type type)
{
    switch (type) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::NonClientAreaMouseButtonPress:
    case QEvent::NonClientAreaMouseButtonRelease:
    case QEvent::NonClientAreaMouseButtonDblClick:
    case QEvent::Wheel:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
    case QEvent::Shortcut:
    case QEvent::InputMethod:
    case QEvent::ContextMenu:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::TouchCancel:
    case QEvent::TabletPress:
    case QEvent::TabletRelease:
    case QEvent::DragEnter:
    case QEvent::DragMove:
    case QEvent::Drop: return true;
    default: return false;
    }
}

// The widget of a top-level window.
QWidget* widgetOf(const QWindow* window)
{
    const QWidgetList tops = QApplication::topLevelWidgets();
    const auto it = std::find_if(tops.begin(), tops.end(), [window](QWidget* w) { return w->windowHandle() == window; });
    return it == tops.end() ? nullptr : *it;
}

// The widget an input event is for: the receiver itself, or for an event to a window (as the
// window system hands it over) the widget under the pointer or the focused one.
QWidget* targetOf(QObject* receiver, QEvent* event)
{
    if (auto* w = qobject_cast<QWidget*>(receiver))
        return w;
    auto* window = qobject_cast<QWindow*>(receiver);
    QWidget* top = window ? widgetOf(window) : nullptr;
    if (!top)
        return nullptr;
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::Wheel: {
        QWidget* child = top->childAt(static_cast<QSinglePointEvent*>(event)->position().toPoint());
        return child ? child : top;
    }
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
    case QEvent::InputMethod: {
        QWidget* focus = QApplication::focusWidget();
        return focus && focus->window() == top ? focus : top;
    }
    default: return top;
    }
}

bool takesInput(QObject* receiver, QEvent* event)
{
    State& s = state();
    QWidget* target = targetOf(receiver, event);
    if (!target)
        return false;
    // A window the innermost operation opened (a question, a file dialog, a list in it).
    const Level& level = s.levels.back();
    QWidget* window = target->window();
    if (std::find(level.shown.begin(), level.shown.end(), window) == level.shown.end())
        return true;
    return std::any_of(s.allowed.begin(), s.allowed.end(), [target](const QPointer<QWidget>& w) {
        return w && (w == target || w->isAncestorOf(target));
    });
}

// The second press of a double click whose first press started an operation that has ended: it
// does nothing, however quick the operation was, and neither does its release. The window system
// stamps and places a press; a press within the double-click interval of that first one and in the
// same place is that second press (Qt makes a double click of the same). Seen as the window system
// hands the press to a window, before any widget sees it.
bool secondPress(QObject* receiver, QEvent* event)
{
    if (!event->spontaneous() || !qobject_cast<QWindow*>(receiver))
        return false;
    State& s = state();
    const QEvent::Type type = event->type();
    const bool release = type == QEvent::MouseButtonRelease || type == QEvent::NonClientAreaMouseButtonRelease;
    const bool press = type == QEvent::MouseButtonPress || type == QEvent::MouseButtonDblClick ||
                       type == QEvent::NonClientAreaMouseButtonPress ||
                       type == QEvent::NonClientAreaMouseButtonDblClick;
    if (!press && !release) {
        if (type == QEvent::KeyPress)
            s.clicked = false;
        return false;
    }
    s.clicked = true;
    const auto* mouse = static_cast<QMouseEvent*>(event);
    if (release) {
        if (!s.releaseDropped.testFlag(mouse->button()))
            return false;
        s.releaseDropped.setFlag(mouse->button(), false);
        return true;
    }
    const Press now{mouse->timestamp(), mouse->globalPosition(), mouse->button()};
    s.lastPress = now;
    if (!s.ended)
        return false;
    const QStyleHints* hints = QGuiApplication::styleHints();
    const Press& first = *s.ended;
    // Stamps of another clock than the first press's (an earlier one) are no double click.
    const bool inTime = now.time >= first.time && now.time - first.time < ulong(hints->mouseDoubleClickInterval());
    const bool inPlace = (now.position - first.position).manhattanLength() <= hints->mouseDoubleClickDistance();
    if (now.button != first.button || !inTime || !inPlace) {
        s.ended.reset();
        return false;
    }
    s.releaseDropped.setFlag(now.button);
    return true;
}

class Gate : public QObject {
public:
    explicit Gate(QObject* parent) : QObject(parent) {}

    bool eventFilter(QObject* receiver, QEvent* event) override
    {
        State& s = state();
        const QEvent::Type type = event->type();
        if (s.draining > 0 && isUserInput(type))
            return true;
        if (type == QEvent::Timer || type == QEvent::MetaCall || type == QEvent::SockAct)
            s.clicked = false;
        if (secondPress(receiver, event))
            return true;
        if (s.levels.empty())
            return false;
        if (type == QEvent::Close) {
            // The user closing a window: the waits end on it; the close itself goes on.
            if (event->spontaneous() && !takesInput(receiver, event))
                s.closeRequested = true;
            return false;
        }
        return isUserInput(type) && !takesInput(receiver, event);
    }
};

void present(const QString& text)
{
    State& s = state();
    if (s.presenter)
        s.presenter(text);
}

void processNow()
{
    State& s = state();
    // Already processing them (a handler run from them calls the register): not again inside.
    if (s.midway > 0)
        return;
    const Operation op;
    if (s.before)
        s.before();
    ++s.midway;
    QCoreApplication::processEvents();
    --s.midway;
    if (s.after)
        s.after();
    // Measured from the end of the processing: the operation gets its time between two of them.
    s.lastProcessed = now();
}

} // namespace

void Install()
{
    State& s = state();
    if (s.installed || !onMainThread())
        return;
    s.installed = true;
    // Installed last, it sees each event before the application's other filters; it goes with
    // the application.
    QCoreApplication* app = QCoreApplication::instance();
    app->installEventFilter(new Gate(app));
}

Operation::Operation(Kind kind)
{
    if (!onMainThread())
        return;
    Install();
    State& s = state();
    active_ = true;
    if (s.levels.empty()) {
        s.closeRequested = false;
        s.answered = false;
        // The loop that started the operation has just processed the window's messages.
        s.lastProcessed = now();
    }
    Level level{{},
                QApplication::activeModalWidget(),
                QApplication::activePopupWidget(),
                kind == Explicit,
                s.clicked ? s.lastPress : std::nullopt};
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible())
            level.shown.emplace_back(w);
    s.levels.push_back(std::move(level));
}

Operation::~Operation()
{
    if (!active_)
        return;
    State& s = state();
    const Level level = s.levels.back();
    // The outermost operation of its window: the first, or the first one run from a dialog.
    const bool outermost = s.levels.size() == 1 || s.levels[s.levels.size() - 2].modal != level.modal ||
                           s.levels[s.levels.size() - 2].popup != level.popup;
    if (level.flush && outermost && !s.flushing) {
        // What the user did while a call held the window waits in the queue: it is taken now,
        // while the gate still drops it.
        s.flushing = true;
        try {
            QCoreApplication::processEvents();
        } catch (...) {
        }
        s.flushing = false;
    }
    s.levels.pop_back();
    if (level.flush && !outermost)
        s.levels.back().flush = true;
    // The press that started it: the second press of its double click, still to come when the
    // operation was quick, does nothing.
    if (level.flush && outermost && level.press)
        s.ended = level.press;
}

AllowInput::AllowInput(QWidget* widget)
{
    if (!widget || !onMainThread())
        return;
    widget_ = widget;
    state().allowed.emplace_back(widget);
}

AllowInput::~AllowInput()
{
    if (!widget_)
        return;
    auto& allowed = state().allowed;
    // The latest entry of this widget (entries nest); gone widgets go with it.
    for (auto it = allowed.end(); it != allowed.begin();) {
        --it;
        if (*it == widget_) {
            allowed.erase(it);
            break;
        }
    }
    std::erase_if(allowed, [](const QPointer<QWidget>& w) { return !w; });
}

void AfterCall()
{
    if (!onMainThread())
        return;
    State& s = state();
    if (s.levels.empty())
        return;
    s.levels.back().flush = true;
    s.answered = true;
}

void BeforeRequest()
{
    if (!onMainThread())
        return;
    State& s = state();
    if (!s.answered || s.levels.empty() || s.unbroken > 0)
        return;
    s.answered = false;
    ProcessEvents();
}

Unbroken::Unbroken()
{
    if (!onMainThread())
        return;
    active_ = true;
    ++state().unbroken;
}

Unbroken::~Unbroken()
{
    if (active_)
        --state().unbroken;
}

void ProcessEvents()
{
    if (!onMainThread())
        return;
    State& s = state();
    if (s.lastProcessed && now() - *s.lastProcessed < kPace)
        return;
    processNow();
}

void SetClock(Clock clock)
{
    State& s = state();
    s.clock = std::move(clock);
    s.lastProcessed.reset();
}

void SetProcessingHooks(std::function<void()> before, std::function<void()> after)
{
    State& s = state();
    s.before = std::move(before);
    s.after = std::move(after);
}

void Wait(std::chrono::milliseconds time)
{
    if (!onMainThread())
        return;
    const Operation operation;
    QEventLoop loop;
    QTimer::singleShot(time, &loop, &QEventLoop::quit);
    State& s = state();
    ++s.midway;
    loop.exec();
    --s.midway;
}

void DropWaitingInput()
{
    if (!onMainThread())
        return;
    Install();
    State& s = state();
    ++s.draining;
    try {
        QCoreApplication::processEvents();
    } catch (...) {
    }
    --s.draining;
}

bool Midway() { return onMainThread() && state().midway > 0; }

bool CloseRequested() { return onMainThread() && state().closeRequested; }

WaitNotice::WaitNotice(const QString& text)
{
    if (!onMainThread())
        return;
    State& s = state();
    active_ = true;
    previous_ = std::exchange(s.notice, text);
    present(text);
}

WaitNotice::~WaitNotice()
{
    if (!active_)
        return;
    State& s = state();
    s.notice = previous_;
    try {
        present(previous_);
    } catch (...) {
        // The notice stays as it was shown; the wait is over all the same.
    }
}

void SetNoticePresenter(std::function<void(const QString&)> presenter) { state().presenter = std::move(presenter); }

} // namespace inputgate
