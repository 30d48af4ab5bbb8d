// The correction receipt page against the emulated register: the old and the full form with
// what each sends, the taxation system bits, the basis document as two tags at midnight, the
// result lines, and where a refused sum or a failed step ends the operation.
#include "tests/support/page_test_fixture.h"

#include "tester/pages/fiscal-storage/fmu_fn_operation2.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>

namespace {

using emu::EmulatorControl;
using kelvane::DriverVariant;
using kelvane::Method;
using kelvane::OleDateTime;
using kelvane::Prop;
using testsupport::rub;

// Each test gets a fresh fixture, so the page is opened at most once per test and its controls
// keep their state across the loop iterations inside a test.
class FnCorrectionPageTest : public PageTest {
protected:
    TfmFNOperation2* page()
    {
        // Opening is deferred to the first call, so a test can prepare the emulated register
        // before the page appears.
        if (!page_)
            page_ = open<TfmFNOperation2>();
        return page_;
    }
    // The register with its session open and a correction begun in the storage.
    static void correctionBegun()
    {
        // The ASSERT inside the lambda can only leave the lambda, not the test, so a failed
        // session opening shows as a failure and the begin below is skipped.
        device([](emu::EmulatedDevice& d) {
            ASSERT_TRUE(d.session.open().ok());
            // The storage now holds a correction receipt that has been begun, so the build buttons
            // are pressed without a begin call of their own.
            d.storageDocument.begin(emu::fncurrent::kCorrectionReceipt);
        });
        // Clearing here keeps the setup's calls out of called() and written(), so index 0 is the
        // page's first call.
        EmulatorControl::clearJournal();
    }
    // Opens the session without beginning anything, for the basis button, which sends its own
    // begin.
    static void sessionOpen()
    {
        device([](emu::EmulatedDevice& d) { ASSERT_TRUE(d.session.open().ok()); });
        EmulatorControl::clearJournal();
    }
    // The result lines of the last document made.
    static QStringList resultLines(int receipt)
    {
        // Two of the three values come from the register's last document. The receipt number is
        // passed in because the test knows it.
        const emu::FiscalDocument doc = lastDocument();
        const auto line = [](const char* name, qint64 value) {
            // Each line is a space, the name padded to 24 characters, then ": " and the value;
            // "Номер ФД" is 8 characters and gets 16 spaces, giving " Номер ФД                :
            // 1".
            return QStringLiteral(" ") + QString::fromUtf8(name).leftJustified(24) + QStringLiteral(": ") +
                   QString::number(value);
        };
        return {line("Номер чека", receipt), line("Номер ФД", doc.number), line("Фискальный признак", doc.fiscalSign)};
    }

