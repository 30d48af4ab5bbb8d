// Area: the receipt commands of the older protocol. The four item operations (sale, buy and
// their returns) open a receipt of their type when none is open; storno, discount, charge and
// their stornos work inside the open receipt; the excise operation registers or cancels an
// excise item; four closings (plain, with the check value of the journal's record, extended to
// sixteen payments, with absolute discount and charge); the operator's cancellation.
#include "platform/emulator/area_receipts.h"

#include "platform/emulator/areas.h"
#include "platform/emulator/emulated_device.h"
#include "platform/emulator/emulator_codes.h"
#include "platform/emulator/method_table.h"

#include <cmath>

namespace emu {

using kelvane::Currency;
using kelvane::Method;
using kelvane::Prop;

namespace {

constexpr int kTaxGroups = 6;
constexpr int kStornoOffset = 16; // OperationType 16-19: the storno of types 0-3

// The inputs every item operation shares: price, quantity, department, tax groups, text.
int32_t readItem(CallContext& ctx, ReceiptLine& line)
{
    static constexpr Prop kTaxes[4] = {Prop::Tax1, Prop::Tax2, Prop::Tax3, Prop::Tax4};
    line.price = ctx.getCurrency(Prop::Price);
    line.department = ctx.getInt(Prop::Department);
    addMoney5Request(ctx, line.price);
    for (size_t i = 0; i < 4; ++i)
        line.taxGroups[i] = ctx.getInt(kTaxes[i]);
    line.name = ctx.getString(Prop::StringForPrinting);
    ctx.addRequest({uint8_t(line.department)});
    if (line.department < 0 || line.department > kReceiptDepartments)
        return ctx.fail(codes::kInvalidValue, QStringLiteral("Неверный номер отдела %1").arg(line.department));
    for (int group : line.taxGroups)
        if (group < 0 || group > kTaxGroups)
            return ctx.fail(codes::kInvalidValue, QStringLiteral("Неверная налоговая группа %1").arg(group));
    if (!validAmount(line.price))
        return ctx.fail(codes::kInvalidValue, QStringLiteral("Неверная цена"));
    return codes::kOk;
}

int32_t readQuantity(CallContext& ctx, ReceiptLine& line)
{
    line.quantity = ctx.getDouble(Prop::Quantity);
    if (!(line.quantity > 0) || !std::isfinite(line.quantity))
        return ctx.fail(codes::kInvalidValue, QStringLiteral("Неверное количество"));
    if (!lineAmount(line.price, line.quantity, line.summ))
        return codes::kInvalidValue;
    return codes::kOk;
}

// An item of the type: into the open receipt of that type, or into a new one.
int32_t registerItem(CallContext& ctx, int type, ReceiptLine line)
{
    EmulatedDevice& d = ctx.device();
    if (d.document.isOpen()) {
        if (d.document.type() != type)
            return ctx.fail(codes::kNotInThisMode, QStringLiteral("Открыт чек другого типа"));
        if (const int32_t refused = receiptStepRefused(ctx); refused != codes::kOk)
            return refused;
    } else if (const int32_t code = openReceipt(ctx, type); code != codes::kOk) {
        return code;
    }
    line.operation = operationOfType(type);
    return addReceiptLine(ctx, std::move(line));
}

int32_t itemOperation(CallContext& ctx, int type)
{
    ReceiptLine line;
    if (const int32_t code = readItem(ctx, line); code != codes::kOk)
        return code;
    if (const int32_t code = readQuantity(ctx, line); code != codes::kOk)
        return code;
    return registerItem(ctx, type, std::move(line));
}

int32_t sale(CallContext& ctx) { return itemOperation(ctx, 0); }
int32_t buy(CallContext& ctx) { return itemOperation(ctx, 1); }
int32_t returnSale(CallContext& ctx) { return itemOperation(ctx, 2); }
int32_t returnBuy(CallContext& ctx) { return itemOperation(ctx, 3); }
// The exact sale: a sale whose amount the register takes from price and quantity as given.
int32_t saleEx(CallContext& ctx) { return itemOperation(ctx, 0); }

// The sum of the open receipt's lines of these kinds (their own amounts, unsigned).
Currency linesOf(const EmulatedDevice& d, ReceiptLine::Kind kind, ReceiptLine::Kind reversal)
{
    Currency total;
    for (const ReceiptLine& line : d.document.lines()) {
        if (line.kind == kind)
            total.raw += line.summ.raw;
        else if (line.kind == reversal)
            total.raw -= line.summ.raw;
    }
    return total;
}

// A line inside the open receipt that takes away from it: it must not take more than there is.
int32_t reducingLine(CallContext& ctx, ReceiptLine line, Currency available)
{
    EmulatedDevice& d = ctx.device();
    if (line.summ.raw == 0 || !validAmount(line.summ))
        return ctx.fail(codes::kInvalidValue, QStringLiteral("Неверная сумма"));
    if (available < line.summ)
        return ctx.fail(codes::kInvalidValue, QStringLiteral("Сумма больше итога чека"));
    line.operation = operationOfType(d.document.type());
    return addReceiptLine(ctx, std::move(line));
}

// Storno of an item: price times quantity taken back from the receipt.
int32_t storno(CallContext& ctx)
{
    ReceiptLine line;
    line.kind = ReceiptLine::Kind::Storno;
    if (const int32_t code = readItem(ctx, line); code != codes::kOk)
        return code;
    if (const int32_t code = readQuantity(ctx, line); code != codes::kOk)
        return code;
    if (const int32_t refused = receiptStepRefused(ctx); refused != codes::kOk)
        return refused;
    return reducingLine(ctx, std::move(line), ctx.device().document.total());
}

// Discounts and charges (and their stornos) of the amount in Summ1.
int32_t adjustment(CallContext& ctx, ReceiptLine::Kind kind)
{
    ReceiptLine line;
    line.kind = kind;
    if (const int32_t code = readItem(ctx, line); code != codes::kOk)
        return code;
    line.summ = ctx.getCurrency(Prop::Summ1);
    line.quantity = 1;
    if (const int32_t refused = receiptStepRefused(ctx); refused != codes::kOk)
        return refused;
    const EmulatedDevice& d = ctx.device();
    using K = ReceiptLine::Kind;
    switch (kind) {
    case K::Discount: return reducingLine(ctx, std::move(line), ctx.device().document.total());
    case K::StornoDiscount: return reducingLine(ctx, std::move(line), linesOf(d, K::Discount, K::StornoDiscount));
    case K::StornoCharge: return reducingLine(ctx, std::move(line), linesOf(d, K::Charge, K::StornoCharge));
    default: break;
    }
    if (line.summ.raw == 0 || !validAmount(line.summ))
        return ctx.fail(codes::kInvalidValue, QStringLiteral("Неверная сумма"));
    line.operation = operationOfType(d.document.type());
    return addReceiptLine(ctx, std::move(line));
}

int32_t discount(CallContext& ctx) { return adjustment(ctx, ReceiptLine::Kind::Discount); }
int32_t charge(CallContext& ctx) { return adjustment(ctx, ReceiptLine::Kind::Charge); }
int32_t stornoDiscount(CallContext& ctx) { return adjustment(ctx, ReceiptLine::Kind::StornoDiscount); }
int32_t stornoCharge(CallContext& ctx) { return adjustment(ctx, ReceiptLine::Kind::StornoCharge); }

// An excise item (OperationType 0-3, one piece at Price) or its storno (16-19).
int32_t excisableOperation(CallContext& ctx)
{
    ReceiptLine line;
    const int operation = ctx.getInt(Prop::OperationType);
    line.exciseCode = ctx.getInt(Prop::ExciseCode);
    line.barcode = ctx.getString(Prop::BarCode);
    ctx.addRequest({uint8_t(operation)});
    if (const int32_t code = readItem(ctx, line); code != codes::kOk)
        return code;
    const bool reversal = operation >= kStornoOffset;
    const int type = reversal ? operation - kStornoOffset : operation;
    if (type < 0 || type > 3 || line.exciseCode < 0)
        return ctx.fail(codes::kInvalidValue, QStringLiteral("Неверный тип операции %1").arg(operation));
    line.summ = line.price;
    if (!reversal)
        return registerItem(ctx, type, std::move(line));
    if (const int32_t refused = receiptStepRefused(ctx); refused != codes::kOk)
        return refused;
    if (ctx.device().document.type() != type)
        return ctx.fail(codes::kNotInThisMode, QStringLiteral("Открыт чек другого типа"));
    line.kind = ReceiptLine::Kind::Storno;
    return reducingLine(ctx, std::move(line), ctx.device().document.total());
}

// --- Closings.

// Summ1-Summ4 and the discount on the whole receipt in percent (below 100).
int32_t readClosing(CallContext& ctx, Closing& closing, int payments)
{
    static constexpr Prop kSumms[16] = {
        Prop::Summ1, Prop::Summ2,  Prop::Summ3,  Prop::Summ4,  Prop::Summ5,  Prop::Summ6,  Prop::Summ7,  Prop::Summ8,
        Prop::Summ9, Prop::Summ10, Prop::Summ11, Prop::Summ12, Prop::Summ13, Prop::Summ14, Prop::Summ15, Prop::Summ16};
    for (int i = 0; i < payments; ++i) {
        closing.payments[size_t(i)] = ctx.getCurrency(kSumms[i]);
        addMoney5Request(ctx, closing.payments[size_t(i)]);
    }
    const double percent = ctx.getDouble(Prop::DiscountOnCheck);
    if (!(percent >= 0 && percent < 100))
        return ctx.fail(codes::kInvalidValue, QStringLiteral("Неверная скидка на чек"));
    if (const int32_t refused = receiptStepRefused(ctx); refused != codes::kOk)
        return refused;
    const long double kopecks = (long double)(ctx.device().document.total().raw / 100) * percent / 100;
    closing.discount = Currency::fromRaw(int64_t(std::llround(kopecks)) * 100);
    return codes::kOk;
}

int32_t closeWith(CallContext& ctx, int payments, bool withText)
{
    Closing closing;
    if (const int32_t code = readClosing(ctx, closing, payments); code != codes::kOk)
        return code;
    if (withText)
        closing.text = ctx.getString(Prop::StringForPrinting);
    return closeReceipt(ctx, closing);
}

int32_t closeCheck(CallContext& ctx) { return closeWith(ctx, 4, true); }
int32_t closeCheckEx(CallContext& ctx) { return closeWith(ctx, 16, true); }

// The closing that answers the journal's record: its number and check value in KPKStr.
int32_t closeCheckWithKPK(CallContext& ctx)
{
    const int32_t code = closeWith(ctx, 4, true);
    if (code != codes::kOk)
        return code;
    const int32_t number = ctx.getInt(Prop::DocumentNumber);
    const uint32_t check = (uint32_t(number) * 2654435761u) % 1000000u;
    ctx.setInt(Prop::KPKNumber, number);
    ctx.setString(Prop::KPKStr,
                  QStringLiteral("%1 #%2").arg(number, 8, 10, QLatin1Char('0')).arg(check, 6, 10, QLatin1Char('0')));
    return codes::kOk;
}

// The closing with an absolute discount and charge besides the percentage; no text.
int32_t closeCheckBel(CallContext& ctx)
{
    Closing closing;
    if (const int32_t code = readClosing(ctx, closing, 4); code != codes::kOk)
        return code;
    const Currency discount = ctx.getCurrency(Prop::DiscountValue);
    const Currency charge = ctx.getCurrency(Prop::ChargeValue);
    if (!validAmount(discount) || !validAmount(charge))
        return ctx.fail(codes::kInvalidValue, QStringLiteral("Неверная сумма скидки или надбавки"));
    closing.discount.raw += discount.raw;
    closing.charge = charge;
    return closeReceipt(ctx, closing);
}

// The operator's cancellation of the open receipt: a document of the register alone.
int32_t cancelCheck(CallContext& ctx)
{
    EmulatedDevice& d = ctx.device();
    if (const Outcome cancelled = d.document.cancel(); !cancelled.ok())
        return ctx.fail(cancelled.code);
    printLine(d, QStringLiteral("ЧЕК АННУЛИРОВАН"));
    return codes::kOk;
}

} // namespace

void registerLegacyReceiptsArea(MethodTable& t)
{
    t.add(Method::Sale, sale, 0x80, printing());
    t.add(Method::Buy, buy, 0x81, printing());
    t.add(Method::ReturnSale, returnSale, 0x82, printing());
    t.add(Method::ReturnBuy, returnBuy, 0x83, printing());
    t.add(Method::Storno, storno, 0x84, printing());
    t.add(Method::Discount, discount, 0x86, printing());
    t.add(Method::Charge, charge, 0x87, printing());
    t.add(Method::StornoDiscount, stornoDiscount, 0x8A, printing());
    t.add(Method::StornoCharge, stornoCharge, 0x8B, printing());
    t.add(Method::SaleEx, saleEx, 0xFF0D, printing());
    t.add(Method::ExcisableOperation, excisableOperation, 0xFF66, printing());
    t.add(Method::CloseCheck, closeCheck, 0x85, printing());
    t.add(Method::CloseCheckWithKPK, closeCheckWithKPK, 0x85,
          printing({.sharedCommand = "the receipt-close command (CloseCheck), answering the control code"}));
    t.add(Method::CloseCheckEx, closeCheckEx, 0x8E, printing());
    t.add(Method::CloseCheckBel, closeCheckBel, 0x85,
          printing({.sharedCommand = "the receipt-close command (CloseCheck) of the Belarusian model"}));
    t.add(Method::CancelCheck, cancelCheck, 0x88, printing());
}

} // namespace emu
