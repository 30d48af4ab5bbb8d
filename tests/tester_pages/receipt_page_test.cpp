// The legacy receipt page against the emulated register: a whole receipt on the journal (the
// order of the item inputs, the three closing forms) and in the register, codes sent rather
// than positions, the locale's conversion of quantities beside the amounts' own, the partial
// writes of a refused input, the captions by model parameter 31, and the answer boxes cleared
// on a failure.
#include "tests/support/page_test_fixture.h"
#include "tests/support/modal_answer.h"

#include "platform/emulator/area_registers.h"
#include "tester/ex_payments.h"
#include "tester/pages/status-print/fmu_receipt.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QSpinBox>
#include <QTimer>

#include <climits>

namespace {

using emu::EmulatorControl;
using kelvane::Currency;
using kelvane::DriverVariant;
using kelvane::Method;
using kelvane::Prop;
using testsupport::rub;

// Opens the receipt page once per test and reads the four captions that parameter 31 switches.
class ReceiptPageTest : public PageTest {
protected:
    TfmReceipt* page()
    {
        // The form opens at the first call and is reused afterwards, so parameters preset before
        // that first call are already in place when it opens.
        if (!page_)
            page_ = open<TfmReceipt>();
        return page_;
    }
    QStringList captions()
    {
        // Storno, storno of charge, storno of discount and cancel, in the same order as the two
        // caption lists.
        return {page()->btnStorno->text(), page()->btnStornoCharge->text(), page()->btnStornoDiscount->text(),
                page()->btnCancelCheck->text()};
    }

