// The receipt page of the fiscal-data formats against the emulated register: a whole receipt on
// the journal (the order of the properties written) and in the register's archive, the two
// receipt-type mappings, the planned status and the fractional quantity, every closing path,
// the agent item, the small operations, input refused before any driver call, and failures
// leaving the page as it was.
#include "tests/support/page_test_fixture.h"
#include "tests/support/modal_answer.h"

#include "platform/emulator/area_registers.h"
#include "platform/emulator/area_tags.h"
#include "tester/ex_payments.h"
#include "tester/pages/fiscal-storage/fmu_fn_agent.h"
#include "tester/pages/fiscal-storage/fmu_fn_operation.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTimer>

namespace {

using emu::EmulatorControl;
using kelvane::Currency;
using kelvane::DriverVariant;
using kelvane::Method;
using kelvane::Prop;
using testsupport::rub;
using Button = QPushButton* TfmFNOperation::*;

// Fixture for the receipt page; the page opens on the first page() call and is reused for the rest
// of the test.
class FnOperationPageTest : public PageTest {
protected:
    TfmFNOperation* page()
    {
        // page_ stays null until the first call opens the page.
        if (!page_)
            page_ = open<TfmFNOperation>();
        return page_;
    }
    QStringList memo() { return lines(page()->memResult); }
    // Clicks the button that the member pointer names on the page.
    void click(Button b) { (page()->*b)->click(); }
    // Reads inside device() whether the emulated register has a receipt open.
    static bool receiptOpen()
    {
        bool open = false;
        device([&open](emu::EmulatedDevice& d) { open = d.document.isOpen(); });
        return open;
    }
    // Copies the open receipt's lines out of device(), so the checks run on the copy.
    static std::vector<emu::ReceiptLine> openLines()
    {
        std::vector<emu::ReceiptLine> lines;
        device([&lines](emu::EmulatedDevice& d) { lines = d.document.lines(); });
        return lines;
    }

