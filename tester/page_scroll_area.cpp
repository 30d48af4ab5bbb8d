#include "tester/page_scroll_area.h"

#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QPointer>
#include <QScrollBar>

#include <algorithm>

namespace {

// The room left round a control scrolled into view, where the view has it.
constexpr int kRoom = 50;

// How far a view of `view` pixels moves along one axis to show a stretch of `length` pixels that
// begins at `start` (in the view's coordinates): nothing when it shows whole already; else the
// stretch with room round it, or its start at the view's start when it is longer than the view.
int shiftToShow(int start, int length, int view)
{
    if (start >= 0 && start + length <= view)
        return 0;
    const int room = std::clamp((view - length) / 2, 0, kRoom);
    if (start < 0 || length > view)
        return start - room;
    return start + length + room - view;
}

// Scrolls every page scroll area the control lies in so that it shows, the innermost area first;
// an outer area shows what of the control the inner ones show.
void showControl(QWidget* control)
{
    QWidget* from = control;
    QRect part = control->rect();
    for (QWidget* p = control->parentWidget(); p && !p->isWindow(); p = p->parentWidget()) {
        auto* area = qobject_cast<PageScrollArea*>(p);
        if (!area || !area->widget() || !area->widget()->isAncestorOf(control))
            continue;
        QWidget* view = area->viewport();
        const QRect at(from->mapTo(view, part.topLeft()), part.size());
        QScrollBar* across = area->horizontalScrollBar();
        QScrollBar* down = area->verticalScrollBar();
        across->setValue(across->value() + shiftToShow(at.x(), at.width(), view->width()));
        down->setValue(down->value() + shiftToShow(at.y(), at.height(), view->height()));
        part = QRect(from->mapTo(view, part.topLeft()), part.size()) & view->rect();
        from = view;
        if (part.isEmpty())
            return;
    }
}

// Watches the application's focus changes: the focus that Tab or Shift+Tab gives shows its
// control. Qt hands the focus on with the same reason when it hides or disables the focused
// control; that move comes while no Tab key is being delivered and shows nothing.
class KeyboardFocusFollower : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* receiver, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::KeyPress: {
            const int key = static_cast<QKeyEvent*>(event)->key();
            tabPressed_ = key == Qt::Key_Tab || key == Qt::Key_Backtab;
            break;
        }
        case QEvent::KeyRelease:
        case QEvent::MouseButtonPress: tabPressed_ = false; break;
        case QEvent::FocusIn: {
            const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
            if (tabPressed_ && (reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason) &&
                receiver->isWidgetType())
                showControl(static_cast<QWidget*>(receiver));
            break;
        }
        default: break;
        }
        return false;
    }

private:
    bool tabPressed_ = false; // a Tab or Backtab key is being delivered
};

void installFocusFollower()
{
    static QPointer<KeyboardFocusFollower> follower;
    if (follower || !qApp)
        return;
    follower = new KeyboardFocusFollower(qApp);
    qApp->installEventFilter(follower);
}

} // namespace

PageScrollArea::PageScrollArea(QWidget* parent) : QScrollArea(parent)
{
    // A frame round controls, never a stop of its own in the Tab chain: the view follows the
    // controls that take the focus, and the wheel scrolls it without one.
    setFocusPolicy(Qt::NoFocus);
    installFocusFollower();
}

bool PageScrollArea::focusNextPrevChild(bool next)
{
    // Only a control being disabled asks with the focus still on itself; Tab and Shift+Tab come
    // from an enabled one.
    QWidget* from = window()->focusWidget();
    if (from && !from->isEnabled() && isAncestorOf(from))
        return false; // the caller clears the focus
    // QScrollArea's own following, to the text cursor of the control and only from a control
    // inside the area, is left out: the focus follower shows the whole control, whatever the
    // focus came from.
    return QWidget::focusNextPrevChild(next);
}
