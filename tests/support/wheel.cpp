#include "tests/support/wheel.h"

#include <QApplication>
#include <QPointF>
#include <QRegion>
#include <QTest>
#include <QWheelEvent>
#include <QWidget>

namespace testsupport {

namespace {

// The widget takes the focus by wheel, and so does the widget it hands its focus to.
bool takesWheelFocus(const QWidget* w)
{
    const QWidget* target = w;
    while (target->focusProxy())
        target = target->focusProxy();
    const auto wheelFocus = [](const QWidget* x) { return (x->focusPolicy() & Qt::WheelFocus) == Qt::WheelFocus; };
    return wheelFocus(w) && wheelFocus(target);
}

// Qt's focus by wheel: from the widget under the pointer outwards, up to the window or to a
// widget that has the focus already.
void giveWheelFocus(QWidget* under)
{
    for (QWidget* w = under; w; w = w->parentWidget()) {
        if (w->isEnabled() && takesWheelFocus(w)) {
            w->setFocus(Qt::MouseFocusReason);
            return;
        }
        const QWidget* holder = w->focusProxy() ? w->focusProxy() : w;
        if (w->isWindow() || holder->hasFocus())
            return;
    }
}

} // namespace

QWidget* widgetUnder(QWidget* window, QPoint global)
{
    const QPoint at = window->mapFromGlobal(global);
    if (!window->rect().contains(at))
        return nullptr;
    QWidget* child = window->childAt(at);
    return child ? child : window;
}

QPoint middleOf(const QWidget* w) { return w->mapToGlobal(w->visibleRegion().boundingRect().center()); }

bool turnWheel(QWidget* window, QPoint global, int delta, Qt::KeyboardModifiers modifiers)
{
    QWidget* under = widgetUnder(window, global);
    if (!under)
        return false;
    giveWheelFocus(under);
    for (QWidget* w = under; w; w = w->parentWidget()) {
        QWheelEvent wheel(w->mapFromGlobal(QPointF(global)), QPointF(global), QPoint(), QPoint(0, delta), Qt::NoButton,
                          modifiers, Qt::NoScrollPhase, false);
        if (QApplication::sendEvent(w, &wheel) && wheel.isAccepted())
            return true;
        if (w->isWindow() || w->testAttribute(Qt::WA_NoMousePropagation))
            break;
    }
    return false;
}

void click(QWidget* window, QPoint global)
{
    QWidget* popup = QApplication::activePopupWidget();
    QWidget* under = widgetUnder(popup ? popup : window, global);
    if (popup && !under)
        under = popup;
    if (under)
        QTest::mouseClick(under, Qt::LeftButton, {}, under->mapFromGlobal(global));
}

} // namespace testsupport
