/*
 * Builds the legacy receipt page: a wrapping row of command buttons above a scrolling form of
 * inputs. Each handler copies some inputs into the driver's properties and calls one driver
 * method. Handlers share helpers that take a TDriver member pointer: itemOperation (inputs from
 * SetParams), cashOperation, cancel, oneCall, and closeWith together with one of three closing
 * forms. Every handler opens an OperationScope before touching the driver. Results come back to
 * the page only in the subtotal, change and KPK boxes, which are filled on 0 and cleared
 * otherwise. UpdatePage relabels four buttons from model parameter 31, and FSumm carries sums 5 to
 * 16 in from the extra-payment dialog.
 */
#include "tester/pages/status-print/fmu_receipt.h"

#include "common/dialogs.h"
#include "common/guard.h"
#include "common/util.h"
#include "driver/untdriver.h"
#include "tester/ex_payments.h"
#include "tester/page_form.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QSpinBox>

namespace fmuReceipt {

// Built once on first call; btnOpenCheckClick passes the selected entry's code (0 to 3) to
// setCheckType.
const CodeList& CheckTypes()
{
    static const CodeList list = {
        {0, R("Продажа")}, {1, R("Покупка")}, {2, R("Возврат продажи")}, {3, R("Возврат покупки")}};
    return list;
}

const CodeList& OperationTypes()
{
    // Filled by a lambda on the first call, as a copy of CheckTypes with four codes appended. Past
    // the fourth entry the combo position and the code differ: index 4 holds code 16, so the
    // handlers read codes through ItemCode, not the index.
    static const CodeList list = [] {
        CodeList l = CheckTypes();
        l.insert(l.end(), {{16, R("Сторно продажи")},
                           {17, R("Сторно покупки")},
                           {18, R("Сторно возврата продажи")},
                           {19, R("Сторно возврата покупки")}});
        return l;
    }();
    return list;
}

} // namespace fmuReceipt

using namespace fmuReceipt;

