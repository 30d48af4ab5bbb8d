/*
 * Builds a page's controls from nested calls by keeping a stack of places, each a layout and the
 * widget that parents what goes into it. The constructor pushes the form's own column. Each place
 * method first adds its new layout or widget to the enclosing place, then pushes the new place,
 * runs the body and pops it, so every control lands in the innermost open place. place and
 * placeLayout add to a box directly, or to a grid at the cell nextCell gives, which advances that
 * place's row and column. Controls get their names, tooltips and fitted widths here, and change
 * signals are connected with the form as context.
 */
#include "tester/page_form.h"

#include "common/lang_utils.h"
#include "tester/flow_layout.h"
#include "tester/page_combo_box.h"
#include "tester/page_helpers.h"
#include "tester/page_scroll_area.h"
#include "tester/settings_persistence.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFontMetrics>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QScrollArea>
#include <QSpinBox>
#include <QStyle>
#include <QTimeEdit>
#include <QTreeWidget>

#include <algorithm>
#include <cmath>

namespace {

// "lbl" and the control name without its lower-case prefix ("edtINN" -> "lblINN").
QString labelName(const QString& controlName)
{
    // The leading lower-case letters are skipped: for "edtINN", i stops at 3, giving "lblINN". A
    // name made only of lower-case letters leaves i at the end, and the whole name is used, so
    // "note" gives "lblnote".
    qsizetype i = 0;
    while (i < controlName.size() && controlName.at(i).isLower())
        ++i;
    return QStringLiteral("lbl") + (i < controlName.size() ? controlName.mid(i) : controlName);
}

// The width of a text in the widget's font, measured once per font, resolution and text: the
// pages' spin boxes and date edits are fitted with the same few texts.
int textWidth(const QWidget* w, const QString& text)
{
    // The key joins the font's key, the logical DPI and the text, so a different font or screen
    // resolution is measured anew. Entries are never removed; the cache grows by one entry for
    // each distinct key.
    static QHash<QString, int> widths; // pages are made on the main thread
    const QString key =
        w->font().key() + QLatin1Char('|') + QString::number(w->logicalDpiY()) + QLatin1Char('|') + text;
    auto it = widths.constFind(key);
    if (it == widths.cend())
        it = widths.insert(key, w->fontMetrics().horizontalAdvance(text));
    return *it;
}

// Wide enough for the longest number of the range, with room for the arrows.
void fitSpinWidth(QSpinBox* spin)
{
    // Both bounds are counted without their sign. For the range -5..100 that gives 3 digits, so
    // the measured text is "-0000": one digit to spare, plus the sign because the minimum is
    // negative. The 32 pixels leave room for the arrows.
    const qsizetype digits = std::max(QString::number(qint64(spin->minimum())).remove(QLatin1Char('-')).size(),
                                      QString::number(qint64(spin->maximum())).remove(QLatin1Char('-')).size());
    const QString widest =
        (spin->minimum() < 0 ? QStringLiteral("-") : QString()) + QString(digits + 1, QLatin1Char('0'));
    spin->setMinimumWidth(textWidth(spin, widest) + 32);
}

// Wide enough for a date or a time with the picker's button.
void fitDateTimeWidth(QWidget* edit) { edit->setMinimumWidth(textWidth(edit, QStringLiteral("00.00.00000")) + 48); }

} // namespace

void fitMemoSize(QPlainTextEdit* memo, int lines)
{
    constexpr int chars = 60;
    const QFontMetrics fm(memo->font());
    // The frame and the rounded-up document margin count on both sides. The scroll bar's extent is
    // added once to each dimension, because the header says both bars are up.
    const int around = 2 * (memo->frameWidth() + int(std::ceil(memo->document()->documentMargin()))) +
                       memo->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, memo);
    // Width is sixty advances of '0'. Height is the given number of line spacings. Both include
    // the surrounding room.
    memo->setMinimumSize(chars * fm.horizontalAdvance(QLatin1Char('0')) + around, lines * fm.lineSpacing() + around);
}

QString Text::resolve(Texts texts) const
{
    // A QString given as such is returned untouched. A literal that was never set gives an empty
    // string; otherwise the form's Texts decides between a resource lookup and a plain UTF-8
    // decoding.
    if (asIs_)
        return text_;
    if (!utf8_)
        return {};
    return texts == Texts::Resource ? GetRes(utf8_) : QString::fromUtf8(utf8_);
}

PageForm::PageForm(QWidget* form, const char* name, const QString& caption, Texts texts) : form_(form), texts_(texts)
{
    form_->setObjectName(QString::fromLatin1(name));
    form_->setWindowTitle(caption);
    // The form's column is pushed first and never popped. places_ is therefore never empty, which
    // lets parent() and places_.back() be used without a check.
    places_.push_back(Place{new QVBoxLayout(form_), form_});
}

