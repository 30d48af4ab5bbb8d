#include "wizard/wizard_widgets.h"

#include "common/secret_edit.h"
#include "wizard/controller.h"

#include <QAction>
#include <QHBoxLayout>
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

QValidator::State IpAddressValidator::validate(QString& input, int&) const
{
    if (input.isEmpty())
        return Intermediate;
    const QStringList parts = input.split(QLatin1Char('.'));
    if (parts.size() > 4)
        return Invalid;
    bool complete = parts.size() == 4;
    for (const QString& p : parts) {
        if (p.isEmpty()) {
            complete = false;
            continue;
        }
        if (p.size() > 3)
            return Invalid;
        for (const QChar c : p)
            if (!c.isDigit() || c.unicode() > 127)
                return Invalid;
        if (p.toInt() > 255)
            return Invalid;
    }
    return complete ? Acceptable : Intermediate;
}

IpAddressEdit::IpAddressEdit(QWidget* parent) : QLineEdit(parent) { setValidator(new IpAddressValidator(this)); }

namespace {

void acceptDigitsOnly(QLineEdit* edit)
{
    edit->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), edit));
}

} // namespace

DigitsEdit::DigitsEdit(QWidget* parent) : QLineEdit(parent) { acceptDigitsOnly(this); }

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
    f.setPointSizeF(f.pointSizeF() * 1.2);
    list->setFont(f);
    list->setFixedSize(width, height);
    auto* centre = new QHBoxLayout;
    centre->addStretch(1);
    centre->addWidget(list);
    centre->addStretch(1);
    into->addLayout(centre);
    QObject::connect(list, &QListWidget::itemDoubleClicked, parent, [] { Controller().Next(); });
    return list;
}

} // namespace wizard