    TfmFNOperation* page_ = nullptr;
};

TEST_F(FnOperationPageTest, FormCaptionListsAndHints)
{
    TfmFNOperation* p = page();
    EXPECT_EQ(p->objectName(), "fmFNOperation");
    EXPECT_EQ(p->windowTitle(), "Операции ФН");
    EXPECT_EQ(p->edtName->text(), "Товар");
    EXPECT_EQ(p->edtName->maxLength(), 4096);
    EXPECT_EQ(p->edtPrice->text(), "100");
    EXPECT_EQ(p->edtQuantity->maxLength(), 25);
    EXPECT_EQ(p->edtRoundingSumm->maxLength(), 100);
    EXPECT_EQ(p->edtTaxValues[5]->maxLength(), 16);
    EXPECT_EQ(p->edtStringForPrint->text(), "Строка для печати");
    EXPECT_EQ(p->chkAddTaxes->text(), "Передавать НДС: 5%, 7%, 5/105, 7/107  ");
    EXPECT_EQ(p->cbTax1->itemText(9), "10.НДС 7/107");
    EXPECT_EQ(p->cbDepartment->count(), 17);
    EXPECT_EQ(p->cbDepartment->itemText(16), "16 отдел");
    EXPECT_EQ(p->cbPaymentTypeSign->count(), 7);
    EXPECT_EQ(p->btnCashIncome->toolTip(), QString::fromUtf8("CashIn\u0421ome"));
    EXPECT_EQ(p->btnCashOutcome->toolTip(), QString::fromUtf8("CashOut\u0421ome"));
    EXPECT_EQ(p->btnFNGetClearableSumm->toolTip(), "FNGetNonClearableSumm");
    EXPECT_EQ(p->findChild<QLabel*>("lblAgent")->text(), "*Данные агента указываются на закладке \"Агент\"");
    // The page has 15 push buttons in all; adding or removing one changes this count.
    EXPECT_EQ(testsupport::pushButtons(p).size(), 15u);

    // The code lists carry their codes; the first item is selected.
    const auto codes = [](QComboBox* box) {
        QList<int> out;
        for (int i = 0; i < box->count(); ++i)
            out << box->itemData(i).toInt();
        return out;
    };
    // codes returns each item's data as an int, in list order; the taxation codes are single bits:
    // 1, 2, 4, 16 and 32.
    EXPECT_EQ(codes(p->cbTaxSystem), (QList<int>{1, 2, 4, 16, 32}));
    EXPECT_EQ(p->cbTaxSystem->itemText(2), "УСНДМР");
    EXPECT_EQ(p->cbPaymentItemSign->count(), 31);
    EXPECT_EQ(p->cbPaymentItemSign->itemText(27), "30. АТНМ");
    EXPECT_EQ(codes(p->cbMeasureUnit).size(), 24);
    EXPECT_EQ(p->cbMeasureUnit->itemText(23), "255. Иное");
    EXPECT_EQ(codes(p->cbProductAssignedStatus), (QList<int>{0, 1, 2, 3, 4, 5, 6, 255}));
    // Every code list starts with its first item selected.
    for (QComboBox* box : {p->cbTaxSystem, p->cbPaymentItemSign, p->cbMeasureUnit, p->cbProductAssignedStatus})
        EXPECT_EQ(box->currentIndex(), 0) << box->objectName().toStdString();
}

// Open, an item, the extended closing: the properties in their order, the receipt in the archive
// and the three lines of the closing.
TEST_F(FnOperationPageTest, WholeReceiptOnTheJournalAndInTheRegister)
{
    // Price 45,50 × 2 = 91,00, and cash of 100 gives change of 9,00; the archive and the memo's
    // first line must both show this.
    TfmFNOperation* p = page();
    p->edtName->setText(QStringLiteral("Хлеб"));
    p->edtPrice->setText(QStringLiteral("45,50"));
    p->edtQuantity->setText(QStringLiteral("2"));
    // SelectCode picks an item by its code, not by its index.
    SelectCode(p->cbMeasureUnit, 11);
    p->cbDepartment->setCurrentIndex(3);
    // Index 1 of the tax list shows up as tax 2 in the archive line.
    p->cbTax1->setCurrentIndex(1);
    p->edtSumm1->setText(QStringLiteral("100"));
    p->edtSumm2->setText(QStringLiteral("0"));
    // Taxation code 2 is sent as TaxType on the closing and stored as the document's tax type.
    SelectCode(p->cbTaxSystem, 2);
    p->edtStringForPrint->setText(QStringLiteral("Спасибо"));

    click(&TfmFNOperation::btnOpenCheck);
    click(&TfmFNOperation::btnFNOperation);
    click(&TfmFNOperation::btnFNCloseCheckEx);
    EXPECT_EQ(called(), (QStringList{"OpenCheck", "FNOperation", "FNCloseCheckEx"}));
    EXPECT_EQ(panel(), panelText(0));
    // The exact order of the writes is checked, so reordering the property sets in the handler
    // fails this test.
    EXPECT_EQ(
        lastCall("FNOperation").writtenNames(),
        (QStringList{"TaxValueEnabled", "Summ1Enabled", "CheckType", "TaxValue", "Tax1", "Summ1", "PaymentTypeSign",
                     "PaymentItemSign", "ProductAssignedStatus", "Department", "Price", "Quantity", "StringForPrinting",
                     "MeasureUnit", "DivisionalQuantity", "Numerator", "Denominator"}));
    // The closing writes Summ1 to Summ16, then TaxValue1 to TaxValue10, then the rounding, tax and
    // print fields.
    QStringList closing;
    for (int n = 1; n <= 16; ++n)
        closing << QStringLiteral("Summ%1").arg(n);
    for (int n = 1; n <= 10; ++n)
        closing << QStringLiteral("TaxValue%1").arg(n);
    closing << "AddTaxesEnabled"
            << "RoundingSumm"
            << "TaxType"
            << "StringForPrinting";
    EXPECT_EQ(lastCall("FNCloseCheckEx").writtenNames(), closing);
    EXPECT_EQ(lastCall("FNCloseCheckEx").written(Prop::TaxType), DriverVariant(int32_t(2)));

    const emu::FiscalDocument doc = lastDocument();
    EXPECT_EQ(doc.type, emu::doctype::kReceipt);
    EXPECT_EQ(doc.operationType, 1);
    EXPECT_EQ(doc.summ, rub(91));
    EXPECT_EQ(doc.change, rub(9));
    EXPECT_EQ(doc.taxType, 2);
    ASSERT_EQ(doc.lines.size(), 1u);
    EXPECT_EQ(doc.lines[0].name, "Хлеб");
    EXPECT_EQ(doc.lines[0].quantity, 2.0);
    EXPECT_EQ(doc.lines[0].department, 3);
    EXPECT_EQ(doc.lines[0].tax, 2);
    EXPECT_EQ(doc.lines[0].measureUnit, 11);
    EXPECT_EQ(doc.lines[0].paymentTypeSign, 1);
    EXPECT_EQ(memo(), (QStringList{"Сдача: 9,00", QStringLiteral("№ ФД : %1").arg(doc.number),
                                   QStringLiteral("ФП   : %1").arg(doc.fiscalSign)}));
    // A successful closing leaves no receipt open.
    EXPECT_FALSE(receiptOpen());
}

// Opening sends 0, 2, 1, 3 for the list's positions, an item the position plus one; the register
// refuses an item whose sign does not fit the receipt, so a swapped mapping shows.
TEST_F(FnOperationPageTest, ReceiptTypeOfOpeningAndOfTheItem)
{
    struct Case {
        Button open;
        Method method;
    };
    const Case opens[] = {{&TfmFNOperation::btnOpenCheck, Method::OpenCheck},
                          {&TfmFNOperation::btnOpenCheckNDS20, Method::OpenCheckNDS20},
                          {&TfmFNOperation::btnFNOpenCorrectionReceipt, Method::FNOpenCheckCorrection},
                          {&TfmFNOperation::btnFNOpenCorrectionReceiptNDS20, Method::FNOpenCheckCorrectionNDS20}};
    // List positions 0, 1, 2 and 3 open with 0, 2, 1 and 3, while the item always sends the
    // position plus one; position 2, for example, opens with 1 and its item sends 3.
    const int opened[] = {0, 2, 1, 3};
    TfmFNOperation* p = page();
    for (const Case& c : opens) {
        for (int index = 0; index < 4; ++index) {
            SCOPED_TRACE(std::string(kelvane::info(c.method).name) + " " + std::to_string(index));
            // Each pair starts from a reset register with no receipt open.
            EmulatorControl::reset();
            p->cbCheckType->setCurrentIndex(index);
            EXPECT_EQ(fmuFNOperation::CheckTypeForOpening(index), opened[index]);
            click(c.open);
            click(&TfmFNOperation::btnFNOperation);
            EXPECT_EQ(called(), (QStringList{kelvane::info(c.method).name, "FNOperation"}));
            // Journal entry 0 is the opening and entry 1 is the item.
            EXPECT_EQ(written(0, Prop::CheckType), DriverVariant(int32_t(opened[index])));
            EXPECT_EQ(written(1, Prop::CheckType), DriverVariant(int32_t(index + 1)));
            EXPECT_EQ(panel(), panelText(0));
            // The item landed in the open receipt, so the register accepted this pairing.
            EXPECT_EQ(openLines().size(), 1u);
        }
    }
}

// The planned status goes only with item signs 30 to 33; with any other sign 0 goes, whatever
// the disabled list shows.
TEST_F(FnOperationPageTest, PlannedStatusOnlyForMarkedItemSigns)
{
    TfmFNOperation* p = page();
    // The status list starts disabled; sign 30 enables it.
    EXPECT_FALSE(p->cbProductAssignedStatus->isEnabled());
    SelectCode(p->cbPaymentItemSign, 30);
    EXPECT_TRUE(p->cbProductAssignedStatus->isEnabled());
    SelectCode(p->cbProductAssignedStatus, 255);
    click(&TfmFNOperation::btnOpenCheck);
    click(&TfmFNOperation::btnFNOperation);
    EXPECT_EQ(written(1, Prop::PaymentItemSign), DriverVariant(int32_t(30)));
    EXPECT_EQ(written(1, Prop::ProductAssignedStatus), DriverVariant(int32_t(255)));

    // Switching to sign 1 disables the list but leaves 255 selected; the item still sends 0.
    SelectCode(p->cbPaymentItemSign, 1);
    EXPECT_FALSE(p->cbProductAssignedStatus->isEnabled());
    EXPECT_EQ(ItemCode(p->cbProductAssignedStatus), 255);
    // Clearing the journal makes this item call entry 0; the receipt opened above is still open.
    EmulatorControl::clearJournal();
    click(&TfmFNOperation::btnFNOperation);
    EXPECT_EQ(written(0, Prop::ProductAssignedStatus), DriverVariant(int32_t(0)));
    EXPECT_EQ(panel(), panelText(0));
}

// A fractional item: the quantity edit is only disabled, and the quantity goes with numerator
// and denominator (as text).
TEST_F(FnOperationPageTest, FractionalItemSendsTheQuantityToo)
{
    TfmFNOperation* p = page();
    // Quantity 2,5 stays in the disabled edit and is still sent, but the line sum follows the
    // fraction: price 100 × 1/4 = 25.
    p->edtQuantity->setText(QStringLiteral("2,5"));
    p->chkDivisionalQuantity->setChecked(true);
    EXPECT_FALSE(p->edtQuantity->isEnabled());
    EXPECT_TRUE(p->edtNumerator->isEnabled());
    EXPECT_TRUE(p->edtDenominator->isEnabled());
    EXPECT_EQ(p->edtQuantity->text(), "2,5");
    p->edtNumerator->setText(QStringLiteral("1"));
    p->edtDenominator->setText(QStringLiteral("4"));
    click(&TfmFNOperation::btnOpenCheck);
    click(&TfmFNOperation::btnFNOperation);
    const emu::JournalEntry item = lastCall("FNOperation");
    EXPECT_EQ(item.written(Prop::Quantity), DriverVariant(2.5));
    EXPECT_EQ(item.written(Prop::DivisionalQuantity), DriverVariant(true));
    // Numerator and denominator go as strings, while the quantity goes as a double.
    EXPECT_EQ(item.written(Prop::Numerator), DriverVariant(QStringLiteral("1")));
    EXPECT_EQ(item.written(Prop::Denominator), DriverVariant(QStringLiteral("4")));
    ASSERT_EQ(openLines().size(), 1u);
    EXPECT_EQ(openLines()[0].summ, rub(25));

    p->chkDivisionalQuantity->setChecked(false);
    EXPECT_TRUE(p->edtQuantity->isEnabled());
    EXPECT_FALSE(p->edtNumerator->isEnabled());
}

// Input the conversions refuse ends the handler before the driver method: an error box with
// the conversion's message, the properties set up to then stay set, the buttons come back.
TEST_F(FnOperationPageTest, BadInputIsRefusedBeforeTheCall)
{
    struct Case {
        const char* name;
        QLineEdit* TfmFNOperation::*edit;
        QString text;
        Button button;
        QString message;
    };
    // Each case names the edit, its bad text and the button whose handler converts it; messages
    // with \r\n name a driver property, and the others name a field label.
    const Case cases[] = {
        {"item tax", &TfmFNOperation::edtTaxValue, "x", &TfmFNOperation::btnFNOperation,
         "Некорректное значение в поле\r\n\"TaxValue\""},
        {"item price", &TfmFNOperation::edtPrice, "1..0", &TfmFNOperation::btnFNOperation,
         "Некорректное значение в поле\r\n\"Price\""},
        {"quantity with a point", &TfmFNOperation::edtQuantity, "1.5", &TfmFNOperation::btnFNOperation,
         "Некорректное значение в поле \"Кол-во\""},
        {"cashless payment", &TfmFNOperation::edtSumm2, "abc", &TfmFNOperation::btnFNCloseCheckEx,
         "Некорректное значение в поле\r\n\"Summ2\""},
        {"rounding", &TfmFNOperation::edtRoundingSumm, "1,5", &TfmFNOperation::btnFNCloseCheckEx,
         "Некорректное значение в поле \"Округление до рубля, коп.\""},
        {"tax sum 10", nullptr, "x", &TfmFNOperation::btnFNCloseCheckEx,
         "Некорректное значение в поле\r\n\"TaxValue10\""},
        {"cash in", &TfmFNOperation::edtSumm1, "1 000,5x", &TfmFNOperation::btnCashIncome,
         "Некорректное значение в поле\r\n\"Summ1\""},
    };
    TfmFNOperation* p = page();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A null edit member stands for edtTaxValues[9], the field of TaxValue10.
        QLineEdit* edit = c.edit ? p->*c.edit : p->edtTaxValues[9];
        // The old text is put back after each case, so later cases fail only on their own field.
        const QString old = edit->text();
        edit->setText(c.text);
        dialogs_.clear();
        EmulatorControl::clearJournal();
        (p->*c.button)->click();
        // The conversion fails before any driver method, so the journal stays empty.
        EXPECT_TRUE(called().isEmpty());
        EXPECT_EQ(errors(), QStringList{c.message});
        EXPECT_TRUE(allEnabled(p));
        edit->setText(old);
    }
    // What the closing set before the refused field stays set in the driver.
    p->edtSumm1->setText(QStringLiteral("12,34"));
    // Summ1 is converted and set before Summ2 fails, so the driver keeps 12,34 even though no
    // method was called.
    p->edtSumm2->setText(QStringLiteral("x"));
    p->btnFNCloseCheckEx->click();
    EXPECT_EQ(Driver().Summ1(), rub(12, 34));
    EXPECT_TRUE(called().isEmpty());
}

