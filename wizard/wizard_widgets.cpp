/*
 * Implements the shared wizard controls: a version comparison, an IPv4 edit whose red hint shows
 * only for typed text, digit-only and masked edits, label colouring, and a choice list whose
 * double click moves the wizard on. The IP edit tells typing apart from program-set text by
 * comparing each textChanged text with the text its last textEdited stored.
 */
#include "wizard/wizard_widgets.h"

#include "common/secret_edit.h"
#include "wizard/controller.h"
#include "wizard/net_settings.h"

#include <QAction>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

namespace wizard {

int CompareVersion(const uint32_t (&a)[4], const uint32_t (&b)[4])
{
    for (int i = 0; i < 4; ++i) {
        if (a[i] < b[i])
            return -1;
        if (a[i] > b[i])
            return 1;
    }
    return 0;
}

IpAddressEdit::IpAddressEdit(QWidget* parent) : QLineEdit(parent)
{
    // The hint gets the edit's parent, not the edit, so that a layout can place it as a row of its
    // own.
    hint_ = new QLabel(kAddressRule, parent);
    hint_->setWordWrap(true);
    setTextColor(hint_, Qt::red);
    hint_->hide();
    connect(this, &QLineEdit::textEdited, this, &IpAddressEdit::typed);
    connect(this, &QLineEdit::textChanged, this, &IpAddressEdit::changed);
}

void IpAddressEdit::typed(const QString& text)
{
    typed_ = text;
    hint_->setVisible(!CanBecomeIPv4(text));
}

void IpAddressEdit::changed(const QString& text)
{
    // A text the program put in (loaded from the register or the driver) is no typing.
    if (text != typed_) {
        typed_.clear();
        hint_->hide();
    }
}

void addAddressRow(QFormLayout* form, QWidget* caption, IpAddressEdit* edit)
{
    edit->hint()->setObjectName(edit->objectName() + QStringLiteral("Hint"));
    form->addRow(caption, edit);
    form->addRow(static_cast<QWidget*>(nullptr), edit->hint());
}

namespace {

void acceptDigitsOnly(QLineEdit* edit)
{
    edit->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), edit));
}

} // namespace

DigitsEdit::DigitsEdit(QWidget* parent) : QLineEdit(parent) { acceptDigitsOnly(this); }

// The MaskedEdit base applies the masking first; then this constructor adds the digit validator.
SecretEdit::SecretEdit(QWidget* parent) : MaskedEdit(parent) { acceptDigitsOnly(this); }

MaskedEdit::MaskedEdit(QWidget* parent) : QLineEdit(parent) { MaskSecretEdit(this); }

void setTextColor(QWidget* w, const QColor& color)
{
    QPalette p = w->palette();
    p.setColor(QPalette::WindowText, color);
    w->setPalette(p);
}

QListWidget* makeChoiceList(QWidget* parent, QVBoxLayout* into, int width, int height)
{
    auto* list = new QListWidget(parent);
    list->setObjectName(QStringLiteral("listBox"));
    QFont f = list->font();
    f.setBold(true);
    // The font grows by a fifth: a 9-point font becomes 10.8 points.
    f.setPointSizeF(f.pointSizeF() * 1.2);
    list->setFont(f);
    list->setFixedSize(width, height);
    auto* centre = new QHBoxLayout;
    centre->addStretch(1);
    centre->addWidget(list);
    centre->addStretch(1);
    into->addLayout(centre);
    // The parent is the connection's context, so the connection ends when the parent is destroyed.
    // Any item double-clicked calls Next.
    QObject::connect(list, &QListWidget::itemDoubleClicked, parent, [] { Controller().Next(); });
    return list;
}

} // namespace wizard