// ---- Places ----

void PageForm::within(Place place, const std::function<void()>& body)
{
    places_.push_back(place);
    struct Pop {
        std::vector<Place>& places;
        // The pop runs in a destructor, so the stack stays balanced even when the body throws.
        ~Pop() { places.pop_back(); }
    } pop{places_};
    body();
}

void PageForm::nest(QLayout* layout, QWidget* parent, int stretch, const std::function<void()>& body, bool form,
                    int columns)
{
    // The new layout is placed by the enclosing place's rules before it becomes the current place.
    // In a form or grid it takes a cell on the current line.
    placeLayout(layout, stretch);
    within(Place{layout, parent, form, columns}, body);
}

void PageForm::row(const std::function<void()>& body, int stretch) { nest(new QHBoxLayout, parent(), stretch, body); }

void PageForm::column(const std::function<void()>& body, int stretch)
{
    nest(new QVBoxLayout, parent(), stretch, body);
}

void PageForm::buttonRow(const std::function<void()>& body)
{
    row([&] {
        // The stretch is added while the row is still the current place, so it goes after the
        // buttons inside the row, not after the row.
        body();
        stretch();
    });
}

void PageForm::buttonColumn(const std::function<void()>& body)
{
    column([&] {
        body();
        stretch();
    });
}

void PageForm::form(const std::function<void()>& body, int stretch)
{
    auto* grid = new QGridLayout;
    // Column 1, the field's column, takes the spare width, while the labels in column 0 keep their
    // own.
    grid->setColumnStretch(1, 1);
    nest(grid, parent(), stretch, body, true);
}

void PageForm::grid(int columns, const std::function<void()>& body, int stretch)
{
    nest(new QGridLayout, parent(), stretch, body, false, columns);
}

void PageForm::flow(const std::function<void()>& body)
{
    auto* layout = new FlowLayout;
    // Only place() looks at the flow flag. It adds the controls in order, and the flow layout
    // wraps them.
    placeLayout(layout, 0);
    Place place{layout, parent()};
    place.flow = true;
    within(place, body);
}

void PageForm::group(Text title, const std::function<void()>& body, const QString& name)
{
    auto* box = new QGroupBox(text(title), parent());
    if (!name.isEmpty())
        box->setObjectName(name);
    // The box is placed in the enclosing place. The column inside it has the box as its parent, so
    // the body's controls become the box's children.
    place(box);
    within(Place{new QVBoxLayout(box), box}, body);
}

QScrollArea* PageForm::scroll(const QString& name, const std::function<void()>& body, int stretch)
{
    auto* area = new PageScrollArea(parent());
    area->setObjectName(name);
    area->setFrameShape(QFrame::NoFrame);
    // The contents follow the area's width, so only a page taller than the area scrolls.
    area->setWidgetResizable(true);
    // Qt's own name: the contents add no segment to the settings paths.
    auto* contents = new QWidget(area);
    contents->setObjectName(QStringLiteral("qt_") + name + QStringLiteral("_contents"));
    auto* layout = new QVBoxLayout(contents);
    area->setWidget(contents);
    place(area, {}, Width::Own, stretch);
    within(Place{layout, contents}, body);
    return area;
}

void PageForm::field(Text label, const QString& name, const std::function<void()>& body)
{
    QLabel* l = makeLabel(name, label);
    auto* line = new QHBoxLayout;
    Place& p = places_.back();
    if (auto* grid = qobject_cast<QGridLayout*>(p.layout)) {
        // In a form this always starts a new line: the label takes column 0 and the line of
        // controls the next column. The body's controls get the current parent, because the line
        // is a layout and not a widget.
        const auto [row, column] = nextCell(true);
        grid->addWidget(l, row, column);
        grid->addLayout(line, row, column + 1);
    } else {
        auto* box = static_cast<QBoxLayout*>(p.layout);
        box->addWidget(l);
        box->addLayout(line);
    }
    within(Place{line, parent()}, body);
    // The first item of the line becomes the label's buddy.
    if (line->count() > 0)
        l->setBuddy(line->itemAt(0)->widget());
}

void PageForm::stretch(int factor)
{
    Place& p = places_.back();
    if (auto* box = qobject_cast<QBoxLayout*>(p.layout))
        box->addStretch(factor);
    else if (auto* grid = qobject_cast<QGridLayout*>(p.layout))
        grid->setRowStretch(p.column > 0 ? p.row + 1 : p.row, factor);
}

void PageForm::newRow()
{
    Place& p = places_.back();
    // Nothing moves while the current line is still empty, so repeated calls leave no empty rows.
    if (p.column > 0) {
        ++p.row;
        p.column = 0;
    }
}