TfmReceipt::TfmReceipt(QWidget* parent) : TPage(parent)
{
    using T = TfmReceipt;
    PageForm f(this, "fmReceipt", "Регистрация (устаревш.)", Texts::Resource);
    // Filled by f.scroll below and needed afterwards by FitScrollWidth, once every input exists.
    QScrollArea* inputs = nullptr;
    // The buttons first, wrapping at the tab's width; the inputs under them scroll.
    f.flow([&] {
        btnSale = f.button("btnSale", "Продажа", "Sale", &T::btnSaleClick);
        btnBuy = f.button("btnBuy", "Покупка", "Buy", &T::btnBuyClick);
        btnReturnSale = f.button("btnReturnSale", "Возврат продажи", "ReturnSale", &T::btnReturnSaleClick);
        btnReturnBuy = f.button("btnReturnBuy", "Возврат покупки", "ReturnBuy", &T::btnReturnBuyClick);
        btnStorno = f.button("btnStorno", "Сторно", "Storno", &T::btnStornoClick);
        btnCharge = f.button("btnCharge", "Надбавка", "Charge", &T::btnChargeClick);
        btnStornoCharge = f.button("btnStornoCharge", "Сторно надбавки", "StornoCharge", &T::btnStornoChargeClick);
        btnDiscount = f.button("btnDiscount", "Скидка", "Discount", &T::btnDiscountClick);
        btnStornoDiscount =
            f.button("btnStornoDiscount", "Сторно скидки", "StornoDiscount", &T::btnStornoDiscountClick);
        btnSaleEx = f.button("btnSaleEx", "Продажа (Точно)", "SaleEx", &T::btnSaleExClick);
        btnCheckSubTotal = f.button("btnCheckSubTotal", "Подытог чека", "CheckSubTotal", &T::btnCheckSubTotalClick);
        btnCashInCome = f.button("btnCashInCome", "Внесение", "CashInCome", &T::btnCashInComeClick);
        btnCashOutCome = f.button("btnCashOutCome", "Выплата", "CashOutCome", &T::btnCashOutComeClick);
        btnOpenCheck = f.button("btnOpenCheck", "Открыть чек", "OpenCheck", &T::btnOpenCheckClick);
        btnCloseCheck = f.button("btnCloseCheck", "Закрыть чек", "CloseCheck", &T::btnCloseCheckClick);
        btnCloseCheckKPK =
            f.button("btnCloseCheckKPK", "Закр. чека c КПК", "CloseCheckWithKPK", &T::btnCloseCheckKPKClick);
        btnCloseCheckEx = f.button("btnCloseCheckEx", "Закрыть чек расш.", "CloseCheck", &T::btnCloseCheckExClick);
        btnCloseCheckBel = f.button("btnCloseCheckBel", "Закрыть чек Бел.", "CloseCheckBel", &T::btnCloseCheckBelClick);
        btnSysAdminCancelCheck = f.button("btnSysAdminCancelCheck", "Адм. отмена чека", "SysAdminCancelCheck",
                                          &T::btnSysAdminCancelCheckClick);
        btnCancelCheck = f.button("btnCancelCheck", "Аннулировать", "CancelCheck", &T::btnCancelCheckClick);
        btnRepeatDocument =
            f.button("btnRepeatDocument", "Печать копии чека", "RepeatDocument", &T::btnRepeatDocumentClick);
        btnBeep = f.button("btnBeep", "Гудок", "Beep", &T::btnBeepClick);
        btnContinuePrint =
            f.button("btnContinuePrint", "Продолжить печать", "ExciseOperation", &T::btnContinuePrintClick);
        btnExciseOperation =
            f.button("btnExciseOperation", "Подакцизн. операция", "ExciseOperation", &T::btnExciseOperationClick);
        btnSummEx = f.button("btnSummEx", "Сумма5 – Сумма16...", "CashInCome", &T::btnSummExClick);
    });
    // A stretch of 1 lets the scrolling inputs take all the height under the buttons.
    inputs = f.scroll(
        QStringLiteral("qt_inputs"),
        [&] {
            f.form([&] {
                edtName = f.edit("edtName", "Название:", QStringLiteral("Булка"), {.maxLength = 4096});
                edtPrice = f.edit("edtPrice", "Цена:", QStringLiteral("100"), {.maxLength = 16});
                edtQuantity = f.edit("edtQuantity", "Кол-во:", QStringLiteral("1"), {.maxLength = 25});
                seDepartment = f.spin("seDepartment", "Отдел:", 1);
                // Seven choices per tax; setTaxes passes the combo index itself as the tax value,
                // so "нет" sends 0 and "3 группа" sends 3.
                static const char* const taxLabels[4] = {"Налог1:", "Налог2:", "Налог3:", "Налог4:"};
                for (int n = 1; n <= 4; ++n)
                    cbTax[size_t(n - 1)] =
                        f.combo(QStringLiteral("cbTax%1").arg(n), taxLabels[n - 1],
                                {"нет", "1 группа", "2 группа", "3 группа", "4 группа", "5 группа", "6 группа"}, 0);
                f.newRow();
                cbUseWareCode = f.check("cbUseWareCode", "Исп. код товара");
                f.newRow();
                edtWareCode = f.edit("edtWareCode", "Код товара:", QStringLiteral("1"));
                static const char* const summLabels[4] = {"Сумма1:", "Сумма2:", "Сумма3:", "Сумма4:"};
                // edtSumm[0] feeds Summ1 for the item, cash and closing commands; all four feed
                // the closings.
                for (int n = 1; n <= 4; ++n)
                    edtSumm[size_t(n - 1)] = f.edit(QStringLiteral("edtSumm%1").arg(n), summLabels[n - 1],
                                                    QStringLiteral("0"), {.maxLength = 16});
                edtDiscountOnCheck =
                    f.edit("edtDiscountOnCheck", "Скидка на чек,%", QStringLiteral("0"), {.maxLength = 100});
                edtStringForPrint =
                    f.edit("edtStringForPrint", "Строка:", QStringLiteral("Строка для печати"), {.maxLength = 4096});
                edtDiscountValue =
                    f.edit("edtDiscountValue", "Абс. скидка (Бел.):", QStringLiteral("0"), {.maxLength = 25});
                edtChargeValue =
                    f.edit("edtChargeValue", "Абс. надбавка (Бел.):", QStringLiteral("0"), {.maxLength = 25});
                // Created empty with no selection; they are filled from the code lists just after
                // the form is built.
                cbCheckType = f.combo("cbCheckType", "Тип:", QStringList{}, -1);
                cbOperationType = f.combo("cbOperationType", "Операция:", QStringList{}, -1);
                seExciseCode = f.spin("seExciseCode", "Акциз:", 1);
                edtBarcode = f.edit("edtBarcode", "Штрихкод:", QStringLiteral("0"));
                cbNumber = f.combo("cbNumber", "Номер:", {"без номера", "№ ТРК", "№ счета"}, 0);
                seNumber = f.spin("seNumber", "Исп. номер:", 1);
                // Output-only boxes: the subtotal, the change and the KPK string written back by
                // the handlers.
                edtCheckSubTotal = f.edit("edtCheckSubTotal", "Подытог:", {}, {.readOnly = true});
                edtChange = f.edit("edtChange", "Сдача", {}, {.readOnly = true});
                edtKPKStr = f.edit("edtKPKStr", "КПК:", {}, {.readOnly = true});
                f.stretch();
            });
        },
        1);

    // FormCreate: the code lists, then the number choice.
    FillCodeList(cbCheckType, CheckTypes());
    FillCodeList(cbOperationType, OperationTypes());
    // Applied once the lists are filled.
    for (QComboBox* box : {cbTax[0], cbTax[1], cbTax[2], cbTax[3], cbCheckType, cbOperationType, cbNumber})
        SetComboNarrow(box, 10);
    SetComboDropDownWidth(cbCheckType);
    FitScrollWidth(inputs);
    // The handler is connected only after index 0 is set, and the explicit call then disables
    // seNumber to match "без номера".
    cbNumber->setCurrentIndex(0);
    f.onChange(cbNumber, &T::cbNumberChange);
    cbNumberChange();
}

