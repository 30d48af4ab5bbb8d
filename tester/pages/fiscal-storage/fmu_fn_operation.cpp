/*
 * Builds the "Операции ФН" page and turns each button into one driver call: the handler copies the
 * inputs into driver properties, calls the method and writes the answer to memResult. Each handler
 * runs inside an OperationScope, and most of them clear memResult first. The opening buttons share
 * openReceipt and the two cash buttons share cashOperation, each taking a TDriver member pointer.
 * The item buttons share SetItemParams, and the extended close reads sums 3 to 13 from the
 * extra-payment dialog through UpdateExPayments into FSumm just before sending them. Enablement
 * lives in UpdateForm, which runs at construction, on every show and when the fractional box
 * changes; a change of item sign reruns only its status half.
 */
#include "tester/pages/fiscal-storage/fmu_fn_operation.h"

#include "common/dialogs.h"
#include "common/errors.h"
#include "common/guard.h"
#include "common/util.h"
#include "driver/untdriver.h"
#include "tester/ex_payments.h"
#include "tester/page_form.h"
#include "tester/pages/fiscal-storage/fmu_fn_agent.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>

namespace fmuFNOperation {

// Each tax system is a single-bit code (1, 2, 4, 16, 32) filled into cbTaxSystem, and the close
// sends the chosen code as TaxType through ItemCode.
const CodeList& TaxSystems()
{
    // A function-local static, so the list is built once on the first call and the returned
    // reference stays valid for the rest of the program.
    static const CodeList list = {
        {1, R("ОСН")}, {2, R("УСНД")}, {4, R("УСНДМР")}, {16, R("ЕСХН")}, {32, R("ПСН")},
    };
    return list;
}

// The codes jump from 27 to 30, so a combo position is not the code; readers must use ItemCode.
const CodeList& PaymentItemSigns()
{
    static const CodeList list = {
        {1, QStringLiteral("1. Товар")},
        {2, QStringLiteral("2. Подакцизный товар")},
        {3, QStringLiteral("3. Работа")},
        {4, QStringLiteral("4. Услуга")},
        {5, QStringLiteral("5. Ставка азартной игры")},
        {6, QStringLiteral("6. Выигрыш азартной игры")},
        {7, QStringLiteral("7. Лотерейный билет")},
        {8, QStringLiteral("8. Выигрыш лотереи")},
        {9, QStringLiteral("9. Предоставление РИД")},
        {10, QStringLiteral("10. Платеж")},
        {11, QStringLiteral("11. Агентское вознаграждение")},
        {12, QStringLiteral("12. Выплата")},
        {13, QStringLiteral("13. Иной предмет расчета")},
        {14, QStringLiteral("14. Имущественное право")},
        {15, QStringLiteral("15. Внереализационный доход")},
        {16, QStringLiteral("16. Страховые взносы")},
        {17, QStringLiteral("17. Торговый сбор")},
        {18, QStringLiteral("18. Туристический налог")},
        {19, QStringLiteral("19. Залог")},
        {20, QStringLiteral("20. Расход")},
        {21, QStringLiteral("21. Взносы на ОПС ИП")},
        {22, QStringLiteral("22. Взносы на ОПС")},
        {23, QStringLiteral("23. Взносы на ОМС ИП")},
        {24, QStringLiteral("24. Взносы на ОМС")},
        {25, QStringLiteral("25. Взносы на ОСС")},
        {26, QStringLiteral("26. Платеж казино")},
        {27, QStringLiteral("27. Выдача ДС")},
        {30, QStringLiteral("30. АТНМ")},
        {31, QStringLiteral("31. АТМ")},
        {32, QStringLiteral("32. ТНМ")},
        {33, QStringLiteral("33. ТМ")},
    };
    return list;
}

// The codes come in groups with gaps (0, 10-12, 20-22 … 255), so as with the item signs the code
// is read with ItemCode, never the position.
const CodeList& MeasureUnits()
{
    static const CodeList list = {
        {0, QStringLiteral("0. шт. или ед.")},
        {10, QStringLiteral("10. Грамм")},
        {11, QStringLiteral("11. Килограмм")},
        {12, QStringLiteral("12. Тонна")},
        {20, QStringLiteral("20. Сантиметр")},
        {21, QStringLiteral("21. Дециметр")},
        {22, QStringLiteral("22. Метр")},
        {30, QStringLiteral("30. Квадратный сантиметр")},
        {31, QStringLiteral("31. Квадратный дециметр")},
        {32, QStringLiteral("32. Квадратный метр")},
        {40, QStringLiteral("40. Миллилитр")},
        {41, QStringLiteral("41. Литр")},
        {42, QStringLiteral("42. Кубический метр")},
        {50, QStringLiteral("50. Киловатт час")},
        {51, QStringLiteral("51. Гигакалория")},
        {70, QStringLiteral("70. Сутки")},
        {71, QStringLiteral("71. Час")},
        {72, QStringLiteral("72. Минута")},
        {73, QStringLiteral("73. Секунда")},
        {80, QStringLiteral("80. Килобайт")},
        {81, QStringLiteral("81. Мегабайт")},
        {82, QStringLiteral("82. Гигабайт")},
        {83, QStringLiteral("83. Терабайт")},
        {255, QStringLiteral("255. Иное")},
    };
    return list;
}

// These statuses are sent only for item signs 30 to 33, the only signs for which
// cbPaymentItemSignChange enables their list.
const CodeList& ProductStatuses()
{
    static const CodeList list = {
        {0, QStringLiteral("0. Автоматический выбор")},
        {1, QStringLiteral("1. Штучный товар реализован")},
        {2, QStringLiteral("2. Мерный товар в стадии реализации")},
        {3, QStringLiteral("3. Штучный товар возвращен")},
        {4, QStringLiteral("4. Часть товара возвращена")},
        {5, QStringLiteral("5. Штучный товар, в стадии реализации")},
        {6, QStringLiteral("6. Мерный товар, реализован")},
        {255, QStringLiteral("255. Статус товара не изменился")},
    };
    return list;
}

// Swaps the middle two positions: "Возврат прихода" at 1 gives 2 and "Расход" at 2 gives 1,
// "Возврат расхода" at 3 stays 3, and "Приход" at 0 or no choice (-1) falls to the default 0.
int32_t CheckTypeForOpening(int index)
{
    switch (index) {
    case 1: return 2;
    case 2: return 1;
    case 3: return 3;
    default: return 0;
    }
}

} // namespace fmuFNOperation

