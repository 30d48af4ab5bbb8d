/*
 * Builds a bit-mask page and keeps its check boxes and the value text in step. The constructor
 * lays out a read-only value edit, the read and write buttons, and a scrolling column with one box
 * per table entry, storing each box's bit as a property. A box click recomputes the text from the
 * boxes. Reading fills both the text and the boxes from the device, and writing sends the boxes'
 * sum rather than the text.
 */
#include "tester/pages/service/bit_mask_page.h"

#include "common/guard.h"
#include "common/wrapping_check_box.h"
#include "driver/untdriver.h"
#include "tester/page_form.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>

namespace {

constexpr int kTable = 17;
constexpr int kRow = 1;
// The property that carries a box's bit.
constexpr const char* kBitProperty = "bit";

// The modulo keeps the shift inside a 32-bit word, so a bit of 35 acts as bit 3.
int bitOf(const QCheckBox* box) { return box->property(kBitProperty).toInt() % 32; }

} // namespace

TfmBitMaskPage::TfmBitMaskPage(QWidget* parent, const char* formName, const QString& caption, const char* valueLabel,
                               int field, const QString& boxPrefix, const std::vector<BitBox>& table)
    : TPage(parent), field_(field)
{
    using T = TfmBitMaskPage;
    PageForm f(this, formName, caption, Texts::Resource);
    f.row([&] {
        f.form([&] { edtValue = f.edit("edtValue", valueLabel, QStringLiteral("0"), {.readOnly = true}); });
        btnReadValue = f.button("btnReadValue", "Прочитать", {}, &T::btnReadValueClick);
        btnWriteValue = f.button("btnWriteValue", "Записать", {}, &T::btnWriteValueClick);
        f.stretch();
    });
    // The boxes scroll when the page is lower than their column.
    f.scroll("sbxBits", [&] {
        for (const BitBox& b : table) {
            // Long captions wrap at the page's width.
            auto* box = f.widget<WrappingCheckBox>(boxPrefix + QString::number(b.bit));
            box->setText(b.caption);
            box->setToolTip(b.hint);
            box->setProperty(kBitProperty, b.bit);
            // clicked fires on the user's clicks but not on setChecked, so changes made by
            // SetValue never reach chkClick.
            connect(box, &QCheckBox::clicked, this, guarded(this, &T::chkClick));
            boxes_.push_back(box);
        }
        f.stretch();
    });
}

int32_t TfmBitMaskPage::GetValue() const
{
    uint32_t value = 0;
    for (const QCheckBox* box : boxes_)
        if (box->isChecked())
            value += uint32_t(1) << bitOf(box);
    // Summed as unsigned and then cast, so bit 31 alone gives -2147483648.
    return int32_t(value);
}

void TfmBitMaskPage::SetValue(int32_t value)
{
    // The text shows the whole value, including bits that have no box. With boxes only on bits 0
    // and 2, a read of 261 stays 261 until a box is clicked. The click then recomputes from the
    // boxes, so unchecking bit 2 shows 1.
    edtValue->setText(QString::number(value));
    for (QCheckBox* box : boxes_) {
        // Blocks the box's own signals while setChecked changes it.
        const QSignalBlocker blocker(box);
        box->setChecked((uint32_t(value) >> bitOf(box)) & 1u);
    }
}

void TfmBitMaskPage::chkClick() { edtValue->setText(QString::number(GetValue())); }

void TfmBitMaskPage::btnReadValueClick()
{
    OperationScope scope(this);
    // The value read replaces both the text and the state of every box.
    SetValue(Driver().ReadTableInt(kTable, kRow, field_));
}

void TfmBitMaskPage::btnWriteValueClick()
{
    OperationScope scope(this);
    Driver().WriteTableInt(kTable, kRow, uint32_t(field_), uint32_t(GetValue()));
}
