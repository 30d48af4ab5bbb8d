/*
 * Page with a masked key field and three buttons that hand the typed key to the driver, each
 * inside an OperationScope. Write and rewrite clear the field only when the driver returns 0, so a
 * rejected key stays for another try. Reset sends no key.
 */
#include "tester/pages/service/fmu_auth_key.h"

#include "common/guard.h"
#include "driver/untdriver.h"
#include "tester/page_form.h"

#include <QLabel>
#include <QLineEdit>

TfmAuthKey::TfmAuthKey(QWidget* parent) : TPage(parent)
{
    using T = TfmAuthKey;
    PageForm f(this, "fmAuthKey", "Авторизация", Texts::Resource);
    f.form([&] {
        edtAuthKey = f.edit("edtAuthKey", "Ключ авторизации (HEX, 16 байт):", {}, {.secret = true});
        // 47 digits fit 16 bytes written as 32 hex digits with 15 separators; 16 pixels are added
        // as margin.
        edtAuthKey->setMinimumWidth(edtAuthKey->fontMetrics().horizontalAdvance(QString(47, QLatin1Char('0'))) + 16);
        // The label wraps beside the key rather than widening the page.
        if (auto* l = findChild<QLabel*>(QStringLiteral("lblAuthKey")))
            l->setWordWrap(true);
    });
    f.flow([&] {
        btnWriteAuthKey = f.button("btnWriteAuthKey", "Записать ключ авторизации", {}, &T::btnWriteAuthKeyClick);
        btnRewriteAuthKey =
            f.button("btnRewriteAuthKey", "Перезаписать ключ авторизации", {}, &T::btnRewriteAuthKeyClick);
        btnResetAuthKey = f.button("btnResetAuthKey", "Сбросить ключ авторизации", {}, &T::btnResetAuthKeyClick);
    });
    f.stretch();
}

void TfmAuthKey::btnWriteAuthKeyClick()
{
    OperationScope scope(this);
    TDriver& d = Driver();
    d.setAuthKey(edtAuthKey->text());
    if (d.WriteAuthKey() == 0)
        edtAuthKey->clear();
}

void TfmAuthKey::btnRewriteAuthKeyClick()
{
    OperationScope scope(this);
    TDriver& d = Driver();
    d.setAuthKey(edtAuthKey->text());
    if (d.RewriteAuthKey() == 0)
        edtAuthKey->clear();
}

void TfmAuthKey::btnResetAuthKeyClick()
{
    OperationScope scope(this);
    Driver().ResetAuthKey();
}
