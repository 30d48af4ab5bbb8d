#include "tester/pages/service/fmu_auth_key.h"

#include "common/lang_utils.h"
#include "driver/untdriver.h"
#include "tester/guard.h"
#include "tester/page_helpers.h"
#include "tester/settings_persistence.h"

#include <QGridLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TfmAuthKey::TfmAuthKey(QWidget* parent) : TPage(parent)
{
    setObjectName(QStringLiteral("fmAuthKey"));
    setWindowTitle(QStringLiteral("Авторизация"));

    auto* layout = new QVBoxLayout(this);
    auto* grid = new QGridLayout;
    layout->addLayout(grid);
    edtAuthKey = addLabelledEdit(grid, 0, GetRes("Ключ авторизации (HEX, 16 байт):"), QStringLiteral("edtAuthKey"));
    settings::markSecret(edtAuthKey);
    edtAuthKey->setEchoMode(QLineEdit::PasswordEchoOnEdit);
    edtAuthKey->setMinimumWidth(edtAuthKey->fontMetrics().horizontalAdvance(QString(47, QLatin1Char('0'))) + 16);
    grid->setColumnStretch(1, 1);

    auto buttons = addButtonRow(layout, this,
                                {{QStringLiteral("btnWriteAuthKey"), GetRes("Записать ключ авторизации")},
                                 {QStringLiteral("btnRewriteAuthKey"), GetRes("Перезаписать ключ авторизации")},
                                 {QStringLiteral("btnResetAuthKey"), GetRes("Сбросить ключ авторизации")}},
                                true);
    btnWriteAuthKey = buttons[0];
    btnRewriteAuthKey = buttons[1];
    btnResetAuthKey = buttons[2];
    layout->addStretch(1);

    connectClick(btnWriteAuthKey, this, &TfmAuthKey::btnWriteAuthKeyClick);
    connectClick(btnRewriteAuthKey, this, &TfmAuthKey::btnRewriteAuthKeyClick);
    connectClick(btnResetAuthKey, this, &TfmAuthKey::btnResetAuthKeyClick);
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
