/*
 * Page that shows how many documents the FN has not yet sent to the OFD. FormShow and the refresh
 * button both call UpdateState, which queries the exchange status and shows either the count with
 * a connection hint or a done message. Next goes to the final page whatever the count.
 */
#include "wizard/fmu_ofd_exchange_state.h"

#include "common/guard.h"
#include "wizard/controller.h"
#include "wizard/page_list.h"
#include "wizard/wizard_driver.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace wizard {

TfmOFDExchangeState::TfmOFDExchangeState(QWidget* parent) : TParamPage(parent)
{
    setObjectName(QStringLiteral("fmOFDExchangeState"));
    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(40, 24, 40, 12);
    lblInfo = new QLabel(this);
    lblInfo->setObjectName(QStringLiteral("lblInfo"));
    lblInfo->setWordWrap(true);
    l->addWidget(lblInfo);
    l->addStretch(1);
    auto* row = new QHBoxLayout;
    btnRefresh = new QPushButton(QStringLiteral("Обновить состояние"), this);
    btnRefresh->setObjectName(QStringLiteral("btnRefresh"));
    btnRefresh->setAutoDefault(false);
    row->addWidget(btnRefresh);
    row->addStretch(1);
    l->addLayout(row);
    // Refresh re-runs the same query as FormShow, so the user can wait for sending without leaving
    // the page.
    connectClick(btnRefresh, this, &TfmOFDExchangeState::UpdateState);
}

void TfmOFDExchangeState::FormShow() { UpdateState(); }

void TfmOFDExchangeState::UpdateState()
{
    DisconnectGuard disconnect;
    auto& d = WizardDriver();
    CheckResult(d.FNGetInfoExchangeStatus());
    const int n = d.MessageCount();
    // Zero means nothing is waiting. A count of 3, for example, shows 3 followed by the hint to
    // check the Internet connection.
    if (n != 0)
        lblInfo->setText(QStringLiteral("Кол-во неотправленных документов в ОФД: ") + QString::number(n) +
                         QStringLiteral("\r\nПроверьте настройки соединения с Интернет"));
    else
        lblInfo->setText(QStringLiteral("Все документы успешно отправлены в ОФД\r\nНажмите \"Далее\""));
}

void TfmOFDExchangeState::Next() { Controller().NextPageClass = pc::TfmFinalMessage; }

} // namespace wizard