    TfmReceipt* page_ = nullptr;
};

// With model index 2, parameter 31 reading 3 gives the correction captions and 5 gives these
// storno ones.
const QStringList kStornoCaptions = {"Сторно", "Сторно надбавки", "Сторно скидки", "Аннулировать"};
const QStringList kCorrectionCaptions = {"Коррекция", "Коррекция надбавки", "Коррекция скидки", "Отменить чек"};

TEST_F(ReceiptPageTest, FormCaptionsListsAndDefaults)
{
    TfmReceipt* p = page();
    EXPECT_EQ(p->objectName(), "fmReceipt");
    EXPECT_EQ(p->windowTitle(), "Регистрация (устаревш.)");
    EXPECT_EQ(p->edtName->text(), "Булка");
    EXPECT_EQ(p->edtQuantity->maxLength(), 25);
    EXPECT_EQ(p->edtDiscountOnCheck->maxLength(), 100);
    EXPECT_EQ(p->seDepartment->value(), 1);
    // The spin boxes span the whole int range; the department starts at 1.
    EXPECT_EQ(p->seDepartment->minimum(), INT_MIN);
    EXPECT_EQ(p->seExciseCode->maximum(), INT_MAX);
    EXPECT_EQ(p->cbTax[3]->itemText(6), "6 группа");
    EXPECT_TRUE(p->edtChange->isReadOnly());
    EXPECT_EQ(captions(), kStornoCaptions);
    EXPECT_EQ(p->btnCloseCheckKPK->text(), "Закр. чека c КПК"); // a Latin "c"
    EXPECT_EQ(p->btnCloseCheckKPK->toolTip(), "CloseCheckWithKPK");
    EXPECT_EQ(p->btnCloseCheckEx->toolTip(), "CloseCheck");
    EXPECT_EQ(p->btnContinuePrint->toolTip(), "ExciseOperation");
    EXPECT_EQ(p->btnSummEx->text(), QString::fromUtf8("Сумма5 \u2013 Сумма16..."));
    EXPECT_EQ(p->btnSummEx->toolTip(), "CashInCome");
    // The page has 25 push buttons.
    EXPECT_EQ(testsupport::pushButtons(p).size(), 25u);

    // Each operation entry is shown as its code and text, so codes 16 to 19 prove they are not
    // positions 4 to 7.
    QStringList types;
    for (int i = 0; i < p->cbOperationType->count(); ++i)
        types << QStringLiteral("%1 %2")
                     .arg(p->cbOperationType->itemData(i).toInt())
                     .arg(p->cbOperationType->itemText(i));
    EXPECT_EQ(types,
              (QStringList{"0 Продажа", "1 Покупка", "2 Возврат продажи", "3 Возврат покупки", "16 Сторно продажи",
                           "17 Сторно покупки", "18 Сторно возврата продажи", "19 Сторно возврата покупки"}));
    EXPECT_EQ(p->cbCheckType->count(), 4);
    p->cbCheckType->showPopup();
    // The popup's list is at least as wide as the longest check type plus 10 pixels.
    EXPECT_GE(p->cbCheckType->view()->minimumWidth(),
              p->cbCheckType->view()->fontMetrics().horizontalAdvance("Возврат покупки") + 10);
    p->cbCheckType->hidePopup();

    // The number spin box is off at combo index 0 and on at index 1.
    EXPECT_FALSE(p->seNumber->isEnabled());
    p->cbNumber->setCurrentIndex(1);
    EXPECT_TRUE(p->seNumber->isEnabled());
    p->cbNumber->setCurrentIndex(0);
    EXPECT_FALSE(p->seNumber->isEnabled());
}

// A sale, a discount, the subtotal and the closing: the item inputs in their order with the
// connection between them, the receipt in the register, the answers in their boxes.
TEST_F(ReceiptPageTest, WholeReceiptOnTheJournalAndInTheRegister)
{
    TfmReceipt* p = page();
    // 12,5 times 2 is 25, in department 4, with tax 2 chosen in the second tax group and ware code
    // 77.
    p->edtPrice->setText(QStringLiteral("12,5"));
    p->edtQuantity->setText(QStringLiteral("2"));
    p->seDepartment->setValue(4);
    p->cbTax[1]->setCurrentIndex(2);
    p->cbUseWareCode->setChecked(true);
    p->edtWareCode->setText(QStringLiteral("77"));
    p->btnSale->click();
    EXPECT_EQ(called(), (QStringList{"Connect", "Sale"}));
    // Properties are journalled with the next call: the item inputs set before the connection land
    // on Connect, and StringForPrinting alone lands on Sale.
    EXPECT_EQ(EmulatorControl::journal()[0].writtenNames(),
              (QStringList{"Summ1", "Price", "Quantity", "Department", "Tax1", "Tax2", "Tax3", "Tax4", "UseWareCode",
                           "WareCode"}));
    EXPECT_EQ(EmulatorControl::journal()[1].writtenNames(), QStringList{"StringForPrinting"});
    EXPECT_EQ(written(0, Prop::Tax2), DriverVariant(int32_t(2)));
    EXPECT_EQ(written(0, Prop::WareCode), DriverVariant(int32_t(77)));
    // The quantity goes to the driver as a double.
    EXPECT_EQ(written(0, Prop::Quantity), DriverVariant(2.0));
    EXPECT_EQ(panel(), panelText(0));

    // A discount of 5 on the 25, so the subtotal reads 20,00.
    p->edtSumm[0]->setText(QStringLiteral("5"));
    p->btnDiscount->click();
    p->btnCheckSubTotal->click();
    EXPECT_EQ(p->edtCheckSubTotal->text(), "20,00");

    // Paying 50 with a 10% check discount: 20 less 10% is 18, and 50 − 18 gives change of 32,00.
    p->edtSumm[0]->setText(QStringLiteral("50"));
    p->edtDiscountOnCheck->setText(QStringLiteral("10"));
    p->edtStringForPrint->setText(QStringLiteral("Спасибо"));
    EmulatorControl::clearJournal();
    p->btnCloseCheck->click();
    EXPECT_EQ(called(), QStringList{"CloseCheck"});
    // The closing writes the four sums, the four taxes, the discount and the text, in that order.
    EXPECT_EQ(EmulatorControl::journal()[0].writtenNames(),
              (QStringList{"Summ1", "Summ2", "Summ3", "Summ4", "Tax1", "Tax2", "Tax3", "Tax4", "DiscountOnCheck",
                           "StringForPrinting"}));
    EXPECT_EQ(panel(), panelText(0));
    EXPECT_EQ(p->edtChange->text(), "32,00");
    const emu::FiscalDocument doc = lastDocument();
    EXPECT_EQ(doc.type, emu::doctype::kReceipt);
    EXPECT_EQ(doc.summ, rub(18));
    ASSERT_EQ(doc.lines.size(), 2u);
    EXPECT_EQ(doc.lines[0].name, "Булка");
    EXPECT_EQ(doc.lines[0].department, 4);
    EXPECT_EQ(doc.lines[0].taxGroups[1], 2);
    EXPECT_EQ(doc.lines[1].kind, emu::ReceiptLine::Kind::Discount);
    // Checked inside the emulator: 25 at index 3 of cash, equal to the sale's 12,5 times 2.
    device([](emu::EmulatedDevice& d) { EXPECT_EQ(d.state<emu::RegistersState>().cash[3], rub(25)); });
}

// The code of the chosen item goes, not its position.
TEST_F(ReceiptPageTest, CodesOfTheListsAreSent)
{
    TfmReceipt* p = page();
    // Check types go out as codes 0 to 3, and operation types as 0 to 3 and 16 to 19, so codes
    // differ from positions from index 4 on.
    const int checkTypes[] = {0, 1, 2, 3};
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        // The emulator is reset before each check type, so each OpenCheck runs on its own.
        EmulatorControl::reset();
        p->cbCheckType->setCurrentIndex(i);
        p->btnOpenCheck->click();
        EXPECT_EQ(written(0, Prop::CheckType), DriverVariant(int32_t(checkTypes[i])));
        EXPECT_EQ(panel(), panelText(0));
        EmulatorControl::clearJournal();
    }
    const int operationTypes[] = {0, 1, 2, 3, 16, 17, 18, 19};
    for (int i = 0; i < 8; ++i) {
        SCOPED_TRACE(i);
        p->cbOperationType->setCurrentIndex(i);
        EmulatorControl::clearJournal();
        p->btnExciseOperation->click();
        EXPECT_EQ(called(), QStringList{"ExcisableOperation"});
        // The excise operation writes its ten inputs in this order.
        EXPECT_EQ(EmulatorControl::journal()[0].writtenNames(),
                  (QStringList{"OperationType", "ExciseCode", "Department", "Price", "Tax1", "Tax2", "Tax3", "Tax4",
                               "StringForPrinting", "BarCode"}));
        EXPECT_EQ(written(0, Prop::OperationType), DriverVariant(int32_t(operationTypes[i])));
    }
}