void TfmReceipt::UpdatePage()
{
    // The base update runs first. The labels stay as they are if there is no driver, if ModelIndex
    // is 0, or if reading parameter 31 returns nonzero.
    TPage::UpdatePage();
    if (!DriverExists())
        return;
    TDriver& d = Driver();
    if (d.ModelIndex() == 0)
        return;
    d.setModelParamNumber(31);
    if (d.ReadModelParamValue() != 0)
        return;
    // The parameter comes back as a variant, so it is turned into text and then into an integer; a
    // value of 3 switches all four labels to the correction wording.
    const bool correction = StrToInt(kelvane::variantText(d.ModelParamValue())) == 3;
    btnStorno->setText(correction ? R("Коррекция") : R("Сторно"));
    btnStornoCharge->setText(correction ? R("Коррекция надбавки") : R("Сторно надбавки"));
    btnStornoDiscount->setText(correction ? R("Коррекция скидки") : R("Сторно скидки"));
    btnCancelCheck->setText(correction ? R("Отменить чек") : R("Аннулировать"));
}

// seNumber is enabled only for "№ ТРК" or "№ счета".
void TfmReceipt::cbNumberChange() { seNumber->setEnabled(cbNumber->currentIndex() != 0); }

void TfmReceipt::UpdateExPayments()
{
    const TfmExPayments2& dialog = ExPayments2Dialog(window());
    // Only entries 5 to 16 are copied; entries 0 to 4 of FSumm are left untouched.
    for (size_t n = 5; n <= 16; ++n)
        FSumm[n] = dialog.Summ[n];
}

void TfmReceipt::setTaxes(TDriver& d)
{
    d.setTax1(cbTax[0]->currentIndex());
    d.setTax2(cbTax[1]->currentIndex());
    d.setTax3(cbTax[2]->currentIndex());
    d.setTax4(cbTax[3]->currentIndex());
}

void TfmReceipt::SetParams(TDriver& d)
{
    // The quantity text is checked first, before any driver property is written. The properties
    // then go in a fixed order, and the item name is set as StringForPrinting after Connect.
    CheckIntStr(edtQuantity->text(), R("Количество"));
    d.setSumm1(GetSumm(edtSumm[0]->text(), QStringLiteral("Summ1")));
    d.setPrice(GetSumm(edtPrice->text(), QStringLiteral("Price")));
    d.setQuantity(StrToFloat(edtQuantity));
    d.setDepartment(seDepartment->value());
    setTaxes(d);
    d.setUseWareCode(cbUseWareCode->isChecked());
    d.setWareCode(StrToInt(edtWareCode));
    d.Connect(); // its result is not looked at
    d.setStringForPrinting(edtName->text());
}

