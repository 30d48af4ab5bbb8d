#include "tester/page_combo_box.h"

#include <QAbstractItemView>
#include <QFontMetrics>
#include <QStyle>
#include <QStyleOptionComboBox>

#include <algorithm>
#include <cmath>

PageComboBox::PageComboBox(QWidget* parent) : QComboBox(parent) {}

void PageComboBox::setNarrow(int chars)
{
    narrowChars_ = std::max(chars, 0);
    updateGeometry();
}

void PageComboBox::setDropDownMinimumWidth(int width) { dropDownWidth_ = width; }

void PageComboBox::setDropDownFitToItems() { fitToItems_ = true; }

// What QComboBox computes for AdjustToMinimumContentsLengthWithIcon with a minimum contents
// length: the text width of that many "X" and an icon's width, whatever the items; the height of
// a line or of an icon; then the style's frame and arrow. The hint and the minimum hint agree.
QSize PageComboBox::narrowHint() const
{
    const QFontMetrics fm = fontMetrics();
    const QSize icon = iconSize();
    QSize hint(narrowChars_ * fm.horizontalAdvance(QLatin1Char('X')) + icon.width() + 4, 0);
    if (!placeholderText().isEmpty())
        hint.setWidth(std::max(hint.width(), fm.boundingRect(placeholderText()).width()));
    hint.setHeight(std::max({int(std::ceil(QFontMetricsF(fm).height())), 14, icon.height()}) + 2);
    QStyleOptionComboBox opt;
    initStyleOption(&opt);
    return style()->sizeFromContents(QStyle::CT_ComboBox, &opt, hint, this);
}

QSize PageComboBox::sizeHint() const { return narrowChars_ > 0 ? narrowHint() : QComboBox::sizeHint(); }

QSize PageComboBox::minimumSizeHint() const
{
    return narrowChars_ > 0 ? narrowHint() : QComboBox::minimumSizeHint();
}

void PageComboBox::showPopup()
{
    const int width = std::max(dropDownWidth_, fitToItems_ ? ComboItemsWidth(this) : 0);
    if (width > 0)
        view()->setMinimumWidth(width);
    QComboBox::showPopup();
}

int ComboItemsWidth(QComboBox* box)
{
    const QFontMetrics fm(box->view()->font());
    int widest = 0;
    for (int i = 0; i < box->count(); ++i)
        widest = std::max(widest, fm.horizontalAdvance(box->itemText(i)));
    return widest + 10;
}
