/*
 * Disables and re-enables a form's push buttons as a batch. Each button it disables is marked with
 * a dynamic property, so the enabling pass touches only those and leaves buttons disabled
 * elsewhere as they were. The button that had focus when disabling is remembered and refocused
 * afterwards. OperationScope brackets an operation with EnableButtons(false) and
 * EnableButtons(true).
 */
#include "tester/base_form.h"

#include "common/guard.h"
#include "driver/untdriver.h"

#include <QPushButton>

QPushButton* asPushButton(QWidget* widget) { return qobject_cast<QPushButton*>(widget); }

bool canTakeFocus(const QWidget* widget)
{
    return widget && widget->isVisible() && widget->isEnabled() && widget->focusPolicy() != Qt::NoFocus;
}

void EnableWinControl(QWidget* control, bool value)
{
    if (!asPushButton(control))
        return;
    // A button already disabled gets no mark, so the true pass leaves it disabled.
    if (!value && control->isEnabled()) {
        control->setProperty(kFormButtonMark, true);
        control->setEnabled(false);
    } else if (value && control->property(kFormButtonMark).toBool()) {
        control->setProperty(kFormButtonMark, false);
        control->setEnabled(true);
    }
}

namespace {

void walk(QWidget* control, bool value, QWidget* focused, QPointer<QWidget>& remembered)
{
    const QObjectList children = control->children(); // copy: the walk must not see changes
    for (QObject* child : children) {
        auto* w = qobject_cast<QWidget*>(child);
        // Child windows, such as dialogs parented to the form, are skipped, so their buttons keep
        // their state.
        if (w && !w->isWindow())
            walk(w, value, focused, remembered);
    }
    if (!asPushButton(control))
        return;
    // remembered changes only when the focused widget is a button in this subtree; otherwise the
    // earlier value stays, and QPointer clears it if that widget is deleted.
    if (!value && control == focused)
        remembered = control;
    EnableWinControl(control, value);
    if (value && control == remembered && canTakeFocus(control))
        control->setFocus(Qt::OtherFocusReason);
}

} // namespace

void EnableControlsFocused(QWidget* control, bool value, QPointer<QWidget>& remembered)
{
    if (!control)
        return;
    // Taken before the walk: disabling the focused button moves the focus on to the next one.
    QWidget* focused = control->window()->focusWidget();
    walk(control, value, focused, remembered);
}

void TBaseForm::EnableButtons(bool value) { EnableControlsFocused(form_, value, FActiveControl); }

OperationScope::OperationScope(TBaseForm& form) : form_(form), uncaught_(std::uncaught_exceptions())
{
    try {
        form_.EnableButtons(false);
    } catch (...) {
        // The destructor will not run: give the buttons back before the exception leaves.
        try {
            form_.EnableButtons(true);
        } catch (...) {
        }
        throw;
    }
}

OperationScope::~OperationScope()
{
    try {
        form_.EnableButtons(true);
    } catch (...) {
        // The closing failure is shown only when no newer exception is unwinding; otherwise it is
        // swallowed, since throwing then would terminate.
        if (std::uncaught_exceptions() == uncaught_)
            showException(std::current_exception());
    }
}
