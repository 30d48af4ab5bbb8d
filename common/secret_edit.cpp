#include "common/secret_edit.h"

#include <QAction>
#include <QLineEdit>
#include <QStyle>

namespace {

// The eye of the secret edits, loaded once for a style: it stays with the style, as a child.
class ShowSecretIcon : public QObject {
public:
    explicit ShowSecretIcon(QStyle* style)
        : QObject(style), icon(style->standardIcon(QStyle::SP_FileDialogContentsView))
    {
        setObjectName(QStringLiteral("ShowSecretIcon"));
    }
    static QIcon of(QStyle* style)
    {
        auto* kept = style->findChild<ShowSecretIcon*>(QStringLiteral("ShowSecretIcon"), Qt::FindDirectChildrenOnly);
        return (kept ? kept : new ShowSecretIcon(style))->icon;
    }

    const QIcon icon;
};

} // namespace

QAction* MaskSecretEdit(QLineEdit* edit)
{
    edit->setEchoMode(QLineEdit::Password);
    auto* show = edit->addAction(ShowSecretIcon::of(edit->style()), QLineEdit::TrailingPosition);
    show->setObjectName(QString::fromLatin1(kShowSecretAction));
    show->setCheckable(true);
    show->setChecked(false);
    show->setToolTip(QStringLiteral("Показать"));
    QObject::connect(show, &QAction::toggled, edit,
                     [edit](bool on) { edit->setEchoMode(on ? QLineEdit::Normal : QLineEdit::Password); });
    return show;
}