using namespace fmuFNOperation;

// PageForm creates each widget under the given object name and label and binds each button to its
// handler; the layout calls nest through lambdas that run at once.
TfmFNOperation::TfmFNOperation(QWidget* parent) : TPage(parent)
{
    using T = TfmFNOperation;
    PageForm f(this, "fmFNOperation", "Операции ФН", Texts::Resource);
    // Every sum field starts at "0" and differs only in its name, label and length limit.
    const auto sum = [&](const QString& name, Text label, int maxLength) {
        return f.edit(name, label, QStringLiteral("0"), {.maxLength = maxLength});
    };
    // The buttons first, wrapping at the tab's width; under them the inputs, which scroll,
    // and under those the short answers.
    f.flow([&] {
        btnOpenCheck = f.button("btnOpenCheck", "Открыть чек", "OpenCheck", &T::btnOpenCheckClick);
        btnOpenCheckNDS20 = f.button("btnOpenCheckNDS20", "Открыть чек с НДС 20", {}, &T::btnOpenCheckNDS20Click);
        btnFNOpenCorrectionReceipt = f.button("btnFNOpenCorrectionReceipt", "Открыть чек коррекции",
                                              "FNOpenCheckCorrection", &T::btnFNOpenCorrectionReceiptClick);
        btnFNOpenCorrectionReceiptNDS20 = f.button("btnFNOpenCorrectionReceiptNDS20", "Открыть чек коррекции с НДС 20",
                                                   {}, &T::btnFNOpenCorrectionReceiptNDS20Click);
        btnFNOperation = f.button("btnFNOperation", "Добавить позицию v2", "FNOperation", &T::btnFNOperationClick);
        btnFNOperationAgent =
            f.button("btnFNOperationAgent", "Добавить позицию v2 + Агент*", {}, &T::btnFNOperationAgentClick);
        btnFNCloseCheckEx =
            f.button("btnFNCloseCheckEx", "Закрытие чека расширенное v2", "FNCloseCheckEx", &T::btnFNCloseCheckExClick);
        btnSummEx = f.button("btnSummEx", "Расширен. типы оплат...", {}, &T::btnSummExClick);
        btnSubtotal = f.button("btnSubtotal", "Подытог чека", "CheckSubTotal", &T::btnSubtotalClick);
        btnFNGetClearableSumm = f.button("btnFNGetClearableSumm", "Запрос необнуляемых сумм", "FNGetNonClearableSumm",
                                         &T::btnFNGetClearableSummClick);
        // The hints carry a Cyrillic "С", as the form holds them.
        btnCashIncome = f.button("btnCashIncome", "Внесение", QStringLiteral("CashInСome"), &T::btnCashIncomeClick);
        btnCashOutcome = f.button("btnCashOutcome", "Выплата", QStringLiteral("CashOutСome"), &T::btnCashOutcomeClick);
        btnContinuePrint =
            f.button("btnContinuePrint", "Продолжить печать", "ContinuePrint", &T::btnContinuePrintClick);
        btnRepeatDocument = f.button("btnRepeatDocument", "Печать копии последнего документа", "RepeatDocument",
                                     &T::btnRepeatDocumentClick);
        btnCancelCheck = f.button("btnCancelCheck", "Адм. отмена чека", {}, &T::btnCancelCheckClick);
    });
    f.note("lblAgent", "*Данные агента указываются на закладке \"Агент\"");
    // Kept so that FitScrollWidth and the minimum height can be applied once the whole layout
    // exists.
    QScrollArea* inputs = nullptr;
    inputs = f.scroll(QStringLiteral("qt_inputs"), [&] {
        f.column([&] {
            // The item.
            f.column(
                [&] {
                    f.form([&] {
                        // Its position is read two ways: CheckTypeForOpening when a receipt is
                        // opened, and position plus one when an item is added.
                        cbCheckType = f.combo("cbCheckType",
                                              "Тип:", {"Приход", "Возврат прихода", "Расход", "Возврат расхода"}, 0);
                        edtName = f.edit("edtName", "Наименов.", QStringLiteral("Товар"), {.maxLength = 4096});
                        edtPrice = f.edit("edtPrice", "Цена:", QStringLiteral("100"), {.maxLength = 16});
                        edtQuantity = f.edit("edtQuantity", "Кол-во:", QStringLiteral("1"), {.maxLength = 25});
                    });
                    // Toggling this box runs UpdateForm, which disables edtQuantity and enables
                    // the numerator and denominator, or the reverse.
                    chkDivisionalQuantity = f.check("chkDivisionalQuantity", "Дробное кол-во (ФФД 1.2):");
                    f.form([&] {
                        edtNumerator = f.edit("edtNumerator", "Числитель:", QStringLiteral("1"),
                                              {.digits = true, .maxLength = 25});
                        edtDenominator = f.edit("edtDenominator", "Знаменатель:", QStringLiteral("1"),
                                                {.digits = true, .maxLength = 25});
                        f.newRow();
                        chkSumm1EnabledPosition = f.check("chkSumm1EnabledPosition", "Сумма:");
                        edtSumm1Position = sum("edtSumm1Position", {}, 16);
                        f.newRow();
                        chbTaxValue = f.check("chbTaxValue", "Налог:");
                        edtTaxValue = sum("edtTaxValue", {}, 16);
                        cbTax1 = f.combo("cbTax1", "Налог:",
                                         {"1. НДС 22%", "2. НДС 10%", "3. НДС 0%", "4. БЕЗ НДС", "5. НДС 22/122",
                                          "6. НДС 10/110", "7. НДС 5%", "8. НДС 7%", "9. НДС 5/105", "10.НДС 7/107"},
                                         0);
                        cbPaymentTypeSign =
                            f.combo("cbPaymentTypeSign", "Призн. способа расч.:",
                                    {"1. Предоплата 100%", "2. Частичная предоплата", "3. Аванс", "4. Полный расчет",
                                     "5. Частичный расчет и кредит", "6. Передача в кредит", "7. Оплата кредита"},
                                    0);
                        // Created empty with no current item; FillCodeList fills it after the
                        // layout is built.
                        cbPaymentItemSign = f.combo("cbPaymentItemSign", "Призн. предм. расч.:", QStringList{}, -1);
                        cbMeasureUnit = f.combo("cbMeasureUnit", "Мера кол-ва (ФФД 1.2):", QStringList{}, -1);
                        QStringList departments;
                        // Seventeen entries, "0 отдел" to "16 отдел"; an item sends the list
                        // position, which equals the department number.
                        for (int n = 0; n <= 16; ++n)
                            departments << QStringLiteral("%1 ").arg(n) + R("отдел");
                        cbDepartment = f.combo("cbDepartment", "Отдел:", departments, 0);
                        cbProductAssignedStatus =
                            f.combo("cbProductAssignedStatus", "Присв. статус товара:", QStringList{}, -1);
                    });
                    f.stretch();
                },
                1);
            // The closing.
            f.column(
                [&] {
                    f.form([&] {
                        edtSumm1 = sum("edtSumm1", "Наличн.:", 16);
                        edtSumm2 = sum("edtSumm2", "Безнал.:", 16);
                        edtSumm14 = sum("edtSumm14", "Аванс:", 16);
                        edtSumm15 = sum("edtSumm15", "Кредит:", 16);
                        edtSumm16 = sum("edtSumm16", "ВП:", 16);
                        static const char* const taxLabels[10] = {
                            "НДС 22%, сумма:",    "НДС 10%, сумма:",    "НДС 0%, сумма:", "БЕЗ НДС, сумма:",
                            "НДС 22/122, сумма:", "НДС 10/110, сумма:", "НДС 5%, сумма:", "НДС 7%, сумма:",
                            "НДС 5/105, сумма:",  "НДС 7/107, сумма:"};
                        // The fields edtTaxValue1 to edtTaxValue10 land in edtTaxValues[0] to [9];
                        // the first six pass 16 as maxLength and the last four pass 0.
                        for (int n = 1; n <= 10; ++n)
                            edtTaxValues[size_t(n - 1)] =
                                sum(QStringLiteral("edtTaxValue%1").arg(n), taxLabels[n - 1], n <= 6 ? 16 : 0);
                    });
                    // Sent as AddTaxesEnabled by the extended close, next to the ten VAT sums.
                    chkAddTaxes = f.check("chkAddTaxes", "Передавать НДС: 5%, 7%, 5/105, 7/107  ");
                    f.form([&] {
                        edtRoundingSumm = sum("edtRoundingSumm", "Округление до рубля, коп.:", 100);
                        cbTaxSystem = f.combo("cbTaxSystem", "СНО:", QStringList{}, -1);
                        edtStringForPrint = f.edit("edtStringForPrint", "Текст:", QStringLiteral("Строка для печати"),
                                                   {.maxLength = 4096});
                    });
                    f.stretch();
                },
                1);
        });
    });
    memResult = f.listing("memResult", ScrollBars::Vertical);

    // Filled before UpdateForm runs, since cbPaymentItemSignChange reads the item sign's code.
    FillCodeList(cbTaxSystem, TaxSystems());
    FillCodeList(cbPaymentItemSign, PaymentItemSigns());
    FillCodeList(cbMeasureUnit, MeasureUnits());
    FillCodeList(cbProductAssignedStatus, ProductStatuses());
    // Long items do not widen the page: the lists open as wide as their items.
    for (QComboBox* box : {cbCheckType, cbPaymentTypeSign, cbPaymentItemSign, cbMeasureUnit, cbTax1, cbDepartment,
                           cbProductAssignedStatus, cbTaxSystem}) {
        SetComboNarrow(box, 8);
        SetComboDropDownWidth(box);
    }
    FitScrollWidth(inputs);
    // The inputs keep as much room as the answers have.
    inputs->setMinimumHeight(memResult->minimumHeight());
    // Only the fractional box reruns the whole of UpdateForm; a new item sign reruns just the
    // status part.
    f.onChange(chkDivisionalQuantity, &T::UpdateForm);
    f.onChange(cbPaymentItemSign, &T::cbPaymentItemSignChange);
    // Gives the quantity edits and the status list an enablement that matches the boxes' starting
    // state.
    UpdateForm();
}

