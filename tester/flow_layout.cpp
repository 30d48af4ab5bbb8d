/*
 * Lays out items left to right and wraps them onto new lines when a line runs out of width. A
 * single routine, arrange, both measures and places the items: heightForWidth calls it without
 * applying anything, and setGeometry calls it to move the items, so the height reported always
 * matches the layout that is applied. The layout owns its items and deletes them when it is
 * destroyed. Empty items are skipped everywhere.
 */
#include "tester/flow_layout.h"

#include <QStyle>
#include <QWidget>

#include <algorithm>

FlowLayout::FlowLayout(QWidget* parent) : QLayout(parent) {}

FlowLayout::~FlowLayout()
{
    // takeAt returns nullptr once the list is empty, which ends the loop.
    while (QLayoutItem* item = takeAt(0))
        delete item;
}

void FlowLayout::addItem(QLayoutItem* item) { items_.append(item); }

int FlowLayout::count() const { return int(items_.size()); }

// An out-of-range index gives nullptr, as Qt expects when it walks a layout's items.
QLayoutItem* FlowLayout::itemAt(int index) const { return index >= 0 && index < count() ? items_.at(index) : nullptr; }

QLayoutItem* FlowLayout::takeAt(int index) { return index >= 0 && index < count() ? items_.takeAt(index) : nullptr; }

Qt::Orientations FlowLayout::expandingDirections() const { return {}; }

bool FlowLayout::hasHeightForWidth() const { return true; }

// A zero height is enough, because arrange grows downward and returns the height it used.
int FlowLayout::heightForWidth(int width) const { return arrange(QRect(0, 0, width, 0), false); }

QSize FlowLayout::minimumSize() const
{
    // As narrow as the widest item: the others wrap under it.
    QSize size;
    for (const QLayoutItem* item : items_)
        if (!item->isEmpty())
            size = size.expandedTo(item->minimumSize());
    const QMargins m = contentsMargins();
    return size + QSize(m.left() + m.right(), m.top() + m.bottom());
}

QSize FlowLayout::sizeHint() const
{
    // All on one line.
    int width = 0;
    int height = 0;
    for (const QLayoutItem* item : items_) {
        if (item->isEmpty())
            continue;
        // The gap is added only between items: widths 40, 50 and 60 with a gap of 6 give 162.
        width += (width > 0 ? gap(Qt::Horizontal) : 0) + item->sizeHint().width();
        height = std::max(height, item->sizeHint().height());
    }
    const QMargins m = contentsMargins();
    return QSize(width + m.left() + m.right(), height + m.top() + m.bottom());
}

void FlowLayout::setGeometry(const QRect& rect)
{
    QLayout::setGeometry(rect);
    arrange(rect, true);
}

int FlowLayout::gap(Qt::Orientation orientation) const
{
    // A negative spacing means none was set: the parent widget's style spacing is used, or 6 when
    // there is no parent.
    const int s = spacing();
    if (s >= 0)
        return s;
    const QWidget* parent = parentWidget();
    if (!parent)
        return 6;
    return parent->style()->pixelMetric(orientation == Qt::Horizontal ? QStyle::PM_LayoutHorizontalSpacing
                                                                      : QStyle::PM_LayoutVerticalSpacing,
                                        nullptr, parent);
}

int FlowLayout::arrange(const QRect& rect, bool apply) const
{
    const QMargins m = contentsMargins();
    const QRect area = rect.marginsRemoved(m);
    int x = area.x();
    int y = area.y();
    int lineHeight = 0;
    for (QLayoutItem* item : items_) {
        if (item->isEmpty())
            continue;
        const QSize hint = item->sizeHint().expandedTo(item->minimumSize());
        // The width is capped at the area's width but never below the item's minimum, so an item
        // wider than the area overflows its line rather than shrinking.
        const int width = std::min(hint.width(), std::max(area.width(), item->minimumSize().width()));
        // An item never wraps when it is first on its line; area.right() + 1 is the exclusive
        // right edge, so with x = 60, width 50 and a 100-wide area, 110 > 100 wraps.
        if (x > area.x() && x + width > area.right() + 1) {
            x = area.x();
            y += lineHeight + gap(Qt::Vertical);
            lineHeight = 0;
        }
        if (apply)
            item->setGeometry(QRect(QPoint(x, y), QSize(width, hint.height())));
        x += width + gap(Qt::Horizontal);
        lineHeight = std::max(lineHeight, hint.height());
    }
    // With a top and bottom margin of 5 and two 20-high lines with a gap of 6, y ends at 31, and
    // 31 + 20 - 0 + 5 gives 56.
    return y + lineHeight - rect.y() + m.bottom();
}