// The closing's paths: the change and the document with the fiscal sign shown unsigned; a
// refused closing leaves the memo empty; sums 3 to 13 come from the extra-payment dialog, also
// when it was never opened.
TEST_F(FnOperationPageTest, ClosingPaths)
{
    // Presets fill the extra-payment sums before the dialog exists; the assertion below checks it
    // is still null.
    presetParam(QStringLiteral("fmExPayments.edtSumm7"), QStringLiteral("12,5"));
    presetParam(QStringLiteral("fmExPayments.edtSumm13"), QStringLiteral("0,5"));
    TfmFNOperation* p = page();
    ASSERT_EQ(fmExPayments, nullptr);
    // Price 100 against cash 90 plus 12,50 and 0,50 from the dialog's sums is 103,00 paid, so the
    // change is 3,00.
    p->edtPrice->setText(QStringLiteral("100"));
    p->edtSumm1->setText(QStringLiteral("90"));
    click(&TfmFNOperation::btnOpenCheck);
    click(&TfmFNOperation::btnFNOperation);
    // The script runs the default closing and then sets the fiscal sign to 0xF0000000, which
    // prints unsigned as 4026531840.
    EmulatorControl::script(Method::FNCloseCheckEx, [](emu::CallContext& ctx) {
        const int32_t r = ctx.runDefault();
        ctx.setInt(Prop::FiscalSign, int32_t(0xF0000000u));
        return r;
    });
    EmulatorControl::clearJournal();
    click(&TfmFNOperation::btnFNCloseCheckEx);
    EXPECT_EQ(panel(), panelText(0));
    EXPECT_EQ(written(0, Prop::Summ7), DriverVariant(rub(12, 50)));
    EXPECT_EQ(written(0, Prop::Summ13), DriverVariant(rub(0, 50)));
    // Summ3 has no preset and goes as an empty currency.
    EXPECT_EQ(written(0, Prop::Summ3), DriverVariant(Currency{}));
    // FSumm is indexed by the sum's number, while the archive's payments start at index 0, so
    // Summ7 is payments[6].
    EXPECT_EQ(p->FSumm[7], rub(12, 50));
    EXPECT_EQ(lastDocument().payments[6], rub(12, 50));
    EXPECT_EQ(memo().value(0), "Сдача: 3,00");
    EXPECT_EQ(memo().value(2), "ФП   : 4026531840");
    // Clearing the script keeps the forced fiscal sign out of the later closings.
    EmulatorControl::clearScript(Method::FNCloseCheckEx);

    // Payments short of the total: the register refuses, the memo stays empty.
    click(&TfmFNOperation::btnOpenCheck);
    click(&TfmFNOperation::btnFNOperation);
    // Zeroing the dialog's sums leaves 90 paid against a total of 100.
    fmExPayments->SummEdit(7)->setText(QStringLiteral("0"));
    fmExPayments->SummEdit(13)->setText(QStringLiteral("0"));
    fmExPayments->UpdateObject();
    // The memo holds text beforehand, so the check shows that a refused closing empties it.
    memoAdd(p->memResult, QStringLiteral("прежний текст"));
    click(&TfmFNOperation::btnFNCloseCheckEx);
    EXPECT_EQ(panel(), panelText(69));
    EXPECT_TRUE(memo().isEmpty());
    EXPECT_TRUE(receiptOpen());

    // Rounding and a taxation system the register refuses.
    p->edtRoundingSumm->setText(QStringLiteral("100"));
    // Rounding of 100 with cash of 100 is refused with result 114; only the panel's prefix is
    // compared.
    p->edtSumm1->setText(QStringLiteral("100"));
    click(&TfmFNOperation::btnFNCloseCheckEx);
    EXPECT_EQ(panel().left(5), "(114)");
    // A second item at 0,5 makes the total 100,50; rounding of 50 drops the kopecks, so the
    // document's sum is 100.
    p->edtRoundingSumm->setText(QStringLiteral("50"));
    p->edtPrice->setText(QStringLiteral("0,5"));
    click(&TfmFNOperation::btnFNOperation);
    click(&TfmFNOperation::btnFNCloseCheckEx);
    EXPECT_EQ(panel(), panelText(0));
    EXPECT_EQ(lastDocument().summ, rub(100));
    EXPECT_EQ(lastDocument().rounding, 50);
}

