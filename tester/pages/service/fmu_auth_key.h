#pragma once
// TfmAuthKey ("Авторизация"): writes, rewrites or resets the register's 16-byte authorisation
// key. The key is a secret: masked, never stored with the page's settings, and emptied once the
// register has taken it.

#include "tester/pages.h"

class QLineEdit;
class QPushButton;

class TfmAuthKey : public TPage {
    Q_OBJECT
public:
    explicit TfmAuthKey(QWidget* parent = nullptr);

    void btnWriteAuthKeyClick();
    void btnRewriteAuthKeyClick();
    void btnResetAuthKeyClick();

    QLineEdit* edtAuthKey = nullptr;
    QPushButton* btnWriteAuthKey = nullptr;
    QPushButton* btnRewriteAuthKey = nullptr;
    QPushButton* btnResetAuthKey = nullptr;
};
