/*
 * Builds the "Перезагрузка" page with one button; pressing it opens an operation bracket on the
 * page and asks the driver to restart the register.
 */
#include "tester/pages/service/fmu_reboot.h"

#include "common/guard.h"
#include "driver/untdriver.h"
#include "tester/page_form.h"

TfmReboot::TfmReboot(QWidget* parent) : TPage(parent)
{
    PageForm f(this, "fmReboot", "Перезагрузка", Texts::Resource);
    f.buttonRow([&] { btnReboot = f.button("btnReboot", "Перезагрузить ККТ", {}, &TfmReboot::btnRebootClick); });
    f.stretch();
}

void TfmReboot::btnRebootClick()
{
    OperationScope scope(this);
    Driver().RebootKKT();
}
