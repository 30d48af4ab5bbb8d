#include "common/input_gate.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QCursor>
#include <QDialog>
#include <QEvent>
#include <QEventLoop>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QPointer>
#include <QSinglePointEvent>
#include <QStyleHints>
#include <QTextEdit>
#include <QThread>
#include <QTimer>
#include <QToolButton>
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

// A key as the user pressed it: the decision taken at its first sighting (its shortcut check,
// else its press to the window) holds for the rest of its delivery (the press to the window, then
// to the focused widget and its parents).
struct KeySeen {
    int key = 0;
    ulong stamp = 0;
    bool autoRepeat = false;
    const QEvent* press = nullptr;
    // Seen as the shortcut check so far: the press itself is still to come.
    bool overrideOnly = false;
    bool drop = false;
};

// A key let go, as the window system stamped it.
struct KeyRelease {
    int key = 0;
    ulong stamp = 0;
};

// A key that answers or presses: when it was last taken.
struct Activation {
    int key = 0;
    Qt::KeyboardModifiers modifiers;
    std::chrono::steady_clock::time_point at;
};

// A widget whose pointer an operation changed, and the pointer it had of its own before.
struct Pointer {
    QPointer<QWidget> widget;
    std::optional<QCursor> own;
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
    // The last press was dropped: Qt's double click made of it goes too.
    bool pressDropped = false;
    // The events delivered since the last press or release are the click's own: an operation
    // that begins now was started by that click, not by a timer or a key.
    bool clicked = false;
    // The buttons whose release goes with a press that was dropped (a double click's second, a
    // click on a window in its first moment).
    Qt::MouseButtons releaseDropped;
    // The key being delivered, the keys whose press was dropped (their release goes too), and the
    // last key that answered or pressed.
    std::optional<KeySeen> key;
    std::optional<KeyRelease> lastRelease;
    std::vector<int> keysDropped;
    std::optional<Activation> activation;
    // The first moment of a dialog or page on screen: from here, for the double-click interval,
    // while the dialog is up (a page's lasts its time).
    std::optional<std::chrono::steady_clock::time_point> settleFrom;
    QPointer<QWidget> settleDialog;
    bool settleOnDialog = false;
    // A dialog shown and not yet on screen, since when.
    QPointer<QWindow> awaitingExpose;
    std::chrono::steady_clock::time_point shownAt;
    // A page shown during an operation: its first moment starts when the operation ends.
    bool presentAtEnd = false;
    // The busy pointer: when the operation's time started to count, the timer that shows it, the
    // widgets that show it (and the stop buttons that keep the arrow).
    std::chrono::steady_clock::time_point busySince;
    QPointer<QTimer> busyTimer;
    std::vector<Pointer> pointers;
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

std::chrono::milliseconds doubleClickInterval()
{
    return std::chrono::milliseconds(QGuiApplication::styleHints()->mouseDoubleClickInterval());
}

// A dialog shown and not on screen yet: this long at most before its first moment counts anyway
// (a window system that never tells).
constexpr std::chrono::milliseconds kExposeBound{1000};

bool settling()
{
    State& s = state();
    const auto t = std::chrono::steady_clock::now();
    if (s.awaitingExpose && t - s.shownAt < kExposeBound)
        return true;
    if (!s.settleFrom)
        return false;
    // A dialog closed in its first moment has no first moment left.
    if (s.settleOnDialog && (!s.settleDialog || !s.settleDialog->isVisible()))
        return false;
    return t - *s.settleFrom < doubleClickInterval();
}

// The first moment of a dialog (`dialog`) or of a page (none) starts now.
void startSettling(QWidget* dialog = nullptr)
{
    State& s = state();
    s.settleFrom = std::chrono::steady_clock::now();
    s.settleDialog = dialog;
    s.settleOnDialog = dialog != nullptr;
}

// An edit the user types into (a line, a spin box, a memo, an editable list box); `lines` asks
// for one that takes Enter as a new line.
bool editsText(const QWidget* w, bool lines = false)
{
    if (!w)
        return false;
    if (const auto* memo = qobject_cast<const QPlainTextEdit*>(w))
        return !memo->isReadOnly();
    if (const auto* memo = qobject_cast<const QTextEdit*>(w))
        return !memo->isReadOnly();
    if (lines)
        return false;
    if (const auto* line = qobject_cast<const QLineEdit*>(w))
        return !line->isReadOnly();
    if (const auto* spin = qobject_cast<const QAbstractSpinBox*>(w))
        return !spin->isReadOnly();
    if (const auto* combo = qobject_cast<const QComboBox*>(w))
        return combo->isEditable();
    return false;
}

bool isModifierKey(int key)
{
    return key == Qt::Key_Alt || key == Qt::Key_Control || key == Qt::Key_Shift || key == Qt::Key_Meta ||
           key == Qt::Key_AltGr || key == Qt::Key_CapsLock;
}

// A key that answers a question, presses a button or moves a page: Enter (but into a memo),
// Escape, Space (but into an edit), a mnemonic.
bool activates(const QKeyEvent* key, const QWidget* focus)
{
    switch (key->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter: return !editsText(focus, true);
    case Qt::Key_Escape: return true;
    case Qt::Key_Space: return !editsText(focus);
    default:
        return !isModifierKey(key->key()) &&
               (key->modifiers() & (Qt::AltModifier | Qt::ControlModifier)) == Qt::AltModifier;
    }
}

// Whether a held key's repeat goes on: it moves the caret, the focus or the line of a list and
// types into an edit, and presses, answers or moves nothing.
bool repeatTakes(const QKeyEvent* key, const QWidget* focus)
{
    if (activates(key, focus))
        return false;
    switch (key->key()) {
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
    case Qt::Key_Home:
    case Qt::Key_End:
    case Qt::Key_Tab:
    case Qt::Key_Backtab: return true;
    case Qt::Key_Backspace:
    case Qt::Key_Delete: return editsText(focus);
    default: break;
    }
    const QString text = key->text();
    const bool plain = (key->modifiers() & (Qt::AltModifier | Qt::ControlModifier | Qt::MetaModifier)) == 0;
    return plain && !text.isEmpty() && text.at(0).isPrint() && editsText(focus);
}

// What becomes of a key the user pressed: dropped in the first moment of a dialog or page, when it
// is a held key's repeat that would press something, and when it is the second of two presses of
// a key that answers or presses within the double-click interval.
bool dropsKey(const QKeyEvent* key, bool repeat)
{
    State& s = state();
    if (settling())
        return true;
    const QWidget* focus = QApplication::focusWidget();
    if (repeat)
        return !repeatTakes(key, focus);
    if (!activates(key, focus)) {
        // Another key between two Enters: the second is meant.
        if (!isModifierKey(key->key()))
            s.activation.reset();
        return false;
    }
    const auto t = std::chrono::steady_clock::now();
    const Qt::KeyboardModifiers modifiers = key->modifiers() & ~Qt::KeypadModifier;
    if (s.activation && s.activation->key == key->key() && s.activation->modifiers == modifiers &&
        t - s.activation->at < doubleClickInterval())
        return true;
    s.activation = Activation{key->key(), modifiers, t};
    return false;
}

// A key on its way from the window system: its shortcut check (sent first, to the focused
// widget), its press to the window, then to the focused widget and its parents, its release.
// Whether it is dropped is decided once, at its first sighting, for all of them.
bool dropKeyEvent(QObject* receiver, QEvent* event)
{
    if (!event->spontaneous())
        return false;
    State& s = state();
    const auto* key = static_cast<QKeyEvent*>(event);
    // The window system hands a key to a window, which hands it on to the focused widget (and a
    // press on to its parents): the same event again. A key that no window saw first was made by
    // the program itself.
    const bool handedOn = !qobject_cast<QWindow*>(receiver);
    const auto same = [&](bool shortcut) {
        return s.key && s.key->key == key->key() && s.key->stamp == key->timestamp() &&
               s.key->autoRepeat == key->isAutoRepeat() && s.key->overrideOnly == shortcut;
    };
    const auto decide = [&](bool shortcut) {
        // The keyboard's repeat comes as a release and a press stamped alike; Qt marks them as a
        // repeat only when it finds the press already waiting behind the release.
        const bool repeat = key->isAutoRepeat() || (s.lastRelease && s.lastRelease->key == key->key() &&
                                                     s.lastRelease->stamp == key->timestamp());
        s.key = KeySeen{key->key(), key->timestamp(), key->isAutoRepeat(), event, shortcut, dropsKey(key, repeat)};
    };
    switch (event->type()) {
    case QEvent::ShortcutOverride: {
        if (!handedOn)
            decide(true);
        else if (!(same(true) && s.key->press == event))
            return false;
        if (!s.key->drop)
            return false;
        // Taken by the focused widget, as far as the shortcuts know: none is triggered. The press
        // that follows is dropped.
        event->accept();
        return true;
    }
    case QEvent::KeyPress: {
        if (!handedOn && same(true)) {
            // The press of the key whose shortcut check was just seen.
            s.key->overrideOnly = false;
            s.key->press = event;
        } else if (!handedOn) {
            decide(false);
        } else if (!(same(false) && s.key->press == event)) {
            return false;
        }
        if (!s.key->drop)
            return false;
        if (std::find(s.keysDropped.begin(), s.keysDropped.end(), key->key()) == s.keysDropped.end())
            s.keysDropped.push_back(key->key());
        return true;
    }
    case QEvent::KeyRelease: {
        if (handedOn)
            return false;
        s.lastRelease = KeyRelease{key->key(), key->timestamp()};
        const auto it = std::find(s.keysDropped.begin(), s.keysDropped.end(), key->key());
        if (it == s.keysDropped.end())
            return false;
        // A held key's repeat comes as a release and a press: the key is still down.
        if (!key->isAutoRepeat())
            s.keysDropped.erase(it);
        return true;
    }
    default: return false;
    }
}

// A push or tool button a click presses once (not a check box, a toggle or a button that repeats
// while held).
bool pressesButton(QObject* receiver, QEvent* event)
{
    QWidget* target = targetOf(receiver, event);
    auto* button = qobject_cast<QAbstractButton*>(target);
    if (!button || !(qobject_cast<QPushButton*>(button) || qobject_cast<QToolButton*>(button)))
        return false;
    return button->isEnabled() && !button->isCheckable() && !button->autoRepeat();
}

// Whether a press is the second of a double click whose first press: within the double-click
// interval of it and in its place, as the window system stamps and places them (Qt makes a double
// click of the same).
bool secondOf(const Press& first, const Press& now)
{
    const QStyleHints* hints = QGuiApplication::styleHints();
    // Stamps of another clock than the first press's (an earlier one) are no double click.
    const bool inTime = now.time >= first.time && now.time - first.time < ulong(hints->mouseDoubleClickInterval());
    const bool inPlace = (now.position - first.position).manhattanLength() <= hints->mouseDoubleClickDistance();
    return now.button == first.button && inTime && inPlace;
}

// The pointer's input as the window system hands it to a window, before any widget sees it. A
// press does nothing, and neither does its release, when it comes in the first moment of a dialog
// or page, or when it is the second press of a double click whose first press pressed a push or
// tool button or started an operation that has ended (however quick the operation was). The wheel
// or a touch does nothing in a window's first moment either.
bool dropPointer(QObject* receiver, QEvent* event)
{
    if (!event->spontaneous() || !qobject_cast<QWindow*>(receiver))
        return false;
    State& s = state();
    const QEvent::Type type = event->type();
    const bool release = type == QEvent::MouseButtonRelease || type == QEvent::NonClientAreaMouseButtonRelease;
    const bool doubleClick = type == QEvent::MouseButtonDblClick || type == QEvent::NonClientAreaMouseButtonDblClick;
    const bool press = type == QEvent::MouseButtonPress || type == QEvent::NonClientAreaMouseButtonPress;
    if (!press && !release && !doubleClick) {
        if (type == QEvent::KeyPress)
            s.clicked = false;
        const bool key = type == QEvent::KeyPress || type == QEvent::KeyRelease || type == QEvent::ShortcutOverride;
        return !key && isUserInput(type) && settling();
    }
    s.clicked = true;
    const auto* mouse = static_cast<QMouseEvent*>(event);
    if (release) {
        if (!s.releaseDropped.testFlag(mouse->button()))
            return false;
        s.releaseDropped.setFlag(mouse->button(), false);
        return true;
    }
    // Qt's double click comes right after the press it makes one of: it goes where that press went.
    if (doubleClick) {
        if (s.pressDropped)
            s.releaseDropped.setFlag(mouse->button());
        return s.pressDropped;
    }
    const Press now{mouse->timestamp(), mouse->globalPosition(), mouse->button()};
    s.lastPress = now;
    s.pressDropped = settling() || (s.ended && secondOf(*s.ended, now));
    if (s.pressDropped) {
        s.releaseDropped.setFlag(now.button);
        return true;
    }
    s.ended.reset();
    // A click between two Enters: the second is meant.
    s.activation.reset();
    // A button pressed: the second press of its double click is no second press.
    if (pressesButton(receiver, event))
        s.ended = now;
    return false;
}

// The busy pointer over the windows the operation runs in, the arrow over its stop buttons; not
// while a dialog it opened is up (the user answers there).
void showBusy()
{
    State& s = state();
    if (s.levels.empty() || !s.pointers.empty() || QApplication::activeModalWidget() != s.levels.front().modal)
        return;
    const auto point = [&s](QWidget* w, Qt::CursorShape shape) {
        s.pointers.push_back(
            {w, w->testAttribute(Qt::WA_SetCursor) ? std::optional<QCursor>(w->cursor()) : std::nullopt});
        w->setCursor(shape);
    };
    for (const QPointer<QWidget>& w : s.levels.front().shown)
        if (w && w->isVisible())
            point(w, Qt::WaitCursor);
    for (const QPointer<QWidget>& w : s.allowed)
        if (w)
            point(w, Qt::ArrowCursor);
}

// Every pointer back as it was.
void hideBusy()
{
    State& s = state();
    // The last change first: a widget changed twice gets its own pointer back.
    for (auto it = s.pointers.rbegin(); it != s.pointers.rend(); ++it) {
        if (!it->widget)
            continue;
        if (it->own)
            it->widget->setCursor(*it->own);
        else
            it->widget->unsetCursor();
    }
    s.pointers.clear();
}

// The operation's time counts from now: the busy pointer shows once it has lasted kBusyAfter.
void restartBusyClock()
{
    State& s = state();
    if (s.levels.empty())
        return;
    if (!s.busyTimer) {
        auto* timer = new QTimer(QCoreApplication::instance());
        timer->setSingleShot(true);
        QObject::connect(timer, &QTimer::timeout, timer, [] { showBusy(); });
        s.busyTimer = timer;
    }
    s.busyTimer->start(kBusyAfter);
}

// A dialog that shows (a question, a file dialog, a form) starts its first moment when it is on
// screen; the busy pointer goes while it is up, and the operation's time counts anew once it has
// closed.
void watchWindows(QObject* receiver, QEvent* event)
{
    State& s = state();
    switch (event->type()) {
    case QEvent::Show:
    case QEvent::Hide: {
        auto* dialog = qobject_cast<QDialog*>(receiver);
        if (!dialog || !dialog->isWindow())
            return;
        if (event->type() == QEvent::Show) {
            s.awaitingExpose = dialog->windowHandle();
            s.shownAt = std::chrono::steady_clock::now();
            startSettling(dialog);
            hideBusy();
        } else {
            if (s.awaitingExpose && s.awaitingExpose == dialog->windowHandle())
                s.awaitingExpose = nullptr;
            restartBusyClock();
        }
        return;
    }
    case QEvent::Expose:
        if (s.awaitingExpose && receiver == s.awaitingExpose && s.awaitingExpose->isExposed()) {
            s.awaitingExpose = nullptr;
            if (s.settleDialog)
                startSettling(s.settleDialog);
        }
        return;
    default: return;
    }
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
        watchWindows(receiver, event);
        if ((type == QEvent::ShortcutOverride || type == QEvent::KeyPress || type == QEvent::KeyRelease) &&
            dropKeyEvent(receiver, event))
            return true;
        if (type == QEvent::Shortcut && settling())
            return true;
        if (dropPointer(receiver, event))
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
    if (s.levels.size() == 1)
        restartBusyClock();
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
    if (s.levels.empty()) {
        if (s.busyTimer)
            s.busyTimer->stop();
        hideBusy();
        // A page it showed is seen from now.
        if (s.presentAtEnd) {
            s.presentAtEnd = false;
            startSettling();
        }
    }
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

void Presented()
{
    if (!onMainThread())
        return;
    State& s = state();
    startSettling();
    if (!s.levels.empty())
        s.presentAtEnd = true;
}

bool Settling() { return onMainThread() && settling(); }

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