    // Null until page() first opens the page.
    TfmFNOperation2* page_ = nullptr;
};

TEST_F(FnCorrectionPageTest, FormAndDefaults)
{
    TfmFNOperation2* p = page();
    EXPECT_EQ(p->objectName(), "fmFNOperation2");
    EXPECT_EQ(p->windowTitle(), "Чек коррекции (ФФД 1.05)");
    ASSERT_EQ(p->cbCorrectionType->count(), 2);
    EXPECT_EQ(p->cbCorrectionType->itemText(0), QStringLiteral("0. Cамостоятельно ")); // a Latin C
    // The character at index 3 is compared as a Latin character, so a Cyrillic С, which looks the
    // same, fails here even if the text above passes.
    EXPECT_EQ(p->cbCorrectionType->itemText(0).at(3), QLatin1Char('C'));
    EXPECT_EQ(p->cbCalculationSign->itemText(1), QStringLiteral("3. Коррекция расхода"));
    EXPECT_EQ(p->cbTaxSystem->count(), 6);
    EXPECT_EQ(p->cbTaxSystem->itemText(5), QStringLiteral("ПСН"));
    for (QLineEdit* e : {p->edtSumm1, p->edtSumm6, p->edtSumm12, p->edtSumm17, p->edtSumm20})
        EXPECT_EQ(e->text(), "0") << e->objectName().toStdString();
    EXPECT_EQ(p->edtSumm12->maxLength(), 16);
    // The later sums accept more characters than the first twelve.
    EXPECT_GT(p->edtSumm17->maxLength(), 16);
    EXPECT_EQ(p->edtDocNumber->maxLength(), 32);
    EXPECT_EQ(p->chkAddTaxes->text(), QStringLiteral("Передавать суммы НДС: 5%, 7%, 5/105, 7/107  "));
    EXPECT_EQ(p->btnFNBuildCorrectionReceipt->toolTip(), "FNCloseFiscalMode");
}

TEST_F(FnCorrectionPageTest, TaxSystemPositionsSendOneBitEach)
{
    TfmFNOperation2* p = page();
    const int32_t expected[] = {1, 2, 4, 8, 16, 32};
    // Position n sends the single bit 1 << n, so 0..5 give 1, 2, 4, 8, 16, 32.
    for (int position = 0; position < 6; ++position) {
        SCOPED_TRACE(position);
        // Each build uses up the correction that was begun, so every position starts from a reset
        // register with a new correction.
        EmulatorControl::reset();
        correctionBegun();
        p->cbTaxSystem->setCurrentIndex(position);
        p->btnFNBuildCorrectionReceipt2->click();
        EXPECT_EQ(written(0, Prop::TaxType), DriverVariant(expected[position]));
        // Text for result code 0 means the register accepted the build.
        EXPECT_EQ(panel(), panelText(0));
        EXPECT_EQ(lastDocument().taxType, expected[position]);
    }
    // With no list item chosen (index -1), no taxation bit is sent.
    EXPECT_EQ(fmuFNOperation2::TaxTypeOf(-1), 0);
}

// The full form: every sum under its own property, the box, the positions of the lists, then the
// build and the three result lines.
TEST_F(FnCorrectionPageTest, TheFullFormSendsItsSumsAndShowsTheResult)
{
    TfmFNOperation2* p = page();
    correctionBegun();
    int units = 1;
    // The sums get 1 to 16 in the order of this list, so Summ20, the sixteenth, holds 16, as
    // checked below.
    for (QLineEdit* e : {p->edtSumm1, p->edtSumm2, p->edtSumm3, p->edtSumm4, p->edtSumm5, p->edtSumm6, p->edtSumm7,
                         p->edtSumm8, p->edtSumm9, p->edtSumm10, p->edtSumm11, p->edtSumm12, p->edtSumm17, p->edtSumm18,
                         p->edtSumm19, p->edtSumm20})
        e->setText(QString::number(units++));
    // Overwrites Summ3 after the loop. The comma is read as the decimal separator, which gives 3
    // roubles 50.
    p->edtSumm3->setText(QStringLiteral("3,5"));
    p->chkAddTaxes->setChecked(true);
    p->cbCorrectionType->setCurrentIndex(1);
    p->cbCalculationSign->setCurrentIndex(1);
    p->cbTaxSystem->setCurrentIndex(3);
    const QStringList lines = press(p->btnFNBuildCorrectionReceipt2, p->Memo);

    EXPECT_EQ(called(), QStringList{"FNBuildCorrectionReceipt2"});
    const emu::JournalEntry build = lastCall("FNBuildCorrectionReceipt2");
    // The sums are written in form order, then the box, then the three lists in their order on the
    // page. All of them are written before the one build call.
    EXPECT_EQ(
        build.writtenNames(),
        QStringList({"Summ1",  "Summ2",  "Summ3",           "Summ4",          "Summ5",           "Summ6",  "Summ7",
                     "Summ8",  "Summ9",  "Summ10",          "Summ11",         "Summ12",          "Summ17", "Summ18",
                     "Summ19", "Summ20", "AddTaxesEnabled", "CorrectionType", "CalculationSign", "TaxType"}));
    EXPECT_EQ(build.written(Prop::Summ3), DriverVariant(rub(3, 50)));
    EXPECT_EQ(build.written(Prop::Summ20), DriverVariant(rub(16)));
    EXPECT_EQ(build.written(Prop::AddTaxesEnabled), DriverVariant(true));
    EXPECT_EQ(build.written(Prop::CorrectionType), DriverVariant(int32_t(1)));
    // List index 1 maps to the code shown at the start of the item text ("3. Коррекция расхода"),
    // not to the index.
    EXPECT_EQ(build.written(Prop::CalculationSign), DriverVariant(int32_t(3))); // 3, not 2
    EXPECT_EQ(build.written(Prop::TaxType), DriverVariant(int32_t(8)));         // ЕНВД
    // This is the first receipt built since the reset, so the receipt number is 1.
    EXPECT_EQ(lines, resultLines(1));
    const emu::FiscalDocument doc = lastDocument();
    EXPECT_EQ(doc.type, emu::doctype::kCorrectionReceipt);
    EXPECT_EQ(doc.operationType, 3);
    // The last sum, Summ20 = 16, ends up at index 9 of the document's taxes.
    EXPECT_EQ(doc.taxes[9], rub(16));
}

TEST_F(FnCorrectionPageTest, TheOldFormSendsOneSumAndTheSignAsCheckType)
{
    TfmFNOperation2* p = page();
    correctionBegun();
    p->edtSumm1->setText(QStringLiteral("12,34"));
    p->cbCalculationSign->setCurrentIndex(1);
    const QStringList lines = press(p->btnFNBuildCorrectionReceipt, p->Memo);
    EXPECT_EQ(called(), QStringList{"FNBuildCorrectionReceipt"});
    // The old form sends only one sum. The calculation sign goes out under CheckType, with the
    // same code 3 as in the full form.
    EXPECT_EQ(lastCall("FNBuildCorrectionReceipt").writtenNames(), QStringList({"Summ1", "CheckType"}));
    EXPECT_EQ(written(0, Prop::Summ1), DriverVariant(rub(12, 34)));
    EXPECT_EQ(written(0, Prop::CheckType), DriverVariant(int32_t(3)));
    EXPECT_EQ(lines, resultLines(1));
    EXPECT_EQ(lastDocument().summ, rub(12, 34));
}

// Begin, the basis number as text 1179, the basis date as time 1178 at midnight whatever time
// the picker holds, then the full form.
TEST_F(FnCorrectionPageTest, TheBasisButtonBeginsSendsTheBasisAndBuilds)
{
    TfmFNOperation2* p = page();
    sessionOpen();
    p->edtDocNumber->setText(QStringLiteral("ПР-15"));
    // The afternoon time in the picker is there to show that it is dropped.
    p->dtpDate->setDateTime(QDateTime(QDate(2024, 5, 17), QTime(13, 45, 10)));
    const QStringList lines = press(p->btnCorrectionReceiptWithTags, p->Memo);
    EXPECT_EQ(called(),
              QStringList({"FNBeginCorrectionReceipt", "FNSendTag", "FNSendTag", "FNBuildCorrectionReceipt2"}));
    // Journal entry 0 is the begin, so entries 1 and 2 are the two FNSendTag calls in send order.
    EXPECT_EQ(written(1, Prop::TagNumber), DriverVariant(int32_t(1179)));
    EXPECT_EQ(written(1, Prop::TagType), DriverVariant(int32_t(7)));
    EXPECT_EQ(written(1, Prop::TagValueStr), DriverVariant(QStringLiteral("ПР-15")));
    EXPECT_EQ(written(2, Prop::TagNumber), DriverVariant(int32_t(1178)));
    EXPECT_EQ(written(2, Prop::TagType), DriverVariant(int32_t(6)));
    // Only the date part goes out, as midnight of 17 May; the 13:45:10 is dropped.
    EXPECT_EQ(written(2, Prop::TagValueDateTime), DriverVariant(OleDateTime::fromDate(QDate(2024, 5, 17))));
    EXPECT_EQ(lines, resultLines(1));
    const emu::FiscalDocument doc = lastDocument();
    // The document keeps the tags in the order they were sent: the number first, then the date.
    ASSERT_EQ(doc.tags.size(), 2u);
    EXPECT_EQ(doc.tags[0].value, DriverVariant(QStringLiteral("ПР-15")));
    EXPECT_EQ(doc.tags[1].tag, 1178);
}

// A failed opening or first tag leaves the rest unsent; a correction begun is cancelled.
TEST_F(FnCorrectionPageTest, AFailedStepOfTheBasisButtonStopsTheRest)
{
    TfmFNOperation2* p = page();
    struct Case {
        Method method;
        QStringList calls;
    };
    // A failed begin stops at once. A failed first tag stops the build and also cancels the
    // correction already begun in the storage.
    const Case cases[] = {
        {Method::FNBeginCorrectionReceipt, {"FNBeginCorrectionReceipt"}},
        {Method::FNSendTag, {"FNBeginCorrectionReceipt", "FNSendTag", "FNCancelDocument"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(kelvane::info(c.method).name);
        // The reset per case clears the previous case's forced result and document.
        EmulatorControl::reset();
        sessionOpen();
        // Only the case's method returns 115; the calls before it succeed.
        EmulatorControl::forceResult(c.method, 115);
        // Nothing is listed when a step fails; only the result panel reports the code.
        EXPECT_TRUE(press(p->btnCorrectionReceiptWithTags, p->Memo).isEmpty());
        EXPECT_EQ(called(), c.calls);
        EXPECT_EQ(panel(), panelText(115));
    }
}

// A sum that is no amount ends the operation before the build; the sums before it stay set.
TEST_F(FnCorrectionPageTest, ARefusedSumLeavesTheEarlierSumsSetAndBuildsNothing)
{
    TfmFNOperation2* p = page();
    correctionBegun();
    p->edtSumm4->setText(QStringLiteral("4"));
    // Not a number, so the conversion of the fifth sum refuses it and the build is never called.
    p->edtSumm5->setText(QStringLiteral("пять"));
    p->btnFNBuildCorrectionReceipt2->click();
    // Refusing a sum calls no driver method; the earlier sums were only set as driver properties.
    EXPECT_TRUE(called().isEmpty());
    EXPECT_EQ(errors(), QStringList{QStringLiteral("Некорректное значение в поле\r\n\"Summ5\"")});
    // Summ4 was converted and set on the driver before Summ5 was refused, and it keeps that value.
    EXPECT_EQ(Driver().Summ4(), rub(4));
    // The buttons are enabled again after the refusal.
    EXPECT_TRUE(allEnabled(p));
}

TEST_F(FnCorrectionPageTest, EachButtonShowsItsFailure)
{
    TfmFNOperation2* p = page();
    // Each button is paired with the method whose forced failure it must show. The basis button is
    // paired with its first call, the begin.
    checkFailures(p,
                  {{&TfmFNOperation2::btnFNBeginCorrectionReceipt, Method::FNBeginCorrectionReceipt},
                   {&TfmFNOperation2::btnFNBuildCorrectionReceipt, Method::FNBuildCorrectionReceipt},
                   {&TfmFNOperation2::btnFNBuildCorrectionReceipt2, Method::FNBuildCorrectionReceipt2},
                   {&TfmFNOperation2::btnCorrectionReceiptWithTags, Method::FNBeginCorrectionReceipt}},
                  {.clearedMemo = &TfmFNOperation2::Memo});
}

} // namespace
