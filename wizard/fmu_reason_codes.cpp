/*
 * Shows one wrapping check box per extended reason bit inside a scroll area and converts between
 * those boxes and a 32-bit mask. The Tag property on each box is the only link between a box and
 * its bit.
 */
#include "wizard/fmu_reason_codes.h"

#include "common/wrapping_check_box.h"
#include "wizard/reg_params.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QScrollBar>
#include <QVBoxLayout>
#include <QWheelEvent>

namespace wizard {

void TReasonScrollBox::wheelEvent(QWheelEvent* event)
{
    QScrollBar* bar = (event->modifiers() & Qt::ShiftModifier) ? horizontalScrollBar() : verticalScrollBar();
    const QPoint delta = event->angleDelta();
    // Vertical wheel motion is used when present, otherwise horizontal. It is subtracted, so
    // turning the wheel forward by 120 moves the chosen bar 120 units back.
    bar->setValue(bar->value() - (delta.y() != 0 ? delta.y() : delta.x()));
    event->accept();
}

TfmReasonCodes::TfmReasonCodes(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("fmReasonCodes"));
    setWindowTitle(QStringLiteral("Коды причин изменения сведений о ККТ"));
    auto* l = new QVBoxLayout(this);
    scrlbx = new TReasonScrollBox(this);
    scrlbx->setObjectName(QStringLiteral("scrlbx"));
    scrlbx->setWidgetResizable(true);
    auto* list = new QWidget(scrlbx);
    auto* boxLayout = new QVBoxLayout(list);
    int index = 0;
    for (const int bit : kReasonCodesExBits) {
        // Most reasons are longer than a line: their captions wrap.
        auto* box = new WrappingCheckBox(list);
        // Captions number the reasons from 1, so bit 0 reads "1. ...". Object names use a running
        // index instead, so they stay consecutive even where bits skip.
        box->setText(QStringLiteral("%1. %2").arg(bit + 1).arg(ReasonCodeExText(bit)));
        box->setObjectName(QStringLiteral("chk%1").arg(index++));
        box->setProperty("Tag", bit);
        boxLayout->addWidget(box);
        boxes.push_back(box);
    }
    boxLayout->addStretch(1);
    scrlbx->setWidget(list);
    l->addWidget(scrlbx, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    btnOk = new QPushButton(QStringLiteral("OK"), this);
    btnOk->setObjectName(QStringLiteral("btnOk"));
    btnOk->setDefault(true);
    buttons->addWidget(btnOk);
    l->addLayout(buttons);
    connect(btnOk, &QPushButton::clicked, this, &QDialog::accept);
    resize(640, 420);
}

void TfmReasonCodes::SetCode(uint32_t mask)
{
    for (QCheckBox* box : boxes)
        box->setChecked(mask & (1u << box->property("Tag").toInt()));
}

uint32_t TfmReasonCodes::GetCode() const
{
    uint32_t mask = 0;
    for (const QCheckBox* box : boxes)
        if (box->isChecked())
            mask |= 1u << box->property("Tag").toInt();
    return mask;
}

} // namespace wizard
