/*
 * Supplies the pieces a sweep uses around each button press: the troubles put on the emulated
 * register, bad text fed into inputs, scripted dialog answers, and an application-wide filter that
 * closes modal windows. press() ties them together. It records the enabled buttons and the dialogs
 * shown so far, applies the trouble, and clicks while a zero-interval timer stops main-thread
 * runs. It then waits in bounded event rounds for the buttons to come back, lifts the trouble, and
 * checks layout, message boxes, driver calls and settings. wheelFindings turns the wheel over each
 * value input, and setCurrentPress names the press for the crash report written to stderr.
 */
#include "tests/sweep/sweep_support.h"

#include "platform/emulator/emulator_control.h"
#include "tester/long_run.h"
#include "tests/support/wheel.h"

#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSettings>
#include <QTimer>
#include <QValidator>

#include <csignal>
#include <cstdio>
#include <cstring>
#include <exception>
#include <unistd.h>

namespace sweep {

using emu::EmulatorControl;
using Kind = testsupport::ScriptedDialogs::Kind;

const std::vector<Trouble>& troubles()
{
    using K = Trouble::Kind;
    // The device codes the pages give meanings, one negative code and one no page knows.
    static const std::vector<Trouble> list = {
        {"normal", K::Normal, 0, {}},
        {"code 8", K::DeviceCode, 8, {}},
        {"code 51", K::DeviceCode, 51, {}},
        {"code 75", K::DeviceCode, 75, {}},
        {"code 80", K::DeviceCode, 80, {}},
        {"code 93", K::DeviceCode, 93, {}},
        {"code -1", K::DeviceCode, -1, {}},
        {"code 223", K::DeviceCode, 223, {}},
        {"component failure", K::ComponentFailure, 0, {}},
        {"letters", K::BadText, 0, QStringLiteral("abc где")},
        {"empty text", K::BadText, 0, QString()},
        {"30 digits", K::BadText, 0, QStringLiteral("123456789012345678901234567890")},
        {"NUL and a character outside Windows-1251", K::BadText, 0,
         QStringLiteral("12") + QChar(0) + QStringLiteral("3 \u6F22 \u20AC")},
    };
    return list;
}

// Inserts one DriverRecreated entry just before the first BadText entry: an entry goes in only
// when the last pushed one is not BadText. With the 13 troubles above, it lands between "component
// failure" and "letters", giving 14 entries.
const std::vector<Trouble>& pageTroubles()
{
    static const std::vector<Trouble> list = [] {
        std::vector<Trouble> out;
        for (const Trouble& t : troubles()) {
            if (t.kind == Trouble::Kind::BadText && (out.empty() || out.back().kind != Trouble::Kind::BadText))
                out.push_back({"driver freed and made anew", Trouble::Kind::DriverRecreated, 0, {}});
            out.push_back(t);
        }
        return out;
    }();
    return list;
}

void applyTrouble(const Trouble& t)
{
    // Lifting first keeps troubles from stacking, e.g. a code forced by the previous press staying
    // on under component failure; BadText and DriverRecreated put nothing on the emulator here.
    liftTrouble();
    if (t.kind == Trouble::Kind::DeviceCode)
        EmulatorControl::forceAll(t.code);
    else if (t.kind == Trouble::Kind::ComponentFailure)
        EmulatorControl::failAll(true);
}

void liftTrouble()
{
    EmulatorControl::clearForceAll();
    EmulatorControl::failAll(false);
}

int giveBadText(QWidget* root, const QString& text)
{
    int changed = 0;
    for (QLineEdit* edit : root->findChildren<QLineEdit*>()) {
        if (!edit->isEnabled() || edit->isReadOnly())
            continue;
        // The inner line edit of a read-only spin box can itself be writable, so the spin box's
        // own flag is checked through the edit's parent.
        if (auto* spin = qobject_cast<QAbstractSpinBox*>(edit->parentWidget()); spin && spin->isReadOnly())
            continue;
        // A spin box's own line edit carries the spin box's validation.
        if (const QValidator* v = edit->validator()) {
            // validate() takes the text by non-const reference and may change it, so a copy is
            // probed; only Invalid skips the field, and Intermediate text is given as a user could
            // leave it half typed.
            QString probe = text;
            int pos = 0;
            if (v->validate(probe, pos) == QValidator::Invalid)
                continue;
        }
        edit->setText(text);
        ++changed;
    }
    return changed;
}

const char* answerName(Answer a)
{
    switch (a) {
    case Answer::Accept: return "accepted";
    case Answer::Refuse: return "refused";
    case Answer::Cancel: return "cancelled";
    }
    // Reached only for a value outside the three enumerators.
    return "";
}

void setAnswers(testsupport::ScriptedDialogs& dialogs, Answer a, const QString& fileName)
{
    // Refuse still keeps the file name, so a refused question and a chosen file can meet in one
    // press; only Cancel empties it.
    dialogs.defaultQuestionAnswer = a == Answer::Accept;
    dialogs.defaultFileName = a == Answer::Cancel ? QString() : fileName;
}

// Installed on the application, the filter sees every object's events until this object is
// destroyed.
ModalCloser::ModalCloser() { qApp->installEventFilter(this); }

ModalCloser::~ModalCloser() { qApp->removeEventFilter(this); }

bool ModalCloser::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Show && watched->isWidgetType()) {
        auto* w = static_cast<QWidget*>(watched);
        // Matches any top-level dialog, modal or not, and any other modal window; the count and
        // class name are recorded when it is shown, before it closes.
        if (w->isWindow() && (w->isModal() || qobject_cast<QDialog*>(w))) {
            ++closed_;
            names_ << QString::fromLatin1(w->metaObject()->className());
            // The close runs later from the event loop, after the Show event is delivered; with w
            // as the timer's context, the call is dropped if w is destroyed first. reject() makes
            // a running exec() return Rejected.
            QTimer::singleShot(0, w, [w] {
                if (auto* d = qobject_cast<QDialog*>(w))
                    d->reject();
                else
                    w->close();
            });
        }
    }
    // Events are only watched, never consumed.
    return QObject::eventFilter(watched, event);
}

