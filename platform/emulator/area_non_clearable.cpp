// Area: the fiscal storage's non-clearable sums (area_non_clearable.h), in short (one total per
// receipt type) and per receipt type (sixteen counters, or the four correction counters).
#include "platform/emulator/area_non_clearable.h"

#include "platform/emulator/areas.h"
#include "platform/emulator/emulator_codes.h"
#include "platform/emulator/method_table.h"

namespace emu {

using kelvane::Currency;
using kelvane::Method;
using kelvane::Prop;

namespace {

// Counters are answered in this order: Summ1 first, and fnGetNonClearableSumm puts its four
// per-type totals into Summ1..Summ4.
constexpr Prop kSumms[NonClearableState::kCounters] = {
    Prop::Summ1, Prop::Summ2,  Prop::Summ3,  Prop::Summ4,  Prop::Summ5,  Prop::Summ6,  Prop::Summ7,  Prop::Summ8,
    Prop::Summ9, Prop::Summ10, Prop::Summ11, Prop::Summ12, Prop::Summ13, Prop::Summ14, Prop::Summ15, Prop::Summ16};

// A CheckType of 5 asks for the correction counters, not a receipt type.
constexpr int kCorrectionType = 5;

Currency plus(Currency a, Currency b) { return Currency::fromRaw(a.raw + b.raw); }

// Each sum is answered as five bytes: the low 32 bits of raw / 100, little-endian, then bits
// 32..39. For example, raw 12345600 answers 123456 in the four bytes and 0 in the fifth.
void answerSumm(CallContext& ctx, int index, Currency value)
{
    ctx.setCurrency(kSumms[index], value);
    ctx.addAnswerLe32(uint32_t(value.raw / 100));
    ctx.addAnswer({uint8_t((value.raw / 100) >> 32)});
}

// The operation of a receipt as its type 1-4; 0 for none.
int receiptType(const FiscalDocument& doc)
{
    // Any other operationType gives 0, so that document adds to no counter.
    return doc.operationType >= 1 && doc.operationType <= NonClearableState::kTypes ? doc.operationType : 0;
}

int32_t fnGetNonClearableSumm(CallContext& ctx)
{
    EmulatedDevice& d = ctx.device();
    if (!d.fsPresent)
        return refuse(ctx, codes::kFnFailure);
    const auto sums = nonClearableSums(d);
    // The sixteen counters of each type are added into one total, answered in type order (sale,
    // return of sale, buy, return of buy).
    for (int t = 0; t < NonClearableState::kTypes; ++t) {
        Currency total;
        for (Currency c : sums[size_t(t)])
            total = plus(total, c);
        answerSumm(ctx, t, total);
    }
    return codes::kOk;
}

int32_t fnGetNonClearableSummEx(CallContext& ctx)
{
    EmulatedDevice& d = ctx.device();
    if (!d.fsPresent)
        return refuse(ctx, codes::kFnFailure);
    const int type = ctx.getInt(Prop::CheckType);
    // An out-of-range type is refused before anything is added to the request.
    if (type < 1 || type > kCorrectionType)
        return codes::kInvalidValue;
    ctx.addRequest({uint8_t(type)});
    // Only the first four of the sixteen answered counters carry the correction sums; the rest
    // answer zero.
    if (type == kCorrectionType) {
        const auto corrections = nonClearableCorrections(d);
        for (int i = 0; i < NonClearableState::kCounters; ++i)
            answerSumm(ctx, i, i < NonClearableState::kTypes ? corrections[size_t(i)] : Currency());
        return codes::kOk;
    }
    const NonClearableState::Counters counters = nonClearableSums(d)[size_t(type - 1)];
    for (int i = 0; i < NonClearableState::kCounters; ++i)
        answerSumm(ctx, i, counters[size_t(i)]);
    return codes::kOk;
}

} // namespace

NonClearableState& nonClearable(EmulatedDevice& device) { return device.state<NonClearableState>(); }

std::array<NonClearableState::Counters, NonClearableState::kTypes> nonClearableSums(EmulatedDevice& device)
{
    // The kept sums are copied, so adding the archive's receipts never changes NonClearableState.
    // Each receipt or form adds only to counter 1 of its type.
    auto sums = nonClearable(device).before;
    for (const FiscalDocument* doc : device.archive().ofType({doctype::kReceipt, doctype::kForm}))
        if (const int t = receiptType(*doc))
            sums[size_t(t - 1)][0] = plus(sums[size_t(t - 1)][0], doc->summ);
    return sums;
}

std::array<Currency, NonClearableState::kTypes> nonClearableCorrections(EmulatedDevice& device)
{
    auto sums = nonClearable(device).correctionsBefore;
    for (const FiscalDocument* doc : device.archive().ofType({doctype::kCorrectionReceipt, doctype::kCorrectionForm}))
        if (const int t = receiptType(*doc))
            sums[size_t(t - 1)] = plus(sums[size_t(t - 1)], doc->summ);
    return sums;
}

void registerNonClearableArea(MethodTable& t)
{
    // The protocol codes here are what area_raw_commands skips: they are above 0xFF, so they are
    // never single-byte commands.
    t.add(Method::FNGetNonClearableSumm, fnGetNonClearableSumm, 0xFFB5);
    t.add(Method::FNGetNonClearableSummEx, fnGetNonClearableSummEx, 0xFFB6);
}

} // namespace emu