void TfmFNOperation::showEvent(QShowEvent* event)
{
    TPage::showEvent(event);
    // Each time the page is shown, the enablement is worked out again inside runGuarded rather
    // than an OperationScope.
    runGuarded([this] { UpdateForm(); });
}

// For example, "Возврат прихода" at position 1 sends CheckType 2 when a receipt is opened.
int32_t TfmFNOperation::GetCheckType() const { return CheckTypeForOpening(cbCheckType->currentIndex()); }

void TfmFNOperation::UpdateForm()
{
    const bool divisional = chkDivisionalQuantity->isChecked();
    edtQuantity->setEnabled(!divisional);
    edtNumerator->setEnabled(divisional);
    edtDenominator->setEnabled(divisional);
    cbPaymentItemSignChange();
}

void TfmFNOperation::cbPaymentItemSignChange()
{
    // For example, "31. АТМ" enables the status list, while "1. Товар" disables it, so
    // SetItemParams then sends status 0.
    const int sign = ItemCode(cbPaymentItemSign);
    cbProductAssignedStatus->setEnabled(sign >= 30 && sign <= 33);
}

void TfmFNOperation::UpdateExPayments()
{
    // Reads the dialog reached through ExPaymentsDialog(window()) whether or not it was opened;
    // FSumm[0] to [2] are never written and stay zero.
    const TfmExPayments& dialog = ExPaymentsDialog(window());
    for (size_t n = 3; n <= 13; ++n)
        FSumm[n] = dialog.Summ[n];
}