std::pair<int, int> PageForm::nextCell(bool labelled)
{
    // A labelled field takes a line of its own in a form and two cells in a grid.
    Place& p = places_.back();
    // In a form, every labelled field starts a new line, and an unlabelled control stays on the
    // current line (a "..." button after its field). In a grid of 3 columns, a labelled field at
    // column 2 needs cells 2 and 3, and 2 + 2 > 3 moves it to a new line. An unlabelled control
    // moves once column reaches 3.
    if (labelled ? p.form || p.column + 2 > p.columns : !p.form && p.column >= p.columns)
        newRow();
    const std::pair<int, int> cell{p.row, p.column};
    p.column += labelled ? 2 : 1;
    return cell;
}

void PageForm::place(QWidget* w, Text label, Width width, int stretch)
{
    // Only narrow controls are aligned; the others get no alignment and fill their cell.
    const Qt::Alignment align = width == Width::Narrow ? Qt::AlignLeft : Qt::Alignment();
    QLabel* l = label.isEmpty() ? nullptr : makeLabel(labelName(w->objectName()), label);
    if (l)
        l->setBuddy(w);
    QLayout* layout = places_.back().layout;
    if (places_.back().flow) {
        if (l)
            layout->addWidget(l);
        layout->addWidget(w);
        return;
    }
    if (auto* box = qobject_cast<QBoxLayout*>(layout)) {
        if (l)
            box->addWidget(l);
        const bool across = box->direction() == QBoxLayout::LeftToRight || box->direction() == QBoxLayout::RightToLeft;
        // In a row a field takes the room left (a "..." button beside it keeps its width).
        if (across && width == Width::Field && stretch == 0)
            stretch = 1;
        // In a box, a narrow control also sits at the top, instead of being centred beside taller
        // neighbours.
        box->addWidget(w, stretch, width == Width::Narrow ? align | Qt::AlignTop : align);
        return;
    }
    auto* grid = static_cast<QGridLayout*>(layout);
    // A labelled control takes two cells, label first; an unlabelled one takes one.
    const auto [row, column] = nextCell(l != nullptr);
    if (l)
        grid->addWidget(l, row, column);
    grid->addWidget(w, row, l ? column + 1 : column, align);
}

void PageForm::placeLayout(QLayout* layout, int stretch)
{
    if (auto* box = qobject_cast<QBoxLayout*>(places_.back().layout)) {
        box->addLayout(layout, stretch);
        return;
    }
    // A nested layout in a form or grid takes a single unlabelled cell.
    const auto [row, column] = nextCell(false);
    static_cast<QGridLayout*>(places_.back().layout)->addLayout(layout, row, column);
}

// ---- Controls ----

QLabel* PageForm::makeLabel(const QString& name, Text text)
{
    // The label's text follows the form's Texts, and the label is parented to the current place's
    // widget.
    return named(new QLabel(this->text(text), parent()), name);
}

QPushButton* PageForm::makeButton(const QString& name, Text caption, const QString& hint)
{
    auto* b = named(new QPushButton(text(caption), parent()), name, hint);
    place(b);
    return b;
}

QLineEdit* PageForm::edit(const QString& name, Text label, const QString& value, const EditOptions& options)
{
    auto* e = named(new QLineEdit(value, parent()), name, options.hint);
    e->setReadOnly(options.readOnly);
    if (options.maxLength > 0)
        e->setMaxLength(options.maxLength);
    // The validator allows only digits and dots in the text.
    if (options.digits)
        e->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9.]*")), e));
    if (options.secret)
        settings::markSecret(e);
    place(e, label, Width::Field);
    return e;
}

QSpinBox* PageForm::spin(const QString& name, Text label, int value, int min, int max)
{
    auto* s = named(new QSpinBox(parent()), name);
    s->setRange(min, max);
    s->setValue(value);
    fitSpinWidth(s);
    place(s, label, Width::Narrow);
    return s;
}

QComboBox* PageForm::combo(const QString& name, Text label, std::initializer_list<Text> items, int index,
                           const QString& hint)
{
    QStringList texts;
    for (const Text& item : items)
        texts << text(item);
    return combo(name, label, texts, index, hint);
}

QComboBox* PageForm::combo(const QString& name, Text label, const QStringList& items, int index, const QString& hint)
{
    // A PageComboBox, so that sizing settings applied later do not build the popup early.
    auto* c = named(new PageComboBox(parent()), name, hint);
    c->addItems(items);
    c->setCurrentIndex(index);
    place(c, label, Width::Field);
    return c;
}

QCheckBox* PageForm::check(const QString& name, Text caption, const QString& hint)
{
    auto* c = named(new QCheckBox(text(caption), parent()), name, hint);
    place(c);
    return c;
}

