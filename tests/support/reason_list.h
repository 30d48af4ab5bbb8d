#pragma once
// The reason-code dialogs of both programs, as a technician reads them: a list of long reasons,
// one check box each.

#include <QApplication>
#include <QCheckBox>
#include <QFontMetrics>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QTest>

#include <gtest/gtest.h>

namespace testsupport {

// The room of a box's mark and its spacing, left of the caption.
inline int checkMarkRoom(const QCheckBox* box)
{
    return box->style()->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, box) +
           box->style()->pixelMetric(QStyle::PM_CheckBoxLabelSpacing, nullptr, box);
}

// Every reason of the shown dialog's list reads whole: the dialog lies within the screen, the
// list needs no sideways scrolling, and each box lies within the list's visible width and is
// tall enough for its caption wrapped at the width beside its mark. Returns the box of the
// longest caption (nullptr when the list holds none).
inline QCheckBox* expectEveryReasonReadsWhole(QWidget* dialog, QScrollArea* list)
{
    QApplication::processEvents();
    const QRect screen = dialog->screen()->availableGeometry();
    EXPECT_TRUE(screen.contains(dialog->frameGeometry()))
        << dialog->frameGeometry().width() << "x" << dialog->frameGeometry().height();
    EXPECT_EQ(list->horizontalScrollBar()->maximum(), 0)
        << "needs " << list->widget()->minimumSizeHint().width() << " px in a view of " << list->viewport()->width();
    QCheckBox* longest = nullptr;
    for (QCheckBox* box : list->widget()->findChildren<QCheckBox*>()) {
        SCOPED_TRACE(box->objectName().toStdString());
        EXPECT_LE(box->mapTo(list->widget(), QPoint(box->width(), 0)).x(), list->viewport()->width());
        const int width = box->width() - checkMarkRoom(box);
        const QRect caption =
            box->fontMetrics().boundingRect(QRect(0, 0, width, QWIDGETSIZE_MAX), Qt::TextWordWrap, box->text());
        EXPECT_LE(caption.width(), width);
        EXPECT_LE(caption.height(), box->height()) << "lines cut off at the bottom";
        if (!longest || box->text().size() > longest->text().size())
            longest = box;
    }
    return longest;
}

// Scrolls the box into view and clicks the first word of its caption's last line.
inline void clickCaptionLastLine(QScrollArea* list, QCheckBox* box)
{
    list->ensureWidgetVisible(box);
    QApplication::processEvents();
    QTest::mouseClick(box, Qt::LeftButton, {},
                      QPoint(checkMarkRoom(box) + 4, box->height() - box->fontMetrics().height() / 2 - 1));
}

} // namespace testsupport
