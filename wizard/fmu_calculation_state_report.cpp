/*
 * A page whose Next prints the settlement-state report through the wizard's driver, confirms the
 * print in a message and returns to the work-type selection.
 */
#include "wizard/fmu_calculation_state_report.h"

#include "common/dialogs.h"
#include "wizard/controller.h"
#include "wizard/page_list.h"
#include "wizard/wizard_driver.h"
#include "wizard/wizard_page_helpers.h"

#include <QLabel>
#include <QVBoxLayout>

namespace wizard {

TfmCalculationStateReport::TfmCalculationStateReport(QWidget* parent) : TParamPage(parent)
{
    auto* l = PageLayout(this, "fmCalculationStateReport");
    l->addWidget(MakeLabel(this, QStringLiteral("Нажмите \"Далее\" чтобы распечатать отчет о состоянии расчетов")));
    l->addStretch(1);
}

void TfmCalculationStateReport::Next()
{
    // The successor is named before the print, so it is already set when CheckResult throws on a
    // failed report.
    Controller().NextPageClass = pc::TfmSelectWorkType;
    CheckResult(WizardDriver().FNBuildCalculationStateReport());
    dialogs::information(QStringLiteral("Отчет успешно распечатан"), this);
}

} // namespace wizard
