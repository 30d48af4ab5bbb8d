/*
 * A two-row choice page: FormShow preselects the first row, and Next sets the controller's Yur
 * flag from the row and always moves on to the TfmFFD page.
 */
#include "wizard/fmu_select_client_type.h"

#include "wizard/controller.h"
#include "wizard/page_list.h"
#include "wizard/wizard_widgets.h"

#include <QListWidget>
#include <QVBoxLayout>

namespace wizard {

TfmSelectClientType::TfmSelectClientType(QWidget* parent) : TParamPage(parent)
{
    setObjectName(QStringLiteral("fmSelectClientType"));
    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(20, 20, 20, 12);
    listBox = makeChoiceList(this, l, 420, 90);
    listBox->addItems({QStringLiteral("Юридическое лицо"), QStringLiteral("Индивидуальный предприниматель")});
    l->addStretch(1);
}

void TfmSelectClientType::FormShow()
{
    listBox->setCurrentRow(0);
    listBox->setFocus();
}

void TfmSelectClientType::Next()
{
    auto& c = Controller();
    // Row 0 is the legal entity; any other row, including -1 when nothing is selected, leaves Yur
    // false.
    c.Yur = listBox->currentRow() == 0;
    c.NextPageClass = pc::TfmFFD;
}

} // namespace wizard
