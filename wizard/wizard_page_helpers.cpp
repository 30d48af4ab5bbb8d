/*
 * Builds and checks the controls of the registration pages: page layouts, labelled grid rows,
 * edits sized to a digit count, the monospaced report memo and its lines, and the request for the
 * text-file dialogs. The helpers keep no state of their own. The grid helpers add each row below
 * the grid's current rows, so rows appear in the order of the calls.
 */
#include "wizard/wizard_page_helpers.h"

#include "common/errors.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QTextBlock>
#include <QTextDocument>
#include <QVBoxLayout>

#include <algorithm>

namespace wizard {

QVBoxLayout* PageLayout(QWidget* page, const char* objectName, const QMargins& margins)
{
    page->setObjectName(QString::fromLatin1(objectName));
    auto* l = new QVBoxLayout(page);
    l->setContentsMargins(margins);
    return l;
}

void RequireText(const QLineEdit* edit, const QString& name)
{
    if (edit->text().isEmpty())
        throw UserError(QStringLiteral("Введите значение \"%1\"!").arg(name));
}

bool SenderEmailValid(const QString& email)
{
    const qsizetype at = email.indexOf(QLatin1Char('@'));
    // For "a@b", at is 1 and the size is 3, so 1 > 0 and 1 < 2 both hold; "@b" (at 0), "a@" (at 1,
    // size 2) and a text without "@" (at -1) all fail.
    return at > 0 && at < email.size() - 1;
}

QLabel* AddRow(QGridLayout* grid, const QString& caption, QWidget* field, const char* name)
{
    // rowCount grows with each row added, so every call places its row below the earlier ones.
    const int row = grid->rowCount();
    auto* label = new QLabel(caption, grid->parentWidget());
    label->setBuddy(field);
    if (name)
        field->setObjectName(QString::fromLatin1(name));
    grid->addWidget(label, row, 0);
    grid->addWidget(field, row, 1);
    return label;
}

QLineEdit* AddEditRow(QGridLayout* grid, const QString& caption, const char* name, int maxLength, QLabel** label,
                      QLineEdit* edit)
{
    // A given edit is used as it is, so the caller chooses its class; a new one gets the grid's
    // parent widget as its parent.
    if (!edit)
        edit = new QLineEdit(grid->parentWidget());
    if (maxLength > 0)
        edit->setMaxLength(maxLength);
    QLabel* l = AddRow(grid, caption, edit, name);
    if (label)
        *label = l;
    return edit;
}

void FitDigits(QLineEdit* edit, int digits)
{
    // The edit keeps 2 pixels beside its text on either side, a pixel for the caret and room for
    // glyphs that reach beyond their advance; the style adds its frame around that.
    const QFontMetrics fm = edit->fontMetrics();
    const QMargins text = edit->textMargins();
    // For 4 digits with a 7-pixel advance, no negative bearings and no text margins, this is 28 +
    // 4 + 1 = 33 pixels before the style adds its frame.
    const int width = fm.horizontalAdvance(QString(digits, QLatin1Char('0'))) + 2 * 2 + 1 +
                      std::max(0, -fm.minLeftBearing()) + std::max(0, -fm.minRightBearing()) + text.left() +
                      text.right();
    QStyleOptionFrame opt;
    opt.initFrom(edit);
    // A frameless edit gets a frame width of 0, so the style adds only its padding around the text
    // size.
    opt.lineWidth = edit->hasFrame() ? edit->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &opt, edit) : 0;
    opt.midLineWidth = 0;
    opt.state |= QStyle::State_Sunken;
    const QSize size = edit->style()->sizeFromContents(QStyle::CT_LineEdit, &opt, QSize(width, fm.height()), edit);
    edit->setMinimumWidth(size.width());
}

QLabel* MakeLabel(QWidget* parent, const QString& text, const char* name)
{
    auto* l = new QLabel(text, parent);
    if (name)
        l->setObjectName(QString::fromLatin1(name));
    return l;
}

QPlainTextEdit* MakeReportMemo(QWidget* parent, bool readOnly)
{
    auto* memo = new QPlainTextEdit(parent);
    memo->setObjectName(QStringLiteral("Memo"));
    QFont f(QStringLiteral("Courier New"));
    f.setStyleHint(QFont::Monospace);
    f.setFixedPitch(true);
    memo->setFont(f);
    memo->setLineWrapMode(QPlainTextEdit::NoWrap);
    memo->setReadOnly(readOnly);
    return memo;
}

QStringList MemoLines(const QPlainTextEdit* memo)
{
    QStringList lines;
    // An empty document still holds one empty block, so without this check an empty memo would
    // give one empty line instead of none.
    if (memo->document()->isEmpty())
        return lines;
    for (QTextBlock b = memo->document()->begin(); b.isValid(); b = b.next())
        lines << b.text();
    return lines;
}

dialogs::FileRequest TextFileRequest(const QString& proposed)
{
    dialogs::FileRequest r;
    r.directory = proposed;
    // Qt filter syntax: a description followed by its pattern in brackets, with filters separated
    // by ";;".
    r.filter = QStringLiteral("*.txt (*.txt);;*.* (*)");
    r.defaultSuffix = QStringLiteral("txt");
    return r;
}

} // namespace wizard
