/*
 * Lets the user pick the prepared registration parameter file and reads it into the record. It
 * then reads the fiscal drive's and the register's serial numbers from the connected driver and
 * moves on to the X5 parameter page.
 */
#include "wizard/fmu_open_reg_params_x5.h"

#include "common/dialogs.h"
#include "wizard/controller.h"
#include "wizard/page_list.h"
#include "wizard/wizard_driver.h"
#include "wizard/wizard_page_helpers.h"
#include "wizard/x5_files.h"

#include <QLabel>
#include <QVBoxLayout>

namespace wizard {

TfmOpenRegParamsX5::TfmOpenRegParamsX5(QWidget* parent) : TParamPage(parent)
{
    auto* l = PageLayout(this, "fmOpenRegParamsX5");
    l->addWidget(MakeLabel(this, QStringLiteral("Нажмите \"Далее\", чтобы выбрать файл с параметрами регистрации")));
    l->addStretch(1);
}

void TfmOpenRegParamsX5::Next()
{
    const QString fileName = dialogs::current().openFileName(this, TextFileRequest());
    if (fileName.isEmpty())
        return;
    auto& c = Controller();
    TRegParams& p = c.RegParams;
    ReadRegParams(p, fileName);
    DisconnectGuard disconnect;
    auto& d = WizardDriver();
    // FNGetSerial and ReadSerialNumber both leave their result in SerialNumber(), so each value is
    // stored before the next call replaces it.
    CheckResult(d.FNGetSerial());
    p.FNSerial = d.SerialNumber();
    CheckResult(d.ReadSerialNumber());
    p.KKTSerial = d.SerialNumber();
    c.NextPageClass = pc::TfmRegParamsX5;
}

} // namespace wizard