void TfmReceipt::itemOperation(int32_t (TDriver::*method)())
{
    // Every one of the ten item buttons comes through here: the same inputs each time, then one
    // driver call whose result is left to the result panel.
    OperationScope scope(this);
    TDriver& d = Driver();
    SetParams(d);
    (d.*method)();
}

void TfmReceipt::btnSaleClick() { itemOperation(&TDriver::Sale); }
void TfmReceipt::btnBuyClick() { itemOperation(&TDriver::Buy); }
void TfmReceipt::btnReturnSaleClick() { itemOperation(&TDriver::ReturnSale); }
void TfmReceipt::btnReturnBuyClick() { itemOperation(&TDriver::ReturnBuy); }
void TfmReceipt::btnStornoClick() { itemOperation(&TDriver::Storno); }
void TfmReceipt::btnChargeClick() { itemOperation(&TDriver::Charge); }
void TfmReceipt::btnStornoChargeClick() { itemOperation(&TDriver::StornoCharge); }
void TfmReceipt::btnDiscountClick() { itemOperation(&TDriver::Discount); }
void TfmReceipt::btnStornoDiscountClick() { itemOperation(&TDriver::StornoDiscount); }
void TfmReceipt::btnSaleExClick() { itemOperation(&TDriver::SaleEx); }

void TfmReceipt::btnCheckSubTotalClick()
{
    OperationScope scope(this);
    TDriver& d = Driver();
    // On success the subtotal is read back from Summ1 and formatted with AmountToStr; any nonzero
    // result empties the box.
    if (d.CheckSubTotal() == 0)
        edtCheckSubTotal->setText(d.AmountToStr(d.Summ1()));
    else
        edtCheckSubTotal->clear();
}

void TfmReceipt::cashOperation(int32_t (TDriver::*method)())
{
    OperationScope scope(this);
    // Cash in and cash out use only Sum 1, which is checked before it is parsed.
    CheckIntStr(edtSumm[0]->text(), R("Сумма 1"));
    TDriver& d = Driver();
    d.setSumm1(GetSumm(edtSumm[0]->text(), QStringLiteral("Summ1")));
    (d.*method)();
}

void TfmReceipt::btnCashInComeClick() { cashOperation(&TDriver::CashIncome); }
void TfmReceipt::btnCashOutComeClick() { cashOperation(&TDriver::CashOutcome); }

void TfmReceipt::btnOpenCheckClick()
{
    OperationScope scope(this);
    TDriver& d = Driver();
    // Sends the code of the chosen entry, not the combo index.
    d.setCheckType(ItemCode(cbCheckType));
    d.OpenCheck();
}

void TfmReceipt::setSumms1To4(TDriver& d)
{
    d.setSumm1(GetSumm(edtSumm[0]->text(), QStringLiteral("Summ1")));
    d.setSumm2(GetSumm(edtSumm[1]->text(), QStringLiteral("Summ2")));
    d.setSumm3(GetSumm(edtSumm[2]->text(), QStringLiteral("Summ3")));
    d.setSumm4(GetSumm(edtSumm[3]->text(), QStringLiteral("Summ4")));
}

// Validates all four sum fields and the check discount; forms B and C call this, while form A
// checks only the discount.
void TfmReceipt::checkClosingTexts()
{
    static const char* const names[4] = {"Сумма 1", "Сумма 2", "Сумма 3", "Сумма 4"};
    for (size_t i = 0; i < 4; ++i)
        CheckIntStr(edtSumm[i]->text(), R(names[i]));
    CheckIntStr(edtDiscountOnCheck->text(), R("Скидка на чек"));
}

void TfmReceipt::closingFormA(TDriver& d)
{
    // Form A: sums 1 to 4, taxes, the discount percentage and the text line.
    CheckIntStr(edtDiscountOnCheck->text(), R("Скидка на чек"));
    setSumms1To4(d);
    setTaxes(d);
    d.setDiscountOnCheck(StrToFloat(edtDiscountOnCheck));
    d.setStringForPrinting(edtStringForPrint->text());
}

