#include "tester/page_scroll_area.h"

PageScrollArea::PageScrollArea(QWidget* parent) : QScrollArea(parent)
{
    // A frame round controls, never a stop of its own in the Tab chain: the view follows the
    // controls that take the focus, and the wheel scrolls it without one.
    setFocusPolicy(Qt::NoFocus);
}

bool PageScrollArea::focusNextPrevChild(bool next)
{
    // Only a control being disabled asks with the focus still on itself; Tab and Shift+Tab come
    // from an enabled one.
    QWidget* from = window()->focusWidget();
    if (from && !from->isEnabled() && isAncestorOf(from))
        return false; // the caller clears the focus
    return QScrollArea::focusNextPrevChild(next);
}
