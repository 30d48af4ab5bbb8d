/*
 * Draws an eye icon and keeps its open and crossed forms once per style, as a named child object
 * of that style. MaskSecretEdit switches the edit to password echo and adds a checkable trailing
 * action. Toggling that action changes the echo mode, icon, text and tooltip together.
 */
#include "common/secret_edit.h"

#include <QAction>
#include <QIcon>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QStyle>

namespace {

// An eye, crossed out when `crossed`, in the colour of text, `size` pixels square.
QPixmap eyePixmap(int size, const QColor& color, bool crossed)
{
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    // Drawing in a 16-unit square scaled to the pixmap lets both sizes share one geometry.
    p.scale(size / 16.0, size / 16.0);
    p.setPen(QPen(color, 1.3));
    QPainterPath lids;
    lids.moveTo(1.5, 8);
    // Two quadratic curves between the points (1.5, 8) and (14.5, 8) form the upper and lower
    // lids.
    lids.quadTo(8, 1.5, 14.5, 8);
    lids.quadTo(8, 14.5, 1.5, 8);
    p.drawPath(lids);
    p.setBrush(color);
    p.drawEllipse(QPointF(8, 8), 2.4, 2.4);
    if (crossed) {
        p.setPen(QPen(color, 1.6, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(2.5, 13.5), QPointF(13.5, 2.5));
    }
    return pixmap;
}

QIcon eyeIcon(const QColor& color, bool crossed)
{
    QIcon icon;
    for (const int size : {16, 32})
        icon.addPixmap(eyePixmap(size, color, crossed));
    return icon;
}

// The eyes of the secret edits, drawn once for a style: they stay with the style, as a child.
class ShowSecretIcons : public QObject {
public:
    // The colour comes from the style's standard palette, so all edits of one style share the
    // icons whatever their own palette.
    explicit ShowSecretIcons(QStyle* style)
        : QObject(style), show(eyeIcon(style->standardPalette().color(QPalette::Text), false)),
          hide(eyeIcon(style->standardPalette().color(QPalette::Text), true))
    {
        setObjectName(QStringLiteral("ShowSecretIcons"));
    }
    // Looked up by object name among the style's direct children, or made on the first call; as
    // the style's child it is deleted with the style.
    static const ShowSecretIcons& of(QStyle* style)
    {
        auto* kept = style->findChild<ShowSecretIcons*>(QStringLiteral("ShowSecretIcons"), Qt::FindDirectChildrenOnly);
        return *(kept ? kept : new ShowSecretIcons(style));
    }

    // The open eye shows the text, the crossed one hides it again.
    const QIcon show;
    const QIcon hide;
};

} // namespace

QAction* MaskSecretEdit(QLineEdit* edit)
{
    const ShowSecretIcons& icons = ShowSecretIcons::of(edit->style());
    edit->setEchoMode(QLineEdit::Password);
    auto* action = edit->addAction(icons.show, QLineEdit::TrailingPosition);
    action->setObjectName(QString::fromLatin1(kShowSecretAction));
    action->setCheckable(true);
    action->setChecked(false);
    action->setText(QStringLiteral("Показать"));
    action->setToolTip(QStringLiteral("Показать"));
    // The icons are captured by value, and the edit is the connection's context, so the lambda
    // goes when the edit does.
    QObject::connect(action, &QAction::toggled, edit, [edit, action, show = icons.show, hide = icons.hide](bool on) {
        edit->setEchoMode(on ? QLineEdit::Normal : QLineEdit::Password);
        action->setIcon(on ? hide : show);
        action->setText(on ? QStringLiteral("Скрыть") : QStringLiteral("Показать"));
        action->setToolTip(action->text());
    });
    return action;
}
