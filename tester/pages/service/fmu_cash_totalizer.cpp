#include "tester/pages/service/fmu_cash_totalizer.h"

#include "common/guard.h"
#include "driver/untdriver.h"
#include "tester/page_form.h"
#include "tester/page_helpers.h"

#include <QPlainTextEdit>
#include <QPushButton>

#include <algorithm>
#include <array>
#include <cmath>

namespace fmuCashTotalizer {

namespace {
// Sorted: membership by binary search.
constexpr std::array<int, 27> kCountRegisters = {4228, 4229, 4230, 4243, 4256, 4269, 4282, 4283, 4285,
                                                 4287, 4289, 4291, 4292, 4293, 4306, 4319, 4332, 4345,
                                                 4346, 4348, 4350, 4352, 4354, 4355, 4357, 4359, 4361};
} // namespace

// Relies on kCountRegisters staying sorted; an entry out of order would make lookups miss.
bool IsCountRegister(int number) { return std::binary_search(kCountRegisters.begin(), kCountRegisters.end(), number); }

} // namespace fmuCashTotalizer

using namespace fmuCashTotalizer;

namespace {

// The contents rounded to a whole number, halves away from zero.
QString wholeText(kelvane::Currency value)
{
    const int64_t scale = kelvane::Currency::kScale;
    // Both signs round their magnitude, so halves go away from zero. If kScale were 100, raw 250
    // gives 3 and raw -250 gives -3, not -2.
    const int64_t units = value.raw >= 0 ? (value.raw + scale / 2) / scale : -((-value.raw + scale / 2) / scale);
    return QString::number(units);
}

} // namespace

TfmCashTotalizer::TfmCashTotalizer(QWidget* parent) : TPage(parent), run_(this)
{
    using T = TfmCashTotalizer;
    PageForm f(this, "fmCashTotalizer", "Денежные регистры", Texts::Resource);
    Memo = f.listing("Memo", ScrollBars::Vertical);
    // Two rows, so the long captions keep the page narrow.
    f.row([&] {
        btnReadAll = f.button("btnReadAll", "Прочитать денежные регистры", {}, &T::btnReadAllClick);
        btnReadExCashReg =
            f.button("btnReadExCashReg", "Прочитать расширенные регистры (К)", {}, &T::btnReadExCashRegClick);
        f.stretch();
        btnStop = f.button("btnStop", "Прервать", {}, &T::btnStopClick);
    });
    f.buttonRow([&] {
        btnReadFNCounters =
            f.button("btnReadFNCounters", "Синхронизировать регистры с счетчиками ФН", {}, &T::btnReadFNCountersClick);
    });
    run_.setStyle({Memo, btnStop});
}

void TfmCashTotalizer::btnStopClick() { run_.stop(); }

void TfmCashTotalizer::btnReadAllClick()
{
    run_.run([this] {
        memoClear(Memo);
        AddRegisterCaption(Memo, R(" ДЕНЕЖНЫЕ РЕГИСТРЫ:"));
        AddCashRegisters(run_, Memo, 0, 255, 56, false);
    });
}

void TfmCashTotalizer::btnReadExCashRegClick()
{
    run_.run([this] {
        memoClear(Memo);
        AddRegisterCaption(Memo, R(" ДЕНЕЖНЫЕ РЕГИСТРЫ (К):"));
        AddCashRegisters(run_, Memo, 4096, 4522, 56, true, [](int n, kelvane::Currency value) {
            // Called with each register number and its value.
            return IsCountRegister(n) ? wholeText(value) : Driver().AmountToStr(value);
        });
    });
}

void TfmCashTotalizer::btnReadFNCountersClick()
{
    OperationScope scope(this);
    Check(Driver().FNCountersSync());
}
