#include "tester/pages/service/fmu_cash_totalizer.h"

#include "common/lang_utils.h"
#include "driver/untdriver.h"
#include "tester/guard.h"
#include "tester/page_helpers.h"

#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>
#include <array>
#include <cmath>

using namespace fmuRegisterListing;

namespace fmuCashTotalizer {

namespace {
// Sorted: membership by binary search.
constexpr std::array<int, 27> kCountRegisters = {4228, 4229, 4230, 4243, 4256, 4269, 4282, 4283, 4285,
                                                 4287, 4289, 4291, 4292, 4293, 4306, 4319, 4332, 4345,
                                                 4346, 4348, 4350, 4352, 4354, 4355, 4357, 4359, 4361};
} // namespace

bool IsCountRegister(int number)
{
    return std::binary_search(kCountRegisters.begin(), kCountRegisters.end(), number);
}

QString CashLine(int number, const QString& name, const QString& value)
{
    return QStringLiteral(" ") + QString::number(number).rightJustified(3, QLatin1Char(' ')) + QLatin1Char('.') +
           name.leftJustified(56, QLatin1Char(' ')) + QStringLiteral(" : ") + value;
}

} // namespace fmuCashTotalizer

using namespace fmuCashTotalizer;

namespace {

QString R(const char* text) { return GetRes(text); }

// The code is read before the description.
[[noreturn]] void AbortWithDriverError(TDriver& d)
{
    const int32_t code = d.ResultCode();
    AbortWithError(code, d.ResultCodeDescription());
}

// The contents rounded to a whole number, halves away from zero.
QString wholeText(kelvane::Currency value)
{
    const int64_t scale = kelvane::Currency::kScale;
    const int64_t units = value.raw >= 0 ? (value.raw + scale / 2) / scale : -((-value.raw + scale / 2) / scale);
    return QString::number(units);
}

} // namespace

TfmCashTotalizer::TfmCashTotalizer(QWidget* parent) : TPage(parent), runner_(this)
{
    setObjectName(QStringLiteral("fmCashTotalizer"));
    setWindowTitle(QStringLiteral("Денежные регистры"));

    auto* layout = new QVBoxLayout(this);
    Memo = makeMemo(this, QStringLiteral("Memo"));
    Memo->setReadOnly(true);
    Memo->setFont(listingFont());
    Memo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    layout->addWidget(Memo, 1);

    auto* buttons = new QHBoxLayout;
    btnReadAll = makeButton(this, QStringLiteral("btnReadAll"), R("Прочитать денежные регистры"));
    btnReadExCashReg = makeButton(this, QStringLiteral("btnReadExCashReg"), R("Прочитать расширенные регистры (К)"));
    btnReadFNCounters =
        makeButton(this, QStringLiteral("btnReadFNCounters"), R("Синхронизировать регистры с счетчиками ФН"));
    btnStop = makeButton(this, QStringLiteral("btnStop"), R("Прервать"));
    btnStop->setEnabled(false);
    // Two rows, so the long captions keep the page narrow.
    buttons->addWidget(btnReadAll);
    buttons->addWidget(btnReadExCashReg);
    buttons->addStretch(1);
    buttons->addWidget(btnStop);
    layout->addLayout(buttons);
    auto* second = new QHBoxLayout;
    second->addWidget(btnReadFNCounters);
    second->addStretch(1);
    layout->addLayout(second);

    runner_.attach(Memo, btnStop);

    connectClick(btnReadAll, this, &TfmCashTotalizer::btnReadAllClick);
    connectClick(btnReadExCashReg, this, &TfmCashTotalizer::btnReadExCashRegClick);
    connectClick(btnReadFNCounters, this, &TfmCashTotalizer::btnReadFNCountersClick);
    connectClick(btnStop, this, &TfmCashTotalizer::btnStopClick);
}

void TfmCashTotalizer::btnStopClick() { runner_.stop(); }

void TfmCashTotalizer::btnReadAllClick()
{
    runner_.run([this] { AddAllRegisters(); });
}

void TfmCashTotalizer::btnReadExCashRegClick()
{
    runner_.run([this] { AddExRegisters(); });
}

void TfmCashTotalizer::btnReadFNCountersClick()
{
    OperationScope scope(this);
    Check(Driver().FNCountersSync());
}

void TfmCashTotalizer::AddAllRegisters()
{
    memoClear(Memo);
    AddCaption(Memo, R(" ДЕНЕЖНЫЕ РЕГИСТРЫ:"));
    TDriver& d = Driver();
    for (int n = 0; n <= 255; ++n) {
        runner_.checkStop();
        d.setRegisterNumber(n);
        if (d.GetCashReg() != 0)
            AbortWithDriverError(d);
        const QString name = d.NameCashReg();
        memoAdd(Memo, CashLine(n, name, d.AmountToStr(d.ContentsOfCashRegister())));
        ListingRunner::processMessages();
    }
}

void TfmCashTotalizer::AddExRegisters()
{
    memoClear(Memo);
    AddCaption(Memo, R(" ДЕНЕЖНЫЕ РЕГИСТРЫ (К):"));
    TDriver& d = Driver();
    for (int n = 4096; n <= 4522; ++n) {
        runner_.checkStop();
        d.setRegisterNumber(n);
        if (d.GetCashRegEx() != 0)
            AbortWithDriverError(d);
        const QString name = d.NameCashRegEx();
        const kelvane::Currency value = d.ContentsOfCashRegister();
        memoAdd(Memo, CashLine(n, name, IsCountRegister(n) ? wholeText(value) : d.AmountToStr(value)));
        ListingRunner::processMessages();
    }
}
