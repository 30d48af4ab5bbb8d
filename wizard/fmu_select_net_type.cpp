/*
 * A three-row choice page: FormShow preselects the first row. Next stores the row as the
 * controller's NetType and picks the parameter page for Ethernet, WiFi or RNDIS.
 */
#include "wizard/fmu_select_net_type.h"

#include "wizard/controller.h"
#include "wizard/page_list.h"
#include "wizard/wizard_widgets.h"

#include <QListWidget>
#include <QVBoxLayout>

namespace wizard {

TfmSelectNetType::TfmSelectNetType(QWidget* parent) : TParamPage(parent)
{
    setObjectName(QStringLiteral("fmSelectNetType"));
    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(20, 20, 20, 12);
    listBox = makeChoiceList(this, l, 360, 120);
    listBox->addItems({QStringLiteral("Ethernet"), QStringLiteral("WiFi"), QStringLiteral("RNDIS")});
    l->addStretch(1);
}

void TfmSelectNetType::FormShow()
{
    listBox->setCurrentRow(0);
    listBox->setFocus();
}

void TfmSelectNetType::Next()
{
    const int row = listBox->currentRow();
    if (row < 0)
        return; // nothing selected: stay
    auto& c = Controller();
    c.NetType = row;
    // IsRNDIS is cleared first so that an RNDIS choice made on an earlier pass does not outlive a
    // later Ethernet or WiFi choice.
    c.IsRNDIS = false;
    switch (row) {
    case 0: c.NextPageClass = pc::TfmEthernetParams; break;
    case 1: c.NextPageClass = pc::TfmWiFiParams; break;
    default:
        c.IsRNDIS = true;
        c.NextPageClass = pc::TfmRNDISParams;
        break;
    }
}

} // namespace wizard
