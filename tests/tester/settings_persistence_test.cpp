// Keeping a window's input controls in the settings store: value names, kinds, exclusions,
// unreadable values and the range rules.

#include "tester/settings_persistence.h"

#include "common/edit_limit.h"
#include "common/kelvane_types.h"
#include "common/startup_notices.h"
#include "tester/page_helpers.h"
#include "tests/support/secret_field.h"
#include "tests/support/settings_texts.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QScrollArea>
#include <QSettings>
#include <QSpinBox>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTextEdit>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <memory>

namespace {

// A radio group as the forms use it: items chosen by index.
class TestRadioGroup : public QGroupBox {
    Q_OBJECT
    Q_PROPERTY(int itemIndex READ itemIndex WRITE setItemIndex)
public:
    // Puts three radio buttons in a QButtonGroup with ids 0 to 2, so checkedId() is the item index
    // itself. Button 0 is checked at once, so a fresh group reads 0, which is the default the
    // unreadable-value test expects to see kept.
    explicit TestRadioGroup(QWidget* parent) : QGroupBox(parent)
    {
        auto* layout = new QVBoxLayout(this);
        for (int i = 0; i < 3; ++i) {
            auto* b = new QRadioButton(QStringLiteral("item %1").arg(i), this);
            // The buttons have names, yet the expected keys hold no rbItem entry: only the group's
            // itemIndex property is kept, under rgMode.
            b->setObjectName(QStringLiteral("rbItem%1").arg(i)); // never stored themselves
            group_.addButton(b, i);
            layout->addWidget(b);
        }
        group_.button(0)->setChecked(true);
    }
    // The button group is exclusive and button 0 starts checked, and setItemIndex only ever checks
    // another button, so this reads -1 only if a button is unchecked from outside.
    int itemIndex() const { return group_.checkedId(); }
    void setItemIndex(int i)
    {
        // An index with no button, such as 5 or -1, makes button() return null and leaves the
        // current choice as it was.
        if (QAbstractButton* b = group_.button(i))
            b->setChecked(true);
    }

private:
    QButtonGroup group_;
};

// Creates a W owned by parent through Qt's object tree and names it. With a null parent the widget
// is top-level until something adopts it, as setWidget does for pnlContent.
template <class W>
W* add(QWidget* parent, const char* name)
{
    auto* w = new W(parent);
    w->setObjectName(QString::fromLatin1(name));
    return w;
}

// A form with one control of every kind, a page on an unnamed tab sheet, a scroll box, a tagged
// panel and secrets.
struct Form {
    // Owns the whole widget tree. Every raw pointer below points into it and is valid only while
    // root lives.
    std::unique_ptr<QWidget> root;
    QSpinBox* spn;
    QLineEdit* edt;
    QLineEdit* edtReadOnly;
    QPlainTextEdit* memo;
    QPlainTextEdit* memoReadOnly;
    QTextEdit* rich;
    QComboBox* cb;
    QCheckBox* chk;
    QRadioButton* rb;
    TestRadioGroup* rg;
    QDateTimeEdit* dt;
    QDateEdit* date;
    QTimeEdit* time;
    QLineEdit* edtOnPage;
    QLineEdit* edtInScroll;
    QLineEdit* edtTagged;
    QCheckBox* chkTagged;
    QLineEdit* edtSecret;
    QLineEdit* edtMasked;