// Returns at once without a timer when the condition already holds, and checks it one last time
// after the last round.
bool processEventsUntil(const std::function<bool()>& condition, int rounds)
{
    if (condition())
        return true;
    // The 5 ms timer makes each WaitForMoreEvents round return even when nothing else happens, so
    // an idle wait lasts about rounds × 5 ms: roughly 200 ms for kWorkerRounds and 1 s for
    // kStopRounds.
    QTimer wake;
    wake.start(5);
    for (int i = 0; i < rounds && !condition(); ++i)
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
    return condition();
}

QSet<QPushButton*> enabledButtons(QWidget* root)
{
    QSet<QPushButton*> out;
    for (QPushButton* b : root->findChildren<QPushButton*>())
        if (b->isEnabled())
            out.insert(b);
    return out;
}

QStringList names(const QSet<QPushButton*>& buttons)
{
    QStringList out;
    for (const QPushButton* b : buttons)
        out << b->objectName();
    // Sorted because QSet iteration order is unspecified, which keeps findings comparable from run
    // to run.
    out.sort();
    return out;
}

namespace {

// Rounds of waiting for a worker to end by itself, then after it was asked to stop.
constexpr int kWorkerRounds = 40;
constexpr int kStopRounds = 200;

QString exceptionText(const std::exception_ptr& e)
{
    try {
        // Rethrowing the stored exception is the only way to learn its type and read what().
        std::rethrow_exception(e);
    } catch (const std::exception& x) {
        return QStringLiteral("exception out of the slot: %1").arg(QString::fromUtf8(x.what()));
    } catch (...) {
        return QStringLiteral("exception out of the slot (not a std::exception)");
    }
}

// Clicks the button; an exception that leaves the slot becomes a finding.
void click(QPushButton* b, QStringList& findings)
{
    try {
        b->click();
    } catch (...) {
        findings << exceptionText(std::current_exception());
    }
}

// The scroll areas round a widget, the innermost first.
QList<QScrollArea*> scrollAreasRound(QWidget* w)
{
    QList<QScrollArea*> out;
    for (QWidget* p = w->parentWidget(); p; p = p->parentWidget())
        if (auto* area = qobject_cast<QScrollArea*>(p))
            out << area;
    return out;
}

// What the user sees of the page round a button: the scroll positions round it and the
// button's place in its window.
QString placeOf(QWidget* button)
{
    QStringList parts;
    for (QScrollArea* area : scrollAreasRound(button))
        parts << QStringLiteral("%1 scrolled to %2,%3")
                     .arg(area->objectName())
                     .arg(area->horizontalScrollBar()->value())
                     .arg(area->verticalScrollBar()->value());
    // The button's top-left corner in its window's coordinates, so any shift of the layout shows
    // even when no scroll position changed.
    const QPoint at = button->mapTo(button->window(), QPoint(0, 0));
    parts << QStringLiteral("button at %1,%2").arg(at.x()).arg(at.y());
    return parts.join(QStringLiteral(", "));
}

// Lets the layouts that changes of the page asked for take place, as the window does before the
// user sees it.
void settleLayouts()
{
    // Repeated because handling one layout request can post others, e.g. for a parent; three
    // rounds is the fixed bound.
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        QCoreApplication::processEvents();
    }
}

