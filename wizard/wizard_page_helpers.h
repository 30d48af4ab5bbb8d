#pragma once
// Pieces the registration-side pages of the wizard share: labelled edits, the empty-field and
// e-mail checks, the report memo and the request of its file dialogs.

#include "common/dialogs.h"

#include <QString>
#include <QStringList>

#include <QMargins>

class QGridLayout;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QVBoxLayout;
class QWidget;

#include "common/edit_limit.h"

namespace wizard {

// Names the page and gives it its column of controls, with the margins.
QVBoxLayout* PageLayout(QWidget* page, const char* objectName, const QMargins& margins = {40, 30, 40, 20});

// Raises "Введите значение \"<name>\"!" when the edit is empty.
void RequireText(const QLineEdit* edit, const QString& name);

// The sender e-mail test: the text has an "@", and its first "@" is neither the first nor the
// last character.
bool SenderEmailValid(const QString& email);

// Edits' texts are set whole, as the platform's edits do: the length limit bounds typing only.
using ::SetEditText;
using ::SetTypingLimit;

// Adds a row "caption  field" to the grid (the field named `name` when given); returns the label.
QLabel* AddRow(QGridLayout* grid, const QString& caption, QWidget* field, const char* name = nullptr);
// Adds a row "caption  edit" to the grid and returns the edit (a new QLineEdit unless one is
// given), named `name`, with the typing limit maxLength (0: none); the label through `label`.
QLineEdit* AddEditRow(QGridLayout* grid, const QString& caption, const char* name, int maxLength = 0,
                      QLabel** label = nullptr, QLineEdit* edit = nullptr);
// Widens an edit so that `digits` digits show whole in its font without scrolling: a disabled
// edit cannot be scrolled to what it would cut.
void FitDigits(QLineEdit* edit, int digits);
// A label of several lines (no wrapping of its own).
QLabel* MakeLabel(QWidget* parent, const QString& text, const char* name = nullptr);

// The memo of the registration report: Courier New, no line wrapping.
QPlainTextEdit* MakeReportMemo(QWidget* parent, bool readOnly);
QStringList MemoLines(const QPlainTextEdit* memo);

// The request of the report save and open dialogs: "*.txt" and "*.*", extension "txt", the
// proposed file name or start folder in `directory`.
dialogs::FileRequest TextFileRequest(const QString& proposed = {});

} // namespace wizard
