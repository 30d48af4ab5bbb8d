/*
 * Page that passes the number from its spin box to the driver and opens that drawer inside an
 * OperationScope. The page shows no result of its own.
 */
#include "tester/pages/service/fmu_cash_drawer.h"

#include "common/guard.h"
#include "driver/untdriver.h"
#include "tester/page_form.h"

#include <QSpinBox>

TfmCashDrawer::TfmCashDrawer(QWidget* parent) : TPage(parent)
{
    PageForm f(this, "fmCashDrawer", "Денежный ящик", Texts::Resource);
    f.form([&] { seDrawer = f.spin("seDrawer", "Номер денежного ящика:", 0); });
    f.buttonRow([&] {
        btnOpenDrawer = f.button("btnOpenDrawer", "Открыть денежный ящик", {}, &TfmCashDrawer::btnOpenDrawerClick);
    });
    f.stretch();
}

void TfmCashDrawer::btnOpenDrawerClick()
{
    OperationScope scope(this);
    TDriver& d = Driver();
    d.setDrawerNumber(seDrawer->value());
    d.OpenDrawer();
}
