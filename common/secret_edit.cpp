#include "common/secret_edit.h"

#include <QAction>
#include <QLineEdit>
#include <QStyle>

QAction* MaskSecretEdit(QLineEdit* edit)
{
    edit->setEchoMode(QLineEdit::Password);
    auto* show =
        edit->addAction(edit->style()->standardIcon(QStyle::SP_FileDialogContentsView), QLineEdit::TrailingPosition);
    show->setObjectName(QString::fromLatin1(kShowSecretAction));
    show->setCheckable(true);
    show->setChecked(false);
    show->setToolTip(QStringLiteral("Показать"));
    QObject::connect(show, &QAction::toggled, edit,
                     [edit](bool on) { edit->setEchoMode(on ? QLineEdit::Normal : QLineEdit::Password); });
    return show;
}
