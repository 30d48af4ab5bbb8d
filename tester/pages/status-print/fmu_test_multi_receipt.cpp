/*
 * Runs a long receipt test on the register, shift after shift, and shows the shift count, receipt
 * count and elapsed time in read-only fields. btnStartClick resets FState, seeds FRandom, copies
 * the form into FParams, locks the port and checks the register's state. It then calls PrintDay
 * until the shift limit is reached or the run is stopped. PrintDay calls PrintReceipt for each
 * receipt. PrintReceipt opens a receipt, adds items through PrintReceiptItem, takes the subtotal,
 * sets payment through SetPaymentType and closes the receipt. Most parameters are taken exactly,
 * at random, or cycled by receipt number. FCurrentDocumentNumber follows the fiscal document
 * numbers so that each closed receipt can be looked up.
 */
#include "tester/pages/status-print/fmu_test_multi_receipt.h"

#include "common/util.h"
#include "driver/busy_retry.h"
#include "driver/untdriver.h"
#include "tester/begun_document.h"
#include "tester/page_form.h"
#include "tester/pages/status-print/receipt_runs.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QSpinBox>

#include <algorithm>
#include <climits>
#include <cmath>
#include <optional>

namespace fmuTestMultiReceipt {

// Cycles 1..max by the receipt number; for example, n = 5 and max = 3 gives (4 % 3) + 1 = 2. The
// sum is taken in 64 bits so that n − 1 cannot overflow. When max is below 1, max itself is
// returned, so a cycled department of 0 stays 0.
int32_t GetCycleValue(int32_t n, int32_t max)
{
    if (max < 1)
        return max;
    return int32_t((int64_t(n) - 1) % max + 1);
}

int32_t CheckTypeToOldType(int32_t receiptType)
{
    // Receipt types 1, 2, 3 and 4 map to 0, 2, 1 and 3, the numbering that OpenCheck is given. Any
    // other value also maps to 0.
    switch (receiptType) {
    case 2: return 2;
    case 3: return 1;
    case 4: return 3;
    default: return 0;
    }
}

uint8_t SetSNO(int32_t n)
{
    // For n from 1 to 8 this gives bit n − 1: n = 3 gives 4. Any other n gives 0, and random(5) in
    // PrintReceipt relies on that to produce "none".
    if (n < 1 || n > 8)
        return 0;
    return uint8_t(1u << (n - 1));
}

const CodeList& ItemSigns()
{
    // The list is built on first use and kept for the process. Codes 28 and 29 are absent, so
    // random and cycled choices go by position in the list, not by code.
    static const CodeList list = {{1, R("1. Товар")},
                                  {2, R("2. Подакцизный товар")},
                                  {3, R("3. Работа")},
                                  {4, R("4. Услуга")},
                                  {5, R("5. Ставка азартной игры")},
                                  {6, R("6. Выигрыш азартной игры")},
                                  {7, R("7. Лотерейный билет")},
                                  {8, R("8. Выигрыш лотереи")},
                                  {9, R("9. Предоставление РИД")},
                                  {10, R("10. Платеж")},
                                  {11, R("11. Агентское вознаграждение")},
                                  {12, R("12. Выплата")},
                                  {13, R("13. Иной предмет расчета")},
                                  {14, R("14. Имущественное право")},
                                  {15, R("15. Внереализационный доход")},
                                  {16, R("16. Страховые взносы")},
                                  {17, R("17. Торговый сбор")},
                                  {18, R("18. Курортный сбор")},
                                  {19, R("19. Залог")},
                                  {20, R("20. Расход")},
                                  {21, R("21. Взносы на ОПС ИП")},
                                  {22, R("22. Взносы на ОПС")},
                                  {23, R("23. Взносы на ОМС ИП")},
                                  {24, R("24. Взносы на ОМС")},
                                  {25, R("25. Взносы на ОСС")},
                                  {26, R("26. Платеж казино")},
                                  {27, R("27. Выдача ДС")},
                                  {30, R("30. АТНМ")},
                                  {31, R("31. АТМ")},
                                  {32, R("32. ТНМ")},
                                  {33, R("33. ТМ")}};
    return list;
}

QString ElapsedText(qint64 msecs)
{
    // Negative input counts as zero, and hours are not padded. For example, 3725000 ms is 3725 s,
    // shown as "1:02:05".
    const qint64 seconds = std::max<qint64>(msecs, 0) / 1000;
    const auto twoDigits = [](qint64 n) { return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0')); };
    return QString::number(seconds / 3600) + u':' + twoDigits(seconds / 60 % 60) + u':' + twoDigits(seconds % 60);
}

} // namespace fmuTestMultiReceipt

using namespace fmuTestMultiReceipt;
using namespace receiptruns;
using kelvane::Currency;
using kelvane::Prop;

namespace {

QStringList paymentTypes()
{
    // The items are 16 in all, so the combo index plus one is the payment type, and random(16) + 1
    // in SetPaymentType covers every item.
    QStringList items = {R("1 - наличные"), R("2 - безналичные")};
    for (int n = 3; n <= 13; ++n)
        items << QStringLiteral("%1 - %2").arg(n).arg(R("иной тип оплаты"));
    items << R("14 - аванс") << R("15 - кредит") << R("16 - встречн. предост.");
    return items;
}

} // namespace

TfmTestMultiReceipt::TfmTestMultiReceipt(QWidget* parent) : TPage(parent)
{
    using T = TfmTestMultiReceipt;
    PageForm f(this, "fmTestMultiReceipt", "Тестовые чеки", Texts::Resource);
    // The index chosen in each of these combos is later compared with atRandom and atCycle. Any
    // other index means the exact value.
    const auto applyTypes = [&f](const QString& name) {
        return f.combo(name, QString(), {"Точное значение", "Случайное значение", "Перебирать до"}, 0);
    };
    // The run's buttons and counters first, the parameters under them.
    f.buttonRow([&] {
        btnStart = f.button("btnStart", "Начать", {}, &T::btnStartClick);
        btnStop = f.button("btnStop", "Прервать", {}, &T::btnStopClick);
    });
    f.row([&] {
        f.grid(6, [&] {
            edtDayCount = f.edit("edtDayCount", "Количество смен:", {}, {.readOnly = true});
            edtRecCount = f.edit("edtRecCount", "Количество чеков:", {}, {.readOnly = true});
            edtTimeLeft = f.edit("edtTimeLeft", "Прошло:", {}, {.readOnly = true});
        });
        f.stretch();
    });
    {
        f.group(
            "Параметры",
            [&] {
                f.form([&] {
                    cbReceiptType = f.combo("cbReceiptType",
                                            "Тип чека:", {"приход", "возврат прихода", "расход", "возврат расхода"}, 0);
                    cbReceipTypeApplyType = applyTypes(QStringLiteral("cbReceipTypeApplyType"));
                    QStringList departments;
                    for (int n = 0; n <= 15; ++n)
                        departments << QString::number(n);
                    cbDepartment = f.combo("cbDepartment", "Отдел:", departments, 0);
                    cbDepartmentApplyType = applyTypes(QStringLiteral("cbDepartmentApplyType"));
                    edtQuantity = f.edit("edtQuantity", "Количество:", QStringLiteral("1"));
                    chbRandomQuantity = f.check("chbRandomQuantity", "Случайное количество");
                    edtPrice = f.edit("edtPrice", "Цена:", QStringLiteral("100"));
                    chbRandomPrice = f.check("chbRandomPrice", "Случайная цена");
                    seOperationCount = f.spin("seOperationCount", "Операций в чеке:", 1, 1, INT_MAX);
                    chbRandomOperationCount = f.check("chbRandomOperationCount", "Случайное количество операций");
                    seReceiptCount = f.spin("seReceiptCount", "Количество чеков:", 1, 1, INT_MAX);
                    chbRandomReceiptCount = f.check("chbRandomReceiptCount", "Случайное количество чеков");
                    f.newRow();
                    chbCloseDay = f.check("chbCloseDay", "Закрывать смену");
                    f.newRow();
                    seDayCount = f.spin("seDayCount", "Количество смен:", 1, 1, INT_MAX);
                    chbUnlimitedDayCount = f.check("chbUnlimitedDayCount", "Бесконечное количество смен");
                    cbSNO = f.combo("cbSNO",
                                    "СНО:", {"ОСН", "УСН доход", "УСН доход - расход", "ЕНВД", "ЕСХН", "Патент"}, 0);
                    cbSNOApplyType = applyTypes(QStringLiteral("cbSNOApplyType"));
                    cbPaymentType = f.combo("cbPaymentType", "Тип оплаты:", paymentTypes(), 0);
                    cbPaymentApplyType = applyTypes(QStringLiteral("cbPaymentApplyType"));
                    edtPositionName = f.edit("edtPositionName", "Наименов. позиции:", R("Товар"), {.maxLength = 128});
                    chkPositionAddNumber = f.check("chkPositionAddNumber", "Добавить номер");
                    cbTax = f.combo("cbTax",
                                    "НДС:", {"НДС 20%", "НДС 10%", "НДС 0%", "БЕЗ НДС", "НДС 20/120", "НДС 10/110"}, 0);
                    cbTaxApplyType = applyTypes(QStringLiteral("cbTaxApplyType"));
                    cbItemType =
                        f.combo("cbItemType", "Способ. расч.:",
                                {"1. Предоплата 100%", "2. Частичная предоплата", "3. Аванс", "4. Полный расчет",
                                 "5. Частичный расчет и кредит", "6. Передача в кредит", "7. Оплата кредита"},
                                0);
                    cbItemTypeApplyType = applyTypes(QStringLiteral("cbItemTypeApplyType"));
                    // The combo starts empty; FillCodeList below fills it with the item kinds.
                    cbItemSign = f.combo("cbItemSign", "Предм. расч.", QStringList{}, -1);
                    cbItemSignApplyType = applyTypes(QStringLiteral("cbItemSignApplyType"));
                });
                // Under the fields, so that the labels' column keeps to the labels' width.
                chkGetExchangeStatus = f.check("chkGetExchangeStatus", "Запрашивать док. и статус обмена");
                // The two lists with long items show as much of the chosen item as the page's
                // width leaves, rather than widening the page.
                for (QComboBox* c : {cbItemType, cbItemSign})
                    SetComboNarrow(c, 15);
            },
            QStringLiteral("gbParams"));
    }
    f.stretch();

    // FormCreate: the item kinds with their codes, the first selected; the quantity "1" again.
    FillCodeList(cbItemSign, ItemSigns());
    SetComboDropDownWidth(cbItemSign);
    chkPositionAddNumber->setChecked(true);
    edtQuantity->setText(QStringLiteral("1"));
    for (QComboBox* box : {cbReceipTypeApplyType, cbDepartmentApplyType, cbSNOApplyType, cbPaymentApplyType,
                           cbTaxApplyType, cbItemTypeApplyType, cbItemSignApplyType})
        f.onChange(box, &T::OnUpdatePage);
    // These boxes re-run OnUpdatePage, so the fields they govern are enabled or disabled as soon
    // as a box changes.
    for (QCheckBox* box : {chbRandomQuantity, chbRandomPrice, chbRandomOperationCount, chbRandomReceiptCount,
                           chbCloseDay, chbUnlimitedDayCount})
        f.onChange(box, &T::OnUpdatePage);
    run_.setStyle({nullptr, btnStop});
    // Sets the enabled state once for the default values.
    OnUpdatePage();
}

void TfmTestMultiReceipt::showEvent(QShowEvent* event)
{
    TPage::showEvent(event);
    OnUpdatePage();
}

void TfmTestMultiReceipt::OnUpdatePage()
{
    // A field is disabled only when its value is chosen at random. A cycled field stays enabled
    // because its current value is the upper bound of the cycle.
    const auto notRandom = [](const QComboBox* applyType) { return applyType->currentIndex() != atRandom; };
    cbReceiptType->setEnabled(notRandom(cbReceipTypeApplyType));
    cbDepartment->setEnabled(notRandom(cbDepartmentApplyType));
    cbSNO->setEnabled(notRandom(cbSNOApplyType));
    cbTax->setEnabled(notRandom(cbTaxApplyType));
    cbItemType->setEnabled(notRandom(cbItemTypeApplyType));
    cbItemSign->setEnabled(notRandom(cbItemSignApplyType));
    cbPaymentType->setEnabled(notRandom(cbPaymentApplyType));
    edtQuantity->setEnabled(!chbRandomQuantity->isChecked());
    edtPrice->setEnabled(!chbRandomPrice->isChecked());
    seOperationCount->setEnabled(!chbRandomOperationCount->isChecked());
    seReceiptCount->setEnabled(!chbRandomReceiptCount->isChecked());
    // The shift count matters only when shifts are closed and the count is not unlimited.
    seDayCount->setEnabled(chbCloseDay->isChecked() && !chbUnlimitedDayCount->isChecked());
    chbUnlimitedDayCount->setEnabled(chbCloseDay->isChecked());
}

void TfmTestMultiReceipt::UpdatePage()
{
    // Before the first run StartTime is invalid and the field is empty. During a run Ended is
    // empty, so the time shown is measured up to now.
    if (FState.StartTime.isValid()) {
        const auto end = FState.Ended.value_or(SteadyNow());
        edtTimeLeft->setText(
            ElapsedText(std::chrono::duration_cast<std::chrono::milliseconds>(end - FState.Started).count()));
    } else {
        edtTimeLeft->setText(QString());
    }
    edtDayCount->setText(QString::number(FState.DayCount));
    edtRecCount->setText(QString::number(FState.RecCount));
}

TTestReceiptParams TfmTestMultiReceipt::ReadParams()
{
    TTestReceiptParams p;
    // Receipt type, payment type, tax and item type are the combo index plus one. The department
    // is the index itself, 0 to 15.
    p.ReceiptType = cbReceiptType->currentIndex() + 1;
    p.Department = cbDepartment->currentIndex();
    p.DepartmentApplyType = cbDepartmentApplyType->currentIndex();
    p.Quantity = StrToFloat(edtQuantity);
    p.RandomQuantity = chbRandomQuantity->isChecked();
    p.Price = StrToCurr(edtPrice);
    p.RandomPrice = chbRandomPrice->isChecked();
    p.OperationCount = seOperationCount->value();
    p.RandomOperationCount = chbRandomOperationCount->isChecked();
    p.ReceiptCount = seReceiptCount->value();
    p.RandomReceiptCount = chbRandomReceiptCount->isChecked();
    p.CloseDay = chbCloseDay->isChecked();
    p.DayCount = seDayCount->value();
    p.UnlimitedDayCount = chbUnlimitedDayCount->isChecked();
    p.PaymentApplyType = cbPaymentApplyType->currentIndex();
    p.PaymentType = cbPaymentType->currentIndex() + 1;
    // The tax system is a bit mask: index 2 gives 4. When nothing is selected, index −1 is clamped
    // to 0 and gives bit 1.
    p.SNO = uint8_t(1u << std::max(cbSNO->currentIndex(), 0));
    p.SNOApplyType = cbSNOApplyType->currentIndex();
    p.PositionName = edtPositionName->text();
    p.PositionAddNumber = chkPositionAddNumber->isChecked();
    p.Tax = cbTax->currentIndex() + 1;
    p.TaxApplyType = cbTaxApplyType->currentIndex();
    p.ReceiptTypeApplyType = cbReceipTypeApplyType->currentIndex();
    p.ItemType = cbItemType->currentIndex() + 1;
    p.ItemSign = ItemCode(cbItemSign);
    p.ItemTypeApplyType = cbItemTypeApplyType->currentIndex();
    p.ItemSignApplyType = cbItemSignApplyType->currentIndex();
    return p;
}

// Gives a value from 0 to n − 1; every caller passes n of at least 1.
int32_t TfmTestMultiReceipt::random(int32_t n) { return std::uniform_int_distribution<int32_t>(0, n - 1)(FRandom); }

// Gives a value from 0.0 up to, but not including, 1.0.
double TfmTestMultiReceipt::randomReal() { return std::uniform_real_distribution<double>(0.0, 1.0)(FRandom); }

int32_t TfmTestMultiReceipt::chooseValue(int32_t applyType, int32_t exact, int32_t first, int32_t count,
                                         int32_t receipt)
{
    // A random value runs from first to first + count − 1. A cycled value runs from 1 to exact and
    // ignores first. For example, a cycled department with exact 3 gives 1, 2, 3, 1 for receipts 1
    // to 4, and never 0.
    switch (applyType) {
    case atRandom: return first + random(count);
    case atCycle: return GetCycleValue(receipt, exact);
    default: return exact;
    }
}

int32_t TfmTestMultiReceipt::retried(TDriver& d, int32_t (TDriver::*method)(), int32_t busyCode)
{
    // The call goes through busyretry::WaitWhileBusy with the given busy code and a callback that
    // steps run_.
    return busyretry::WaitWhileBusy([&d, method] { return (d.*method)(); }, busyCode, [this] { run_.step(); });
}

void TfmTestMultiReceipt::btnStopClick() { run_.stop(); }

void TfmTestMultiReceipt::btnStartClick()
{
    run_.run([this] {
        FState.DayCount = 0;
        FState.RecCount = 0;
        FState.StartTime = QDateTime::currentDateTime();
        FState.Started = SteadyNow();
        FState.Ended.reset();
        // However the run ends, its length stays from here on.
        const auto ended = qScopeGuard([this] {
            if (!FState.Ended)
                FState.Ended = SteadyNow();
        });
        // A seedSource, when set, replaces the seed taken from the start time's milliseconds.
        FRandom.seed(seedSource ? seedSource() : uint32_t(FState.StartTime.toMSecsSinceEpoch()));
        FParams = ReadParams();
        // Without closing shifts the run prints exactly one shift. When unlimited, the limit is
        // empty and only "Прервать" ends the loop.
        std::optional<int32_t> dayLimit = 1;
        if (FParams.CloseDay)
            dayLimit = FParams.UnlimitedDayCount ? std::nullopt : std::optional<int32_t>(FParams.DayCount);

        TDriver& d = Driver();
        PortLock lock(d);
        // The counters as the run leaves them, however it ends.
        const auto shown = qScopeGuard([this] {
            FState.Ended = SteadyNow();
            UpdatePage();
        });
        Check(d.GetECRStatus());
        // Mode 4: the session is closed, and the first receipt opens it.
        FSessionOpen = d.ECRMode() != 4;
        // Mode 8 gets SysAdminCancelCheck before the wait for printing.
        if (d.ECRMode() == 8)
            CheckPrinting(run_, [&d] { return d.SysAdminCancelCheck(); });
        CheckPrinting(run_, [&d] { return d.WaitForPrinting(); });
        // The current document number is taken only when exchange status is requested; each closed
        // receipt then adds one to it.
        if (chkGetExchangeStatus->isChecked()) {
            Check(d.FNGetStatus());
            FCurrentDocumentNumber = d.DocumentNumber();
        }
        FState.DayCount = 0;
        for (;;) {
            // The stop check comes before each shift, so a stop between shifts ends the run
            // without printing another.
            run_.checkStop();
            if (dayLimit && FState.DayCount >= *dayLimit)
                break;
            PrintDay(d);
            FState.DayCount += 1;
        }
    });
}

void TfmTestMultiReceipt::PrintDay(TDriver& d)
{
    run_.checkStop();
    // A random count is 1 to 100 receipts per shift.
    const int32_t count = FParams.RandomReceiptCount ? random(100) + 1 : FParams.ReceiptCount;
    for (int32_t i = 1; i <= count; ++i) {
        // A random type is one of the first three, never the return of an expense.
        const int32_t type = chooseValue(FParams.ReceiptTypeApplyType, FParams.ReceiptType, 1, 3, i);
        PrintReceipt(d, i, type);
        FState.RecCount += 1;
        UpdatePage();
        LongRun::processEvents();
    }
    // The shift report is printed with cleaning, so the session is marked closed and the next
    // receipt counts its opening report.
    if (FParams.CloseDay) {
        Check(retried(d, &TDriver::PrintReportWithCleaning, busyretry::kPrinterBusy));
        FCurrentDocumentNumber += 1; // the shift report is a fiscal document
        FSessionOpen = false;
    }
    CheckPrinting(run_, [&d] { return d.WaitForPrinting(); });
}

void TfmTestMultiReceipt::PrintReceipt(TDriver& d, int32_t receipt, int32_t receiptType)
{
    // OpenCheck takes the old numbering. Each item later sets the receipt type itself, 1 to 4.
    d.setCheckType(CheckTypeToOldType(receiptType));
    CheckPrinting(run_, [&d] { return d.OpenCheck(); });
    // A receipt the run does not close (a refusal, "Прервать") is cancelled, not left open.
    BegunDocument opened(d, &TDriver::SysAdminCancelCheck);
    if (!FSessionOpen) {
        // The register opened the session first: its report is a fiscal document too.
        FCurrentDocumentNumber += 1;
        FSessionOpen = true;
    }
    // A random count is 1 to 20 items per receipt.
    const int32_t items = FParams.RandomOperationCount ? random(20) + 1 : FParams.OperationCount;
    for (int32_t j = 1; j <= items; ++j) {
        run_.checkStop();
        PrintReceiptItem(d, j, receipt, receiptType);
    }
    d.setStringForPrinting(QStringLiteral("%1 #%2 ").arg(R("Чек"), QString::number(receipt)));
    Check(retried(d, &TDriver::CheckSubTotal, busyretry::kPrinterBusy));
    // Must follow CheckSubTotal, because SetPaymentType reads the subtotal from Summ1.
    SetPaymentType(d, receipt);

    // The per-item taxes and the tax values are cleared before closing, so values set on items do
    // not carry over into the close.
    d.setTax1(0);
    d.setTax2(0);
    d.setTax3(0);
    d.setTax4(0);
    d.setRoundingSumm(0);
    static constexpr Prop kTaxValues[10] = {Prop::TaxValue1, Prop::TaxValue2, Prop::TaxValue3, Prop::TaxValue4,
                                            Prop::TaxValue5, Prop::TaxValue6, Prop::TaxValue7, Prop::TaxValue8,
                                            Prop::TaxValue9, Prop::TaxValue10};
    for (Prop p : kTaxValues)
        d.set(p, kelvane::DriverVariant(Currency{}));
    d.setDiscountOnCheck(0);
    switch (FParams.SNOApplyType) {
    case atRandom: d.setTaxType(SetSNO(random(5))); break; // none or one of the first four
    // The cycle's bound is the selected tax system. For example, index 2 cycles receipts through
    // 1, 2, 3, which give bits 1, 2, 4.
    case atCycle: d.setTaxType(SetSNO(GetCycleValue(receipt, cbSNO->currentIndex() + 1))); break;
    default: d.setTaxType(FParams.SNO); break;
    }
    // Closing waits on the storage busy code; the other calls wait on the printer busy code.
    Check(retried(d, &TDriver::FNCloseCheckEx, busyretry::kStorageBusy));
    // Only after a successful close is the receipt kept instead of cancelled.
    opened.done();

    if (chkGetExchangeStatus->isChecked()) {
        FCurrentDocumentNumber += 1;
        // The closed receipt is looked up by its expected number, which depends on every earlier
        // increment being right.
        d.setDocumentNumber(FCurrentDocumentNumber);
        Check(d.FNFindDocument());
        Check(d.FNGetInfoExchangeStatus());
    }
    CheckPrinting(run_, [&d] { return d.WaitForPrinting(); });
}

void TfmTestMultiReceipt::SetPaymentType(TDriver& d, int32_t receipt)
{
    static constexpr Prop kSumms[20] = {Prop::Summ1,  Prop::Summ2,  Prop::Summ3,  Prop::Summ4,  Prop::Summ5,
                                        Prop::Summ6,  Prop::Summ7,  Prop::Summ8,  Prop::Summ9,  Prop::Summ10,
                                        Prop::Summ11, Prop::Summ12, Prop::Summ13, Prop::Summ14, Prop::Summ15,
                                        Prop::Summ16, Prop::Summ17, Prop::Summ18, Prop::Summ19, Prop::Summ20};
    // The subtotal is in Summ1 until the sums are cleared.
    const Currency subtotal = d.Summ1();
    // Every sum is cleared so that the whole subtotal lands in exactly one payment type.
    for (Prop p : kSumms)
        d.set(p, kelvane::DriverVariant(Currency{}));
    // The exact type is read from the combo at this moment, while the cycle's bound is the type
    // read at the start of the run.
    int32_t type = cbPaymentType->currentIndex() + 1;
    if (FParams.PaymentApplyType == atRandom)
        type = random(16) + 1;
    else if (FParams.PaymentApplyType == atCycle)
        type = GetCycleValue(receipt, FParams.PaymentType);
    // For example, type 14 puts the whole subtotal into Summ14.
    if (type >= 1 && type <= 20)
        d.set(kSumms[type - 1], kelvane::DriverVariant(subtotal));
}

void TfmTestMultiReceipt::PrintReceiptItem(TDriver& d, int32_t item, int32_t receipt, int32_t receiptType)
{
    // The random factor is in [1, 1001) before scaling: a draw of 0.25 gives 251, or raw 2510000.
    if (FParams.RandomPrice)
        d.setPrice(Currency::fromRaw(std::llround((randomReal() * 1000 + 1) * 10000)));
    else
        d.setPrice(FParams.Price);
    // A random quantity is in [1, 11).
    d.setQuantity(FParams.RandomQuantity ? randomReal() * 10 + 1 : FParams.Quantity);
    d.setDepartment(chooseValue(FParams.DepartmentApplyType, FParams.Department, 0, 16, receipt));
    d.setTax1(chooseValue(FParams.TaxApplyType, FParams.Tax, 1, 6, receipt));
    d.setPaymentTypeSign(chooseValue(FParams.ItemTypeApplyType, FParams.ItemType, 1, 7, receipt));
    const CodeList& signs = ItemSigns();
    switch (FParams.ItemSignApplyType) {
    case atRandom: d.setPaymentItemSign(signs[size_t(random(int32_t(signs.size())))].code); break;
    case atCycle: {
        // Cycles over list positions. For example, combo index 3 gives positions 0 to 3, codes 1
        // to 4. With no selection the bound is 0, so the index is −1 and the code is 0.
        const int32_t index = GetCycleValue(receipt, cbItemSign->currentIndex() + 1) - 1;
        d.setPaymentItemSign(index >= 0 && index < int32_t(signs.size()) ? signs[size_t(index)].code : 0);
        break;
    }
    default: d.setPaymentItemSign(FParams.ItemSign); break;
    }
    d.setTax2(0);
    d.setTax3(0);
    d.setTax4(0);
    d.setSumm1(Currency{});
    d.setSumm2(Currency{});
    // A random bar code is a number from 0 to 1234567889.
    d.setBarCode(QString::number(random(1234567890)));
    d.setSumm1Enabled(false);
    d.setTaxValueEnabled(false);
    // Items take the type in its own numbering, 1 to 4, unlike the open.
    d.setCheckType(receiptType);
    const QString name = FParams.PositionAddNumber
                             ? QStringLiteral("%1 %2").arg(QString::number(item), FParams.PositionName)
                             : FParams.PositionName;
    // The number prefix can make the name longer than the field's 128 characters, so the name is
    // cut here again.
    d.setStringForPrinting(name.left(128));
    Check(retried(d, &TDriver::FNOperation, busyretry::kPrinterBusy));
    LongRun::processEvents();
}
