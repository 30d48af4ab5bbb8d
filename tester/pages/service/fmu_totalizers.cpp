/*
 * Builds the "Регистры" page, which reads one register by the number in the spin box. Each button
 * writes that number to the driver's RegisterNumber, calls its read and shows the name and content
 * the driver answered. The two money reads share ContentsOfCashRegister and differ only in the
 * request and the name property. The operation read shows a count converted to money units. Any
 * non-zero result goes through clearEdits, so a failed read never leaves an earlier register's
 * answer on screen.
 */
#include "tester/pages/service/fmu_totalizers.h"

#include "common/guard.h"
#include "driver/untdriver.h"
#include "tester/page_form.h"

#include <QLineEdit>
#include <QSpinBox>

TfmTotalizers::TfmTotalizers(QWidget* parent) : TPage(parent)
{
    using T = TfmTotalizers;
    PageForm f(this, "fmTotalizers", "Регистры", Texts::Resource);
    f.row([&] {
        f.column(
            [&] {
                f.form([&] {
                    // The register number starts at 0, the first number the spin box allows by
                    // default.
                    seRegisterNumber = f.spin("seRegisterNumber", "Номер регистра:", 0);
                    edtRegName = f.edit("edtRegName", "Название регистра:", {}, {.readOnly = true});
                    edtRegContent = f.edit("edtRegContent", "Содержимое регистра:", {}, {.readOnly = true});
                });
                f.stretch();
            },
            1);
        f.buttonColumn([&] {
            btnGetOperationReg =
                f.button("btnGetOperationReg", "Операционный регистр", {}, &T::btnGetOperationRegClick);
            btnGetCashReg = f.button("btnGetCashReg", "Денежный регистр", {}, &T::btnGetCashRegClick);
            btnGetCashRegEx = f.button("btnGetCashRegEx", "Денежный регистр (K)", {}, &T::btnGetCashRegExClick);
        });
    });
}

void TfmTotalizers::clearEdits()
{
    // Both edits are emptied together so a name is never shown with another register's content.
    edtRegName->clear();
    edtRegContent->clear();
}

void TfmTotalizers::btnGetOperationRegClick()
{
    OperationScope scope(this);
    TDriver& d = Driver();
    d.setRegisterNumber(seRegisterNumber->value());
    if (d.GetOperationReg() != 0) {
        clearEdits();
        return;
    }
    // Name and content are taken from the driver only after result 0; they then describe the
    // register just requested.
    edtRegName->setText(d.NameOperationReg());
    // The count is shown as that many whole units of money.
    edtRegContent->setText(d.AmountToStr(kelvane::Currency::fromUnits(d.ContentsOfOperationRegister())));
}

void TfmTotalizers::btnGetCashRegClick()
{
    OperationScope scope(this);
    TDriver& d = Driver();
    d.setRegisterNumber(seRegisterNumber->value());
    if (d.GetCashReg() != 0) {
        clearEdits();
        return;
    }
    edtRegName->setText(d.NameCashReg());
    edtRegContent->setText(d.AmountToStr(d.ContentsOfCashRegister()));
}

void TfmTotalizers::btnGetCashRegExClick()
{
    OperationScope scope(this);
    TDriver& d = Driver();
    d.setRegisterNumber(seRegisterNumber->value());
    if (d.GetCashRegEx() != 0) {
        clearEdits();
        return;
    }
    edtRegName->setText(d.NameCashRegEx());
    // Shown like the plain money read; only the request and the property holding the name differ.
    edtRegContent->setText(d.AmountToStr(d.ContentsOfCashRegister()));
}