    // The values set here are the form defaults that excluded controls and unreadable stored
    // values must leave in place: edtText holds "default", and the dates are 2020-01-01 at 00:00.
    explicit Form(const QString& name = QStringLiteral("fmTest"))
    {
        root = std::make_unique<QWidget>();
        root->setObjectName(name);
        auto* pnl = add<QWidget>(root.get(), "pnlMain");
        spn = add<QSpinBox>(pnl, "spnCount");
        // QSpinBox ranges from 0 to 99 by default. Without this range, fill's -42 would be clamped
        // to 0 and could not be told apart from the default.
        spn->setRange(-1000, 1000);
        edt = add<QLineEdit>(pnl, "edtText");
        edt->setText(QStringLiteral("default"));
        edtReadOnly = add<QLineEdit>(pnl, "edtReadOnly");
        edtReadOnly->setReadOnly(true);
        edtReadOnly->setText(QStringLiteral("ro"));
        memo = add<QPlainTextEdit>(pnl, "Memo");
        memoReadOnly = add<QPlainTextEdit>(pnl, "MemoReadOnly");
        memoReadOnly->setReadOnly(true);
        memoReadOnly->setPlainText(QStringLiteral("listing"));
        rich = add<QTextEdit>(pnl, "RichMemo");
        cb = add<QComboBox>(pnl, "cbKind");
        cb->addItems(
            {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c"), QStringLiteral("d"), QStringLiteral("e")});
        chk = add<QCheckBox>(pnl, "chkFlag");
        rb = add<QRadioButton>(pnl, "rbAlone");
        rg = new TestRadioGroup(pnl);
        rg->setObjectName(QStringLiteral("rgMode"));
        dt = add<QDateTimeEdit>(pnl, "dtpStamp");
        dt->setDateTime(QDateTime(QDate(2020, 1, 1), QTime(0, 0)));
        date = add<QDateEdit>(pnl, "dtpDate");
        date->setDate(QDate(2020, 1, 1));
        time = add<QTimeEdit>(pnl, "dtpTime");
        time->setTime(QTime(0, 0));

        auto* pc = add<QTabWidget>(root.get(), "PageControl");
        // The sheet has no objectName. It gives the empty segment between the two dots in
        // "fmTest.PageControl..fmPage.edtOnPage".
        auto* sheet = new QWidget; // a tab sheet made at run time: no name
        pc->addTab(sheet, QStringLiteral("tab"));
        auto* page = add<QWidget>(sheet, "fmPage");
        edtOnPage = add<QLineEdit>(page, "edtOnPage");

        auto* scroll = add<QScrollArea>(root.get(), "ScrollBox");
        // Made without a parent; setWidget then reparents it under the scroll area's viewport. The
        // expected key "fmTest.ScrollBox.pnlContent.edtInScroll" shows that the viewport adds no
        // segment of its own.
        auto* content = add<QWidget>(nullptr, "pnlContent");
        edtInScroll = add<QLineEdit>(content, "edtInScroll");
        scroll->setWidget(content);

        auto* tagged = add<QWidget>(root.get(), "pnlTagged");
        // Tagging the panel also leaves out its children: edtTagged has no key even though it is
        // not tagged itself. On chkConnected the tag leaves out the single control.
        settings::setNoPersist(tagged);
        edtTagged = add<QLineEdit>(tagged, "edtTagged");
        chkTagged = add<QCheckBox>(root.get(), "chkConnected");
        settings::setNoPersist(chkTagged);

        edtSecret = add<QLineEdit>(root.get(), "edtPassword");
        // A line edit marked secret and one with Password echo mode both stay out of the store.
        // Neither edtPassword nor edtKey appears among the expected keys, and "12345" must not
        // appear in the file at all.
        settings::markSecret(edtSecret);
        edtMasked = add<QLineEdit>(root.get(), "edtKey");
        edtMasked->setEchoMode(QLineEdit::Password);
    }

    // Every value set here differs from the constructor's, so after a load any control equal to
    // its fill value came from the store. The read-only, tagged and secret controls are changed
    // too, so a control that wrongly got stored would come back changed.
    void fill()
    {
        spn->setValue(-42);
        // Semicolons, equals signs, commas and Cyrillic letters check that the INI writer escapes
        // and encodes the text so it reads back unchanged.
        edt->setText(QStringLiteral("Текст; with = signs, commas"));
        edtReadOnly->setText(QStringLiteral("changed"));
        memo->setPlainText(QStringLiteral("line 1\nline 2\n"));
        memoReadOnly->setPlainText(QStringLiteral("changed listing"));
        rich->setPlainText(QStringLiteral("rich"));
        cb->setCurrentIndex(3);
        chk->setChecked(true);
        rb->setChecked(true);
        rg->setItemIndex(2);
        // A leap day with seconds, so both the date and the fraction of a day must survive the
        // round trip.
        dt->setDateTime(QDateTime(QDate(2024, 2, 29), QTime(13, 45, 30)));
        date->setDate(QDate(1999, 12, 31));
        time->setTime(QTime(23, 59, 58));
        edtOnPage->setText(QStringLiteral("on page"));
        edtInScroll->setText(QStringLiteral("in scroll"));
        edtTagged->setText(QStringLiteral("tagged"));
        chkTagged->setChecked(true);
        edtSecret->setText(QStringLiteral("12345"));
        edtMasked->setText(QStringLiteral("key"));
    }
};

// Each test gets a fresh temporary folder. store() opens a new QSettings on the file each time it
// is called.
class SettingsPersistence : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(dir_.isValid()); }
    QString path() const { return dir_.filePath(QStringLiteral("settings.ini")); }
    std::unique_ptr<QSettings> store() const { return std::make_unique<QSettings>(path(), QSettings::IniFormat); }