// Closing forms B and C: B sends the dialog's sums 5 to 16, also when it was never opened; C
// sends no taxes and no text, so the closing takes those the sale left.
TEST_F(ReceiptPageTest, ExtendedAndAbsoluteClosings)
{
    // Saved values for the extra payments dialog's fields 17 and 5, which closing form B sends as
    // Summ16 and Summ5.
    presetParam(QStringLiteral("fmExPayments2.edtSumm17"), QStringLiteral("60"));
    presetParam(QStringLiteral("fmExPayments2.edtSumm5"), QStringLiteral("40"));
    TfmReceipt* p = page();
    // The dialog has not been created, yet form B still reads its sums.
    ASSERT_EQ(fmExPayments2, nullptr);
    p->btnSale->click();
    EmulatorControl::clearJournal();
    p->btnCloseCheckEx->click();
    QStringList formB;
    for (int n = 1; n <= 16; ++n)
        formB << QStringLiteral("Summ%1").arg(n);
    formB << "Tax1"
          << "Tax2"
          << "Tax3"
          << "Tax4"
          << "DiscountOnCheck"
          << "StringForPrinting";
    EXPECT_EQ(EmulatorControl::journal()[0].writtenNames(), formB);
    // The dialog's field 17 reaches the driver as Summ16, carrying 60.
    EXPECT_EQ(written(0, Prop::Summ16), DriverVariant(rub(60)));
    EXPECT_EQ(written(0, Prop::Summ5), DriverVariant(rub(40)));
    EXPECT_EQ(panel(), panelText(0));
    // Payment index 15 is the sixteenth sum.
    EXPECT_EQ(lastDocument().payments[15], rub(60));
    EXPECT_EQ(p->edtChange->text(), "0,00");

    // A second sale, then form C with 100 paid, 10 off and 5,5 added.
    p->cbTax[0]->setCurrentIndex(3);
    p->edtName->setText(QStringLiteral("Кефир"));
    p->btnSale->click();
    p->edtSumm[0]->setText(QStringLiteral("100"));
    p->edtDiscountValue->setText(QStringLiteral("10"));
    p->edtChargeValue->setText(QStringLiteral("5,5"));
    EmulatorControl::clearJournal();
    p->btnCloseCheckBel->click();
    EXPECT_EQ(EmulatorControl::journal()[0].writtenNames(),
              (QStringList{"Summ1", "Summ2", "Summ3", "Summ4", "DiscountValue", "ChargeValue", "DiscountOnCheck"}));
    EXPECT_EQ(Driver().Tax1(), 3) << "left by the sale";
    EXPECT_EQ(Driver().StringForPrinting(), "Кефир") << "left by the sale";
    EXPECT_EQ(p->edtChange->text(), "4,50");
}

