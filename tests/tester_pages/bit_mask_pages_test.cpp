// The bit-mask pages on table 17: a value read into the boxes, a click that changes only the
// value shown, the value written (bits without a box dropped), a failed read that leaves the
// boxes, the captions and hints as the pages carry them, and the list read whole at the
// window's first-run size.
#include "tests/support/page_test_fixture.h"

#include "tester/pages/service/fmu_minimize_ef.h"
#include "tester/pages/service/fmu_print_check_attribute_params.h"

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

namespace {

using emu::EmulatorControl;
using kelvane::DriverVariant;
using kelvane::Method;
using kelvane::Prop;

// Fixture for the bit-mask pages; both helpers find boxes by the integer "bit" property each box
// carries, not by position or object name.
class BitMaskPagesTest : public PageTest {
protected:
    // Lists the bits of the ticked boxes in the order boxes() returns them, so a comparison with a
    // list like {0, 2} depends on that order.
    static QList<int> checkedBits(TfmBitMaskPage* p)
    {
        QList<int> bits;
        for (QCheckBox* box : p->boxes())
            if (box->isChecked())
                bits << box->property("bit").toInt();
        return bits;
    }
    // Returns the box whose "bit" property equals bit, or nullptr when no box carries it; the
    // tests dereference the result directly.
    static QCheckBox* box(TfmBitMaskPage* p, int bit)
    {
        for (QCheckBox* b : p->boxes())
            if (b->property("bit").toInt() == bit)
                return b;
        return nullptr;
    }
};

TEST_F(BitMaskPagesTest, ReadingSetsTheBoxesOfTheValue)
{
    // Preset value 5 is binary 101, so after the read bits 0 and 2 are ticked and the edit shows
    // "5".
    EmulatorControl::presetTableValue(17, 1, 12, int32_t(5));
    auto* p = open<TfmPrintCheckAttributeParams>();
    p->btnReadValue->click();
    // The read sends ReadTable alone, with table 17, row 1 and field 12 in the first journal
    // entry.
    EXPECT_EQ(called(), QStringList{"ReadTable"});
    EXPECT_EQ(written(0, Prop::TableNumber), DriverVariant(17));
    EXPECT_EQ(written(0, Prop::RowNumber), DriverVariant(1));
    EXPECT_EQ(written(0, Prop::FieldNumber), DriverVariant(12));
    EXPECT_EQ(p->edtValue->text(), QStringLiteral("5"));
    EXPECT_EQ(checkedBits(p), (QList<int>{0, 2}));

    // A click changes the value shown and nothing else.
    EmulatorControl::clearJournal();
    // Bit 18 is added to the value read: 5 + 262144 = 262149 is expected in the edit, with no
    // driver call, since the journal was just cleared.
    box(p, 18)->click();
    EXPECT_EQ(p->edtValue->text(), QString::number(5 + (1 << 18)));
    EXPECT_TRUE(called().isEmpty());

    // The write sends that same sum as the integer field value, and the panel then shows result 0.
    p->btnWriteValue->click();
    EXPECT_EQ(called(), QStringList{"WriteTable"});
    EXPECT_EQ(written(0, Prop::FieldNumber), DriverVariant(12));
    EXPECT_EQ(written(0, Prop::ValueOfFieldInteger), DriverVariant(int32_t(5 + (1 << 18))));
    EXPECT_EQ(panel(), panelText(0));
}

TEST_F(BitMaskPagesTest, BitsWithoutABoxShowButAreNotWrittenBack)
{
    // 0x80 is bit 7, which the minimize page has no box for; 0x400 is bit 10 and 1 is bit 0.
    EmulatorControl::presetTableValue(17, 1, 28, int32_t(0x80 | 0x400 | 1));
    auto* p = open<TfmMinimizeEF>();
    p->btnReadValue->click();
    EXPECT_EQ(written(0, Prop::FieldNumber), DriverVariant(28));
    // The edit shows the whole value read, 1153 with bit 7, while only bits 0 and 10 are ticked.
    EXPECT_EQ(p->edtValue->text(), QString::number(0x80 | 0x400 | 1));
    EXPECT_EQ(checkedBits(p), (QList<int>{0, 10}));
    // The written value comes from the ticked boxes: 0x400 | 1 = 1025, so bit 7 is dropped; index
    // 1 is the write after the read, as the journal was not cleared.
    p->btnWriteValue->click();
    EXPECT_EQ(written(1, Prop::ValueOfFieldInteger), DriverVariant(int32_t(0x400 | 1)));
    // Reading back shows the register now holds 1025.
    p->btnReadValue->click();
    EXPECT_EQ(p->edtValue->text(), QString::number(0x400 | 1));
}

TEST_F(BitMaskPagesTest, AFailedReadLeavesTheBoxes)
{
    auto* p = open<TfmPrintCheckAttributeParams>();
    // Ticking bit 3 alone makes the value 8 before any driver call.
    box(p, 3)->click();
    // For each button and driver method listed, the after callback requires bit 3 alone and "8" to
    // remain, the state the click above set.
    checkFailures(
        p, {{&TfmBitMaskPage::btnReadValue, Method::ReadTable}, {&TfmBitMaskPage::btnWriteValue, Method::WriteTable}},
        {.after = [](TfmBitMaskPage* page, const auto&) {
            EXPECT_EQ(checkedBits(page), QList<int>{3});
            EXPECT_EQ(page->edtValue->text(), QStringLiteral("8"));
        }});
}

TEST_F(BitMaskPagesTest, CaptionsAndHints)
{
    auto* print = open<TfmPrintCheckAttributeParams>();
    // 19 boxes cover bits 0 to 18.
    EXPECT_EQ(print->boxes().size(), 19u);
    EXPECT_EQ(box(print, 0)->objectName(), QStringLiteral("chkAttribute0"));
    EXPECT_EQ(box(print, 7)->text(),
              QStringLiteral(" (1102, 1103, 1104, 1105, 1106, 1107) Не печатать налог на весь чек целиком"));
    EXPECT_EQ(box(print, 1)->toolTip(),
              QStringLiteral("Обязательно. Можно отключить, если печатается в шапке в таблице 4"));
    EXPECT_EQ(box(print, 18)->text(), QStringLiteral("(1228) (ФФД 1.2) Печатать ИНН покупателя"));
    EXPECT_TRUE(box(print, 14)->toolTip().isEmpty());

    auto* minimize = open<TfmMinimizeEF>();
    QList<int> bits;
    for (QCheckBox* b : minimize->boxes())
        bits << b->property("bit").toInt();
    // The minimize page has no boxes for bits 6 to 9.
    EXPECT_EQ(bits, (QList<int>{0, 1, 2, 3, 4, 5, 10, 11, 12}));
    EXPECT_EQ(box(minimize, 0)->text(), QStringLiteral("Не формировать тег 1048  \"Наименование пользователя\""));
    EXPECT_EQ(
        box(minimize, 5)->text(),
        QStringLiteral("Не формировать автоматически тег 1212 \"Признак предмета расчета\" (только для ФФД 1.05)"));
    EXPECT_EQ(box(minimize, 12)->text(), QStringLiteral("Формировать тег 1200 \"Сумма НДС за предмет расчета\""));
    EXPECT_EQ(box(minimize, 10)->toolTip(),
              QStringLiteral("Необязательный если ставка “Без НДС”. \nТребуется прошивка 06.06.2021 и новее"));
    // The object names follow different patterns on the two pages: chkAttributeN on the print
    // page, chkBitN here.
    EXPECT_EQ(box(minimize, 10)->objectName(), QStringLiteral("chkBit10"));
}

// At the window's first-run size the list needs no sideways scrolling: the long captions wrap
// at its width, and scrolled to its end the list shows its last box with the whole caption; a
// click on a caption's second line ticks its box.
TEST_F(BitMaskPagesTest, TheListFitsItsWidthAndShowsItsLastCaptionWhole)
{
    // wrapped: a box whose caption takes two lines (-1: none).
    const auto check = [this](TfmBitMaskPage* p, int wrapped) {
        // Showing the window and processing events lets the layouts give real geometry before
        // sizes are measured.
        window_->show();
        QApplication::processEvents();
        auto* list = p->findChild<QScrollArea*>(QStringLiteral("sbxBits"));
        ASSERT_NE(list, nullptr);
        // A horizontal scroll maximum of 0 means the content fits; the message compares the
        // content's minimum width with the viewport's.
        EXPECT_EQ(list->horizontalScrollBar()->maximum(), 0) << "needs " << list->widget()->minimumSizeHint().width()
                                                             << " px in a view of " << list->viewport()->width();
        list->verticalScrollBar()->setValue(list->verticalScrollBar()->maximum());
        QApplication::processEvents();
        const QRect view = list->viewport()->rect();
        QCheckBox* last = p->boxes().back();
        // The last box's rectangle, mapped into viewport coordinates, must lie wholly inside the
        // viewport once the list is scrolled to its end.
        const QRect at(last->mapTo(list->viewport(), QPoint(0, 0)), last->size());
        EXPECT_TRUE(view.contains(at)) << at.y() << "+" << at.height() << " in a view of " << view.height();
        for (QCheckBox* b : p->boxes()) {
            EXPECT_LE(b->mapTo(list->widget(), QPoint(b->width(), 0)).x(), list->viewport()->width())
                << b->objectName().toStdString();
            // Each box must be at least as tall as its caption needs at its width, so no wrapped
            // line is cut off.
            EXPECT_GE(b->height(), b->heightForWidth(b->width())) << b->objectName().toStdString();
        }

        if (wrapped < 0)
            return;
        QCheckBox* box = BitMaskPagesTest::box(p, wrapped);
        // ASSERT ends the lambda when the caption does not wrap, since the click below aims at a
        // second line.
        ASSERT_GE(box->height(), 2 * box->fontMetrics().height()) << "the caption wraps";
        list->ensureWidgetVisible(box);
        QApplication::processEvents();
        const QString before = p->edtValue->text();
        // The click lands 3 px above the box's bottom edge, on the caption's last line, and must
        // still tick the box and change the value.
        QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(box->width() / 2, box->height() - 3));
        EXPECT_TRUE(box->isChecked());
        EXPECT_NE(p->edtValue->text(), before);
    };
    {
        SCOPED_TRACE("Печать реквизитов");
        // Bit 10's caption is expected to wrap on this page; the minimize page passes -1, so only
        // the fit checks run.
        check(open<TfmPrintCheckAttributeParams>(), 10);
    }
    {
        SCOPED_TRACE("Минимизация ЭФ");
        check(open<TfmMinimizeEF>(), -1);
    }
}

} // namespace