    QTemporaryDir dir_;
};

TEST_F(SettingsPersistence, ValueNamesFollowTheLogicalTreeAndLeaveOutExcludedControls)
{
    Form f;
    f.fill();
    {
        // The writing store lives in its own block: QSettings writes to disk when it is destroyed,
        // and that must happen before the second QSettings reads the file.
        auto reg = store();
        settings::SaveControlParams(QStringLiteral("fmTest"), f.root.get(), *reg);
    }
    auto reg = store();
    QStringList keys = reg->allKeys();
    // Both lists are sorted, so this checks which names are stored, not the order they are written
    // in.
    keys.sort();
    QStringList expected = {
        "fmTest.pnlMain.spnCount",
        "fmTest.pnlMain.edtText",
        "fmTest.pnlMain.Memo",
        "fmTest.pnlMain.RichMemo",
        "fmTest.pnlMain.cbKind",
        "fmTest.pnlMain.chkFlag",
        "fmTest.pnlMain.rbAlone",
        "fmTest.pnlMain.rgMode",
        "fmTest.pnlMain.dtpStamp",
        "fmTest.pnlMain.dtpDate",
        "fmTest.pnlMain.dtpTime",
        "fmTest.PageControl..fmPage.edtOnPage",
        "fmTest.ScrollBox.pnlContent.edtInScroll",
    };
    expected.sort();
    EXPECT_EQ(keys, expected);
    // ControlParamNames must list as many names as the save actually wrote.
    EXPECT_EQ(settings::ControlParamNames(QStringLiteral("fmTest"), f.root.get()).size(), expected.size());
    // The secret never reaches the file in any form.
    QFile file(path());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_FALSE(file.readAll().contains("12345"));
}

TEST_F(SettingsPersistence, EveryStoredKindComesBack)
{
    Form saved;
    saved.fill();
    {
        auto reg = store();
        settings::SaveControlParams(QStringLiteral("fmTest"), saved.root.get(), *reg);
    }
    // A fresh Form holds only its constructor defaults, so each value that matches fill() was
    // restored from the file.
    Form f;
    auto reg = store();
    settings::LoadControlParams(QStringLiteral("fmTest"), f.root.get(), *reg);

    EXPECT_EQ(f.spn->value(), -42);
    EXPECT_EQ(f.edt->text(), QStringLiteral("Текст; with = signs, commas"));
    EXPECT_EQ(f.memo->toPlainText(), QStringLiteral("line 1\nline 2\n"));
    EXPECT_EQ(f.rich->toPlainText(), QStringLiteral("rich"));
    EXPECT_EQ(f.cb->currentIndex(), 3);
    EXPECT_TRUE(f.chk->isChecked());
    EXPECT_TRUE(f.rb->isChecked());
    EXPECT_EQ(f.rg->itemIndex(), 2);
    EXPECT_EQ(f.dt->dateTime(), QDateTime(QDate(2024, 2, 29), QTime(13, 45, 30)));
    EXPECT_EQ(f.date->date(), QDate(1999, 12, 31));
    EXPECT_EQ(f.time->time(), QTime(23, 59, 58));
    EXPECT_EQ(f.edtOnPage->text(), QStringLiteral("on page"));
    EXPECT_EQ(f.edtInScroll->text(), QStringLiteral("in scroll"));
    // Excluded controls keep their form defaults.
    EXPECT_EQ(f.edtReadOnly->text(), QStringLiteral("ro"));
    EXPECT_EQ(f.memoReadOnly->toPlainText(), QStringLiteral("listing"));
    // edtTagged starts empty and chkConnected starts unchecked, so these show that the tagged
    // values were never written or read.
    EXPECT_TRUE(f.edtTagged->text().isEmpty());
    EXPECT_FALSE(f.chkTagged->isChecked());
    EXPECT_TRUE(f.edtSecret->text().isEmpty());
    EXPECT_TRUE(f.edtMasked->text().isEmpty());
}

// A memo's text comes back as the memo held it: no-break spaces are not blanks.
TEST_F(SettingsPersistence, MemoTextsComeBackWhole)
{
    // No-break spaces at the start, at the end and next to line breaks, which any trimming or
    // whitespace folding would change.
    const QString texts[] = {
        QStringLiteral("0xA0 \u00A0\u00A1\u00A2"),
        QStringLiteral("10\u00A0000\nитог\u00A0\n"),
        QStringLiteral("\u00A0\n\n\u00A0"),
    };
    for (const QString& text : texts) {
        SCOPED_TRACE(text.toStdString());
        Form saved;
        saved.memo->setPlainText(text);
        saved.rich->setPlainText(text);
        {
            auto reg = store();
            settings::SaveControlParams(QStringLiteral("fmTest"), saved.root.get(), *reg);
        }
        Form f;
        auto reg = store();
        settings::LoadControlParams(QStringLiteral("fmTest"), f.root.get(), *reg);
        // The memo is checked both as raw text and as the lines memoLines splits out, so a change
        // in the trailing break or in the line count is caught.
        EXPECT_EQ(memoText(f.memo), text);
        EXPECT_EQ(memoLines(f.memo), memoLines(saved.memo));
        EXPECT_EQ(documentText(f.rich->document()), text);
    }
}

TEST_F(SettingsPersistence, DatesAreStoredAsOleDayCounts)
{
    Form f;
    f.dt->setDateTime(QDateTime(QDate(1899, 12, 31), QTime(6, 0)));
    auto reg = store();
    settings::SaveControlParams(QStringLiteral("fmTest"), f.root.get(), *reg);
    bool ok = false;
    // OLE dates count days from 1899-12-30. 1899-12-31 is day 1 and 06:00 is a quarter of a day,
    // so the stored value is 1.25.
    EXPECT_DOUBLE_EQ(reg->value(QStringLiteral("fmTest.pnlMain.dtpStamp")).toDouble(&ok), 1.25);
    EXPECT_TRUE(ok);
}

// Each value is wrong for its control's kind: text for a number, "2x" for an index, an empty check
// state, a word for a date, a list where a string belongs, and "one" for a group index.
TEST_F(SettingsPersistence, UnreadableValuesAreSkippedAndTheWalkGoesOn)
{
    {
        auto reg = store();
        reg->setValue(QStringLiteral("fmTest.pnlMain.spnCount"), QStringLiteral("abc"));
        reg->setValue(QStringLiteral("fmTest.pnlMain.cbKind"), QStringLiteral("2x"));
        reg->setValue(QStringLiteral("fmTest.pnlMain.chkFlag"), QStringLiteral(""));
        reg->setValue(QStringLiteral("fmTest.pnlMain.dtpStamp"), QStringLiteral("yesterday"));
        reg->setValue(QStringLiteral("fmTest.pnlMain.edtText"), QStringList{"a", "b"});
        reg->setValue(QStringLiteral("fmTest.pnlMain.rgMode"), QStringLiteral("one"));
        // Later in the walk: still restored.
        reg->setValue(QStringLiteral("fmTest.PageControl..fmPage.edtOnPage"), QStringLiteral("restored"));
    }
    Form f;
    auto reg = store();
    settings::LoadControlParams(QStringLiteral("fmTest"), f.root.get(), *reg);
    // 0 is the spin box's starting value; the range set in Form keeps it, so the bad "abc" left
    // the control untouched.
    EXPECT_EQ(f.spn->value(), 0);
    // addItems selects the first item, so index 0 is the combo's default here, not a converted
    // value.
    EXPECT_EQ(f.cb->currentIndex(), 0);
    EXPECT_FALSE(f.chk->isChecked());
    EXPECT_EQ(f.dt->dateTime(), QDateTime(QDate(2020, 1, 1), QTime(0, 0)));
    EXPECT_EQ(f.edt->text(), QStringLiteral("default"));
    EXPECT_EQ(f.rg->itemIndex(), 0);
    EXPECT_EQ(f.edtOnPage->text(), QStringLiteral("restored"));
}

TEST_F(SettingsPersistence, ComboIndexOutsideTheItemsBecomesZero)
{
    struct Case {
        int stored;
        int expected;
    };
    // The combo has five items, so 0 to 4 are valid. 4 and 0 come back, while 5, 7, -1 and -5 all
    // become 0; -1 selects the first item instead of clearing the choice.
    for (const Case c : {Case{7, 0}, Case{5, 0}, Case{-1, 0}, Case{-5, 0}, Case{4, 4}, Case{0, 0}}) {
        {
            auto reg = store();
            reg->setValue(QStringLiteral("fmTest.pnlMain.cbKind"), c.stored);
        }
        Form f;
        // Starting from 2 tells the out-of-range rule, which gives 0, apart from a value that was
        // skipped and would leave 2.
        f.cb->setCurrentIndex(2);
        auto reg = store();
        settings::LoadControlParams(QStringLiteral("fmTest"), f.root.get(), *reg);
        EXPECT_EQ(f.cb->currentIndex(), c.expected) << "stored " << c.stored;
    }
}

TEST_F(SettingsPersistence, EmptyComboStaysEmpty)
{
    {
        auto reg = store();
        reg->setValue(QStringLiteral("fmTest.pnlMain.cbKind"), 3);
    }
    Form f;
    f.cb->clear();
    auto reg = store();
    settings::LoadControlParams(QStringLiteral("fmTest"), f.root.get(), *reg);
    // With no items, a stored 3 leaves the combo with no selection (-1) instead of forcing index
    // 0.
    EXPECT_EQ(f.cb->currentIndex(), -1);
}

// Texts are kept whole however long they are: a line edit holding more than its typing limit
// (a text the program put there), a memo of many lines, a character of two UTF-16 units where
// the old bound of 4096 fell.
TEST_F(SettingsPersistence, TextsAreKeptWhole)
{
    const QString clef = QString::fromUtf8("\xF0\x9D\x84\x9E"); // two UTF-16 units
    // 4095 units of x followed by the two-unit character put its halves at units 4096 and 4097,
    // across the old bound. The line is 4101 units long.
    const QString line = QString(4095, QLatin1Char('x')) + clef + QStringLiteral("tail");
    QString memo;
    for (int i = 1; i <= 150; ++i)
        memo += QStringLiteral("Строка %1 из ста пятидесяти, в ней ёлки и €\n").arg(i);
    memo += QString(4095, QLatin1Char('y')) + clef;
    ASSERT_GT(memo.size(), 7000);
    Form f;
    // The limit is 4096 but SetEditText places the 4101-unit text anyway; the load into g, under
    // the same limit, must still restore the whole text.
    SetTypingLimit(f.edt, 4096);
    SetEditText(f.edt, line);
    f.memo->setPlainText(memo);
    f.rich->setPlainText(line);
    {
        auto reg = store();
        settings::SaveControlParams(QStringLiteral("fmTest"), f.root.get(), *reg);
    }
    Form g;
    SetTypingLimit(g.edt, 4096);
    auto reg = store();
    settings::LoadControlParams(QStringLiteral("fmTest"), g.root.get(), *reg);
    EXPECT_EQ(g.edt->text(), line);
    EXPECT_EQ(g.memo->toPlainText(), memo);
    EXPECT_EQ(g.rich->toPlainText(), line);
}

TEST_F(SettingsPersistence, WindowsWithDifferentNamesNeverShareValues)
{
    Form a(QStringLiteral("fmFirst"));
    a.edt->setText(QStringLiteral("first"));
    Form b(QStringLiteral("fmSecond"));
    b.edt->setText(QStringLiteral("second"));
    {
        // Both windows are saved in one file. The window name begins every key, so
        // fmFirst.pnlMain.edtText and fmSecond.pnlMain.edtText are separate entries.
        auto reg = store();
        settings::SaveControlParams(QStringLiteral("fmFirst"), a.root.get(), *reg);
        settings::SaveControlParams(QStringLiteral("fmSecond"), b.root.get(), *reg);
    }
    Form a2(QStringLiteral("fmFirst")), b2(QStringLiteral("fmSecond"));
    auto reg = store();
    settings::LoadControlParams(QStringLiteral("fmFirst"), a2.root.get(), *reg);
    settings::LoadControlParams(QStringLiteral("fmSecond"), b2.root.get(), *reg);
    EXPECT_EQ(a2.edt->text(), QStringLiteral("first"));
    EXPECT_EQ(b2.edt->text(), QStringLiteral("second"));
}

TEST_F(SettingsPersistence, StoreProtocolRestoresNothingWithoutAKey)
{
    // For this scope, openParams, SaveParams and LoadParams work on this file. On a file with
    // nothing saved yet, a Load open returns null.
    const settings::ScopedParamsFile file(path());
    EXPECT_EQ(settings::openParams(settings::OpenMode::Load), nullptr); // the first run
    Form f;
    f.fill();
    settings::SaveParams(QStringLiteral("fmTest"), f.root.get());
    ASSERT_NE(settings::openParams(settings::OpenMode::Load), nullptr);
    Form g;
    settings::LoadParams(QStringLiteral("fmTest"), g.root.get());
    EXPECT_EQ(g.spn->value(), -42);
    // All values live under the one key.
    QSettings raw(path(), QSettings::IniFormat);
    // SaveParams writes every name under one key path in front of the window name, unlike
    // SaveControlParams on a bare QSettings, which writes the names at the top level.
    EXPECT_TRUE(raw.contains(QStringLiteral("Pennex/A4/Param/fmTest.pnlMain.spnCount")));
}

// The windows of one start read one opening of the store; once that ends, a load reads the file
// as the last save left it.
TEST_F(SettingsPersistence, WindowsLoadingTogetherAndALaterLoadAfterASave)
{
    const settings::ScopedParamsFile file(path());
    Form saved(QStringLiteral("fmFirst"));
    saved.fill();
    settings::SaveParams(QStringLiteral("fmFirst"), saved.root.get());
    {
        // While this object lives, both windows read from one opening of the store. fmOther has
        // nothing under its name and keeps its default.
        const settings::LoadTogether together;
        Form first(QStringLiteral("fmFirst")), other(QStringLiteral("fmOther"));
        settings::LoadParams(QStringLiteral("fmFirst"), first.root.get());
        settings::LoadParams(QStringLiteral("fmOther"), other.root.get());
        EXPECT_EQ(first.spn->value(), -42);
        EXPECT_EQ(other.spn->value(), 0) << "nothing stored under its name";
    }
    saved.spn->setValue(7);
    settings::SaveParams(QStringLiteral("fmFirst"), saved.root.get());
    Form later(QStringLiteral("fmFirst"));
    // The shared opening has ended, so this load reads the file again and sees 7 from the latest
    // save instead of -42.
    settings::LoadParams(QStringLiteral("fmFirst"), later.root.get());
    EXPECT_EQ(later.spn->value(), 7);
}

TEST_F(SettingsPersistence, AnUnreadableStoreIsSetAsideOnceAndSavingWritesACleanOne)
{
    const settings::ScopedParamsFile file(path());
    // Draining the notices first means the counts below see only what this test produces.
    TakeStartupNotices(); // what an earlier test left
    // Content that QSettings cannot parse. It must be set aside byte for byte instead of being
    // overwritten.
    const QByteArray damaged("[Pennex]\nA4\\Param\\fmTest.pnlMain.spnCount=\"12\n\x01\x02\xff garbage [\n=\n");
    {
        QFile f(path());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(damaged);
    }
    Form f;
    settings::LoadParams(QStringLiteral("fmTest"), f.root.get());
    // Nothing is restored from a damaged store, so the spin box keeps 0.
    EXPECT_EQ(f.spn->value(), 0);
    // Set aside beside itself, whole, and the user told once which file and why.
    QFile aside(path() + QStringLiteral(".damaged"));
    ASSERT_TRUE(aside.open(QIODevice::ReadOnly));
    EXPECT_EQ(aside.readAll(), damaged);
    const QStringList notices = TakeStartupNotices();
    ASSERT_EQ(notices.size(), 1);
    EXPECT_TRUE(notices[0].contains(QDir::toNativeSeparators(path()))) << notices[0].toStdString();
    EXPECT_TRUE(notices[0].contains(QStringLiteral(".damaged"))) << notices[0].toStdString();
    // The damaged file has already been moved aside, so a second load in the same run adds no
    // notice.
    Form second; // another window loading in the same run finds nothing more to say
    settings::LoadParams(QStringLiteral("fmTest"), second.root.get());
    EXPECT_TRUE(TakeStartupNotices().isEmpty());

    f.spn->setValue(9);
    settings::SaveParams(QStringLiteral("fmTest"), f.root.get());
    // After the save the file parses with no error, so the damaged content was not carried over.
    EXPECT_EQ(QSettings(path(), QSettings::IniFormat).status(), QSettings::NoError);
    Form g;
    settings::LoadParams(QStringLiteral("fmTest"), g.root.get());
    EXPECT_EQ(g.spn->value(), 9);
    EXPECT_TRUE(TakeStartupNotices().isEmpty());
}

// A kept text that reads like a binary value after a comma or an equals sign is written quoted or
// escaped: the next start reads every value back, the file stays where it is and nobody is told.
TEST_F(SettingsPersistence, TextsThatLookLikeBinaryValuesComeBackAndKeepTheFile)
{
    TakeStartupNotices(); // what an earlier test left
    int n = 0;
    for (const QString& text : testsupport::textsLikeBinaryValues()) {
        SCOPED_TRACE(text.toStdString());
        // A folder for each text: the settings reader keeps what it read of a file whose name,
        // size and time stay the same.
        const QString folder = dir_.filePath(QString::number(++n));
        ASSERT_TRUE(QDir().mkpath(folder));
        const settings::ScopedParamsFile file(folder + QStringLiteral("/settings.ini"));
        Form saved;
        saved.spn->setValue(-42);
        saved.edt->setText(text);
        saved.memo->setPlainText(text);
        settings::SaveParams(QStringLiteral("fmTest"), saved.root.get());
        Form f;
        settings::LoadParams(QStringLiteral("fmTest"), f.root.get());
        EXPECT_EQ(f.spn->value(), -42);
        EXPECT_EQ(f.edt->text(), text);
        EXPECT_EQ(f.memo->toPlainText(), text);
        EXPECT_TRUE(TakeStartupNotices().isEmpty());
        // Only settings.ini is in the folder: no .damaged copy was made, so the file was not taken
        // for unreadable.
        EXPECT_EQ(QDir(folder).entryList(QDir::Files), QStringList{QStringLiteral("settings.ini")});
    }
}

TEST_F(SettingsPersistence, ASecretIsMaskedAndNeitherStoredNorLeftInTheFile)
{
    const settings::ScopedParamsFile file(path());
    {
        // What a run of another version may have left.
        QSettings old(path(), QSettings::IniFormat);
        // An old value stored under the secret field's name, written straight into the file before
        // the form saves.
        old.setValue(QStringLiteral("Pennex/A4/Param/fmTest.edtPassword"), QStringLiteral("777"));
    }
    Form f;
    testsupport::expectMaskedSecretField(f.edtSecret, QStringLiteral("30"), QStringLiteral("1"));
    settings::SaveParams(QStringLiteral("fmTest"), f.root.get());
    QFile saved(path());
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    const QByteArray text = saved.readAll();
    EXPECT_FALSE(text.contains("301")) << text.toStdString();
    EXPECT_FALSE(text.contains("777")) << text.toStdString();
    // Saving also removes the old value under the secret's name; leaving the secret out of the new
    // values alone would not be enough.
    EXPECT_FALSE(text.contains("edtPassword")) << text.toStdString();
    EXPECT_TRUE(text.contains("spnCount")) << text.toStdString();
}

// The registry's save (Windows) writes on the store openParams gives, already on the key.
TEST_F(SettingsPersistence, SavingInPlaceWritesOnTheOpenedKeyAndLoadingFindsIt)
{
    const settings::ScopedParamsFile file(path());
    {
        auto reg = settings::openParams(settings::OpenMode::Save);
        ASSERT_NE(reg, nullptr);
        Form f;
        f.fill();
        // saveInPlace writes through the store that the Save open returned, which is already on
        // the key, so SaveControlParams adds its names directly under that key path.
        settings::saveInPlace(
            *reg, [&](QSettings& s) { settings::SaveControlParams(QStringLiteral("fmTest"), f.root.get(), s); });
    }
    QSettings raw(path(), QSettings::IniFormat);
    EXPECT_EQ(raw.value(QStringLiteral("Pennex/A4/Param/fmTest.pnlMain.spnCount")).toInt(), -42);
    for (const QString& key : raw.allKeys())
        EXPECT_FALSE(key.startsWith(QStringLiteral("Pennex/A4/Param/Pennex"))) << key.toStdString();
    Form g;
    settings::LoadParams(QStringLiteral("fmTest"), g.root.get());
    EXPECT_EQ(g.spn->value(), -42);
}

} // namespace

#include "settings_persistence_test.moc"