// The agent item: the item, then the agent page's item-level senders in their order, also when
// the agent page is set to document tags; a refused item sends no tag.
TEST_F(FnOperationPageTest, ItemWithAgentData)
{
    // All pages are opened, so the agent page exists for the item handler to find.
    openAll();
    TPages& pages = window_->Pages();
    TfmFNOperation* p = pages.PageByClass<TfmFNOperation>();
    TfmFNAgent* agent = pages.PageByClass<TfmFNAgent>();
    ASSERT_TRUE(p && agent);
    // Document tags are chosen on the agent page, yet every sent tag still has operation scope.
    agent->rbTagsDocument->setChecked(true);
    agent->chkAgent[0]->setChecked(true);
    agent->edt1075->setText(QStringLiteral("+1"));
    agent->edt1171->setText(QStringLiteral("+2"));
    agent->edt1225->setText(QStringLiteral("П"));
    agent->edtSupplierINN->setText(QStringLiteral("7701234567"));
    p->btnOpenCheck->click();
    EmulatorControl::clearJournal();
    p->btnFNOperationAgent->click();
    EXPECT_EQ(panel(), panelText(0));
    // After the item come two STLV blocks, the first with five tags and the second with two; the
    // whole sequence is compared.
    EXPECT_EQ(called(), (QStringList{"FNOperation", "FNSendTagOperation", "FNBeginSTLVTag", "FNAddTag", "FNAddTag",
                                     "FNAddTag", "FNAddTag", "FNAddTag", "FNSendSTLVTagOperation", "FNSendTagOperation",
                                     "FNBeginSTLVTag", "FNAddTag", "FNAddTag", "FNSendSTLVTagOperation"}));
    std::vector<emu::SentFiscalTag> sent;
    device([&sent](emu::EmulatedDevice& d) { sent = d.state<emu::FiscalTagsState>().sent; });
    QList<int> tags;
    for (const emu::SentFiscalTag& s : sent) {
        tags << s.tag.tag;
        EXPECT_EQ(s.scope, emu::SentFiscalTag::Scope::Operation);
    }
    // The top-level tags are checked in the order the emulator recorded them.
    EXPECT_EQ(tags, (QList<int>{1222, 1223, 1226, 1224}));

    // When the item is refused, no tag method is called and the panel shows the item's result.
    EmulatorControl::forceResult(Method::FNOperation, 115);
    EmulatorControl::clearJournal();
    p->btnFNOperationAgent->click();
    EXPECT_EQ(called(), QStringList{"FNOperation"});
    EXPECT_EQ(panel(), panelText(115));
}

