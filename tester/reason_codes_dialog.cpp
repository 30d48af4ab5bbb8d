#include "tester/reason_codes_dialog.h"

#include "common/lang_utils.h"
#include "common/reason_codes.h"
#include "tester/guard.h"
#include "tester/settings_persistence.h"

#include <QCheckBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>
#include <QWheelEvent>

TfmReasonCodes* fmReasonCodes = nullptr;

namespace {
constexpr const char* kFormName = "fmReasonCodes";
} // namespace

TfmReasonCodes::TfmReasonCodes(QWidget* parent) : QDialog(parent, Qt::Tool), TBaseForm(this)
{
    setObjectName(QLatin1String(kFormName));
    setWindowTitle(GetRes("Коды причин изменения сведений о ККТ"));
    setModal(true);

    auto* root = new QVBoxLayout(this);
    scrlbx = new QScrollArea(this);
    scrlbx->setObjectName(QStringLiteral("scrlbx"));
    scrlbx->setFrameShape(QFrame::NoFrame);
    scrlbx->setWidgetResizable(true);
    auto* inner = new QWidget(scrlbx);
    inner->setObjectName(QStringLiteral("qt_scrlbx_contents"));
    auto* list = new QVBoxLayout(inner);
    int index = 0;
    for (int bit = 0; bit < 32; ++bit) {
        const char* text = ReasonCodeExMessage(bit);
        if (!text)
            continue;
        auto* box = new QCheckBox(QString::number(bit + 1) + QStringLiteral(". ") + GetRes(text), inner);
        box->setObjectName(QStringLiteral("chk%1").arg(index++));
        box->setProperty(settings::kTagProperty, bit);
        list->addWidget(box);
        boxes_.push_back(box);
    }
    list->addStretch(1);
    scrlbx->setWidget(inner);
    root->addWidget(scrlbx, 1);

    auto* panel = new QHBoxLayout;
    panel->addStretch(1);
    btnOk = new QPushButton(QStringLiteral("OK"), this);
    btnOk->setObjectName(QStringLiteral("btnOk"));
    btnOk->setDefault(true);
    panel->addWidget(btnOk);
    root->addLayout(panel);
    connectClick(btnOk, this, &TfmReasonCodes::btnOkClick);

    resize(900, 560);
    settings::LoadParams(objectName(), this);
    fmReasonCodes = this;
}

TfmReasonCodes::~TfmReasonCodes()
{
    runGuarded([this] { settings::SaveParams(objectName(), this); });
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
    const int amount = delta.y() != 0 ? delta.y() : delta.x();
    bar->setValue(bar->value() - amount);
    event->accept();
}
