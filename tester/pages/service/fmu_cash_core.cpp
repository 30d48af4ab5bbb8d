/*
 * Page that passes the code from its spin box to the driver and asks for its description inside an
 * OperationScope. The description field changes only when the driver returns 0, so after a failure
 * it still shows the last good answer.
 */
#include "tester/pages/service/fmu_cash_core.h"

#include "driver/untdriver.h"
#include "tester/page_form.h"

#include <QLineEdit>
#include <QSpinBox>

TfmCashCore::TfmCashCore(QWidget* parent) : TPage(parent)
{
    PageForm f(this, "fmCashCore", "CashCore", Texts::Resource);
    f.form([&] {
        edtErrorCode = f.spin("edtErrorCode", "Код ошибки:", 0);
        edtErrorDescription = f.edit("edtErrorDescription", "Описание:", {}, {.readOnly = true});
    });
    f.buttonRow([&] {
        btnOpenDrawer = f.button("btnOpenDrawer", "Получить описание ошибки", QStringLiteral("ReadErrorDescription"),
                                 &TfmCashCore::btnOpenDrawerClick);
    });
    f.stretch();
}

void TfmCashCore::btnOpenDrawerClick()
{
    OperationScope scope(this);
    TDriver& d = Driver();
    d.setErrorCode(edtErrorCode->value());
    if (d.ReadErrorDescription() == 0)
        edtErrorDescription->setText(d.ErrorDescription());
}