void TfmFNOperation::openReceipt(int32_t (TDriver::*method)())
{
    // Shared by the four opening buttons: only CheckType is set before the given opening method is
    // called through the member pointer.
    OperationScope scope(this);
    memoClear(memResult);
    TDriver& d = Driver();
    d.setCheckType(GetCheckType());
    (d.*method)();
}

void TfmFNOperation::btnOpenCheckClick() { openReceipt(&TDriver::OpenCheck); }
void TfmFNOperation::btnOpenCheckNDS20Click() { openReceipt(&TDriver::OpenCheckNDS20); }
void TfmFNOperation::btnFNOpenCorrectionReceiptClick() { openReceipt(&TDriver::FNOpenCheckCorrection); }
void TfmFNOperation::btnFNOpenCorrectionReceiptNDS20Click() { openReceipt(&TDriver::FNOpenCheckCorrectionNDS20); }

// Sets every item property on the driver from the page; the quantity text goes through CheckIntStr
// before StrToFloat converts it, even when the fractional box has disabled it.
void TfmFNOperation::SetItemParams(TDriver& d)
{
    d.setTaxValueEnabled(chbTaxValue->isChecked());
    d.setSumm1Enabled(chkSumm1EnabledPosition->isChecked());
    // Unlike an opening, an item sends the position plus one, so "Расход" at position 2 sends 3.
    d.setCheckType(cbCheckType->currentIndex() + 1);
    CheckIntStr(edtQuantity->text(), R("Количество"));
    d.setTaxValue(GetSumm(edtTaxValue->text(), QStringLiteral("TaxValue")));
    d.setTax1(cbTax1->currentIndex() + 1);
    d.setSumm1(GetSumm(edtSumm1Position->text(), QStringLiteral("Summ1")));
    d.setPaymentTypeSign(cbPaymentTypeSign->currentIndex() + 1);
    d.setPaymentItemSign(ItemCode(cbPaymentItemSign));
    // The status goes out only while its list is enabled, that is for item signs 30 to 33; every
    // other sign sends 0.
    d.setProductAssignedStatus(cbProductAssignedStatus->isEnabled() ? ItemCode(cbProductAssignedStatus) : 0);
    d.setDepartment(cbDepartment->currentIndex());
    d.setPrice(GetSumm(edtPrice->text(), QStringLiteral("Price")));
    d.setQuantity(StrToFloat(edtQuantity));
    d.setStringForPrinting(edtName->text());
    d.setMeasureUnit(ItemCode(cbMeasureUnit));
    d.setDivisionalQuantity(chkDivisionalQuantity->isChecked());
    // The numerator and denominator are sent as text together with the flag, whether the flag is
    // set or not.
    d.setNumerator(edtNumerator->text());
    d.setDenominator(edtDenominator->text());
}