void TfmReceipt::closingFormB(TDriver& d)
{
    // FSumm is refreshed from the dialog first, so sums 5 to 16 are those shown in the dialog at
    // the moment of closing.
    UpdateExPayments();
    checkClosingTexts();
    setSumms1To4(d);
    for (int n = 5; n <= 16; ++n)
        setSumm(d, n, FSumm[size_t(n)]);
    setTaxes(d);
    d.setDiscountOnCheck(StrToFloat(edtDiscountOnCheck));
    d.setStringForPrinting(edtStringForPrint->text());
}

// No taxes and no text: the closing takes those the previous operation left.
void TfmReceipt::closingFormC(TDriver& d)
{
    checkClosingTexts();
    setSumms1To4(d);
    // Absolute discount and charge amounts are set alongside the percentage discount; this form
    // sets no taxes and no text.
    d.setDiscountValue(GetSumm(edtDiscountValue->text(), QStringLiteral("DiscountValue")));
    d.setChargeValue(GetSumm(edtChargeValue->text(), QStringLiteral("ChargeValue")));
    d.setDiscountOnCheck(StrToFloat(edtDiscountOnCheck));
}

int32_t TfmReceipt::closeWith(void (TfmReceipt::*form)(TDriver&), int32_t (TDriver::*method)())
{
    TDriver& d = Driver();
    (this->*form)(d);
    const int32_t result = (d.*method)();
    if (result == 0)
        edtChange->setText(d.AmountToStr(d.Change()));
    else
        edtChange->clear();
    return result;
}

void TfmReceipt::btnCloseCheckClick()
{
    OperationScope scope(this);
    closeWith(&TfmReceipt::closingFormA, &TDriver::CloseCheck);
}

void TfmReceipt::btnCloseCheckKPKClick()
{
    OperationScope scope(this);
    // KPKStr is read only after a successful closing; a failure empties the box.
    if (closeWith(&TfmReceipt::closingFormA, &TDriver::CloseCheckWithKPK) == 0)
        edtKPKStr->setText(Driver().KPKStr());
    else
        edtKPKStr->clear();
}

void TfmReceipt::btnCloseCheckExClick()
{
    OperationScope scope(this);
    closeWith(&TfmReceipt::closingFormB, &TDriver::CloseCheckEx);
}

void TfmReceipt::btnCloseCheckBelClick()
{
    OperationScope scope(this);
    closeWith(&TfmReceipt::closingFormC, &TDriver::CloseCheckBel);
}

void TfmReceipt::cancel(int32_t (TDriver::*method)())
{
    OperationScope scope(this);
    TDriver& d = Driver();
    (d.*method)();
    // Reset to 0 after the cancel call whatever its result.
    d.setOperationBlockFirstString(0);
}

void TfmReceipt::btnSysAdminCancelCheckClick() { cancel(&TDriver::SysAdminCancelCheck); }
void TfmReceipt::btnCancelCheckClick() { cancel(&TDriver::CancelCheck); }

void TfmReceipt::oneCall(int32_t (TDriver::*method)())
{
    // A single driver call with no inputs; used for the copy, the beep and continued printing.
    OperationScope scope(this);
    TDriver& d = Driver();
    (d.*method)();
}

void TfmReceipt::btnRepeatDocumentClick() { oneCall(&TDriver::RepeatDocument); }
void TfmReceipt::btnBeepClick() { oneCall(&TDriver::Beep); }
void TfmReceipt::btnContinuePrintClick() { oneCall(&TDriver::ContinuePrint); }

void TfmReceipt::btnExciseOperationClick()
{
    OperationScope scope(this);
    // The price is checked first. Then the operation code, excise code, department, price, taxes,
    // text line and barcode are set, and ExcisableOperation is called.
    CheckIntStr(edtPrice->text(), R("Цена"));
    TDriver& d = Driver();
    d.setOperationType(ItemCode(cbOperationType));
    d.setExciseCode(seExciseCode->value());
    d.setDepartment(seDepartment->value());
    d.setPrice(GetSumm(edtPrice->text(), QStringLiteral("Price")));
    setTaxes(d);
    d.setStringForPrinting(edtStringForPrint->text());
    d.setBarCode(edtBarcode->text());
    d.ExcisableOperation();
}

// Only opens the dialog; its sums reach the driver when "Закрыть чек расш." runs, through
// UpdateExPayments in closingFormB.
void TfmReceipt::btnSummExClick() { dialogs::exec(ExPayments2Dialog(window())); }