// The user scrolls the button into view and clicks it, which gives it the focus.
void bringIntoView(QPushButton* button)
{
    settleLayouts();
    // Innermost area first, with zero margins, so each outer area scrolls to the area it contains.
    for (QScrollArea* area : scrollAreasRound(button))
        area->ensureWidgetVisible(button, 0, 0);
    button->setFocus(Qt::MouseFocusReason);
}

} // namespace

QStringList press(const PressContext& ctx)
{
    QStringList findings;
    QString placeBefore;
    // The place is recorded after the button is brought into view, so a later shift is measured
    // from what a user's click would leave.
    if (ctx.keepsPlace) {
        bringIntoView(ctx.button);
        placeBefore = placeOf(ctx.button);
    }
    // QPointer lets a press delete buttons: deleted ones turn null and drop out of offAgain.
    QList<QPointer<QPushButton>> before;
    for (QPushButton* b : enabledButtons(ctx.page))
        before << b;
    // Baseline index into the dialog log, so only this press's dialogs are read below.
    const int shownBefore = int(ctx.dialogs->shown().size());
    // Cleared so calledMethods() later holds only the calls made during this press.
    EmulatorControl::clearJournal();
    if (ctx.trouble)
        applyTrouble(*ctx.trouble);

    // A run on the main thread is stopped through its stop button, the only button it leaves
    // on, whenever the run lets the window's messages through.
    // A run stopped so says it to the user; that message is no refusal of the inputs.
    bool stopped = false;
    QTimer stopper;
    stopper.setInterval(0);
    // The zero-interval timer fires whenever a run's nested event loop lets events through. While
    // a run is going and the pressed button is off, every enabled button on the page is taken to
    // be the stop button and clicked. `stopped` marks that the run's own stop message is no
    // refusal of the inputs.
    QObject::connect(&stopper, &QTimer::timeout, [&] {
        // Once the run's bracket has turned the page's buttons off.
        if (LongRun::anyRunning() && !ctx.button->isEnabled())
            for (QPushButton* b : enabledButtons(ctx.page)) {
                stopped = true;
                click(b, findings);
            }
    });
    stopper.start();
    click(ctx.button, findings);
    // Stopped before the waits below, so they do not click stop buttons again.
    stopper.stop();

    // Buttons enabled before the press and off now, skipping deleted ones.
    auto offAgain = [&] {
        QSet<QPushButton*> off;
        for (const QPointer<QPushButton>& b : before)
            if (b && !b->isEnabled())
                off.insert(b);
        return off;
    };
    auto restored = [&] { return offAgain().isEmpty(); };
    try {
        if (!processEventsUntil(restored, kWorkerRounds)) {
            // A worker: the button pressed again, or the stop button that came on with it.
            QSet<QPushButton*> stops;
            // A pressed button that is on again toggles the worker; otherwise the candidates are
            // buttons enabled now that were not enabled before.
            if (ctx.button->isEnabled())
                stops.insert(ctx.button);
            else
                for (QPushButton* b : enabledButtons(ctx.page))
                    if (!before.contains(b))
                        stops.insert(b);
            for (QPushButton* b : stops)
                if (!restored()) { // not ended in the meantime: a second press would start it again
                    stopped = true;
                    click(b, findings);
                }
            // The result is not needed here: any button still off is reported below.
            processEventsUntil(restored, kStopRounds);
        }
    } catch (...) {
        findings << exceptionText(std::current_exception());
    }
    // Lifted before the checks, so restoring the emulator never depends on which findings arose.
    liftTrouble();
    if (ctx.keepsPlace && ctx.button) {
        settleLayouts();
        if (const QString placeAfter = placeOf(ctx.button); placeAfter != placeBefore)
            findings
                << QStringLiteral("the page moved under the pointer: %1 before, %2 after").arg(placeBefore, placeAfter);
    }
    if (const QSet<QPushButton*> off = offAgain(); !off.isEmpty())
        findings << QStringLiteral("buttons left off: %1").arg(names(off).join(QStringLiteral(", ")));

    QStringList messages;
    bool userError = false;
    bool fileChosen = false;
    // Only information, warning and error boxes count as messages. Two errors "первая" and
    // "вторая" give "2 message boxes: первая | вторая".
    for (qsizetype i = shownBefore; i < ctx.dialogs->shown().size(); ++i) {
        const auto& s = ctx.dialogs->shown()[i];
        if (s.kind == Kind::Information || s.kind == Kind::Warning || s.kind == Kind::Error)
            messages << s.text;
        userError = userError || s.kind == Kind::Error;
        fileChosen = fileChosen || s.kind == Kind::Open || s.kind == Kind::OpenMany || s.kind == Kind::Save;
    }
    if (messages.size() > 1)
        findings
            << QStringLiteral("%1 message boxes: %2").arg(messages.size()).arg(messages.join(QStringLiteral(" | ")));
    // A refusal of the inputs comes before any driver call (a file's contents are read later,
    // where the register's answers may decide what they must be).
    if (ctx.expectNoCallsOnUserError && userError && !fileChosen && !stopped) {
        // Checked only in bad-text mode, after an error, with no file dialog and no stop; any
        // journaled call then becomes a finding, e.g. "(Beep)".
        const QStringList calls = EmulatorControl::calledMethods();
        if (!calls.isEmpty())
            findings << QStringLiteral("the driver was called before the input was refused (%1): %2")
                            .arg(calls.join(QLatin1Char(' ')), messages.join(QStringLiteral(" | ")));
    }

    QString why;
    // A settings file is checked only when the context names one.
    if (!ctx.settingsFile.isEmpty() && !settingsReadable(ctx.settingsFile, &why))
        findings << QStringLiteral("settings file unreadable: ") + why;
    return findings;
}