void TfmFNOperation::btnFNOperationClick()
{
    OperationScope scope(this);
    memoClear(memResult);
    TDriver& d = Driver();
    SetItemParams(d);
    d.FNOperation();
}

void TfmFNOperation::btnFNOperationAgentClick()
{
    OperationScope scope(this);
    memoClear(memResult);
    TDriver& d = Driver();
    SetItemParams(d);
    // Check ends the press on a nonzero result, so a refused item sends no agent tags.
    Check(d.FNOperation());
    // The agent page is looked up through the owning container; if it is missing, the error is
    // raised after the item has already been added.
    TfmFNAgent* agent = Owner() ? Owner()->PageByClass<TfmFNAgent>() : nullptr;
    if (!agent)
        throw UserError(QStringLiteral("Cannot find Agent page"));
    // The item-level forms, whatever the agent page's own choice.
    agent->SendAgentSignPosition();
    agent->SendAgentDataPosition();
    agent->SendSupplierINN();
    agent->SendSupplierDataPosition();
}

// Payments 1, 2 and 14 to 16 come from the page and 3 to 13 from the dialog, followed by ten VAT
// sums, the add-taxes flag, rounding, tax system and text, and then FNCloseCheckEx.
void TfmFNOperation::btnFNCloseCheckExClick()
{
    OperationScope scope(this);
    memoClear(memResult);
    // Taken first, so that FSumm holds the dialog's current sums when the loop below sends them.
    UpdateExPayments();
    TDriver& d = Driver();
    d.setSumm1(GetSumm(edtSumm1->text(), QStringLiteral("Summ1")));
    d.setSumm2(GetSumm(edtSumm2->text(), QStringLiteral("Summ2")));
    for (int n = 3; n <= 13; ++n)
        setSumm(d, n, FSumm[size_t(n)]);
    d.setSumm14(GetSumm(edtSumm14->text(), QStringLiteral("Summ14")));
    d.setSumm15(GetSumm(edtSumm15->text(), QStringLiteral("Summ15")));
    d.setSumm16(GetSumm(edtSumm16->text(), QStringLiteral("Summ16")));
    using kelvane::Prop;
    // Prop::TaxValue1 to TaxValue10 are paired by index with edtTaxValues; a bad field is named
    // TaxValue1 to TaxValue10 in its error.
    static constexpr Prop kTaxes[10] = {Prop::TaxValue1, Prop::TaxValue2, Prop::TaxValue3, Prop::TaxValue4,
                                        Prop::TaxValue5, Prop::TaxValue6, Prop::TaxValue7, Prop::TaxValue8,
                                        Prop::TaxValue9, Prop::TaxValue10};
    for (size_t i = 0; i < 10; ++i)
        d.set(kTaxes[i],
              kelvane::DriverVariant(GetSumm(edtTaxValues[i]->text(), QStringLiteral("TaxValue%1").arg(i + 1))));
    d.setAddTaxesEnabled(chkAddTaxes->isChecked());
    d.setRoundingSumm(StrToInt(edtRoundingSumm));
    // The chosen code is sent, so "УСНД" sends 2.
    d.setTaxType(ItemCode(cbTaxSystem));
    d.setStringForPrinting(edtStringForPrint->text());
    if (d.FNCloseCheckEx() != 0)
        return; // the result panel shows the failure
    // Reached only when the close returned 0; the change is formatted by the driver's own
    // AmountToStr.
    memoAdd(memResult, R("Сдача: ") + d.AmountToStr(d.Change()));
    memoAdd(memResult, R("№ ФД : ") + unsignedText(d.DocumentNumber()));
    memoAdd(memResult, R("ФП   : ") + unsignedText(d.FiscalSign()));
}

