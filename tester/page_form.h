#pragma once
// PageForm: builds a page's (or a dialog's) controls one line per control, so that the
// constructor reads like the page's control table:
//
//     TfmCashDrawer::TfmCashDrawer(QWidget* parent) : TPage(parent)
//     {
//         PageForm f(this, "fmCashDrawer", "Денежный ящик", Texts::Resource);
//         f.form([&] { seDrawer = f.spin("seDrawer", "Номер денежного ящика:", 0); });
//         f.buttonRow([&] {
//             btnOpenDrawer = f.button("btnOpenDrawer", "Открыть денежный ящик", {},
//                                      &TfmCashDrawer::btnOpenDrawerClick);
//         });
//         f.stretch();
//     }
//
// Every control gets its control name as its Qt object name (the settings walk and the tests
// find it by that name), its hint as tooltip, and its place in the current layout; a button is
// connected to its handler through the slot guard (connectClick). Texts given as UTF-8 literals
// follow the form's Texts: through GetRes on a page whose captions and labels are resource
// strings, as they stand otherwise; a QString is always taken as it stands. The form's own
// caption and the hints are never resource lookups.
//
// Places are layouts only, so that they add nothing to the settings paths: the form is a
// column; row, column, form and grid nest inside the current place; group is a group box without
// an object name (like the forms' panels, it adds an empty segment to the paths of what it holds)
// unless one is given.

#include "common/guard.h"

#include <QString>
#include <QStringList>

#include <climits>
#include <functional>
#include <initializer_list>
#include <type_traits>
#include <utility>
#include <vector>

class MemoListing;
class QBoxLayout;
class QCheckBox;
class QComboBox;
class QDate;
class QDateEdit;
class QGridLayout;
class QLabel;
class QLayout;
class QLineEdit;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QScrollArea;
class QSpinBox;
class QTime;
class QTimeEdit;
class QTreeWidget;
class QWidget;

// Whether a form's captions, labels and list items are resource strings.
enum class Texts { Literal, Resource };

// A caption, a label or a list item: a UTF-8 literal follows the form's Texts, a QString is
// taken as it stands.
class Text {
public:
    Text() = default;
    Text(const char* utf8) : utf8_(utf8) {}
    Text(const QString& text) : text_(text), asIs_(true) {}

    bool isEmpty() const { return asIs_ ? text_.isEmpty() : !utf8_ || !*utf8_; }
    QString resolve(Texts texts) const;

private:
    const char* utf8_ = nullptr;
    QString text_;
    bool asIs_ = false;
};

// The scroll bars a memo always shows.
enum class ScrollBars { None, Vertical, Both };

// What an edit is besides its text.
struct EditOptions {
    bool readOnly = false;
    // Backspace, tab, "." and the digits only.
    bool digits = false;
    // A password, key or token: masked while not edited, never stored (settings::markSecret).
    bool secret = false;
    // The longest text (0: the edit's own limit).
    int maxLength = 0;
    QString hint = {};
};

// A memo never smaller than `lines` lines of sixty characters of its font, with both scroll bars
// up (a listing gets twelve).
void fitMemoSize(QPlainTextEdit* memo, int lines);

class PageForm {
public:
    // Names the form (its object name) and captions it (a literal, or the text as given for a
    // dialog whose caption is a resource string); the form's layout is a column.
    PageForm(QWidget* form, const char* name, const QString& caption, Texts texts = Texts::Literal);
    PageForm(const PageForm&) = delete;
    PageForm& operator=(const PageForm&) = delete;

    // ---- Places: the body's controls go into the new place, then the place closes ----

    // Side by side; with a stretch factor within the enclosing box.
    void row(const std::function<void()>& body, int stretch = 0);
    // One above the other.
    void column(const std::function<void()>& body, int stretch = 0);
    // A row of buttons pushed to the left, a column of buttons pushed to the top (a stretch
    // after the body's controls).
    void buttonRow(const std::function<void()>& body);
    void buttonColumn(const std::function<void()>& body);
    // Labelled fields, one per line: label | field (taking the width) | further controls of the
    // line (a "..." button). A control without a label goes on in the current line.
    void form(const std::function<void()>& body, int stretch = 0);
    // Cells in reading order over `columns` columns (a labelled field takes two cells).
    void grid(int columns, const std::function<void()>& body, int stretch = 0);
    // Buttons (or other controls) side by side, wrapping onto further lines where the width runs
    // out.
    void flow(const std::function<void()>& body);
    // A group box with a column inside; no object name unless one is given.
    void group(Text title, const std::function<void()>& body, const QString& name = {});
    // A scrolling column: a frameless scroll area named `name`, taking the stretch of its box.
    QScrollArea* scroll(const QString& name, const std::function<void()>& body, int stretch = 1);
    // In a form: one labelled field made of the body's controls side by side.
    void field(Text label, const QString& labelName, const std::function<void()>& body);
    // A stretch in a box, an empty stretching line in a form or grid.
    void stretch(int factor = 1);
    // In a form or grid: the next control starts a new line.
    void newRow();

    // ---- Controls ----
    // Narrow fields (spin, date and time edits) keep their own width (at the left, and at the
    // top of a box); edits, lists and memos take the width of their place. A label given to a
    // control goes before it, named "lbl" and the control name without its lower-case prefix
    // ("edtINN": "lblINN"), with the control as its buddy.