// A refused input ends the handler before the method, naming its field; what was set before it
// stays set. Quantities and percentages follow the decimal separator, amounts take both.
TEST_F(ReceiptPageTest, RefusedInputAndTheTwoConversions)
{
    TfmReceipt* p = page();
    p->btnSale->click();
    // Summ2 is set to 7 before the invalid Summ3 stops the handler.
    p->edtSumm[1]->setText(QStringLiteral("7"));
    p->edtSumm[2]->setText(QStringLiteral("x"));
    EmulatorControl::clearJournal();
    p->btnCloseCheckKPK->click();
    EXPECT_TRUE(called().isEmpty());
    // The KPK closing's message has a line break before the field name, unlike the other messages.
    EXPECT_EQ(errors(), QStringList{"Некорректное значение в поле\r\n\"Summ3\""});
    // Summ2 stays written even though no method was called.
    EXPECT_EQ(Driver().Summ2(), rub(7));
    EXPECT_TRUE(allEnabled(p));
    // Summ3 is set back to a number so that later closings are not refused.
    p->edtSumm[2]->setText(QStringLiteral("0"));

    // A decimal point becomes the separator for the rest of the test: quantities must use it,
    // while amounts accept a comma too.
    ScopedFormatSettings point(QLatin1Char('.'));
    dialogs_.clear();
    p->edtQuantity->setText(QStringLiteral("1,5"));
    p->btnSale->click();
    EXPECT_EQ(errors(), QStringList{"Некорректное значение в поле \"Кол-во\""});
    EXPECT_TRUE(called().isEmpty());
    p->edtQuantity->setText(QStringLiteral("1.5"));
    p->edtPrice->setText(QStringLiteral("10,5"));
    p->btnSale->click();
    // 1.5 is accepted as a quantity, and 10,5 is still read as 10,50 for the price.
    EXPECT_EQ(written(0, Prop::Quantity), DriverVariant(1.5));
    EXPECT_EQ(written(0, Prop::Price), DriverVariant(rub(10, 50)));
    // The price given as 10.5 is read the same way by the excise operation.
    p->edtPrice->setText(QStringLiteral("10.5"));
    EmulatorControl::clearJournal();
    p->btnExciseOperation->click();
    EXPECT_EQ(written(0, Prop::Price), DriverVariant(rub(10, 50)));

    dialogs_.clear();
    // A percentage written with a comma is refused under the point separator.
    p->edtDiscountOnCheck->setText(QStringLiteral("5,5"));
    p->btnCloseCheck->click();
    EXPECT_EQ(errors(), QStringList{"Некорректное значение в поле \"Скидка на чек,%\""});
    // A ware code that is not a number is refused on the buy.
    p->edtWareCode->setText(QStringLiteral("x"));
    dialogs_.clear();
    p->btnBuy->click();
    EXPECT_EQ(errors(), QStringList{"Некорректное значение в поле \"Код товара\""});
}

