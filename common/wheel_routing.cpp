#include "common/wheel_routing.h"

#include <QAbstractScrollArea>
#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QPointer>
#include <QScrollBar>
#include <QVariant>
#include <QWheelEvent>
#include <QWidget>

#include <algorithm>
#include <cstdlib>
#include <utility>

namespace {

// The divisor a content widget asked for, kept on the widget.
constexpr char kWheelDivisor[] = "wheelScrollDivisor";

// An input whose value the wheel steps. A scroll bar is a slider too, but it moves a view.
bool isValueInput(const QWidget* w)
{
    return qobject_cast<const QComboBox*>(w) || qobject_cast<const QAbstractSpinBox*>(w) ||
           (qobject_cast<const QAbstractSlider*>(w) && !qobject_cast<const QScrollBar*>(w));
}

// The value input the widget is or lies in (the line edit of a spin box or of an editable list),
// within its window: an opened list or calendar is a window of its own.
QWidget* valueInputOf(QWidget* w)
{
    for (; w; w = w->isWindow() ? nullptr : w->parentWidget())
        if (isValueInput(w))
            return w;
    return nullptr;
}

bool hasFocus(const QWidget* input)
{
    const QWidget* focus = QApplication::focusWidget();
    return focus && (focus == input || input->isAncestorOf(focus));
}

// The divisor asked for by the content under the point of the scroll area's viewport (0: none).
int divisorAt(QWidget* viewport, QPoint at)
{
    for (QWidget* w = viewport->childAt(at); w && w != viewport; w = w->parentWidget())
        if (const int divisor = w->property(kWheelDivisor).toInt(); divisor > 0)
            return divisor;
    return 0;
}

// Moves the area by the wheel's delta divided by the divisor: the vertical bar unless the wheel
// turns mostly sideways. The wheel is taken when the area moved; otherwise it goes on outwards.
void scrollBy(QAbstractScrollArea* area, QWheelEvent* wheel, int divisor)
{
    const QPoint delta = wheel->angleDelta();
    const bool vertical = std::abs(delta.y()) >= std::abs(delta.x());
    QScrollBar* bar = vertical ? area->verticalScrollBar() : area->horizontalScrollBar();
    const int before = bar->value();
    bar->setValue(std::clamp(before - (vertical ? delta.y() : delta.x()) / divisor, bar->minimum(), bar->maximum()));
    wheel->setAccepted(bar->value() != before);
}

class WheelRouting : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* receiver, QEvent* event) override
    {
        if (!receiver->isWidgetType())
            return false;
        auto* w = static_cast<QWidget*>(receiver);
        switch (event->type()) {
        case QEvent::Polish:
            // Qt gives a list or spin box the focus on the first notch over it, so that the
            // second would step it: these take the focus by click and Tab only.
            if (isValueInput(w) && (w->focusPolicy() & Qt::WheelFocus) == Qt::WheelFocus)
                w->setFocusPolicy(Qt::StrongFocus);
            return false;
        case QEvent::KeyPress: {
            const int key = static_cast<QKeyEvent*>(event)->key();
            tabPressed_ = key == Qt::Key_Tab || key == Qt::Key_Backtab;
            return false;
        }
        case QEvent::MouseButtonPress:
            tabPressed_ = false;
            noteClick(w);
            return false;
        case QEvent::FocusIn:
            noteFocus(w, static_cast<QFocusEvent*>(event)->reason());
            return false;
        case QEvent::Hide:
            notePopupClosed(w);
            return false;
        case QEvent::Wheel: break;
        default: return false;
        }
        auto* wheel = static_cast<QWheelEvent*>(event);
        if (const QWidget* input = valueInputOf(w); input && !(input == chosen_ && hasFocus(input))) {
            wheel->ignore(); // on to the parent, as a widget that does not take the wheel
            return true;
        }
        auto* area = qobject_cast<QAbstractScrollArea*>(w->parentWidget());
        if (area && area->viewport() == w) {
            if (const int divisor = divisorAt(w, wheel->position().toPoint())) {
                scrollBy(area, wheel, divisor);
                return true;
            }
        }
        return false;
    }

private:
    // The input the user chose: clicked into, tabbed into, reached by its shortcut, or whose list
    // (or calendar) the user closed. The focus Qt moves on its own (to the next input when the
    // focused one is hidden, as a page's tab is changed, or to the first one when a window opens)
    // chooses nothing; the focus given back with the window or after a popup keeps the choice.
    void noteFocus(QWidget* w, Qt::FocusReason reason)
    {
        const bool byTab = std::exchange(tabPressed_, false) &&
                           (reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason);
        // The focus inside a popup (an opened list takes it with an "other" reason) leaves the
        // choice as it is: the popup's closing decides.
        if (isPopup(w->window()))
            return;
        switch (reason) {
        case Qt::ActiveWindowFocusReason:
        case Qt::PopupFocusReason:
        case Qt::MenuBarFocusReason: return;
        case Qt::MouseFocusReason:
        case Qt::ShortcutFocusReason: chosen_ = valueInputOf(w); return;
        default: chosen_ = byTab ? valueInputOf(w) : nullptr; return;
        }
    }

    // An opened list or calendar is a popup window of its input, opened and closed by the user
    // only: its closing (an item picked, Escape, a click outside) chooses the input. A popup of
    // no input (a menu of the menu bar) leaves the choice as it is.
    void notePopupClosed(QWidget* w)
    {
        if (isPopup(w))
            if (QWidget* input = valueInputOf(w->parentWidget()))
                chosen_ = input;
    }

    static bool isPopup(const QWidget* w) { return w->windowType() == Qt::Popup; }

    // A click into an input chooses it, also when it has the focus already (Qt sent it the
    // focus on its own, and a click on a focused widget brings no focus event).
    void noteClick(QWidget* w)
    {
        if (QWidget* input = valueInputOf(w); input && input->isEnabled() && (input->focusPolicy() & Qt::ClickFocus))
            chosen_ = input;
    }

    QPointer<QWidget> chosen_;
    bool tabPressed_ = false; // a Tab or Backtab key is being delivered
};

} // namespace

void InstallWheelRouting()
{
    static QPointer<WheelRouting> routing;
    if (routing || !qApp)
        return;
    routing = new WheelRouting(qApp);
    qApp->installEventFilter(routing);
}

void SetWheelScrollDivisor(QWidget* content, int divisor) { content->setProperty(kWheelDivisor, divisor); }