// Without the agent page the item is added, then the handler stops with its message.
TEST_F(FnOperationPageTest, ItemWithAgentDataNeedsTheAgentPage)
{
    TfmFNOperation* p = page();
    click(&TfmFNOperation::btnOpenCheck);
    click(&TfmFNOperation::btnFNOperationAgent);
    // The item is added before the handler looks for the agent page, so it stays in the receipt.
    EXPECT_EQ(errors(), QStringList{"Cannot find Agent page"});
    EXPECT_EQ(openLines().size(), 1u);
    EXPECT_TRUE(allEnabled(p));
}

// The operations around a receipt: the non-clearable sums as currency text, the subtotal, cash
// in and out (the memo kept), the administrator's cancellation resetting the first line of the
// operation block.
TEST_F(FnOperationPageTest, OperationsAroundAReceipt)
{
    TfmFNOperation* p = page();
    // Non-clearable sums print as currency text, with zero printed as "0".
    EXPECT_EQ(press(p->btnFNGetClearableSumm, p->memResult),
              (QStringList{"Сумма 1: 123,45", "Сумма 2: 0", "Сумма 3: 0", "Сумма 4: 0"}))
        << "the archive's sale counts; its correction form counts apart, in the correction sums";

    p->edtSumm1->setText(QStringLiteral("500"));
    // Cash in keeps the four lines already in the memo.
    EXPECT_EQ(press(p->btnCashIncome, p->memResult).size(), 4) << "the memo is kept";
    EXPECT_EQ(written(1, Prop::Summ1), DriverVariant(rub(500)));
    p->edtSumm1->setText(QStringLiteral("600"));
    // Cash out of 600 after 500 came in is refused with result 70.
    p->btnCashOutcome->click();
    EXPECT_EQ(panel(), panelText(70));
    p->btnContinuePrint->click();
    p->btnRepeatDocument->click();
    EXPECT_EQ(panel(), panelText(0));
    // None of these operations clears the memo.
    EXPECT_EQ(memo().size(), 4);

    click(&TfmFNOperation::btnOpenCheck);
    click(&TfmFNOperation::btnFNOperation);
    // One item at the default price of 100 gives a subtotal of 100,00.
    EXPECT_EQ(press(p->btnSubtotal, p->memResult), QStringList{"Подытог чека: 100,00"});
    // The value is set to 5 before each cancellation; both the successful one and the refused one
    // with no receipt leave it at 0.
    Driver().setOperationBlockFirstString(5);
    EXPECT_TRUE(press(p->btnCancelCheck, p->memResult).isEmpty());
    EXPECT_EQ(panel(), panelText(0));
    EXPECT_FALSE(receiptOpen());
    EXPECT_EQ(Driver().OperationBlockFirstString(), 0);
    Driver().setOperationBlockFirstString(5);
    p->btnCancelCheck->click();
    EXPECT_EQ(panel(), panelText(115)) << "nothing to cancel";
    EXPECT_EQ(Driver().OperationBlockFirstString(), 0) << "whatever the result";
}