QRadioButton* PageForm::radio(const QString& name, Text caption, const QString& hint)
{
    auto* r = named(new QRadioButton(text(caption), parent()), name, hint);
    place(r);
    return r;
}

QDateEdit* PageForm::date(const QString& name, Text label, const QDate& value)
{
    auto* d = named(new QDateEdit(value, parent()), name);
    d->setCalendarPopup(true);
    fitDateTimeWidth(d);
    place(d, label, Width::Narrow);
    return d;
}

QTimeEdit* PageForm::time(const QString& name, Text label, const QTime& value)
{
    auto* t = named(new QTimeEdit(value, parent()), name);
    t->setDisplayFormat(QStringLiteral("HH:mm:ss"));
    fitDateTimeWidth(t);
    place(t, label, Width::Narrow);
    return t;
}

QLabel* PageForm::label(const QString& name, Text text)
{
    QLabel* l = makeLabel(name, text);
    place(l);
    return l;
}

QLabel* PageForm::note(const QString& name, Text text)
{
    QLabel* l = makeLabel(name, text);
    // A long note wraps at the page's width instead of widening the page.
    l->setWordWrap(true);
    Place& p = places_.back();
    auto* grid = qobject_cast<QGridLayout*>(p.layout);
    if (!grid) {
        place(l);
        return l;
    }
    newRow();
    // The span of -1 runs the note to the last column. Raising the row puts the next control below
    // it, at column 0.
    grid->addWidget(l, p.row, 0, 1, -1);
    ++p.row;
    return l;
}

QProgressBar* PageForm::progress(const QString& name, int min, int max)
{
    auto* bar = named(new QProgressBar(parent()), name);
    bar->setRange(min, max);
    bar->setValue(min);
    // A bar of its own: the pages that show a percentage show it once, in a label beside it.
    bar->setTextVisible(false);
    place(bar, {}, Width::Field);
    return bar;
}

QPlainTextEdit* PageForm::listing(const QString& name, ScrollBars bars)
{
    auto* memo = named(new QPlainTextEdit(parent()), name);
    memo->setReadOnly(true);
    memo->setFont(listingFont());
    memo->setLineWrapMode(QPlainTextEdit::NoWrap);
    // Tab goes on to the next control, also from a memo the page makes editable: it types no
    // tab character, so the focus never stays caught in the memo.
    memo->setTabChangesFocus(true);
    if (bars != ScrollBars::None)
        memo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    if (bars == ScrollBars::Both)
        memo->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // Twelve lines of sixty characters, with the room of both scroll bars, whichever bars are
    // shown.
    fitMemoSize(memo, 12);
    place(memo, {}, Width::Own, 1);
    return memo;
}

QPlainTextEdit* PageForm::listing(const QString& name, MemoListing& lines, ScrollBars bars)
{
    QPlainTextEdit* memo = listing(name, bars);
    lines.attach(memo);
    return memo;
}

QTreeWidget* PageForm::listView(const QString& name, std::initializer_list<Text> columns)
{
    auto* view = named(new QTreeWidget(parent()), name);
    QStringList captions;
    for (const Text& c : columns)
        captions << text(c);
    view->setHeaderLabels(captions);
    view->setRootIsDecorated(false);
    view->setSelectionMode(QAbstractItemView::SingleSelection);
    view->setSelectionBehavior(QAbstractItemView::SelectRows);
    view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view->setUniformRowHeights(true);
    place(view, {}, Width::Own, 1);
    return view;
}

// ---- Change handlers ----

void PageForm::connectChange(QComboBox* w, std::function<void()> slot)
{
    // The form is the context object, so the connection ends when the form is destroyed. The
    // signal's argument is dropped, and the slot is called without it.
    QObject::connect(w, &QComboBox::currentIndexChanged, form_, [slot = std::move(slot)] { slot(); });
}

void PageForm::connectChange(QCheckBox* w, std::function<void()> slot)
{
    QObject::connect(w, &QCheckBox::toggled, form_, [slot = std::move(slot)] { slot(); });
}

void PageForm::connectChange(QRadioButton* w, std::function<void()> slot)
{
    QObject::connect(w, &QRadioButton::toggled, form_, [slot = std::move(slot)] { slot(); });
}

void PageForm::connectChange(QLineEdit* w, std::function<void()> slot)
{
    QObject::connect(w, &QLineEdit::textChanged, form_, [slot = std::move(slot)] { slot(); });
}

void PageForm::connectChange(QSpinBox* w, std::function<void()> slot)
{
    QObject::connect(w, &QSpinBox::valueChanged, form_, [slot = std::move(slot)] { slot(); });
}
