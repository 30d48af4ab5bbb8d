/*
 * Builds the "Чек коррекции (ФФД 1.05)" page. Its buttons begin a correction receipt in the
 * storage, build one with the old single-sum call or with the v2 call and its sixteen sums, or do
 * begin, tags and v2 build in a single press. The v2 path sets its sums from the Sums() table of
 * edits and driver properties, then the correction type, calculation sign and tax system. After a
 * successful build it lists the receipt number, document number and fiscal sign. When pressed
 * separately, the begin and build buttons are left to the user to press in that order; the
 * combined press guards its begun correction with BegunDocument, so a failure cancels it.
 */
#include "tester/pages/fiscal-storage/fmu_fn_operation2.h"

#include "common/errors.h"
#include "common/guard.h"
#include "common/util.h"
#include "driver/kelvane_meta.h"
#include "driver/untdriver.h"
#include "tester/begun_document.h"
#include "tester/page_form.h"
#include "tester/pages/status-print/print_runs.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

#include <utility>

namespace fmuFNOperation2 {

// "Коррекция расхода" at position 1 gives 3 and any other position gives 1, matching the labels'
// leading numbers.
int32_t CalculationSign(int index) { return index == 1 ? 3 : 1; }

// One bit per position: "УСН доход - расход" at 2 gives 1 << 2 = 4. Positions outside 0 to 30 give
// 0, so the shift never reaches the sign bit.
int32_t TaxTypeOf(int index) { return index >= 0 && index < 31 ? int32_t(1) << index : 0; }

} // namespace fmuFNOperation2

using namespace fmuFNOperation2;

TfmFNOperation2::TfmFNOperation2(QWidget* parent) : TPage(parent)
{
    using T = TfmFNOperation2;
    PageForm f(this, "fmFNOperation2", "Чек коррекции (ФФД 1.05)", Texts::Resource);
    // Each field is named edtSumm<number>, keeping the driver's numbering: fields 7 to 12 and 17
    // to 20 exist, but there is no field 13 to 16.
    const auto sum = [&](QLineEdit*& edit, int number, const char* label, int maxLength) {
        edit = f.edit(QStringLiteral("edtSumm%1").arg(number), label, QStringLiteral("0"), {.maxLength = maxLength});
    };
    // The buttons first, wrapping at the tab's width; the sums below them.
    f.flow([&] {
        btnFNBeginCorrectionReceipt =
            f.button("btnFNBeginCorrectionReceipt", "Начать форм. чека коррекции (ФФД 1.05)",
                     QStringLiteral("FNBeginCorrectionReceipt"), &T::btnFNBeginCorrectionReceiptClick);
        btnFNBuildCorrectionReceipt =
            f.button("btnFNBuildCorrectionReceipt", "Сформировать чек коррекции v1 (устаревш.)",
                     QStringLiteral("FNCloseFiscalMode"), &T::btnFNBuildCorrectionReceiptClick);
        btnFNBuildCorrectionReceipt2 =
            f.button("btnFNBuildCorrectionReceipt2", "Сформировать чек коррекции v2 (ФФД 1.05)",
                     QStringLiteral("FNBuildCorrectionReceipt2"), &T::btnFNBuildCorrectionReceipt2Click);
        btnCorrectionReceiptWithTags =
            f.button("btnCorrectionReceiptWithTags", "Сформировать чек коррекции с основанием (ФФД 1.05)", {},
                     &T::btnCorrectionReceiptWithTagsClick);
    });
    f.row([&] {
        f.form(
            [&] {
                cbCorrectionType =
                    f.combo("cbCorrectionType", "Тип коррекции:", {"0. Cамостоятельно ", "1. По предписанию"}, 0);
                cbCalculationSign = f.combo("cbCalculationSign",
                                            "Признак расчета:", {"1. Коррекция прихода", "3. Коррекция расхода"}, 0);
                cbTaxSystem =
                    f.combo("cbTaxSystem",
                            "Сист. налогообл.:", {"Общая", "УСН доход", "УСН доход - расход", "ЕНВД", "ЕСН", "ПСН"}, 0);
                sum(edtSumm1, 1, "Сумма расчета:", 16);
                sum(edtSumm2, 2, "Сумма по чеку нал:", 16);
                sum(edtSumm3, 3, "Сумма по чеку безналичн.:", 16);
                sum(edtSumm4, 4, "Сумма по чеку предопл:", 16);
                sum(edtSumm5, 5, "Сумма по чеку постопл.:", 16);
                sum(edtSumm6, 6, "Сумма по чеку встречн. предост.:", 16);
                edtDocNumber =
                    f.edit("edtDocNumber", "Номер док-та основания:", QStringLiteral("0"), {.maxLength = 32});
                dtpDate = f.date("dtpDate", "Дата док-та основания корр.:", QDate::currentDate());
            },
            1);
        f.form(
            [&] {
                sum(edtSumm7, 7, "Сумма НДС 22%:", 16);
                sum(edtSumm8, 8, "Сумма НДС 10%:", 16);
                sum(edtSumm9, 9, "Сумма расч. по ставке 0%:", 16);
                sum(edtSumm10, 10, "Сумма расч. по чеку без НДС:", 16);
                sum(edtSumm11, 11, "Сумма расч. по расч. ст.22/122:", 16);
                sum(edtSumm12, 12, "Сумма расч. по расч. ст.10/110:", 16);
                sum(edtSumm17, 17, "Сумма НДС 5%", 0);
                sum(edtSumm18, 18, "Сумма НДС 7%", 0);
                sum(edtSumm19, 19, "Сумма  рас. рпл расч. ст. 5/105", 0);
                sum(edtSumm20, 20, "Сумма  рас. рпл расч. ст. 7/107", 0);
            },
            1);
    });
    // The two longest labels of the left column wrap beside their fields.
    for (const char* name : {"lblSumm6", "lblDate"})
        if (auto* l = findChild<QLabel*>(QLatin1String(name)))
            l->setWordWrap(true);
    chkAddTaxes = f.check("chkAddTaxes", "Передавать суммы НДС: 5%, 7%, 5/105, 7/107  ");
    Memo = f.listing("Memo", listing_);
}

