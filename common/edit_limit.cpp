#include "common/edit_limit.h"

#include <QLineEdit>
#include <QString>
#include <QVariant>

#include <algorithm>

namespace {

// The typing limit asked for, kept on the edit while a longer text raises its own.
constexpr char kTypingLimit[] = "typingLimit";
// Qt's own bound of a line edit's text.
constexpr int kLongest = 32767;

void fit(QLineEdit* edit, int limit, qsizetype length)
{
    edit->setMaxLength(std::max(limit, int(std::min<qsizetype>(length, kLongest))));
}

} // namespace

void SetTypingLimit(QLineEdit* edit, int maxLength)
{
    if (!edit->property(kTypingLimit).isValid()) {
        // A longer text that gets shorter takes the limit down with it, to the limit asked for.
        QObject::connect(edit, &QLineEdit::textChanged, edit, [edit](const QString& text) {
            fit(edit, edit->property(kTypingLimit).toInt(), text.size());
        });
    }
    edit->setProperty(kTypingLimit, maxLength);
    fit(edit, maxLength, edit->text().size());
}

void SetEditText(QLineEdit* edit, const QString& text)
{
    // The edit's own limit becomes its typing limit, so that it is not lost to a longer text.
    if (!edit->property(kTypingLimit).isValid())
        SetTypingLimit(edit, edit->maxLength());
    fit(edit, edit->property(kTypingLimit).toInt(), text.size());
    edit->setText(text);
}
