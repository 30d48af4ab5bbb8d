// Area: correction receipts of the fiscal-data format 1.05 made in the fiscal storage in one step.
// FNBeginCorrectionReceipt begins the correction in the storage (FNCurrentDocument 0x14), which
// then takes the tags FNSendTag sends (the basis: 1179, 1178, ...); FNBuildCorrectionReceipt (the
// old form: one sum and the calculation sign in CheckType) and FNBuildCorrectionReceipt2 (payments
// by kind, VAT sums, correction type, calculation sign, taxation system) build it as a fiscal
// document of the archive (type 31) with the begun document's tags, and answer its receipt
// number in the session, its document number and fiscal sign. A build without a begun correction
// is refused by the storage (2); a refused input leaves the correction begun.
#include "platform/emulator/areas.h"

#include "platform/emulator/area_receipts.h"
#include "platform/emulator/area_registers.h"
#include "platform/emulator/emulated_device.h"
#include "platform/emulator/emulator_codes.h"
#include "platform/emulator/fiscal_model.h"
#include "platform/emulator/method_table.h"

#include <iterator>
#include <utility>

namespace emu {

using kelvane::Currency;
using kelvane::Method;
using kelvane::Prop;

namespace {

// The payment kinds of the full form in the archive's payments (index 0 is type 1): cash,
// electronic, prepayment (14), credit (15), counter provision (16).
constexpr std::pair<Prop, size_t> kPayments[] = {
    {Prop::Summ2, 0}, {Prop::Summ3, 1}, {Prop::Summ4, 13}, {Prop::Summ5, 14}, {Prop::Summ6, 15}};
// The VAT sums by rate (index 0 is rate 1): 22%, 10%, 0%, none, 22/122, 10/110; then 5%, 7%,
// 5/105, 7/107 when AddTaxesEnabled.
constexpr Prop kTaxes[] = {Prop::Summ7,  Prop::Summ8,  Prop::Summ9,  Prop::Summ10, Prop::Summ11,
                           Prop::Summ12, Prop::Summ17, Prop::Summ18, Prop::Summ19, Prop::Summ20};
constexpr size_t kBaseTaxes = 6;

bool singleTaxSystemBit(int taxType)
{
    return taxType == 1 || taxType == 2 || taxType == 4 || taxType == 8 || taxType == 16 || taxType == 32;
}

int32_t invalid(CallContext& ctx, const QString& what) { return ctx.fail(codes::kInvalidValue, what); }

int32_t fnBeginCorrectionReceipt(CallContext& ctx)
{
    EmulatedDevice& d = ctx.device();
    if (!d.fsPresent)
        return refuse(ctx, codes::kFnFailure);
    if (!storageWorking(d) || d.storageDocument.isOpen() || d.document.isOpen() || !d.session.isOpen())
        return refuse(ctx, codes::kFnWrongState);
    d.storageDocument.begin(fncurrent::kCorrectionReceipt);
    return codes::kOk;
}

// The receipts of the session so far, this one included: the receipt's number in the session.
int receiptsInSession(EmulatedDevice& d, int session)
{
    int receipts = 0;
    for (const auto& [number, doc] : d.archive().documents())
        receipts += doc.isReceipt() && doc.sessionNumber == session ? 1 : 0;
    return receipts;
}

// The refusal of a build: no storage, or no correction begun in it; 0 when it may go on.
int32_t buildRefused(CallContext& ctx)
{
    EmulatedDevice& d = ctx.device();
    if (!d.fsPresent)
        return refuse(ctx, codes::kFnFailure);
    if (d.storageDocument.kind() != fncurrent::kCorrectionReceipt || !storageWorking(d))
        return refuse(ctx, codes::kFnWrongState);
    return codes::kOk;
}

// Builds the begun correction as the archive's document; `correction` carries the inputs.
int32_t buildCorrection(CallContext& ctx, FiscalDocument correction)
{
    EmulatedDevice& d = ctx.device();
    if (!validAmount(correction.summ))
        return invalid(ctx, QStringLiteral("Неверная сумма расчета"));
    for (const Currency& p : correction.payments)
        if (!validAmount(p))
            return invalid(ctx, QStringLiteral("Неверная сумма оплаты"));
    for (const Currency& t : correction.taxes)
        if (!validAmount(t))
            return invalid(ctx, QStringLiteral("Неверная сумма налога"));
    if (!d.sensors.receiptRibbonPresent)
        return codes::kNoReceiptPaper;

    correction.type = doctype::kCorrectionReceipt;
    correction.sessionNumber = d.session.current();
    correction.tags = d.storageDocument.finish();
    const FiscalDocument& made = d.archive().append(std::move(correction));

    printLine(d, QStringLiteral("КАССОВЫЙ ЧЕК КОРРЕКЦИИ"));
    printLine(d, made.operationType == 1 ? QStringLiteral("КОРРЕКЦИЯ ПРИХОДА") : QStringLiteral("КОРРЕКЦИЯ РАСХОДА"));
    printLine(d, QStringLiteral("ИТОГ =") + amountText(made.summ));
    printLine(d, documentLine(made));

    const int receipt = receiptsInSession(d, made.sessionNumber);
    ctx.setInt(Prop::ReceiptNumber, receipt);
    ctx.addAnswerLe16(uint16_t(receipt));
    answerDocument(ctx, made);
    return codes::kOk;
}

// The old form: the sum in Summ1, the calculation sign (1 or 3) in CheckType.
int32_t fnBuildCorrectionReceipt(CallContext& ctx)
{
    FiscalDocument correction;
    correction.operationType = ctx.getInt(Prop::CheckType);
    correction.summ = ctx.getCurrency(Prop::Summ1);
    ctx.addRequest({uint8_t(correction.operationType)});
    addMoney5Request(ctx, correction.summ);
    if (const int32_t refused = buildRefused(ctx); refused != codes::kOk)
        return refused;
    if (correction.operationType != 1 && correction.operationType != 3)
        return invalid(ctx, QStringLiteral("Неверный признак расчета %1").arg(correction.operationType));
    return buildCorrection(ctx, std::move(correction));
}

// The full form of the fiscal-data format 1.05.
int32_t fnBuildCorrectionReceipt2(CallContext& ctx)
{
    FiscalDocument correction;
    correction.correctionType = ctx.getInt(Prop::CorrectionType);
    correction.operationType = ctx.getInt(Prop::CalculationSign);
    correction.summ = ctx.getCurrency(Prop::Summ1);
    correction.taxType = ctx.getInt(Prop::TaxType);
    ctx.addRequest({uint8_t(correction.correctionType), uint8_t(correction.operationType)});
    addMoney5Request(ctx, correction.summ);
    for (const auto& [prop, index] : kPayments) {
        correction.payments[index] = ctx.getCurrency(prop);
        addMoney5Request(ctx, correction.payments[index]);
    }
    const size_t taxes = ctx.getBool(Prop::AddTaxesEnabled) ? std::size(kTaxes) : kBaseTaxes;
    for (size_t i = 0; i < taxes; ++i) {
        correction.taxes[i] = ctx.getCurrency(kTaxes[i]);
        addMoney5Request(ctx, correction.taxes[i]);
    }
    ctx.addRequest({uint8_t(correction.taxType)});
    if (const int32_t refused = buildRefused(ctx); refused != codes::kOk)
        return refused;
    if (correction.correctionType != 0 && correction.correctionType != 1)
        return invalid(ctx, QStringLiteral("Неверный тип коррекции %1").arg(correction.correctionType));
    if (correction.operationType != 1 && correction.operationType != 3)
        return invalid(ctx, QStringLiteral("Неверный признак расчета %1").arg(correction.operationType));
    if (!singleTaxSystemBit(correction.taxType))
        return invalid(ctx, QStringLiteral("Неверная система налогообложения %1").arg(correction.taxType));
    return buildCorrection(ctx, std::move(correction));
}

} // namespace

void registerCorrectionsArea(MethodTable& t)
{
    t.add(Method::FNBeginCorrectionReceipt, fnBeginCorrectionReceipt, 0xFF36);
    t.add(Method::FNBuildCorrectionReceipt, fnBuildCorrectionReceipt, 0xFF43, printing());
    t.add(Method::FNBuildCorrectionReceipt2, fnBuildCorrectionReceipt2, 0xFF4A, printing());
}

} // namespace emu