void TfmFNOperation::btnFNGetClearableSummClick()
{
    OperationScope scope(this);
    memoClear(memResult);
    TDriver& d = Driver();
    Check(d.FNGetNonClearableSumm());
    // The four non-clearable sums come back in Summ1 to Summ4 and are shown with CurrToStr, not
    // AmountToStr.
    memoAdd(memResult, R("Сумма 1: ") + CurrToStr(d.Summ1()));
    memoAdd(memResult, R("Сумма 2: ") + CurrToStr(d.Summ2()));
    memoAdd(memResult, R("Сумма 3: ") + CurrToStr(d.Summ3()));
    memoAdd(memResult, R("Сумма 4: ") + CurrToStr(d.Summ4()));
}

void TfmFNOperation::btnSubtotalClick()
{
    OperationScope scope(this);
    memoClear(memResult);
    TDriver& d = Driver();
    Check(d.CheckSubTotal());
    // The subtotal comes back in Summ1.
    memoAdd(memResult, R("Подытог чека: ") + d.AmountToStr(d.Summ1()));
}

// Shared by cash income and outcome: Summ1 is checked with CheckIntStr, then sent. Unlike most
// handlers, this one leaves memResult as it is.
void TfmFNOperation::cashOperation(int32_t (TDriver::*method)())
{
    OperationScope scope(this);
    CheckIntStr(edtSumm1->text(), R("Сумма 1"));
    TDriver& d = Driver();
    d.setSumm1(GetSumm(edtSumm1->text(), QStringLiteral("Summ1")));
    (d.*method)();
}

void TfmFNOperation::btnCashIncomeClick() { cashOperation(&TDriver::CashIncome); }
void TfmFNOperation::btnCashOutcomeClick() { cashOperation(&TDriver::CashOutcome); }

void TfmFNOperation::btnContinuePrintClick()
{
    OperationScope scope(this);
    Driver().ContinuePrint();
}

void TfmFNOperation::btnRepeatDocumentClick()
{
    OperationScope scope(this);
    Driver().RepeatDocument();
}

void TfmFNOperation::btnCancelCheckClick()
{
    OperationScope scope(this);
    memoClear(memResult);
    TDriver& d = Driver();
    d.SysAdminCancelCheck();
    // After the cancel, OperationBlockFirstString is set back to 0.
    d.setOperationBlockFirstString(0);
}

// Only shows the dialog; its sums reach the driver at the next extended close, through
// UpdateExPayments.
void TfmFNOperation::btnSummExClick() { dialogs::exec(ExPaymentsDialog(window())); }
