#pragma once
// The sweep's pieces shared by the test program's pages and the wizard: the troubles a bench
// technician meets, bad texts for the inputs, the closer of the programs' own modal windows,
// bounded waits without sleeping, the checks every press must pass, and the wheel over the inputs.

#include "tests/support/scripted_dialogs.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class QPushButton;
class QWidget;

namespace sweep {

// One kind of trouble: the register answering normally, every method failing with a device
// code, every call and property access failing in the component, bad text in every input, or
// the driver object freed and made anew before every press (the test program's pages only).
struct Trouble {
    enum class Kind { Normal, DeviceCode, ComponentFailure, BadText, DriverRecreated };
    std::string name;
    Kind kind = Kind::Normal;
    int32_t code = 0;
    QString text; // BadText only
};

// Every trouble, in the order they are applied: the bad texts last (they stay in the settings).
const std::vector<Trouble>& troubles();
// The troubles of the test program's pages: every trouble above, and the driver object freed
// and made anew between presses before the bad texts.
const std::vector<Trouble>& pageTroubles();

// Puts the trouble on the emulated register (device codes, component failure) or lifts it.
void applyTrouble(const Trouble& t);
void liftTrouble();

// Gives every enabled, writable line edit and spin box below root the text, as far as a user
// could type or paste it (a validator that refuses it outright keeps the field as it was).
// Returns the number of inputs changed.
int giveBadText(QWidget* root, const QString& text);

// How the scripted dialogs answer a press: accept (yes, a file), refuse (no, a file), cancel
// (no, no file); the presses go round the three.
enum class Answer { Accept, Refuse, Cancel };
const char* answerName(Answer a);
void setAnswers(testsupport::ScriptedDialogs& dialogs, Answer a, const QString& fileName);

// Closes every modal window the programs open themselves (their own dialogs, the component's)
// from a timer right after it is shown, for the life of the object; counts them.
class ModalCloser : public QObject {
public:
    ModalCloser();
    ~ModalCloser() override;
    int closed() const { return closed_; }
    QStringList names() const { return names_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    int closed_ = 0;
    QStringList names_;
};

// Processes events until the condition holds, at most `rounds` rounds; each round waits for
// the next event (a timer of the waiter's own wakes it), so no round sleeps.
bool processEventsUntil(const std::function<bool()>& condition, int rounds);

// The enabled push buttons below root.
QSet<QPushButton*> enabledButtons(QWidget* root);
QStringList names(const QSet<QPushButton*>& buttons);

// A press of one button and what it left, compared with what must hold.
struct PressContext {
    QWidget* page = nullptr;       // whose buttons must come back
    QPushButton* button = nullptr; // the button pressed
    testsupport::ScriptedDialogs* dialogs = nullptr;
    const Trouble* trouble = nullptr;      // put on just before the press, lifted after it
    QString settingsFile = {};             // must stay readable
    bool expectNoCallsOnUserError = false; // bad text: a refused input calls no driver method
    // The press leaves the page where it was: the button is scrolled into view and given the
    // focus, as a user's click finds and leaves it, and afterwards every scroll area round it
    // shows what it showed and the button stands where it stood in its window.
    bool keepsPlace = false;
};

// Presses the button and returns the findings (empty: the press left everything sound).
// A main-thread run is stopped through its stop button; a worker is let end or stopped by
// pressing the button again (or the stop button that came on).
QStringList press(const PressContext& ctx);

// The wheel over each shown input of the page (list, spin box, date, time, slider) that the user
// has not clicked into, at the window's size: the focus left where the page's opening put it (on
// an input too, where Qt put it there), each input scrolled into view as the user scrolls to it,
// then two notches down and two up with the pointer on its middle. Returns the findings: an input whose value changed, one the wheel gave
// the focus, one the pointer cannot be put on.
QStringList wheelFindings(QWidget* page);

// The stored settings are an INI file the program can read again.
bool settingsReadable(const QString& file, QString* why);

// Names the press in progress for a crash report (a crash ends the test program).
void setCurrentPress(const std::string& what);

} // namespace sweep
