/*
 * Last page of the pass: it shows a completion note, and Next sends the wizard back to the
 * connect-device page.
 */
#include "wizard/fmu_final_message.h"

#include "wizard/controller.h"
#include "wizard/page_list.h"

#include <QLabel>
#include <QVBoxLayout>

namespace wizard {

TfmFinalMessage::TfmFinalMessage(QWidget* parent) : TParamPage(parent)
{
    setObjectName(QStringLiteral("fmFinalMessage"));
    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(40, 30, 40, 20);
    lblInfo = new QLabel(QStringLiteral("Все шаги выполнены. \r\nНажмите \"Далее\" для возврата в начало"), this);
    lblInfo->setObjectName(QStringLiteral("lblInfo"));
    lblInfo->setWordWrap(true);
    QFont f = lblInfo->font();
    // The note is drawn at 1.2 times the label's own size, so 9 pt becomes 10.8 pt.
    f.setPointSizeF(f.pointSizeF() * 1.2);
    lblInfo->setFont(f);
    l->addWidget(lblInfo);
    l->addStretch(1);
}

void TfmFinalMessage::Next() { Controller().NextPageClass = pc::TfmConnectDevice; }

} // namespace wizard
