/*
 * Picks the kind of work to do on the connected register. FormShow points Prev back at the connect
 * page and clears the registration parameters. It fills five fixed rows and adds a sixth for the
 * operator link only when a model parameter, read under a disconnect guard, is positive. Next
 * turns the row index into the FirstTime and NewFN flags or the operator-setting mode, then sets
 * the next page class, so the rows must keep their order to match the switch.
 */
#include "wizard/fmu_select_work_type.h"

#include "wizard/controller.h"
#include "wizard/page_list.h"
#include "wizard/wizard_driver.h"
#include "wizard/wizard_widgets.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QVBoxLayout>

namespace wizard {

TfmSelectWorkType::TfmSelectWorkType(QWidget* parent) : TParamPage(parent)
{
    setObjectName(QStringLiteral("fmSelectWorkType"));
    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(20, 12, 20, 12);
    lblDevice = new QLabel(this);
    lblDevice->setObjectName(QStringLiteral("lblDevice"));
    QFont f = lblDevice->font();
    f.setBold(true);
    lblDevice->setFont(f);
    auto* row = new QHBoxLayout;
    row->addStretch(1);
    lblDevice->setFixedWidth(420);
    row->addWidget(lblDevice);
    row->addStretch(1);
    l->addLayout(row);
    listBox = makeChoiceList(this, l, 420, 190);
    l->addStretch(1);
}

void TfmSelectWorkType::FormShow()
{
    auto& c = Controller();
    // Prev goes back to the connect page whenever the controller finds one; otherwise PrevPage
    // keeps the value it already had.
    if (TParamPage* connect = c.FindPageByClass(pc::TfmConnectDevice))
        PrevPage = connect;
    c.ClearRegParams();
    listBox->clear();
    listBox->addItems({QStringLiteral("Регистрация новой ККТ"), QStringLiteral("Перерегистрация ККТ без замены ФН"),
                       QStringLiteral("Перерегистрация ККТ с заменой ФН"),
                       QStringLiteral("Отчет о текущем состоянии расчетов"), QStringLiteral("Закрытие архива ФН")});
    {
        // The guard spans only the model read. The sixth row exists only when that read is
        // positive, so case 5 in Next is reachable only then.
        DisconnectGuard disconnect;
        c.RegParams.OFDEnabled = ReadModelParamInt(73) > 0;
        if (c.RegParams.OFDEnabled)
            listBox->addItem(QStringLiteral("Настройка связи с ОФД"));
    }
    listBox->setCurrentRow(0);
    listBox->setFocus();
    lblDevice->setText(c.KKTName + QStringLiteral(", зав. номер ") + c.KKTSN);
}

void TfmSelectWorkType::Next()
{
    auto& c = Controller();
    c.IsOFDSettingMode = false;
    auto& p = c.RegParams;
    switch (listBox->currentRow()) {
    case 0:
        p.FirstTime = true;
        // A replacement chosen on an earlier pass must not turn a first registration into one.
        p.NewFN = false;
        c.NextPageClass = pc::TFmCheckStatusBeforeRegistration;
        break;
    case 1:
    case 2:
        p.FirstTime = false;
        p.NewFN = listBox->currentRow() == 2;
        // In X5Mode both re-registrations skip the status check and go straight to the X5
        // parameter page.
        c.NextPageClass = c.X5Mode ? pc::TfmKKTParamsX5 : pc::TFmCheckStatusBeforeReRegistration;
        break;
    case 3: c.NextPageClass = pc::TfmCalculationStateReport; break;
    case 4: c.NextPageClass = pc::TFmCheckStatusBeforeCloseFN; break;
    case 5:
        c.IsOFDSettingMode = true;
        c.NextPageClass = pc::TfmOFDParams;
        break;
    default: break; // nothing selected: stay
    }
}

} // namespace wizard
