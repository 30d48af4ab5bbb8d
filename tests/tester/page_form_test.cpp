// The form helper: control names and texts, where each place puts its controls, that places add
// nothing to the settings paths, the edit options, the listing memo, and the guarded handlers.

#include "tester/page_form.h"

#include "common/errors.h"
#include "tester/page_helpers.h"
#include "tester/pages.h"
#include "tester/settings_persistence.h"
#include "tests/support/scripted_dialogs.h"
#include "tests/support/secret_field.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSet>
#include <QSpinBox>
#include <QValidator>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <vector>

using testsupport::ScriptedDialogs;

namespace {

class FormPage : public TPage {
public:
    explicit FormPage(QWidget* parent = nullptr) : TPage(parent)
    {
        using T = FormPage;
        PageForm f(this, "fmForm", "Форма");
        f.form([&] {
            // The label takes its name from the control's name without the lower-case prefix and
            // has the control as its buddy, so "edtName" gets "lblName" and "seCount" gets
            // "lblCount". The hint becomes the tooltip.
            edtName = f.edit("edtName", "Имя:", "Иван", {.hint = "Имя оператора"});
            // The button lands in column 2 of the line just opened by edtName. Its handler runs
            // through the guard, as HandlersRunThroughTheGuard checks.
            btnPick = f.button("btnPick", "...", "Выбрать", &T::btnPickClick);
            // No range is given, so the spin box is left at the full int range, INT_MIN to
            // INT_MAX.
            seCount = f.spin("seCount", "Количество:", 3);
            // Both a plain literal and a QStringLiteral are accepted as items. Index 1 preselects
            // the second item.
            cbKind = f.combo("cbKind", "Вид:", {"Первый", QStringLiteral("Второй")}, 1);
            // A field gives one labelled line with an explicit label name. The label's buddy is
            // edtCode, the first control made inside it.
            f.field("Код:", "lblCode", [&] {
                // An empty label text means the edit gets no label of its own. The digits option
                // rejects "12a" but accepts "1.2", and maxLength caps the text at 4 characters.
                edtCode = f.edit("edtCode", {}, "0", {.digits = true, .maxLength = 4});
                btnCode = f.button("btnCode", "Код", {}, &T::btnCodeClick);
            });
            // A secret edit takes row 4 but is left out of ControlParamNames.
            edtKey = f.edit("edtKey", "Ключ:", {}, {.secret = true});
            // The read-only edit takes row 5 and is not stored either.
            edtShown = f.edit("edtShown", "Показано:", {}, {.readOnly = true});
            // The note starts in column 0 of row 6 and spans the whole width.
            f.note("lblNote", "Примечание");
        });
        // An unnamed group wraps chkOn in a QGroupBox titled "Группа". It adds an empty segment to
        // the settings path: "fmForm..chkOn".
        f.group("Группа", [&] { chkOn = f.check("chkOn", "Включено", "Подсказка"); });
        // A group named with the "qt_" prefix adds no segment, so chkFlag is stored as
        // "fmForm.chkFlag".
        f.group(
            "Флаги", [&] { chkFlag = f.check("chkFlag", "Флаг"); }, "qt_flags");
        // Two columns filled in reading order: A at (0,0), B at (0,1), C wraps to (1,0).
        f.grid(2, [&] {
            btnA = f.button("btnA", "А", {}, &T::btnCodeClick);
            btnB = f.button("btnB", "Б", {}, &T::btnCodeClick);
            btnC = f.button("btnC", "В", {}, &T::btnCodeClick);
        });
        // The listing binds Memo to lines. ListingMemo checks that the memo is read-only, Courier
        // New, unwrapped, with both scroll bars always on.
        Memo = f.listing("Memo", lines, ScrollBars::Both);
        // kindChanged also runs when the index is changed from code, as setCurrentIndex(0) shows.
        f.onChange(cbKind, &T::kindChanged);
    }

    // picks rises before pickFails runs, so the count covers clicks whose hook throws.
    void btnPickClick()
    {
        ++picks;
        if (pickFails)
            pickFails();
    }
    // Empty handler shared by btnCode and the three grid buttons; they only need something to
    // connect to.
    void btnCodeClick() {}
    void kindChanged() { ++kindChanges; }