namespace {

// The input the widget is or lies in whose value a wheel steps while it has the focus.
QWidget* valueInputOf(QWidget* w)
{
    // Walks up to and including the window. Scroll bars are sliders that move the page rather than
    // a value, so they are excluded; a spin box's inner line edit maps to the spin box.
    for (; w; w = w->isWindow() ? nullptr : w->parentWidget())
        if (qobject_cast<QComboBox*>(w) || qobject_cast<QAbstractSpinBox*>(w) ||
            (qobject_cast<QAbstractSlider*>(w) && !qobject_cast<QScrollBar*>(w)))
            return w;
    return nullptr;
}

QString valueOf(const QWidget* input)
{
    // The index is included so two items with the same text still differ.
    if (const auto* combo = qobject_cast<const QComboBox*>(input))
        return QStringLiteral("%1. %2").arg(combo->currentIndex()).arg(combo->currentText());
    if (const auto* spin = qobject_cast<const QAbstractSpinBox*>(input))
        return spin->text();
    // This cast holds only because valueInputOf admits combos, spin boxes and sliders that are not
    // scroll bars.
    return QString::number(static_cast<const QAbstractSlider*>(input)->value());
}

// The value inputs below the page, in walk order.
QList<QPointer<QWidget>> valueInputs(QWidget* page)
{
    QList<QPointer<QWidget>> out;
    for (QWidget* w : page->findChildren<QWidget*>())
        if (valueInputOf(w) == w)
            out << w;
    return out;
}

QStringList valuesOf(const QList<QPointer<QWidget>>& inputs)
{
    QStringList out;
    for (const QWidget* input : inputs)
        out << (input ? valueOf(input) : QStringLiteral("(gone)"));
    return out;
}

QString inputName(const QWidget* input)
{
    return input->objectName().isEmpty() ? QString::fromLatin1(input->metaObject()->className()) : input->objectName();
}

} // namespace

