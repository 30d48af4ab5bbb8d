/*
 * Builds the "Программирование" page with three independent writes, each under an OperationScope.
 * They write the serial number as typed, the decimal-point choice as a bool, and a change of the
 * service-centre password. Only the password click converts its inputs on the page, through
 * SecretStrToInt, so a bad number is reported by the field's name and not by its text; the serial
 * number reaches the driver as text.
 */
#include "tester/pages/service/fmu_write_serial.h"

#include "common/guard.h"
#include "common/util.h"
#include "driver/untdriver.h"
#include "tester/page_form.h"

#include <QComboBox>
#include <QLineEdit>

TfmWriteSerial::TfmWriteSerial(QWidget* parent) : TPage(parent)
{
    using T = TfmWriteSerial;
    PageForm f(this, "fmWriteSerial", "Программирование", Texts::Resource);
    f.group("Заводской номер", [&] {
        f.form([&] {
            // Up to 16 characters; the page does not check the text, it is passed on unchanged.
            edtSerialNumber = f.edit("edtSerialNumber", "Зав. номер:", "0", {.maxLength = 16});
            btnSetSerialNumber = f.button("btnSetSerialNumber", "Записать", {}, &T::btnSetSerialNumberClick);
        });
    });
    f.group("Десятичная точка", [&] {
        f.form([&] {
            cbPointPosition =
                f.combo("cbPointPosition", "Количество знаков:", {QStringLiteral("0"), QStringLiteral("2")}, 0);
            btnSetPointPosition =
                f.button("btnSetPointPosition", "Установить положение точки", {}, &T::btnSetPointPositionClick);
        });
    });
    f.group("Пароль ЦТО", [&] {
        f.form([&] {
            // The secret option masks both password fields.
            edtSCPassword = f.edit("edtSCPassword", "Пароль ЦТО:", "0", {.secret = true});
            edtNewSCPassword = f.edit("edtNewSCPassword", "Новый пароль ЦТО:", "0", {.secret = true});
            btnSetSCPassword = f.button("btnSetSCPassword", "Установить пароль ЦТО", {}, &T::btnSetSCPasswordClick);
            f.note("lblSCPasswordNote", "Установка нового пароля ЦТО длиной до 8 символов");
        });
    });
    f.stretch();
}

void TfmWriteSerial::btnSetSerialNumberClick()
{
    OperationScope scope(this);
    TDriver& d = Driver();
    d.setSerialNumber(edtSerialNumber->text());
    d.SetSerialNumber();
}

void TfmWriteSerial::btnSetPointPositionClick()
{
    OperationScope scope(this);
    TDriver& d = Driver();
    // True exactly when "2" is selected; "0" sends false.
    d.setPointPosition(cbPointPosition->currentText() == QStringLiteral("2"));
    d.SetPointPosition();
}

void TfmWriteSerial::btnSetSCPasswordClick()
{
    OperationScope scope(this);
    // Both texts are converted before anything reaches the driver; a bad one is named by its field.
    const int32_t password = SecretStrToInt(edtSCPassword->text(), QStringLiteral("Пароль ЦТО"));
    const int32_t newPassword = SecretStrToInt(edtNewSCPassword->text(), QStringLiteral("Новый пароль ЦТО"));
    TDriver& d = Driver();
    d.setSCPassword(password);
    d.setNewSCPassword(newPassword);
    d.SetSCPassword();
}
