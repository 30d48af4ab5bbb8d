#include "tester/page_scroll_area.h"

PageScrollArea::PageScrollArea(QWidget* parent) : QScrollArea(parent) {}

bool PageScrollArea::focusNextPrevChild(bool next)
{
    // Only a control being disabled asks with the focus still on itself; Tab and Shift+Tab come
    // from an enabled one.
    QWidget* from = window()->focusWidget();
    if (from && !from->isEnabled() && isAncestorOf(from))
        return false; // the caller clears the focus
    return QScrollArea::focusNextPrevChild(next);
}
