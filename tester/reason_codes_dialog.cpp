/*
 * Builds the modal reason-code dialog, with one wrapping check box for each bit that
 * ReasonCodeExMessage names and an OK button. Each box stores its bit in the tag property, so
 * SetCode and GetCode map between boxes and the 32-bit mask through that tag and do not depend on
 * box order. An event filter on the scroll area's viewport sends wheel turns to the scroll bars.
 * Check marks are loaded at the end of construction and saved on destruction under the dialog's
 * object name. The global pointer names the instance last built.
 */
#include "tester/reason_codes_dialog.h"

#include "common/guard.h"
#include "common/lang_utils.h"
#include "common/reason_codes.h"
#include "common/wrapping_check_box.h"
#include "tester/page_form.h"
#include "tester/settings_persistence.h"

#include <QCheckBox>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QWheelEvent>

TfmReasonCodes* fmReasonCodes = nullptr;

TfmReasonCodes::TfmReasonCodes(QWidget* parent) : QDialog(parent, Qt::Tool), TBaseForm(this)
{
    PageForm f(this, "fmReasonCodes", GetRes("Коды причин изменения сведений о ККТ"), Texts::Resource);
    setModal(true);
    scrlbx = f.scroll("scrlbx", [&] {
        int index = 0;
        // Bits with no message get no box. The index counts boxes only, so the names stay chk0,
        // chk1 and so on with no gaps.
        for (int bit = 0; bit < 32; ++bit) {
            const char* text = ReasonCodeExMessage(bit);
            if (!text)
                continue;
            // Most reasons are longer than a line: their captions wrap.
            QCheckBox* box = f.widget<WrappingCheckBox>(QStringLiteral("chk%1").arg(index++));
            box->setText(QString::number(bit + 1) + QStringLiteral(". ") + GetRes(text));
            box->setProperty(settings::kTagProperty, bit);
            boxes_.push_back(box);
        }
        f.stretch();
    });
    f.row([&] {
        f.stretch();
        btnOk = f.button("btnOk", QStringLiteral("OK"), {}, &TfmReasonCodes::btnOkClick);
        btnOk->setDefault(true);
    });

    scrlbx->viewport()->installEventFilter(this);
    resize(900, 560);
    // Loaded only after every box exists and is named, so the stored marks find their controls.
    settings::LoadParams(objectName(), this);
    fmReasonCodes = this;
}

TfmReasonCodes::~TfmReasonCodes()
{
    runGuarded([this] { settings::SaveParams(objectName(), this); });
    // Cleared only while it still points here, so a newer instance keeps its pointer.
    if (fmReasonCodes == this)
        fmReasonCodes = nullptr;
}

QCheckBox* TfmReasonCodes::FindCheckBox(int bit) const
{
    for (QCheckBox* box : boxes_)
        if (box->property(settings::kTagProperty).toInt() == bit)
            return box;
    return nullptr;
}

void TfmReasonCodes::SetCode(uint32_t code)
{
    for (int bit = 0; bit < 32; ++bit)
        if (QCheckBox* box = FindCheckBox(bit))
            box->setChecked(((code >> bit) & 1u) != 0);
}

uint32_t TfmReasonCodes::GetCode() const
{
    uint32_t code = 0;
    for (const QCheckBox* box : boxes_)
        if (box->isChecked())
            code |= uint32_t(1) << (box->property(settings::kTagProperty).toInt() & 31);
    return code;
}

void TfmReasonCodes::btnOkClick() { accept(); }

void TfmReasonCodes::wheelEvent(QWheelEvent* event)
{
    const bool horizontal = (event->modifiers() & Qt::ShiftModifier) != 0;
    QScrollBar* bar = horizontal ? scrlbx->horizontalScrollBar() : scrlbx->verticalScrollBar();
    const QPoint delta = event->angleDelta();
    // A wheel that turns only sideways reports x, which is used instead of y. For example, one
    // notch up gives y = 120 and moves the bar back by 120.
    const int amount = delta.y() != 0 ? delta.y() : delta.x();
    bar->setValue(bar->value() - amount);
    event->accept();
}

bool TfmReasonCodes::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Wheel && watched == scrlbx->viewport()) {
        wheelEvent(static_cast<QWheelEvent*>(event));
        return true;
    }
    return QDialog::eventFilter(watched, event);
}
