/*
 * A check box whose caption wraps at the width it is given. textLeft places the caption after the
 * style's indicator width and label spacing, and textRect wraps the caption at a width.
 * heightForWidth turns that into a height never lower than the indicator, and both size hints
 * build on heightForWidth. paintEvent draws the indicator and the wrapped text itself with the
 * same textRect, so the measured height and the painted lines agree.
 */
#include "common/wrapping_check_box.h"

#include <QStyleOptionButton>
#include <QStylePainter>

#include <algorithm>

namespace {

// These flags are shared by the measuring in textRect and the drawing in paintEvent; if the two
// used different flags, the measured height would not match the lines painted.
constexpr int kWrapFlags = Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap;

} // namespace

WrappingCheckBox::WrappingCheckBox(QWidget* parent) : QCheckBox(parent)
{
    // The height-for-width flag makes layouts ask heightForWidth for the height a given width
    // needs.
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred, QSizePolicy::CheckBox);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

int WrappingCheckBox::textLeft() const
{
    QStyleOptionButton opt;
    initStyleOption(&opt);
    // For example, an indicator 13 wide and a spacing of 4 put the caption at x = 17.
    return style()->pixelMetric(QStyle::PM_IndicatorWidth, &opt, this) +
           style()->pixelMetric(QStyle::PM_CheckBoxLabelSpacing, &opt, this);
}

QRect WrappingCheckBox::textRect(int width) const
{
    const int left = textLeft();
    // The tall bound lets the wrap use as many lines as the caption needs; the max with 1 keeps
    // the width positive when the widget is narrower than the indicator and spacing.
    const QRect bound =
        fontMetrics().boundingRect(QRect(left, 0, std::max(width - left, 1), 0x7fff), kWrapFlags, text());
    // The rectangle keeps the full width left to the caption and takes only its height from the
    // wrap.
    return {left, 0, std::max(width - left, 1), bound.height()};
}

bool WrappingCheckBox::hasHeightForWidth() const { return true; }

int WrappingCheckBox::heightForWidth(int width) const
{
    QStyleOptionButton opt;
    initStyleOption(&opt);
    const int indicator = style()->pixelMetric(QStyle::PM_IndicatorHeight, &opt, this);
    // When the indicator is taller than one text line, the caption moves down by half the
    // difference: an indicator of 20 and a line of 14 give 3. paintEvent uses the same offset.
    const int below = std::max(0, (indicator - fontMetrics().height()) / 2); // the caption's offset
    return std::max(textRect(width).height() + below, indicator);
}

QSize WrappingCheckBox::sizeHint() const
{
    // One line where the place is wide enough.
    const QSize line = QCheckBox::sizeHint();
    // The width comes from QCheckBox's one-line hint, so at that width the caption fits on one
    // line and the height is one line high.
    return {line.width(), std::max(line.height(), heightForWidth(line.width()))};
}

QSize WrappingCheckBox::minimumSizeHint() const
{
    // As narrow as the longest word and as low as one line, as a wrapping label: the height the
    // width leaves comes from heightForWidth.
    int word = 0;
    // Splitting at spaces gives the widest word, so the minimum width never cuts a word. Asking
    // for the height at the largest width gives the unwrapped caption's height.
    for (const QString& w : text().split(QLatin1Char(' '), Qt::SkipEmptyParts))
        word = std::max(word, fontMetrics().horizontalAdvance(w));
    return {textLeft() + word, heightForWidth(QWIDGETSIZE_MAX)};
}

void WrappingCheckBox::paintEvent(QPaintEvent*)
{
    QStylePainter p(this);
    QStyleOptionButton opt;
    initStyleOption(&opt);
    // The box beside the caption's first line.
    const QRect indicator = style()->subElementRect(QStyle::SE_CheckBoxIndicator, &opt, this);
    const int line = fontMetrics().height();
    QStyleOptionButton box = opt;
    // This centres the indicator on the first text line when the line is taller: a line of 16 and
    // an indicator of 13 give y = 1.
    box.rect =
        QRect(indicator.left(), std::max(0, (line - indicator.height()) / 2), indicator.width(), indicator.height());
    p.drawPrimitive(QStyle::PE_IndicatorCheckBox, box);
    // This moves the text down when the indicator is taller, matching `below` in heightForWidth.
    const QRect text = textRect(width()).translated(0, std::max(0, (indicator.height() - line) / 2));
    p.drawItemText(text, kWrapFlags, opt.palette, isEnabled(), opt.text, QPalette::WindowText);
    if (hasFocus()) {
        QStyleOptionFocusRect focus;
        focus.initFrom(this);
        // The focus frame goes around the caption, one pixel wider on each side.
        focus.rect = text.adjusted(-1, 0, 1, 0);
        p.drawPrimitive(QStyle::PE_FrameFocusRect, focus);
    }
}

// The whole widget rectangle takes the click, so a click on a wrapped line below the indicator
// also toggles the box.
bool WrappingCheckBox::hitButton(const QPoint& pos) const { return rect().contains(pos); }
