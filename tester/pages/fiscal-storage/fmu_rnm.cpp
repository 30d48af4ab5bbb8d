/*
 * Builds a register's registration number from three typed numbers, and can fill the serial number
 * from the device. GenerateRNM works on bytes, so the edits' texts go in as Windows-1251 and the
 * result is converted back the same way. Reading the serial number asks the driver first, then
 * copies its answer into the serial edit.
 */
#include "tester/pages/fiscal-storage/fmu_rnm.h"

#include "common/code_pages.h"
#include "common/guard.h"
#include "common/rnm_generator.h"
#include "driver/untdriver.h"
#include "tester/page_form.h"

#include <QLineEdit>

TfmRNM::TfmRNM(QWidget* parent) : TPage(parent)
{
    PageForm f(this, "fmRNM", "РНМ");
    // Digits and "." only, as typed.
    f.form([&] {
        edtNumber = f.edit("edtNumber", "Номер ККТ (макс. 10 симв.):", {}, {.digits = true, .maxLength = 10});
        edtINN = f.edit("edtINN", "ИНН (макс. 12 симв.):", {}, {.digits = true, .maxLength = 12});
        edtSerial = f.edit("edtSerial", "Зав. Номер ККТ (макс 20 симв.):", {}, {.digits = true, .maxLength = 20});
        edtRNM = f.edit("edtRNM", "РНМ:", {}, {.readOnly = true});
    });
    f.buttonRow([&] {
        btnGenerateRNM = f.button("btnGenerateRNM", "Сгенерировать РНМ", {}, &TfmRNM::btnGenerateRNMClick);
        btnReadSerialNumber =
            f.button("btnReadSerialNumber", "Запросить зав. номер", {}, &TfmRNM::btnReadSerialNumberClick);
    });
    f.stretch();
}

void TfmRNM::btnGenerateRNMClick()
{
    OperationScope scope(this);
    const QByteArray rnm = GenerateRNM(cp1251::fromUnicode(edtNumber->text()), cp1251::fromUnicode(edtINN->text()),
                                       cp1251::fromUnicode(edtSerial->text()));
    edtRNM->setText(cp1251::toUnicode(rnm));
}

void TfmRNM::btnReadSerialNumberClick()
{
    OperationScope scope(this);
    // The serial edit is filled only after the read's result has been checked.
    Check(Driver().ReadSerialNumber());
    edtSerial->setText(Driver().SerialNumber());
}