    // Set in the constructor from the helper's return values and read directly by the tests.
    QLineEdit* edtName;
    QPushButton* btnPick;
    QSpinBox* seCount;
    QComboBox* cbKind;
    QLineEdit* edtCode;
    QPushButton* btnCode;
    QLineEdit* edtKey;
    QLineEdit* edtShown;
    QCheckBox* chkOn;
    QCheckBox* chkFlag;
    QPushButton* btnA;
    QPushButton* btnB;
    QPushButton* btnC;
    QPlainTextEdit* Memo;
    // A default member initializer, so lines is built before the constructor body hands it to
    // listing().
    MemoListing lines{10, 10, 5};
    int picks = 0;
    int kindChanges = 0;
    // Empty unless a test sets it; used to make the pick handler throw.
    std::function<void()> pickFails;
};

// Row and column of a widget in the grid that holds it.
std::pair<int, int> cellOf(QWidget* w)
{
    // The -1 defaults are returned when no grid under the parent holds the widget. If several
    // grids hold it, the last match wins.
    int row = -1, column = -1, rowSpan = 0, columnSpan = 0;
    // findChildren is recursive, so layouts nested below the parent widget are searched too.
    for (QGridLayout* grid : w->parentWidget()->findChildren<QGridLayout*>())
        if (const int i = grid->indexOf(w); i >= 0)
            grid->getItemPosition(i, &row, &column, &rowSpan, &columnSpan);
    return {row, column};
}

TEST(PageForm, NamesTextsAndLabels)
{
    FormPage page;
    EXPECT_EQ(page.objectName(), "fmForm");
    EXPECT_EQ(page.windowTitle(), "Форма");
    EXPECT_EQ(page.edtName->objectName(), "edtName");
    EXPECT_EQ(page.edtName->text(), "Иван");
    EXPECT_EQ(page.edtName->toolTip(), "Имя оператора");
    EXPECT_EQ(page.btnPick->text(), "...");
    EXPECT_EQ(page.btnPick->toolTip(), "Выбрать");
    EXPECT_EQ(page.seCount->value(), 3);
    // The full int range is what an unbounded spin gives.
    EXPECT_EQ(page.seCount->minimum(), INT_MIN);
    EXPECT_EQ(page.seCount->maximum(), INT_MAX);
    ASSERT_EQ(page.cbKind->count(), 2);
    EXPECT_EQ(page.cbKind->itemText(0), "Первый");
    EXPECT_EQ(page.cbKind->currentIndex(), 1);
    EXPECT_EQ(page.chkOn->text(), "Включено");
    EXPECT_EQ(page.chkOn->toolTip(), "Подсказка");
    // Each labelled control must have a label found by name whose buddy is that control.
    const std::pair<const char*, QWidget*> labels[] = {
        {"lblName", page.edtName}, {"lblCount", page.seCount}, {"lblKind", page.cbKind}, {"lblCode", page.edtCode}};
    for (const auto& [name, buddy] : labels) {
        auto* label = page.findChild<QLabel*>(name);
        ASSERT_NE(label, nullptr) << name;
        EXPECT_EQ(label->buddy(), buddy) << name;
    }
    EXPECT_EQ(page.findChild<QLabel*>("lblName")->text(), "Имя:");
    EXPECT_EQ(page.findChild<QLabel*>("lblNote")->text(), "Примечание");
}

TEST(PageForm, PlacesPutControlsLineByLineAndCellByCell)
{
    FormPage page;
    // The form: one labelled field a line, a button beside its field, a note over the whole width.
    EXPECT_EQ(cellOf(page.findChild<QLabel*>("lblName")), std::make_pair(0, 0));
    EXPECT_EQ(cellOf(page.edtName), std::make_pair(0, 1));
    EXPECT_EQ(cellOf(page.btnPick), std::make_pair(0, 2));
    // Column 1 is the field column; its label sits in column 0 of the same line.
    EXPECT_EQ(cellOf(page.seCount), std::make_pair(1, 1));
    EXPECT_EQ(cellOf(page.cbKind), std::make_pair(2, 1));
    EXPECT_EQ(cellOf(page.findChild<QLabel*>("lblCode")), std::make_pair(3, 0));
    // Row 5, because the secret edtKey took row 4.
    EXPECT_EQ(cellOf(page.edtShown), std::make_pair(5, 1));
    EXPECT_EQ(cellOf(page.findChild<QLabel*>("lblNote")), std::make_pair(6, 0));
    // The grid: reading order over two columns.
    EXPECT_EQ(cellOf(page.btnA), std::make_pair(0, 0));
    EXPECT_EQ(cellOf(page.btnB), std::make_pair(0, 1));
    EXPECT_EQ(cellOf(page.btnC), std::make_pair(1, 0));
    // The field's controls share one line of the form.
    EXPECT_EQ(page.edtCode->parentWidget(), &page);
    EXPECT_EQ(page.btnCode->parentWidget(), &page);
    EXPECT_EQ(qobject_cast<QGroupBox*>(page.chkOn->parentWidget())->title(), "Группа");
}

TEST(PageForm, PlacesAddNothingToTheSettingsPaths)
{
    FormPage page;
    // Layouts add no segment; an unnamed group adds an empty one, a "qt_" group none. Secret and
    // read-only edits are not stored.
    EXPECT_EQ(settings::ControlParamNames(QStringLiteral("fmForm"), &page),
              (QStringList{"fmForm.edtName", "fmForm.seCount", "fmForm.cbKind", "fmForm.edtCode", "fmForm..chkOn",
                           "fmForm.chkFlag"}));
}

TEST(PageForm, EditOptions)
{
    FormPage page;
    int pos = 0;
    QString typed = QStringLiteral("12a");
    // pos is passed because validate() takes it by reference; its value does not matter here.
    EXPECT_EQ(page.edtCode->validator()->validate(typed, pos), QValidator::Invalid);
    typed = QStringLiteral("1.2");
    EXPECT_EQ(page.edtCode->validator()->validate(typed, pos), QValidator::Acceptable);
    EXPECT_EQ(page.edtCode->maxLength(), 4);
    // Without the digits option no validator is installed at all.
    EXPECT_EQ(page.edtName->validator(), nullptr);
    EXPECT_TRUE(settings::isSecret(page.edtKey));
    testsupport::expectMaskedSecretField(page.edtKey, QStringLiteral("k3y"), QStringLiteral("s"));
    EXPECT_TRUE(page.edtShown->isReadOnly());
    EXPECT_FALSE(page.edtName->isReadOnly());
}

TEST(PageForm, ListingMemo)
{
    FormPage page;
    EXPECT_TRUE(page.Memo->isReadOnly());
    EXPECT_EQ(page.Memo->font().family(), "Courier New");
    EXPECT_EQ(page.Memo->lineWrapMode(), QPlainTextEdit::NoWrap);
    EXPECT_EQ(page.Memo->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    EXPECT_EQ(page.Memo->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    // AddLine writes straight into the memo, which memoLines then reads back.
    page.lines.AddLine("Номер", 7);
    page.lines.AddSeparator();
    EXPECT_EQ(memoLines(page.Memo), (QStringList{" Номер     : 7", " -----"}));
}

TEST(PageForm, HandlersRunThroughTheGuard)
{
    // Created before the page so it captures every box the guard shows.
    ScriptedDialogs dialogs;
    FormPage page;
    page.btnPick->click();
    EXPECT_EQ(page.picks, 1);

    // SilentAbort ends the handler with no dialog at all.
    page.pickFails = [] { throw SilentAbort(); };
    page.btnPick->click();
    EXPECT_EQ(dialogs.shown().size(), 0);

    // A UserError becomes an error box carrying its text. picks reaching 3 proves the handler ran
    // on every click.
    page.pickFails = [] { throw UserError(QStringLiteral("Неверный выбор")); };
    page.btnPick->click();
    EXPECT_EQ(page.picks, 3);
    EXPECT_EQ(dialogs.texts(ScriptedDialogs::Kind::Error), QStringList{"Неверный выбор"});

    page.cbKind->setCurrentIndex(0);
    EXPECT_EQ(page.kindChanges, 1);
}

// Radio buttons of one place exclude each other; their change handler runs on both edges.
class RadioPage : public TPage {
public:
    explicit RadioPage(QWidget* parent = nullptr) : TPage(parent)
    {
        PageForm f(this, "fmRadio", "Выбор");
        rbFirst = f.radio("rbFirst", "Первый", "Подсказка");
        rbSecond = f.radio("rbSecond", "Второй");
        // Checked before onChange is connected, so this initial check does not count as a change.
        rbFirst->setChecked(true);
        // Only rbFirst is watched. Checking rbSecond unchecks rbFirst, so both edges reach
        // changed().
        f.onChange(rbFirst, &RadioPage::changed);
    }
    void changed() { ++changes; }

    QRadioButton* rbFirst;
    QRadioButton* rbSecond;
    int changes = 0;
};

TEST(PageForm, RadioButtons)
{
    RadioPage page;
    EXPECT_EQ(page.rbFirst->objectName(), "rbFirst");
    EXPECT_EQ(page.rbFirst->text(), "Первый");
    EXPECT_EQ(page.rbFirst->toolTip(), "Подсказка");
    page.rbSecond->setChecked(true);
    EXPECT_FALSE(page.rbFirst->isChecked());
    EXPECT_EQ(page.changes, 1);
    page.rbFirst->setChecked(true);
    EXPECT_FALSE(page.rbSecond->isChecked());
    EXPECT_EQ(page.changes, 2);
    EXPECT_EQ(settings::ControlParamNames(page.objectName(), &page),
              (QStringList{"fmRadio.rbFirst", "fmRadio.rbSecond"}));
}

// Buttons of a flow stand side by side while the width holds them and wrap onto further lines
// when it does not; the page's height follows its width, and no button is ever cut.
TEST(PageForm, AFlowWrapsItsButtonsAtTheWidth)
{
    // A bare TPage is enough here. UpdatePage stands in as the handler because a slot is required.
    TPage page;
    std::vector<QPushButton*> buttons;
    {
        // The helper lives only inside this block, as it does in a page constructor, before any
        // measuring.
        PageForm f(&page, "fmFlow", "Поток");
        f.flow([&] {
            // Each caption serves both as the object name and as the button text.
            for (const char* caption : {"Первая кнопка", "Вторая кнопка", "Третья кнопка", "Четвертая кнопка"})
                buttons.push_back(f.button(QString::fromUtf8(caption), caption, {}, &TPage::UpdatePage));
        });
        f.stretch();
    }
    int widest = 0;
    // all is the sum of the buttons' preferred widths, i.e. the width one line needs before
    // spacing.
    int all = 0;
    for (QPushButton* b : buttons) {
        widest = std::max(widest, b->sizeHint().width());
        all += b->sizeHint().width();
    }
    const QMargins m = page.layout()->contentsMargins();
    // The minimum width must not exceed one button plus the margins, so the flow can shrink to one
    // button per line.
    EXPECT_LE(page.minimumSizeHint().width(), widest + m.left() + m.right());
    struct Case {
        const char* name;
        int width;
        int lines;
    };
    // The wide case fits all buttons with 100 pixels to spare, so 1 line. The narrow case leaves
    // room for just one button, so each of the 4 gets its own line.
    const Case cases[] = {{"wide", all + 100, 1}, {"narrow", widest + m.left() + m.right(), 4}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The height is taken from heightForWidth, and setGeometry lays the page out at once,
        // without an event loop.
        page.resize(c.width, page.heightForWidth(c.width));
        page.layout()->setGeometry(page.rect());
        // Buttons on one line share a top, so counting distinct tops counts the lines.
        QSet<int> tops;
        for (QPushButton* b : buttons) {
            tops.insert(b->y());
            EXPECT_GE(b->width(), b->sizeHint().width());
            EXPECT_LE(b->geometry().right(), c.width - 1);
            EXPECT_LE(b->geometry().bottom(), page.height() - 1);
        }
        EXPECT_EQ(tops.size(), c.lines);
    }
    // A narrower width must ask for more height, since the lines then stack.
    EXPECT_GT(page.heightForWidth(widest), page.heightForWidth(all + 100));
}

} // namespace
