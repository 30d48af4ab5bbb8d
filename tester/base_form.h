#pragma once
// TBaseForm: the base of the main window, the About box and the dialogs, as a mixin beside the
// Qt form class (class TfmX : public QDialog, public TBaseForm { TfmX() : TBaseForm(this) }).
// Its EnableButtons disables only the push buttons that are enabled, marks them, later enables
// exactly the marked ones and gives the focus back to the button that had it, when that button
// can take the focus.

#include "common/input_gate.h"
#include "driver/driver_hold.h"

#include <QPointer>
#include <QWidget>

class QPushButton;

// The dynamic property that marks a button disabled by EnableButtons(false) of a form.
inline constexpr const char* kFormButtonMark = "_qvDisabledByForm";

// True for a push button (QPushButton or a class derived from it).
QPushButton* asPushButton(QWidget* widget);

// Visible, enabled and accepting keyboard focus.
bool canTakeFocus(const QWidget* widget);

// Disables an enabled push button and marks it (value false); enables a marked push button and
// clears its mark (value true). Other widgets are left alone.
void EnableWinControl(QWidget* control, bool value);

// Depth first over the child widgets (not other windows), then the control itself. The push
// button that has its window's focus at the start becomes the remembered control; with value true
// the remembered control gets the focus back when it can take it.
void EnableControlsFocused(QWidget* control, bool value, QPointer<QWidget>& remembered);

class TBaseForm {
public:
    explicit TBaseForm(QWidget* form) : form_(form) {}
    virtual ~TBaseForm() = default;
    TBaseForm(const TBaseForm&) = delete;
    TBaseForm& operator=(const TBaseForm&) = delete;

    // False before an operation, true after it.
    virtual void EnableButtons(bool value);

    QWidget* formWidget() const { return form_; }

protected:
    // The button that had the focus when EnableButtons(false) last found a focused button.
    QPointer<QWidget> FActiveControl;

private:
    QWidget* form_;
};

// The handler bracket: EnableButtons(false) now, EnableButtons(true) at the end of the scope
// whatever the outcome; the driver object is held for the whole scope (HoldDriver), so that a
// worker thread's step never falls between the operation's property writes and its call. The
// scope is an operation under way (common/input_gate.h): the user's input meanwhile is dropped,
// also what queued while a call held the window. The destructor never throws: an exception from
// the closing call is shown by the default handler unless another exception is already on its way.
//
//     void TfmStatus::btnBeepClick()
//     {
//         OperationScope scope(this);     // EnableButtons(false) ... EnableButtons(true)
//         Check(Driver().Beep());
//     }
class OperationScope {
public:
    explicit OperationScope(TBaseForm& form);
    explicit OperationScope(TBaseForm* form) : OperationScope(*form) {}
    ~OperationScope();
    OperationScope(const OperationScope&) = delete;
    OperationScope& operator=(const OperationScope&) = delete;

private:
    // First in, last out: the gate is on before the buttons go off and takes the queued input
    // after they are back.
    inputgate::Operation operation_;
    DriverHold hold_;
    TBaseForm& form_;
    int uncaught_;
};