    template <class C, class R>
    QPushButton* button(const QString& name, Text caption, const QString& hint, R (C::*handler)())
    {
        QPushButton* b = makeButton(name, caption, hint);
        connectClick(b, receiver<C>(), handler);
        return b;
    }
    QLineEdit* edit(const QString& name, Text label, const QString& text = {}, const EditOptions& options = {});
    // A spin edit; without bounds unless given.
    QSpinBox* spin(const QString& name, Text label, int value, int min = INT_MIN, int max = INT_MAX);
    QComboBox* combo(const QString& name, Text label, std::initializer_list<Text> items, int index,
                     const QString& hint = {});
    QComboBox* combo(const QString& name, Text label, const QStringList& items, int index, const QString& hint = {});
    QCheckBox* check(const QString& name, Text caption, const QString& hint = {});
    // A radio button; the buttons of one place (the same parent) exclude each other.
    QRadioButton* radio(const QString& name, Text caption, const QString& hint = {});
    // A date edit with a calendar, a time edit with seconds.
    QDateEdit* date(const QString& name, Text label, const QDate& value);
    QTimeEdit* time(const QString& name, Text label, const QTime& value);
    // A label of its own (a note beside a control, a value shown).
    QLabel* label(const QString& name, Text text);
    // A note over the whole width of a form or grid, on a line of its own.
    QLabel* note(const QString& name, Text text);
    // A control of the page's own kind (a drawing area), made with the current place as parent,
    // named and placed like the others.
    template <class W>
    W* widget(const QString& name, int stretch = 0)
    {
        W* w = named(new W(parent()), name);
        place(w, {}, Width::Own, stretch);
        return w;
    }
    // A progress bar from min to max, at min; it takes the width of its place.
    QProgressBar* progress(const QString& name, int min, int max);
    // The read-only memo of a listing: the listing font, no line wrap, never smaller than twelve
    // lines of sixty characters; it takes the stretch of its box. With a MemoListing, the listing
    // writes into it.
    QPlainTextEdit* listing(const QString& name, ScrollBars bars = ScrollBars::None);
    QPlainTextEdit* listing(const QString& name, MemoListing& lines, ScrollBars bars = ScrollBars::None);
    // A control of the page's own making (a picture, a progress bar), named and placed as the
    // others; with a stretch within its box.
    template <class W>
    W* widget(const QString& name, W* w, Text label = {}, int stretch = 0)
    {
        place(named(w, name), label, Width::Own, stretch);
        return w;
    }
    // A report view: read-only rows selected whole, the column captions given; takes the stretch.
    QTreeWidget* listView(const QString& name, std::initializer_list<Text> columns);

    // ---- Change handlers, through the guard: a list's index, a box's check, a radio button's
    // check, an edit's text, a spin edit's value ----
    template <class W, class C, class R>
    void onChange(W* w, R (C::*handler)())
    {
        connectChange(w, guardedSlot(handler));
    }

    // The texts of the form's own strings (for texts the page builds itself).
    QString text(Text t) const { return t.resolve(texts_); }

private:
    struct Place {
        QLayout* layout;
        QWidget* parent;
        bool form = false; // a form: labelled fields line by line
        int columns = 0;   // a grid: cells per line (0: not a grid)
        bool flow = false; // a flow: side by side, wrapping
        int row = 0;
        int column = 0;
    };

    template <class C>
    C* receiver() const
    {
        static_assert(std::is_base_of_v<QWidget, C>);
        return static_cast<C*>(form_);
    }
    template <class C, class R>
    std::function<void()> guardedSlot(R (C::*handler)())
    {
        return [page = receiver<C>(), handler] { runGuarded([&] { (page->*handler)(); }, nullptr, page); };
    }

    // The control with its name and hint.
    template <class W>
    static W* named(W* w, const QString& name, const QString& hint = {})
    {
        w->setObjectName(name);
        if (!hint.isEmpty())
            w->setToolTip(hint);
        return w;
    }
    QPushButton* makeButton(const QString& name, Text caption, const QString& hint);
    void connectChange(QComboBox* w, std::function<void()> slot);
    void connectChange(QCheckBox* w, std::function<void()> slot);
    void connectChange(QRadioButton* w, std::function<void()> slot);
    void connectChange(QLineEdit* w, std::function<void()> slot);
    void connectChange(QSpinBox* w, std::function<void()> slot);

    QWidget* parent() const { return places_.back().parent; }
    // Places a control (and its label, when it has one) in the current place.
    // Own: the control's size policy decides; Narrow: its own width, at the left (and at the top
    // of a box); Field: the width of its place, the room a row leaves.
    enum class Width { Own, Narrow, Field };
    void place(QWidget* w, Text label = {}, Width width = Width::Own, int stretch = 0);
    void placeLayout(QLayout* layout, int stretch);
    // The next cell of a form or grid (a labelled field: the label's; its field takes the next).
    std::pair<int, int> nextCell(bool labelled);
    QLabel* makeLabel(const QString& name, Text text);
    // The body's controls go into the place.
    void within(Place place, const std::function<void()>& body);
    void nest(QLayout* layout, QWidget* parent, int stretch, const std::function<void()>& body, bool form = false,
              int columns = 0);

    QWidget* form_;
    Texts texts_;
    std::vector<Place> places_;
};
