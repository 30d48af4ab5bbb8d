#include "tester/page_helpers.h"
#include "common/safe_save.h"
#include "common/errors.h"
#include "common/code_pages.h"

#include "common/util.h"

#include <QBoxLayout>
#include <QFontDatabase>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

namespace {

QString withoutPrefix(const QString& name)
{
    int i = 0;
    while (i < name.size() && name.at(i).isLower())
        ++i;
    return i < name.size() ? name.mid(i) : name;
}

} // namespace

QLineEdit* addLabelledEdit(QGridLayout* grid, int row, const QString& caption,
                           const QString& objectName, const QString& text,
                           const QString& labelName)
{
    QWidget* parent = grid->parentWidget();
    auto* label = new QLabel(caption, parent);
    label->setObjectName(labelName.isEmpty() ? QStringLiteral("lbl") + withoutPrefix(objectName)
                                             : labelName);
    auto* edit = new QLineEdit(text, parent);
    edit->setObjectName(objectName);
    label->setBuddy(edit);
    grid->addWidget(label, row, 0);
    grid->addWidget(edit, row, 1);
    return edit;
}

QPushButton* makeButton(QWidget* parent, const QString& objectName, const QString& caption)
{
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(objectName);
    return button;
}

std::vector<QPushButton*> addButtonRow(QBoxLayout* layout, QWidget* parent,
                                       std::initializer_list<std::pair<QString, QString>> buttons,
                                       bool alignLeft)
{
    auto* row = new QHBoxLayout;
    if (!alignLeft)
        row->addStretch(1);
    std::vector<QPushButton*> result;
    for (const auto& [name, caption] : buttons) {
        QPushButton* b = makeButton(parent, name, caption);
        row->addWidget(b);
        result.push_back(b);
    }
    if (alignLeft)
        row->addStretch(1);
    layout->addLayout(row);
    return result;
}

QPlainTextEdit* makeMemo(QWidget* parent, const QString& objectName)
{
    auto* memo = new QPlainTextEdit(parent);
    memo->setObjectName(objectName);
    memo->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    memo->setLineWrapMode(QPlainTextEdit::NoWrap);
    return memo;
}

void memoAdd(QPlainTextEdit* memo, const QString& line)
{
    QTextDocument* doc = memo->document();
    QTextCursor cursor(doc);
    cursor.movePosition(QTextCursor::End);
    // After a line break the new line goes into the empty last line; a last line without a
    // break (typed by the user) gets one first.
    if (doc->lastBlock().text().isEmpty())
        cursor.insertText(line + QLatin1Char('\n'));
    else
        cursor.insertText(QLatin1Char('\n') + line + QLatin1Char('\n'));
}

QStringList memoLines(const QPlainTextEdit* memo)
{
    QString text = memo->toPlainText();
    if (text.isEmpty())
        return {};
    if (text.endsWith(QLatin1Char('\n')))
        text.chop(1);
    return text.split(QLatin1Char('\n'));
}

void memoClear(QPlainTextEdit* memo) { memo->clear(); }

void memoToTop(QPlainTextEdit* memo)
{
    QTextCursor cursor = memo->textCursor();
    cursor.movePosition(QTextCursor::Start);
    memo->setTextCursor(cursor);
}

QString yesNoText(bool value) { return BoolToYesNo(value); }

QString paddedLine(const QString& name, const QString& value, int width)
{
    return name.leftJustified(width, QLatin1Char(' ')) + QStringLiteral(": ") + value;
}

void MemoListing::AddMemoLine(const QString& text) const { memoAdd(memo_, QLatin1Char(' ') + text); }

void MemoListing::AddLineWidth(const QString& name, const QString& value, int width) const
{
    AddMemoLine(paddedLine(name, value, width));
}

void MemoListing::AddLine(const QString& name, const QString& value) const
{
    AddLineWidth(name, value, lineWidth_);
}

void MemoListing::AddLine(const QString& name, qint64 value) const
{
    AddLine(name, QString::number(value));
}

void MemoListing::AddBool(const QString& name, bool value) const
{
    AddLineWidth(name, yesNoText(value), boolWidth_);
}

void MemoListing::AddSeparator() const { AddMemoLine(QString(separatorWidth_, QLatin1Char('-'))); }

void MemoListing::AddText(const QString& text) const { memoAdd(memo_, text); }

void memoSaveToFile(const QPlainTextEdit* memo, const QString& fileName)
{
    QByteArray data;
    for (const QString& line : memoLines(memo))
        data += cp1251::fromUnicode(line) + "\r\n";
    SaveFileData(fileName, data);
}