// The extra-payment dialog is shown modally, outside the bracket; its OK reads the sums.
TEST_F(FnOperationPageTest, ExtraPaymentsDialog)
{
    TfmFNOperation* p = page();
    memoAdd(p->memResult, QStringLiteral("прежний текст"));
    bool shown = false;
    // The callback runs when the dialog shows: it checks that the dialog is fmExPayments, sets sum
    // 5 to 7 and clicks OK.
    testsupport::whenModalShows<TfmExPayments>(p, [&shown](TfmExPayments* form) {
        shown = form == fmExPayments;
        form->SummEdit(5)->setText(QStringLiteral("7"));
        form->btnOk->click();
    });
    p->btnSummEx->click();
    EXPECT_TRUE(shown);
    EXPECT_EQ(fmExPayments->Summ[5], rub(7));
    // Showing the dialog calls no driver method and leaves the memo as it was.
    EXPECT_TRUE(called().isEmpty());
    EXPECT_EQ(memo(), QStringList{"прежний текст"});
}

TEST_F(FnOperationPageTest, FailuresGoToThePanelOnly)
{
    TfmFNOperation* p = page();
    // In the first group, a failure must clear memResult.
    checkFailures(p,
                  {{&TfmFNOperation::btnOpenCheck, Method::OpenCheck},
                   {&TfmFNOperation::btnOpenCheckNDS20, Method::OpenCheckNDS20},
                   {&TfmFNOperation::btnFNOpenCorrectionReceipt, Method::FNOpenCheckCorrection},
                   {&TfmFNOperation::btnFNOpenCorrectionReceiptNDS20, Method::FNOpenCheckCorrectionNDS20},
                   {&TfmFNOperation::btnFNOperation, Method::FNOperation},
                   {&TfmFNOperation::btnFNOperationAgent, Method::FNOperation},
                   {&TfmFNOperation::btnFNCloseCheckEx, Method::FNCloseCheckEx},
                   {&TfmFNOperation::btnFNGetClearableSumm, Method::FNGetNonClearableSumm},
                   {&TfmFNOperation::btnSubtotal, Method::CheckSubTotal},
                   {&TfmFNOperation::btnCancelCheck, Method::SysAdminCancelCheck}},
                  {.clearedMemo = &TfmFNOperation::memResult});
    // In this group, a failure must leave the memo's earlier text in place, as the after hook
    // checks.
    checkFailures(p,
                  {{&TfmFNOperation::btnCashIncome, Method::CashIncome},
                   {&TfmFNOperation::btnCashOutcome, Method::CashOutcome},
                   {&TfmFNOperation::btnContinuePrint, Method::ContinuePrint},
                   {&TfmFNOperation::btnRepeatDocument, Method::RepeatDocument}},
                  {.before = [](TfmFNOperation* page,
                                const auto&) { page->memResult->setPlainText(QStringLiteral("прежний текст")); },
                   .after = [](TfmFNOperation* page,
                               const auto&) { EXPECT_EQ(lines(page->memResult), QStringList{"прежний текст"}); }});
}

} // namespace
