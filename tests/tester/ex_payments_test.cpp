// The extra-payment dialogs: their fields, the amount check of OK and their settings.

#include "tester/ex_payments.h"

#include "tester/settings_persistence.h"
#include "tests/support/scripted_dialogs.h"

#include <QCoreApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

using kelvane::Currency;
using testsupport::ScriptedDialogs;

namespace {

// Each test gets its own temporary directory, and its params.ini is handed to
// settings::ScopedParamsFile for as long as params_ lives, so stored field texts from one test do
// not reach another.
class ExPayments : public ::testing::Test {
protected:
    void SetUp() override
    {
        // If the directory could not be made, the test stops here rather than pointing params_ at
        // a path that does not exist.
        ASSERT_TRUE(dir_.isValid());
        params_ = std::make_unique<settings::ScopedParamsFile>(dir_.filePath(QStringLiteral("params.ini")));
    }

    QTemporaryDir dir_;
    ScriptedDialogs dialogs_;
    // Declared after dir_, so it is destroyed first, while the directory still exists.
    std::unique_ptr<settings::ScopedParamsFile> params_;
};

// Constructing each dialog sets its global pointer (fmExPayments, fmExPayments2); both then share
// the base class checks below.
TEST_F(ExPayments, FieldsOfBothDialogs)
{
    TfmExPayments d;
    TfmExPayments2 d2;
    EXPECT_EQ(fmExPayments, &d);
    EXPECT_EQ(fmExPayments2, &d2);
    for (TfmExPaymentsBase* dlg : {static_cast<TfmExPaymentsBase*>(&d), static_cast<TfmExPaymentsBase*>(&d2)}) {
        EXPECT_EQ(dlg->windowTitle(), QStringLiteral("Доп. типы оплаты"));
        EXPECT_TRUE(dlg->windowFlags().testFlag(Qt::Tool));
        EXPECT_TRUE(dlg->btnOk->isDefault());
        EXPECT_EQ(dlg->btnOk->text(), QStringLiteral("OK"));
        // The range is inclusive: 3..13 (eleven fields) for the first dialog, 5..16 (twelve) for
        // the second; each field starts at "0" and accepts at most 16 characters.
        for (int n = dlg->FirstType(); n <= dlg->LastType(); ++n) {
            QLineEdit* e = dlg->SummEdit(n);
            ASSERT_NE(e, nullptr);
            EXPECT_EQ(e->text(), QStringLiteral("0"));
            EXPECT_EQ(e->maxLength(), 16);
        }
        for (const Currency& c : dlg->Summ)
            EXPECT_EQ(c, Currency{});
    }
    EXPECT_EQ(d.FirstType(), 3);
    EXPECT_EQ(d.LastType(), 13);
    EXPECT_EQ(d.SummEdit(3)->objectName(), QStringLiteral("edtSumm3"));
    // The tooltips are checked exactly, so the trailing space on Summ3 and Summ5, absent on Summ4,
    // is part of the expectation.
    EXPECT_EQ(d.SummEdit(3)->toolTip(), QStringLiteral("Summ3 "));
    EXPECT_EQ(d.SummEdit(5)->toolTip(), QStringLiteral("Summ5 "));
    EXPECT_EQ(d.SummEdit(4)->toolTip(), QStringLiteral("Summ4"));
    EXPECT_EQ(d2.FirstType(), 5);
    EXPECT_EQ(d2.LastType(), 16);
    EXPECT_EQ(d2.SummEdit(15)->objectName(), QStringLiteral("edtSumm15"));
    // In the second dialog, type 16 is backed by the edit named edtSumm17, while its tooltip, and
    // the error text later, say Summ16.
    EXPECT_EQ(d2.SummEdit(16)->objectName(), QStringLiteral("edtSumm17"));
    EXPECT_EQ(d2.SummEdit(16)->toolTip(), QStringLiteral("Summ16"));
    // Numbers just outside FirstType..LastType give nullptr rather than another field's edit.
    EXPECT_EQ(d.SummEdit(2), nullptr);
    EXPECT_EQ(d.SummEdit(14), nullptr);
}

TEST_F(ExPayments, OkReadsTheAmounts)
{
    TfmExPayments d;
    // A comma is taken as the decimal separator: "1,5" becomes raw 15000, which puts 10000 raw
    // units in one whole unit.
    d.SummEdit(7)->setText(QStringLiteral("1,5"));
    d.SummEdit(13)->setText(QStringLiteral("12.345"));
    d.btnOk->click();
    EXPECT_EQ(d.result(), QDialog::Accepted);
    EXPECT_EQ(d.Summ[7], Currency::fromRaw(15000));
    // 12.345 rounds to 12.35, so raw 123500.
    EXPECT_EQ(d.Summ[13], Currency::fromRaw(123500)); // hundredths, half away from zero
    EXPECT_EQ(dialogs_.messageCount(), 0);
}

TEST_F(ExPayments, FirstRefusedFieldStopsTheReadingAndKeepsTheDialogOpen)
{
    TfmExPayments d;
    // Each field holds its own number, so the test can tell which Summ entries were read before
    // the stop.
    for (int n = 3; n <= 13; ++n)
        d.SummEdit(n)->setText(QString::number(n));
    d.SummEdit(9)->setText(QStringLiteral("abc"));
    // The result is cleared first, so a leftover Accepted cannot satisfy the check below.
    d.setResult(0);
    d.btnOk->click();
    EXPECT_EQ(dialogs_.texts(ScriptedDialogs::Kind::Error),
              QStringList{QStringLiteral("Некорректное значение в поле\r\n\"Summ9\"")});
    EXPECT_NE(d.result(), QDialog::Accepted);
    // Fields are read in order and reading stops at 9: entries 3..8 hold their numbers, while
    // 9..13 keep zero.
    for (int n = 3; n <= 8; ++n)
        EXPECT_EQ(d.Summ[size_t(n)], Currency::fromUnits(n)) << n;
    for (int n = 9; n <= 13; ++n)
        EXPECT_EQ(d.Summ[size_t(n)], Currency{}) << n;
}

TEST_F(ExPayments, Type16ComesFromEdtSumm17)
{
    TfmExPayments2 d;
    d.SummEdit(16)->setText(QStringLiteral("2"));
    d.btnOk->click();
    EXPECT_EQ(d.Summ[16], Currency::fromUnits(2));
    // After this refused text, Summ[16] still holds the 2 from the earlier OK.
    d.SummEdit(16)->setText(QStringLiteral("два"));
    d.btnOk->click();
    EXPECT_EQ(dialogs_.texts(ScriptedDialogs::Kind::Error),
              QStringList{QStringLiteral("Некорректное значение в поле\r\n\"Summ16\"")});
    EXPECT_EQ(d.Summ[16], Currency::fromUnits(2));
}

TEST_F(ExPayments, TheCloseBoxUsesWhatTheDialogShowsAndKeepsTheTexts)
{
    {
        TfmExPayments d;
        d.show();
        d.SummEdit(7)->setText(QStringLiteral("1,5"));
        d.close(); // the close box: the sums shown are the sums used
        EXPECT_FALSE(d.isVisible());
        EXPECT_EQ(d.Summ[7], Currency::fromRaw(15000));
        EXPECT_EQ(dialogs_.messageCount(), 0);

        // A text that is no amount: refused as OK refuses it, the dialog stays.
        d.show();
        d.SummEdit(8)->setText(QStringLiteral("abc"));
        d.close();
        EXPECT_TRUE(d.isVisible());
        EXPECT_EQ(dialogs_.texts(ScriptedDialogs::Kind::Error),
                  QStringList{QStringLiteral("Некорректное значение в поле\r\n\"Summ8\"")});
        d.SummEdit(8)->setText(QStringLiteral("2"));
        d.close();
        EXPECT_FALSE(d.isVisible());
        EXPECT_EQ(d.Summ[8], Currency::fromUnits(2));
    }
    // Once the dialog is destroyed, the text is stored as typed, under the dialog's name and the
    // edit's name, and a new dialog of the same name reads it back.
    QSettings raw(dir_.filePath(QStringLiteral("params.ini")), QSettings::IniFormat);
    EXPECT_EQ(raw.value(QStringLiteral("Pennex/A4/Param/fmExPayments.edtSumm7")).toString(), QStringLiteral("1,5"));
    TfmExPayments d;
    EXPECT_EQ(d.SummEdit(7)->text(), QStringLiteral("1,5"));
    EXPECT_EQ(d.Summ[7], Currency::fromRaw(15000)); // read at creation
    EXPECT_TRUE(d.creationError().isEmpty());
    TfmExPayments2 d2; // another name: nothing shared
    EXPECT_EQ(d2.SummEdit(7)->text(), QStringLiteral("0"));
}

TEST_F(ExPayments, StoredNonAmountIsReportedAfterStartAndLaterEntriesStayZero)
{
    {
        QSettings raw(dir_.filePath(QStringLiteral("params.ini")), QSettings::IniFormat);
        // Stored texts for fields 6, 8 and 9, of which only 8 is not an amount.
        raw.setValue(QStringLiteral("Pennex/A4/Param/fmExPayments2.edtSumm6"), QStringLiteral("4"));
        raw.setValue(QStringLiteral("Pennex/A4/Param/fmExPayments2.edtSumm8"), QStringLiteral("x"));
        raw.setValue(QStringLiteral("Pennex/A4/Param/fmExPayments2.edtSumm9"), QStringLiteral("5"));
    }
    TfmExPayments2 d;
    // Creation reads the stored fields in order and stops at 8: 6 gets 4, and 9 stays zero despite
    // its stored 5; the error is kept in creationError, not shown yet.
    EXPECT_EQ(d.creationError(), QStringLiteral("Некорректное значение в поле\r\n\"Summ8\""));
    EXPECT_EQ(d.Summ[6], Currency::fromUnits(4));
    EXPECT_EQ(d.Summ[9], Currency{});
    EXPECT_EQ(dialogs_.messageCount(), 0); // not during creation
    // The message box appears only once the event loop runs, after construction, with the same
    // text as creationError.
    QCoreApplication::processEvents();
    EXPECT_EQ(dialogs_.texts(ScriptedDialogs::Kind::Error), QStringList{d.creationError()});
}

} // namespace