// Model parameter 31 decides the four captions, read only with a driver object and a model
// index; a failed read leaves them as they are.
TEST_F(ReceiptPageTest, CaptionsByModelParameter31)
{
    TfmReceipt* p = page();
    // With model index 0 the parameter is not read at all, and the storno captions stay.
    EmulatorControl::presetModelParam(31, int32_t(3));
    p->UpdatePage();
    EXPECT_EQ(captions(), kStornoCaptions) << "model index 0";
    EXPECT_TRUE(called().isEmpty());

    // With model index 2 the parameter is read, and the value 3 switches to the correction
    // captions.
    Driver().setModelIndex(2);
    p->UpdatePage();
    EXPECT_EQ(captions(), kCorrectionCaptions);
    EXPECT_EQ(written(0, Prop::ModelParamNumber), DriverVariant(int32_t(31)));

    // The next read fails once, so the captions are kept; the read after that sees 5 and returns
    // to storno.
    EmulatorControl::forceResult(Method::ReadModelParamValue, 115);
    EmulatorControl::presetModelParam(31, int32_t(5));
    p->UpdatePage();
    EXPECT_EQ(captions(), kCorrectionCaptions) << "a failed read changes nothing";
    p->UpdatePage();
    EXPECT_EQ(captions(), kStornoCaptions);

    // A value that is no integer: the platform's conversion error while the page is shown.
    EmulatorControl::presetModelParam(31, QStringLiteral("abc"));
    // The string value throws UserError out of UpdatePage and leaves the captions unchanged.
    EXPECT_THROW(p->UpdatePage(), UserError);
    EXPECT_EQ(captions(), kStornoCaptions);

    EmulatorControl::presetModelParam(31, int32_t(3));
    // Without a driver object nothing is read, even though parameter 31 holds 3.
    FreeDriver();
    p->UpdatePage();
    EXPECT_EQ(captions(), kStornoCaptions) << "no driver object";
    EXPECT_FALSE(DriverExists());
}

// The one-call buttons, the cancellations resetting the operation block's first line whatever
// the result, and the extra-payment dialog.
TEST_F(ReceiptPageTest, CancellationsAndOneCallButtons)
{
    TfmReceipt* p = page();
    for (QPushButton* b : {p->btnSysAdminCancelCheck, p->btnCancelCheck}) {
        SCOPED_TRACE(b->objectName().toStdString());
        // A sale opens a receipt before each cancel.
        p->btnSale->click();
        Driver().setOperationBlockFirstString(3);
        // The first click succeeds and the second fails with 115; both leave
        // OperationBlockFirstString at 0.
        b->click();
        EXPECT_EQ(panel(), panelText(0));
        EXPECT_EQ(Driver().OperationBlockFirstString(), 0);
        Driver().setOperationBlockFirstString(3);
        b->click();
        EXPECT_EQ(panel(), panelText(115));
        EXPECT_EQ(Driver().OperationBlockFirstString(), 0);
    }
    EmulatorControl::clearJournal();
    for (QPushButton* b : {p->btnRepeatDocument, p->btnBeep, p->btnContinuePrint})
        b->click();
    EXPECT_EQ(called(), (QStringList{"RepeatDocument", "Beep", "ContinuePrint"}));
    EXPECT_EQ(panel(), panelText(0));

    // 300 paid in and 100 paid out leave 200 at index 241 of the emulator's cash.
    p->edtSumm[0]->setText(QStringLiteral("300"));
    p->btnCashInCome->click();
    p->edtSumm[0]->setText(QStringLiteral("100"));
    p->btnCashOutCome->click();
    device([](emu::EmulatedDevice& d) { EXPECT_EQ(d.state<emu::RegistersState>().cash[241], rub(200)); });

    // The dialog is answered with 9 in field 16 and OK; once it closes, the global fmExPayments2
    // keeps that 9 in Summ[16].
    testsupport::whenModalShows<TfmExPayments2>(p, [](TfmExPayments2* form) {
        form->SummEdit(16)->setText(QStringLiteral("9"));
        form->btnOk->click();
    });
    p->btnSummEx->click();
    EXPECT_EQ(fmExPayments2->Summ[16], rub(9));
}

