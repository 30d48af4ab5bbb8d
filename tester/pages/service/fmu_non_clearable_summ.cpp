/*
 * Lists the fiscal storage's non-clearable sums in the page's listing. The short request shows
 * four sums, one per receipt type. The extended request first sets the driver's CheckType, then
 * lists sixteen sums with their total, or only four sums for a correction. The read-all button
 * repeats the extended request for types 1 to 4 into one listing. Every button runs inside an
 * OperationScope, and each request's answer goes through Check before any sum is read.
 */
#include "tester/pages/service/fmu_non_clearable_summ.h"

#include "common/guard.h"
#include "driver/untdriver.h"
#include "tester/page_form.h"
#include "tester/page_helpers.h"

#include <QComboBox>
#include <QPlainTextEdit>
#include <QPushButton>

using kelvane::Currency;

namespace fmuNonClearableSumm {

// The word ends the heading of an extended block: for example, 2 gives "Необн. суммы возврата
// прихода:".
QString CheckTypeToStr(int checkType)
{
    switch (checkType) {
    case 1: return R("прихода");
    case 2: return R("возврата прихода");
    case 3: return R("расхода");
    case 4: return R("возврата расхода");
    case 5: return R("коррекции");
    default: return {};
    }
}

} // namespace fmuNonClearableSumm

using namespace fmuNonClearableSumm;

namespace {

// A correction block has four sums and no total.
constexpr int kCorrection = 5;
// The driver's Summ of the index, from 0.
Currency summAt(int index) { return summ(Driver(), index + 1); }

// 25 dashes, used above each total and after each block of the read-all.
QString separator() { return QString(25, QLatin1Char('-')); }

} // namespace

TfmNonClearableSumm::TfmNonClearableSumm(QWidget* parent) : TPage(parent)
{
    using T = TfmNonClearableSumm;
    PageForm f(this, "fmNonClearableSumm", "Необнуляемые суммы", Texts::Resource);
    // The inputs and the buttons above the listing, which takes the rest of the page.
    f.form([&] {
        // Combo index 0 to 4 becomes CheckType 1 to 5 in btnFNGetNonClearableSummExClick.
        cbCheckType =
            f.combo("cbCheckType", "Тип:", {"Приход", "Возврат прихода", "Расход", "Возврат расхода", "Коррекция"}, 0);
    });
    f.flow([&] {
        btnFNGetNonClearableSumm =
            f.button("btnFNGetNonClearableSumm", "Запрос необнуляемых сумм", {}, &T::btnFNGetNonClearableSummClick);
        btnFNGetNonClearableSummEx = f.button("btnFNGetNonClearableSummEx", "Запрос необнуляемых сумм (расш.)", {},
                                              &T::btnFNGetNonClearableSummExClick);
        btnReadAllNonClearableSumm = f.button("btnReadAllNonClearableSumm", "Запрос всех необн. сумм (расш.)", {},
                                              &T::btnReadAllNonClearableSummClick);
    });
    Memo = f.listing("Memo", ScrollBars::Vertical);
}

void TfmNonClearableSumm::AddSumm(const QString& label, Currency value)
{
    memoAdd(Memo, label + QStringLiteral(": ") + amountText(value));
}

void TfmNonClearableSumm::btnFNGetNonClearableSummClick()
{
    OperationScope scope(this);
    memoClear(Memo);
    Check(Driver().FNGetNonClearableSumm());
    // The labels follow the order of Summ1 to Summ4.
    const char* const labels[] = {"Приход", "Возврат прихода", "Расход", "Возврат расхода"};
    for (int i = 0; i < 4; ++i)
        AddSumm(R(labels[i]), summAt(i));
}

void TfmNonClearableSumm::ReadNonClearableSummEx(int checkType)
{
    TDriver& d = Driver();
    // The request takes no argument, so the type must be set first. The heading reads the type
    // back from the driver after the call.
    d.setCheckType(checkType);
    Check(d.FNGetNonClearableSummEx());
    memoAdd(Memo, R("Необн. суммы") + QLatin1Char(' ') + CheckTypeToStr(d.CheckType()) + QLatin1Char(':'));
    if (checkType == kCorrection) {
        // The labels are padded to one width so that the colons line up.
        const QString labels[] = {
            QStringLiteral("Коррекция прихода         "), QStringLiteral("Коррекция возврата прихода"),
            QStringLiteral("Коррекция расхода         "), QStringLiteral("Коррекция возврата расхода")};
        for (int i = 0; i < 4; ++i)
            AddSumm(labels[i], summAt(i));
        return;
    }
    // The total adds the raw values: raw 100 in Summ1 and raw 250 in Summ2 make 350.
    Currency total;
    for (int i = 0; i < 16; ++i) {
        const Currency value = summAt(i);
        total.raw += value.raw;
        // "Summ1" to "Summ9" are padded to six characters, the width of "Summ10" and of "Total ".
        AddSumm(QStringLiteral("Summ%1").arg(i + 1).leftJustified(6, QLatin1Char(' ')), value);
    }
    memoAdd(Memo, separator());
    AddSumm(QStringLiteral("Total "), total);
}

void TfmNonClearableSumm::btnFNGetNonClearableSummExClick()
{
    OperationScope scope(this);
    memoClear(Memo);
    ReadNonClearableSummEx(cbCheckType->currentIndex() + 1);
}

void TfmNonClearableSumm::btnReadAllNonClearableSummClick()
{
    OperationScope scope(this);
    MemoUpdatesSuspended suspended(Memo);
    memoClear(Memo);
    // Only types 1 to 4 are read here; correction (5) is reached only through the combo.
    for (int type = 1; type <= 4; ++type) {
        ReadNonClearableSummEx(type);
        memoAdd(Memo, separator());
    }
}
