#pragma once
// Shared building blocks of the pages: a labelled edit row, a row of buttons, a memo, and the
// listing helpers that write driver answers into a memo line by line.

#include "common/errors.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <initializer_list>
#include <utility>
#include <vector>

class QBoxLayout;
class QGridLayout;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QWidget;

// A label and an edit in one row of a grid (label in column 0, edit in column 1). The edit's
// object name is the control name; the label's is "lbl" + the control name without its prefix
// unless given.
QLineEdit* addLabelledEdit(QGridLayout* grid, int row, const QString& caption,
                           const QString& objectName, const QString& text = {},
                           const QString& labelName = {});

// A push button with the control name and caption.
QPushButton* makeButton(QWidget* parent, const QString& objectName, const QString& caption);

// A row of buttons ({objectName, caption}) added to the layout, pushed to the right unless
// alignLeft; returns the buttons in order.
std::vector<QPushButton*> addButtonRow(QBoxLayout* layout, QWidget* parent,
                                       std::initializer_list<std::pair<QString, QString>> buttons,
                                       bool alignLeft = false);

// A memo for listings: fixed-pitch font, no line wrapping.
QPlainTextEdit* makeMemo(QWidget* parent, const QString& objectName);

// Ends the listing with its own last line (a silent abort with another message).
class ListingAbort : public SilentAbort {
public:
    explicit ListingAbort(const QString& message) : message_(message.toUtf8()) {}
    const char* what() const noexcept override { return message_.constData(); }

private:
    QByteArray message_;
};

// ---- Memo lines ----
// A memo keeps its lines as a list does: every added line ends with a line break, so an empty
// line is a line of its own.

// Appends one line as it stands.
void memoAdd(QPlainTextEdit* memo, const QString& line);
// The memo's lines (the break after the last line does not make another line).
QStringList memoLines(const QPlainTextEdit* memo);
// Writes the memo's lines in the ANSI code page (Windows-1251), each ended by CR LF; a file that
// cannot be written raises UserError "Cannot create file "<name>". <reason>".
void memoSaveToFile(const QPlainTextEdit* memo, const QString& fileName);
void memoClear(QPlainTextEdit* memo);
// Puts the caret at the start (the view shows the top of the listing).
void memoToTop(QPlainTextEdit* memo);

// "[да]" or "[нет]" (BoolToYesNo of common/util.h).
QString yesNoText(bool value);

// The listing helpers of one page, with that page's widths.
class MemoListing {
public:
    explicit MemoListing(QPlainTextEdit* memo, int lineWidth = 26, int boolWidth = 33,
                         int separatorWidth = 40)
        : memo_(memo), lineWidth_(lineWidth), boolWidth_(boolWidth),
          separatorWidth_(separatorWidth)
    {
    }

    // A blank, then the text.
    void AddMemoLine(const QString& text) const;
    // The name left-aligned and padded with blanks to at least width characters (a longer name
    // is not cut), ": " and the value.
    void AddLineWidth(const QString& name, const QString& value, int width) const;
    void AddLine(const QString& name, const QString& value) const;
    void AddLine(const QString& name, qint64 value) const;
    void AddBool(const QString& name, bool value) const;
    void AddSeparator() const;
    // A header line as it stands, without the leading blank.
    void AddText(const QString& text) const;

    QPlainTextEdit* memo() const { return memo_; }

private:
    QPlainTextEdit* memo_;
    int lineWidth_;
    int boolWidth_;
    int separatorWidth_;
};

// Format("%-*s: %s", [width, name, value]).
QString paddedLine(const QString& name, const QString& value, int width);