// A failure clears the answer boxes of the operation; every other button leaves them.
TEST_F(ReceiptPageTest, FailuresGoToThePanelAndClearTheAnswers)
{
    TfmReceipt* p = page();
    using T = TfmReceipt;
    // Each button's method is made to fail in turn; before fills the three answer boxes so that
    // after can tell which box the failure emptied.
    checkFailures(p,
                  {{&T::btnSale, Method::Sale},
                   {&T::btnBuy, Method::Buy},
                   {&T::btnReturnSale, Method::ReturnSale},
                   {&T::btnReturnBuy, Method::ReturnBuy},
                   {&T::btnStorno, Method::Storno},
                   {&T::btnCharge, Method::Charge},
                   {&T::btnStornoCharge, Method::StornoCharge},
                   {&T::btnDiscount, Method::Discount},
                   {&T::btnStornoDiscount, Method::StornoDiscount},
                   {&T::btnSaleEx, Method::SaleEx},
                   {&T::btnCheckSubTotal, Method::CheckSubTotal},
                   {&T::btnCashInCome, Method::CashIncome},
                   {&T::btnCashOutCome, Method::CashOutcome},
                   {&T::btnOpenCheck, Method::OpenCheck},
                   {&T::btnCloseCheck, Method::CloseCheck},
                   {&T::btnCloseCheckKPK, Method::CloseCheckWithKPK},
                   {&T::btnCloseCheckEx, Method::CloseCheckEx},
                   {&T::btnCloseCheckBel, Method::CloseCheckBel},
                   {&T::btnSysAdminCancelCheck, Method::SysAdminCancelCheck},
                   {&T::btnCancelCheck, Method::CancelCheck},
                   {&T::btnRepeatDocument, Method::RepeatDocument},
                   {&T::btnBeep, Method::Beep},
                   {&T::btnContinuePrint, Method::ContinuePrint},
                   {&T::btnExciseOperation, Method::ExcisableOperation}},
                  {.before =
                       [](T* page, const auto&) {
                           for (QLineEdit* e : {page->edtCheckSubTotal, page->edtChange, page->edtKPKStr})
                               e->setText(QStringLiteral("прежний"));
                       },
                   .after =
                       [](T* page, const testsupport::FailureLine<T>& line) {
                           // The subtotal clears its own box, every closing clears the change, and
                           // only the KPK closing clears the KPK string.
                           const bool subtotal = line.button == &T::btnCheckSubTotal;
                           const bool kpk = line.button == &T::btnCloseCheckKPK;
                           const bool closing = kpk || line.button == &T::btnCloseCheck ||
                                                line.button == &T::btnCloseCheckEx ||
                                                line.button == &T::btnCloseCheckBel;
                           EXPECT_EQ(page->edtCheckSubTotal->text().isEmpty(), subtotal);
                           EXPECT_EQ(page->edtChange->text().isEmpty(), closing);
                           EXPECT_EQ(page->edtKPKStr->text().isEmpty(), kpk);
                       }});
}

} // namespace