QStringList wheelFindings(QWidget* page)
{
    QWidget* window = page->window();
    settleLayouts();
    // The focus stays where the page's opening put it: an input Qt gave the focus to on its own
    // is one the user has not chosen either.
    QStringList findings;
    const QList<QPointer<QWidget>> inputs = valueInputs(page);
    QStringList before = valuesOf(inputs);
    for (QWidget* input : inputs) {
        if (!input || !input->isVisible())
            continue;
        for (QScrollArea* area : scrollAreasRound(input))
            area->ensureWidgetVisible(input);
        const QPoint at = testsupport::middleOf(input);
        // A pointer that lands on another widget, covered or clipped, gets a finding, and the
        // input is skipped rather than wheeled blindly.
        if (QWidget* under = testsupport::widgetUnder(window, at); !under || valueInputOf(under) != input) {
            findings << QStringLiteral("the pointer cannot be put on %1").arg(inputName(input));
            continue;
        }
        const QWidget* focusBefore = valueInputOf(QApplication::focusWidget());
        // 120 is one notch: two notches down, then two up.
        for (int delta : {-120, -120, 120, 120}) {
            testsupport::turnWheel(window, at, delta);
            const QStringList after = valuesOf(inputs);
            // Every input is compared, not only the one under the pointer, because the wheel over
            // one input may change another.
            for (qsizetype i = 0; i < inputs.size(); ++i)
                if (after[i] != before[i])
                    findings << QStringLiteral("the wheel over %1 changed %2 from \"%3\" to \"%4\"")
                                    .arg(inputName(input), inputs[i] ? inputName(inputs[i]) : QString(), before[i],
                                         after[i]);
            // The baseline moves on each notch, so a change is reported once, for the notch that
            // made it.
            before = after;
        }
        if (QWidget* focused = valueInputOf(QApplication::focusWidget()); focused && focused != focusBefore)
            findings << QStringLiteral("the wheel over %1 gave %2 the focus").arg(inputName(input), inputName(focused));
    }
    return findings;
}

bool settingsReadable(const QString& file, QString* why)
{
    QSettings s(file, QSettings::IniFormat);
    (void)s.allKeys();
    if (s.status() == QSettings::NoError)
        return true;
    if (why)
        *why = s.status() == QSettings::FormatError ? QStringLiteral("format error") : QStringLiteral("access error");
    return false;
}

namespace {

// A fixed static buffer lets the crash path read the name without allocating.
char currentPress[512] = "(no press yet)";

void reportCrash()
{
    // Written with write() to descriptor 2 rather than stdio, which a signal handler cannot use.
    const char head[] = "\nsweep: the program ended during the press: ";
    (void)!::write(2, head, sizeof head - 1);
    (void)!::write(2, currentPress, std::strlen(currentPress));
    (void)!::write(2, "\n", 1);
}

#if !defined(__SANITIZE_ADDRESS__)
void onSignal(int sig)
{
    reportCrash();
    // Restoring the default action and raising again ends the process by the original signal after
    // the report.
    std::signal(sig, SIG_DFL);
    std::raise(sig);
}
#endif

void installCrashReport()
{
    // Installs the handlers on the first call only.
    static bool installed = false;
    if (installed)
        return;
    installed = true;
    std::set_terminate([] {
        reportCrash();
        // SIGABRT is reset first so that abort() does not run onSignal and print the report a
        // second time.
        std::signal(SIGABRT, SIG_DFL);
        std::abort();
    });
#if !defined(__SANITIZE_ADDRESS__)
    // Under AddressSanitizer these signals are left to its own handlers.
    for (int sig : {SIGSEGV, SIGABRT, SIGFPE, SIGILL, SIGBUS})
        std::signal(sig, onSignal);
#endif
}

} // namespace

void setCurrentPress(const std::string& what)
{
    installCrashReport();
    // Truncated to 511 characters plus the terminator.
    std::snprintf(currentPress, sizeof currentPress, "%s", what.c_str());
    // The environment is read once, on the first call.
    static const bool trace = qEnvironmentVariableIsSet("QV_SWEEP_TRACE");
    if (trace)
        std::fprintf(stderr, "sweep: %s\n", currentPress);
}

} // namespace sweep