// Read from the driver after a build; every caller reaches it only once Check has passed.
void TfmFNOperation2::AddResultLines()
{
    TDriver& d = Driver();
    listing_.AddLine(R("Номер чека"), unsignedText(d.ReceiptNumber()));
    listing_.AddLine(R("Номер ФД"), unsignedText(d.DocumentNumber()));
    listing_.AddLine(R("Фискальный признак"), unsignedText(d.FiscalSign()));
}

void TfmFNOperation2::BeginCorrection() { Check(Driver().FNBeginCorrectionReceipt()); }

void TfmFNOperation2::SendTags()
{
    TDriver& d = Driver();
    // Tag 1179 gets the basis document's number as text, and 1178 gets the basis date.
    d.SendTagStr(1179, edtDocNumber->text());
    d.SendTagUnixTime(1178, kelvane::OleDateTime::fromDate(dtpDate->date())); // at midnight
}

// The sixteen edit-and-property pairs, shared by CheckSums and BuildCorrection2 so that both read
// the same fields under the same names.
std::array<std::pair<QLineEdit*, kelvane::Prop>, 16> TfmFNOperation2::Sums() const
{
    return {{
        {edtSumm1, kelvane::Prop::Summ1},
        {edtSumm2, kelvane::Prop::Summ2},
        {edtSumm3, kelvane::Prop::Summ3},
        {edtSumm4, kelvane::Prop::Summ4},
        {edtSumm5, kelvane::Prop::Summ5},
        {edtSumm6, kelvane::Prop::Summ6},
        {edtSumm7, kelvane::Prop::Summ7},
        {edtSumm8, kelvane::Prop::Summ8},
        {edtSumm9, kelvane::Prop::Summ9},
        {edtSumm10, kelvane::Prop::Summ10},
        {edtSumm11, kelvane::Prop::Summ11},
        {edtSumm12, kelvane::Prop::Summ12},
        {edtSumm17, kelvane::Prop::Summ17},
        {edtSumm18, kelvane::Prop::Summ18},
        {edtSumm19, kelvane::Prop::Summ19},
        {edtSumm20, kelvane::Prop::Summ20},
    }};
}

void TfmFNOperation2::CheckSums() const
{
    // Each sum is parsed and the value thrown away; the property's metadata name labels any error.
    for (const auto& [edit, prop] : Sums())
        GetSumm(edit->text(), QString::fromLatin1(kelvane::info(prop).name));
}

// awaitPrinter, set by the combined press, routes the build through printRuns::WhenFree instead of
// calling it directly.
void TfmFNOperation2::BuildCorrection2(bool awaitPrinter)
{
    TDriver& d = Driver();
    for (const auto& [edit, prop] : Sums())
        d.set(prop, kelvane::DriverVariant(GetSumm(edit->text(), QString::fromLatin1(kelvane::info(prop).name))));
    d.setAddTaxesEnabled(chkAddTaxes->isChecked());
    // The position is sent as the type: 0 means self-made, 1 means by order.
    d.setCorrectionType(cbCorrectionType->currentIndex());
    d.setCalculationSign(CalculationSign(cbCalculationSign->currentIndex()));
    d.setTaxType(TaxTypeOf(cbTaxSystem->currentIndex()));
    Check(awaitPrinter ? printRuns::WhenFree(d, &TDriver::FNBuildCorrectionReceipt2) : d.FNBuildCorrectionReceipt2());
    AddResultLines();
}

void TfmFNOperation2::btnFNBeginCorrectionReceiptClick()
{
    OperationScope scope(this);
    memoClear(Memo);
    BeginCorrection();
}

void TfmFNOperation2::btnFNBuildCorrectionReceiptClick()
{
    OperationScope scope(this);
    memoClear(Memo);
    TDriver& d = Driver();
    d.setSumm1(GetSumm(edtSumm1->text(), QStringLiteral("Summ1")));
    // The v1 build sends only Summ1 and, as CheckType, the calculation sign (1 or 3); no other
    // input is read.
    d.setCheckType(CalculationSign(cbCalculationSign->currentIndex()));
    Check(d.FNBuildCorrectionReceipt());
    AddResultLines();
}

void TfmFNOperation2::btnFNBuildCorrectionReceipt2Click()
{
    OperationScope scope(this);
    memoClear(Memo);
    // Begins nothing itself; it builds on whatever correction the storage already has begun.
    BuildCorrection2(false);
}

void TfmFNOperation2::btnCorrectionReceiptWithTagsClick()
{
    OperationScope scope(this);
    memoClear(Memo);
    // Every sum is read before the correction is begun, so that a mistyped one begins nothing.
    CheckSums();
    BeginCorrection();
    // The correction begun here is built by this press or cancelled in the storage: a refused
    // tag or build (a printer that never finished an earlier print included) leaves nothing
    // begun, and the same press can be made again.
    BegunDocument correction(Driver(), &TDriver::FNCancelDocument);
    SendTags();
    // The build prints the receipt: a printer still at an earlier print is waited out.
    BuildCorrection2(true);
    // Marks the correction as built, so the guard does not call FNCancelDocument when it goes out
    // of scope.
    correction.done();
}
