// Area: receipts of the fiscal-data formats 1.05 to 1.2 and what goes around any receipt.
// Opening a receipt or a correction receipt (also "with VAT 20"), an item with its calculation
// attributes (FNOperation), the extended closing with sixteen payments, ten VAT sums, rounding
// and taxation system (FNCloseCheckEx), the subtotal, cash in and out, the non-clearable sums,
// the copy of the last document and continued printing. The receipt itself is the fiscal
// model's open document; the shared steps (area_receipts.h) serve the older protocol too.
#include "platform/emulator/area_receipts.h"

#include "platform/emulator/area_fiscal_storage.h"
#include "platform/emulator/area_marking.h"
#include "platform/emulator/area_registers.h"
#include "platform/emulator/area_wares.h"
#include "platform/emulator/areas.h"
#include "platform/emulator/emulated_device.h"
#include "platform/emulator/emulator_codes.h"
#include "platform/emulator/method_table.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <iterator>

namespace emu {

using kelvane::Currency;
using kelvane::Method;
using kelvane::Prop;

namespace {

// Rounding is whole kopecks taken off the receipt's total; closeReceipt refuses anything outside 0
// to 99, so 35 lowers a total of 100.00 to 99.65.
constexpr int kMaxRounding = 99;
// The register's largest amount: 10^12 kopecks.
constexpr long double kMaxKopecks = 1e12L;
// The same limit in raw Currency units, where raw / 100 is kopecks, so 10^12 kopecks is 10^14 raw;
// validAmount checks every price, sum, VAT and payment against it.
constexpr int64_t kMaxAmountRaw = int64_t(1e12) * 100;

// Every step that prints checks this sensor first and answers codes::kNoReceiptPaper without
// changing the document when the ribbon is absent.
bool receiptPaper(const EmulatedDevice& d) { return d.sensors.receiptRibbonPresent; }

// The money register of a department's turnover and its count: kind (receipt type) by
// department 1-16; department 0 counts in the first.
size_t departmentRegister(int type, int department)
{
    // Registers are laid out kReceiptDepartments per receipt type. For example type 2, department
    // 5 gives 2 * kReceiptDepartments + 4; departments 0 and 1 both give offset 0 within their
    // type.
    return size_t(type * kReceiptDepartments + std::max(department, 1) - 1);
}

// The payment registers: per receipt type the columns cash, electronic, prepayment, credit.
size_t paymentRegister(int type, int paymentType)
{
    // Only Summ1 (payment 1) goes to the cash column, 14 to prepayment and 15 to credit; payments
    // 2 to 13 and 16 all share column 1.
    int column = 1; // electronic and every other kind
    if (paymentType == 1)
        column = 0;
    else if (paymentType == 14)
        column = 2;
    else if (paymentType == 15)
        column = 3;
    // Four columns per type from cash register 64: type 1 paid by prepayment (14) lands in 64 + 4
    // + 2 = 70. These are r.cash indices, while kReceiptCounts below is also 64 but indexes
    // r.operations, so the two do not overlap.
    return size_t(64 + type * 4 + column);
}

// Discounts and charges each take four cash registers, one per receipt type 0 to 3 (80 to 83 and
// 84 to 87).
constexpr size_t kDiscounts = 80;
constexpr size_t kCharges = 84;
// Drawer cash is a single running register; 242 and 243 accumulate only the session's cash-in and
// cash-out amounts.
constexpr size_t kCashInDrawer = 241;
constexpr size_t kCashInSession = 242;
constexpr size_t kCashOutSession = 243;
// Indices into r.operations: the receipt count per type from 64, and the counts of cash-in and
// cash-out documents.
constexpr size_t kReceiptCounts = 64;
constexpr size_t kCashInCount = 153;
constexpr size_t kCashOutCount = 154;

// Cash comes into the drawer on a sale and on the return of a buy, and goes out otherwise.
bool cashComesIn(int type) { return type == 0 || type == 3; }

// Plain raw addition with no limit check; callers keep amounts within validAmount before they get
// here.
void addTo(Currency& reg, Currency amount) { reg.raw += amount.raw; }

// The registers a closed receipt moves: its lines by department, its discounts and charges, its
// payments, the cash in the drawer and the count of receipts of its type.
void countReceipt(RegistersState& r, int type, const std::vector<ReceiptLine>& lines, const Closing& closing,
                  Currency change)
{
    // Items and stornos move the department's turnover by the line's signed sum, and its operation
    // count by +1 or -1.
    for (const ReceiptLine& line : lines) {
        switch (line.kind) {
        case ReceiptLine::Kind::Item:
        case ReceiptLine::Kind::Storno: {
            const size_t n = departmentRegister(type, line.department);
            addTo(r.cash[n], line.signedSumm());
            r.operations[n] += line.kind == ReceiptLine::Kind::Item ? 1 : -1;
            break;
        }
        // Discount lines are added with their signed sum negated, while charge lines are added as
        // they are.
        case ReceiptLine::Kind::Discount:
        case ReceiptLine::Kind::StornoDiscount:
            addTo(r.cash[kDiscounts + size_t(type)], Currency::fromRaw(-line.signedSumm().raw));
            break;
        case ReceiptLine::Kind::Charge:
        case ReceiptLine::Kind::StornoCharge: addTo(r.cash[kCharges + size_t(type)], line.signedSumm()); break;
        }
    }
    // The closing's own discount and charge go to the same per-type registers as the discount and
    // charge lines.
    addTo(r.cash[kDiscounts + size_t(type)], closing.discount);
    addTo(r.cash[kCharges + size_t(type)], closing.charge);
    // Payment index p is payment type p + 1. Change comes off the cash payment only: cash 1000.00
    // with change 150.00 puts 850.00 in the cash column.
    for (int p = 0; p < 16; ++p) {
        Currency paid = closing.payments[size_t(p)];
        if (p == 0)
            paid.raw -= change.raw;
        addTo(r.cash[paymentRegister(type, p + 1)], paid);
    }
    // The drawer gets the net cash: added for a sale or a return of a buy, subtracted for a buy or
    // a return of a sale.
    const Currency cash = Currency::fromRaw(closing.payments[0].raw - change.raw);
    addTo(r.cash[kCashInDrawer], cashComesIn(type) ? cash : Currency::fromRaw(-cash.raw));
    r.operations[kReceiptCounts + size_t(type)] += 1;
    // The session total sums the lines' signed sums only, without the closing's discount, charge
    // or rounding.
    Currency total;
    for (const ReceiptLine& line : lines)
        total.raw += line.signedSumm().raw;
    addTo(r.ex(RegistersState::kExSessionTotals + type), total);
    // 10000 raw is 1.00 as an amount, so each receipt raises this register by one whole unit.
    r.ex(RegistersState::kExSessionCounts[size_t(type)]).raw += 10000; // a count, kept as a whole amount
}

// The goods registers a closed receipt moves: each item of a ware's name adds to that ware's
// receipt register (this receipt's) and session register of the receipt's type.
void countWares(EmulatedDevice& d, int type, const std::vector<ReceiptLine>& lines)
{
    // Every known ware is visited, including wares missing from this receipt.
    for (auto& [code, ware] : wares(d).items) {
        Currency sold;
        for (const ReceiptLine& line : lines)
            if ((line.kind == ReceiptLine::Kind::Item || line.kind == ReceiptLine::Kind::Storno) &&
                QStringView(line.name).trimmed() == ware.name)
                sold.raw += line.signedSumm().raw;
        // The per-receipt register is overwritten, so a ware that is not on this receipt drops to
        // zero. The session register at 4 + type keeps accumulating.
        ware.registers[size_t(type)] = sold;
        addTo(ware.registers[size_t(4 + type)], sold);
    }
}

// The VAT of an amount at a rate of the list (1 22%, 2 10%, 3 0%, 4 none, 5 22/122, 6 10/110,
// 7 5%, 8 7%, 9 5/105, 10 7/107): the part of the amount that is tax, in kopecks.
Currency vatOf(Currency amount, int rate)
{
    // Each non-zero rate is treated as tax included in the amount. For 122.00 at rate 1 (or 5):
    // 12200 * 22 / 122 = 2200 kopecks.
    static constexpr int kPercent[] = {22, 10, 0, 0, 22, 10, 5, 7, 5, 7};
    // Rates 3 and 4, and any rate outside 1 to 10, give no tax.
    if (rate < 1 || rate > int(std::size(kPercent)) || kPercent[rate - 1] == 0)
        return {};
    // Sub-kopeck raw digits are dropped before dividing, and llround rounds halves away from zero.
    const long double kopecks = (long double)(amount.raw / 100) * kPercent[rate - 1] / (100 + kPercent[rate - 1]);
    return Currency::fromRaw(int64_t(std::llround(kopecks)) * 100);
}

// The VAT sums of a receipt by rate: those of its items, unless the closing gives a sum.
std::array<Currency, 10> receiptTaxes(const std::vector<ReceiptLine>& lines, const Closing& closing)
{
    std::array<Currency, 10> taxes{};
    for (const ReceiptLine& line : lines) {
        if (line.tax < 1 || line.tax > 10)
            continue;
        // A line with a negative signed sum, such as a storno, subtracts its VAT from its rate.
        const int64_t sign = line.signedSumm().raw < 0 ? -1 : 1;
        taxes[size_t(line.tax - 1)].raw += sign * line.taxValue.raw;
    }
    // A non-zero sum passed with the closing replaces the whole rate's computed sum; zero keeps
    // the items' sum.
    for (size_t i = 0; i < taxes.size(); ++i)
        if (closing.taxes[i].raw != 0)
            taxes[i] = closing.taxes[i];
    return taxes;
}

// --- Handlers of the fiscal-data formats.

int32_t openAs(CallContext& ctx, ReceiptKind kind)
{
    const int type = ctx.getInt(Prop::CheckType);
    // The request byte is recorded before the range check, so a refused call still shows it. A
    // negative type is truncated, for example -1 becomes 0xFF.
    ctx.addRequest({uint8_t(type)});
    if (type < 0 || type > 3)
        return ctx.fail(codes::kInvalidValue, QStringLiteral("Неверный тип чека %1").arg(type));
    return openReceipt(ctx, type, kind);
}

// The first flag of ReceiptKind marks a correction receipt (openReceipt prints its title from it);
// the NDS20 variants set the second flag.
int32_t openCheck(CallContext& ctx) { return openAs(ctx, {}); }
int32_t openCheckNDS20(CallContext& ctx) { return openAs(ctx, {false, true}); }
int32_t fnOpenCheckCorrection(CallContext& ctx) { return openAs(ctx, {true, false}); }
int32_t fnOpenCheckCorrectionNDS20(CallContext& ctx) { return openAs(ctx, {true, true}); }

bool isKnownMeasureUnit(int unit)
{
    static constexpr int kUnits[] = {0,  10, 11, 12, 20, 21, 22, 30, 31, 32, 40, 41,
                                     42, 50, 51, 70, 71, 72, 73, 80, 81, 82, 83, 255};
    // Linear search of the fixed list; 0 and 255 are accepted along with the listed codes.
    return std::find(std::begin(kUnits), std::end(kUnits), unit) != std::end(kUnits);
}

bool isKnownItemSign(int sign) { return (sign >= 1 && sign <= 27) || (sign >= 30 && sign <= 33); }
bool isKnownStatus(int status) { return (status >= 0 && status <= 6) || status == 255; }

// A positive whole number of decimal digits; 0 when the text is none.
int64_t fractionPart(const QString& text)
{
    // At most nine digits fit without overflow. A sign, a space or an empty text gives 0, and
    // fnOperation refuses 0.
    if (text.isEmpty() || text.size() > 9)
        return 0;
    for (QChar c : text)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return 0;
    return text.toLongLong();
}

// An item: the calculation sign must agree with the receipt's type; the lists' codes must be
// known; a fractional quantity needs a proper fraction of whole numbers.
// The longest name of an item the fiscal data take (tag 1030).
constexpr qsizetype kItemNameLimit = 128;

int32_t fnOperation(CallContext& ctx)
{
    // All properties are read before any check, so the request always holds the operation byte and
    // the 5-byte price even when the call is refused.
    ReceiptLine line;
    line.operation = ctx.getInt(Prop::CheckType);
    line.quantity = ctx.getDouble(Prop::Quantity);
    line.price = ctx.getCurrency(Prop::Price);
    line.tax = ctx.getInt(Prop::Tax1);
    line.department = ctx.getInt(Prop::Department);
    line.paymentTypeSign = ctx.getInt(Prop::PaymentTypeSign);
    line.paymentItemSign = ctx.getInt(Prop::PaymentItemSign);
    line.productAssignedStatus = ctx.getInt(Prop::ProductAssignedStatus);
    line.measureUnit = ctx.getInt(Prop::MeasureUnit);
    line.name = ctx.getString(Prop::StringForPrinting);
    line.divisional = ctx.getBool(Prop::DivisionalQuantity);
    line.numerator = ctx.getString(Prop::Numerator);
    line.denominator = ctx.getString(Prop::Denominator);
    ctx.addRequest({uint8_t(line.operation)});
    addMoney5Request(ctx, line.price);

    EmulatedDevice& d = ctx.device();
    // The receipt must be open with paper present before the item's fields are judged.
    if (const int32_t refused = receiptStepRefused(ctx); refused != codes::kOk)
        return refused;
    // The calculation sign must be the receipt type's operation: a buy receipt (type 1) takes only
    // operation 3.
    if (line.operation != operationOfType(d.document.type()))
        return ctx.fail(codes::kInvalidValue, QStringLiteral("Признак расчета не соответствует типу чека"));
    if (line.tax < 1 || line.tax > 10)
        return ctx.fail(codes::kInvalidValue, QStringLiteral("Неверная ставка НДС %1").arg(line.tax));
    if (line.paymentTypeSign < 1 || line.paymentTypeSign > 7)
        return ctx.fail(codes::kInvalidValue, QStringLiteral("Неверный признак способа расчета"));
    if (!isKnownItemSign(line.paymentItemSign))
        return ctx.fail(codes::kInvalidValue, QStringLiteral("Неверный признак предмета расчета"));
    if (!isKnownStatus(line.productAssignedStatus))
        return ctx.fail(codes::kInvalidValue, QStringLiteral("Неверный планируемый статус товара"));
    // Department 0 is accepted and counts in department 1 (see departmentRegister).
    if (line.department < 0 || line.department > kReceiptDepartments)
        return ctx.fail(codes::kInvalidValue, QStringLiteral("Неверный номер отдела %1").arg(line.department));
    if (!isKnownMeasureUnit(line.measureUnit))
        return ctx.fail(codes::kInvalidValue, QStringLiteral("Неверная мера количества %1").arg(line.measureUnit));
    // This refusal returns the code without a message.
    if (!validAmount(line.price))
        return codes::kInvalidValue;
    // The size is counted in UTF-16 units of the QString.
    if (line.name.size() > kItemNameLimit)
        return ctx.fail(codes::kInvalidValue,
                        QStringLiteral("Наименование предмета расчета длиннее %1 символов").arg(kItemNameLimit));

    long double quantity = line.quantity;
    // A divisional quantity takes its value from numerator / denominator, for example "1" and "3"
    // give 0.333…, and is never above 1. line.quantity keeps the Quantity property, and only the
    // sum uses the fraction.
    if (line.divisional) {
        const int64_t numerator = fractionPart(line.numerator);
        const int64_t denominator = fractionPart(line.denominator);
        if (numerator == 0 || denominator == 0 || numerator > denominator)
            return ctx.fail(codes::kInvalidValue, QStringLiteral("Неверное дробное количество"));
        quantity = (long double)numerator / (long double)denominator;
    } else if (!(line.quantity > 0) || !std::isfinite(line.quantity)) {
        return ctx.fail(codes::kInvalidValue, QStringLiteral("Неверное количество"));
    }
    // An explicit Summ1 replaces price times quantity. Otherwise 10.00 at quantity 2.5 gives 2500
    // kopecks.
    if (ctx.getBool(Prop::Summ1Enabled))
        line.summ = ctx.getCurrency(Prop::Summ1);
    else if (!lineAmount(line.price, quantity, line.summ))
        return codes::kInvalidValue;
    // Without an explicit TaxValue the line's VAT is derived from its sum and rate through vatOf.
    line.taxValue = ctx.getBool(Prop::TaxValueEnabled) ? ctx.getCurrency(Prop::TaxValue) : vatOf(line.summ, line.tax);
    // Checked after deriving, because an explicit Summ1 or TaxValue can be negative or beyond the
    // limit.
    if (!validAmount(line.summ) || !validAmount(line.taxValue))
        return codes::kInvalidValue;
    const int32_t added = addReceiptLine(ctx, std::move(line));
    // The marking bookkeeping advances only for a line the document actually accepted.
    if (added == codes::kOk)
        markingItemAdded(d);
    return added;
}

bool singleTaxSystemBit(int taxType)
{
    // Exactly one of the six taxation-system bits: 3 (two bits) and 0 are refused.
    return taxType == 1 || taxType == 2 || taxType == 4 || taxType == 8 || taxType == 16 || taxType == 32;
}

int32_t fnCloseCheckEx(CallContext& ctx)
{
    static constexpr Prop kSumms[16] = {
        Prop::Summ1, Prop::Summ2,  Prop::Summ3,  Prop::Summ4,  Prop::Summ5,  Prop::Summ6,  Prop::Summ7,  Prop::Summ8,
        Prop::Summ9, Prop::Summ10, Prop::Summ11, Prop::Summ12, Prop::Summ13, Prop::Summ14, Prop::Summ15, Prop::Summ16};
    static constexpr Prop kTaxes[10] = {Prop::TaxValue1, Prop::TaxValue2, Prop::TaxValue3, Prop::TaxValue4,
                                        Prop::TaxValue5, Prop::TaxValue6, Prop::TaxValue7, Prop::TaxValue8,
                                        Prop::TaxValue9, Prop::TaxValue10};
    Closing closing;
    // Each of the 16 payments adds 5 bytes to the request in order, so the request carries 80
    // payment bytes before the rounding and taxation bytes.
    for (size_t i = 0; i < 16; ++i) {
        closing.payments[i] = ctx.getCurrency(kSumms[i]);
        addMoney5Request(ctx, closing.payments[i]);
    }
    // VAT 5%, 7%, 5/105 and 7/107 are passed only when asked to.
    const size_t taxes = ctx.getBool(Prop::AddTaxesEnabled) ? 10 : 6;
    // Entries 7 to 10 stay zero unless AddTaxesEnabled is set, and receiptTaxes then keeps the
    // items' own sums for those rates.
    for (size_t i = 0; i < taxes; ++i)
        closing.taxes[i] = ctx.getCurrency(kTaxes[i]);
    closing.rounding = ctx.getInt(Prop::RoundingSumm);
    closing.taxSystem = ctx.getInt(Prop::TaxType);
    closing.text = ctx.getString(Prop::StringForPrinting);
    // Both values are truncated to a byte for the request only; closeReceipt range-checks the real
    // rounding.
    ctx.addRequest({uint8_t(closing.rounding), uint8_t(closing.taxSystem)});
    // The refusal comes after the request is built, so refused calls still record their bytes.
    if (const int32_t refused = receiptStepRefused(ctx); refused != codes::kOk)
        return refused;
    if (!singleTaxSystemBit(closing.taxSystem))
        return ctx.fail(codes::kInvalidValue,
                        QStringLiteral("Неверная система налогообложения %1").arg(closing.taxSystem));
    // The discount and charge of the Closing stay at their defaults here; closeReceipt does the
    // remaining checks.
    return closeReceipt(ctx, closing);
}

int32_t checkSubTotal(CallContext& ctx)
{
    if (const int32_t refused = receiptStepRefused(ctx); refused != codes::kOk)
        return refused;
    // The document's running total, before the closing's discount, charge or rounding; it is
    // returned both as Summ1 and as 5 answer bytes.
    const Currency total = ctx.device().document.total();
    ctx.setCurrency(Prop::Summ1, total);
    addMoney5Answer(ctx, total);
    return codes::kOk;
}

// Cash in and out: a document of the register alone outside a receipt.
int32_t cashOperation(CallContext& ctx, bool in)
{
    const Currency amount = ctx.getCurrency(Prop::Summ1);
    // Recorded before any check, like the other handlers.
    addMoney5Request(ctx, amount);
    EmulatedDevice& d = ctx.device();
    if (d.document.isOpen())
        return ctx.fail(codes::kNotInThisMode);
    // A zero amount is refused as well as a negative or oversized one.
    if (amount.raw == 0 || !validAmount(amount))
        return ctx.fail(codes::kInvalidValue, QStringLiteral("Неверная сумма"));
    RegistersState& r = d.state<RegistersState>();
    // Cash out cannot exceed the drawer; this check comes before the paper check, so no cash wins
    // over no paper.
    if (!in && r.cash[kCashInDrawer] < amount)
        return codes::kNoCash;
    if (!receiptPaper(d))
        return codes::kNoReceiptPaper;
    // The document is registered before any register moves, so a refused registration leaves the
    // registers unchanged.
    if (const Outcome made = d.document.registerDocument(); !made.ok())
        return ctx.fail(made.code);
    // The drawer moves by the signed amount, while the session cash-in or cash-out register always
    // grows by the plain amount.
    addTo(r.cash[kCashInDrawer], in ? amount : Currency::fromRaw(-amount.raw));
    addTo(r.cash[in ? kCashInSession : kCashOutSession], amount);
    r.operations[in ? kCashInCount : kCashOutCount] += 1;
    printLine(d, in ? QStringLiteral("ВНЕСЕНИЕ") : QStringLiteral("ВЫПЛАТА"));
    printLine(d, amountLine(u"=", amount));
    ctx.setInt(Prop::DocumentNumber, d.documentCounter.last());
    // The answer carries only the low 16 bits of the document number.
    ctx.addAnswerLe16(uint16_t(d.documentCounter.last()));
    return codes::kOk;
}

int32_t cashIncome(CallContext& ctx) { return cashOperation(ctx, true); }
int32_t cashOutcome(CallContext& ctx) { return cashOperation(ctx, false); }

// The copy of the last document; not inside an open one.
int32_t repeatDocument(CallContext& ctx)
{
    EmulatedDevice& d = ctx.device();
    if (d.document.isOpen())
        return ctx.fail(codes::kNotInThisMode);
    if (!receiptPaper(d))
        return codes::kNoReceiptPaper;
    // Only a copy header and the last document's number are printed; nothing is stored and no
    // register moves.
    printLine(d, QStringLiteral("КОПИЯ"));
    printLine(d, QStringLiteral("ДОКУМЕНТ № %1").arg(d.documentCounter.last()));
    return codes::kOk;
}

// Printing goes on after a pause; the register has nothing held back.
} // namespace

// --- The shared steps.

bool validAmount(Currency amount) { return amount.raw >= 0 && amount.raw <= kMaxAmountRaw; }

QByteArray money5(Currency amount)
{
    // Sub-kopeck digits are dropped. Five bytes, little-endian: 1234.56 is 123456 kopecks =
    // 0x01E240, sent as 40 E2 01 00 00. Five bytes reach 2^40 − 1, above the 10^12-kopeck limit.
    const uint64_t kopecks = uint64_t(amount.raw / 100);
    QByteArray bytes;
    for (int i = 0; i < 5; ++i)
        bytes.append(char((kopecks >> (8 * i)) & 0xFF));
    return bytes;
}

void addMoney5Request(CallContext& ctx, Currency amount)
{
    // The same five little-endian kopeck bytes as money5, appended to the request.
    const auto k = uint64_t(amount.raw / 100);
    ctx.addRequest({uint8_t(k), uint8_t(k >> 8), uint8_t(k >> 16), uint8_t(k >> 24), uint8_t(k >> 32)});
}

void addMoney5Answer(CallContext& ctx, Currency amount)
{
    // The same encoding, appended to the answer.
    const auto k = uint64_t(amount.raw / 100);
    ctx.addAnswer({uint8_t(k), uint8_t(k >> 8), uint8_t(k >> 16), uint8_t(k >> 24), uint8_t(k >> 32)});
}

int operationOfType(int type)
{
    // Receipt types 0 to 3 (sale, buy, return of sale, return of buy) map to the calculation signs
    // 1, 3, 2, 4, so buy and return of sale cross over.
    switch (type) {
    case 0: return 1;
    case 1: return 3;
    case 2: return 2;
    case 3: return 4;
    default: return -1;
    }
}

int typeOfOperation(int operation)
{
    // The inverse found by search; an unknown operation gives -1.
    for (int type = 0; type < 4; ++type)
        if (operationOfType(type) == operation)
            return type;
    return -1;
}

void printLine(EmulatedDevice& d, QString text)
{
    // One paper line per call goes to the device's printer.
    PaperLine line;
    line.text = std::move(text);
    d.print(std::move(line));
}

QString documentLine(const FiscalDocument& doc)
{
    // Written at once: every receipt ends with it.
    char number[12];
    char sign[12];
    // Both numbers are written as decimal digits into 12-char buffers, giving for example "ФД: 123
    // ФП: 456789".
    const qsizetype numberSize = std::to_chars(number, number + sizeof number, doc.number).ptr - number;
    const qsizetype signSize = std::to_chars(sign, sign + sizeof sign, doc.fiscalSign).ptr - sign;
    static constexpr QStringView kNumber = u"ФД: ";
    static constexpr QStringView kSign = u" ФП: ";
    QString line;
    // Reserved up front so the four appends need no reallocation.
    line.reserve(kNumber.size() + numberSize + kSign.size() + signSize);
    line.append(kNumber);
    line.append(QLatin1String(number, numberSize));
    line.append(kSign);
    line.append(QLatin1String(sign, signSize));
    return line;
}

int32_t openReceipt(CallContext& ctx, int type, ReceiptKind kind)
{
    EmulatedDevice& d = ctx.device();
    // Refused inside an open document, and also while a date change is pending.
    if (d.document.isOpen() || d.pendingDate)
        return ctx.fail(codes::kNotInThisMode);
    // With a storage present it must be working and free of its own open document; without a
    // storage this check is skipped.
    if (d.fsPresent && (!storageWorking(d) || d.storageDocument.isOpen()))
        return refuse(ctx, codes::kFnWrongState);
    // ECR mode 3 answers session-expired here, where the older OpenCheck of the receipt-basics
    // area answers kNotInThisMode.
    if (d.ecrMode() == 3)
        return codes::kSessionExpired;
    if (!receiptPaper(d))
        return codes::kNoReceiptPaper;
    // A closed session is opened by the receipt itself, and its refusal is passed back unchanged.
    if (!d.session.isOpen())
        if (const int32_t code = openSession(ctx); code != codes::kOk)
            return code;
    if (const int32_t code = d.document.open(type, kind); code != codes::kOk)
        return ctx.fail(code);
    // The title is printed only after the document has accepted the open.
    printLine(d, kind.correction ? QStringLiteral("КАССОВЫЙ ЧЕК КОРРЕКЦИИ") : QStringLiteral("КАССОВЫЙ ЧЕК"));
    return codes::kOk;
}

// The shared precondition for every in-receipt step: an open document, then paper, in that order.
int32_t receiptStepRefused(CallContext& ctx)
{
    EmulatedDevice& d = ctx.device();
    if (!d.document.isOpen())
        return ctx.fail(codes::kNotInThisMode);
    if (!receiptPaper(d))
        return codes::kNoReceiptPaper;
    return codes::kOk;
}

bool lineAmount(Currency price, long double quantity, Currency& amount)
{
    // Price kopecks times quantity, rounded to a whole kopeck: 33 kopecks × 0.333333 = 10.99999,
    // giving 11 kopecks. Infinity, NaN and anything over 10^12 kopecks are refused.
    const long double kopecks = (long double)(price.raw / 100) * quantity;
    if (!std::isfinite(kopecks) || std::fabs(kopecks) > kMaxKopecks)
        return false;
    amount = Currency::fromRaw(int64_t(std::llround(kopecks)) * 100);
    return true;
}

// A quantity as the line prints it (six significant digits); a whole one below a million has no
// exponent and is written at once.
QString quantityText(double quantity)
{
    // 3.0 prints as "3". Fractions, and wholes of a million or more, go through arg's default
    // floating format.
    if (quantity > -1e6 && quantity < 1e6 && quantity == std::trunc(quantity))
        return QString::number(int64_t(quantity));
    return QStringLiteral("%1").arg(quantity);
}

int32_t addReceiptLine(CallContext& ctx, ReceiptLine line)
{
    EmulatedDevice& d = ctx.device();
    QString text = line.name;
    // Items and stornos print as "name quantity X price"; discounts and charges print their name
    // alone.
    if (line.kind == ReceiptLine::Kind::Item || line.kind == ReceiptLine::Kind::Storno) {
        const QString quantity = quantityText(line.quantity);
        const QString price = amountText(line.price);
        text.reserve(text.size() + quantity.size() + price.size() + 4);
        text += QLatin1Char(' ');
        text += quantity;
        text += QLatin1String(" X ");
        text += price;
    }
    // The storno flag and the amount text are taken before the line is moved into the document.
    const bool storno = line.kind == ReceiptLine::Kind::Storno || line.kind == ReceiptLine::Kind::StornoCharge ||
                        line.kind == ReceiptLine::Kind::StornoDiscount;
    const QString amount =
        amountLine(line.signedSumm().raw < 0 ? QStringView(u"=-") : QStringView(u"="), line.summ);
    // Nothing is printed unless the document accepts the line.
    if (const int32_t code = d.document.addLine(std::move(line)); code != codes::kOk)
        return ctx.fail(code);
    if (storno)
        printLine(d, QStringLiteral("СТОРНО"));
    printLine(d, text);
    printLine(d, amount);
    return codes::kOk;
}

int32_t closeReceipt(CallContext& ctx, const Closing& closing)
{
    EmulatedDevice& d = ctx.device();
    // The same checks as every step, then a receipt with no lines is refused.
    if (const int32_t refused = receiptStepRefused(ctx); refused != codes::kOk)
        return refused;
    if (d.document.lines().empty())
        return ctx.fail(codes::kNotInThisMode, QStringLiteral("Чек не содержит позиций"));
    if (d.fsPresent && !storageWorking(d))
        return refuse(ctx, codes::kFnWrongState);
    if (closing.rounding < 0 || closing.rounding > kMaxRounding)
        return ctx.fail(codes::kInvalidValue, QStringLiteral("Неверная сумма округления"));
    Currency paid;
    for (const Currency& p : closing.payments) {
        if (!validAmount(p))
            return ctx.fail(codes::kInvalidValue, QStringLiteral("Неверная сумма оплаты"));
        paid.raw += p.raw;
    }
    // Example: lines of 100.00 with rounding 35 give 99.65. A total below zero is refused.
    const Currency total = Currency::fromRaw(d.document.total().raw - closing.discount.raw + closing.charge.raw -
                                             int64_t(closing.rounding) * 100);
    if (total.raw < 0)
        return ctx.fail(codes::kInvalidValue, QStringLiteral("Итог чека меньше нуля"));
    // Too little paid answers codes::kPaymentShort without a message.
    if (paid < total)
        return codes::kPaymentShort;
    // Non-cash payments may not exceed the total. So change = paid − total is never above the cash
    // payment: cash 50.00 and card 60.00 against 99.65 give 10.35 change.
    if (paid.raw - closing.payments[0].raw > total.raw)
        return ctx.fail(codes::kInvalidValue, QStringLiteral("Сумма безналичных оплат превышает итог чека"));
    const Currency change = Currency::fromRaw(paid.raw - total.raw);
    const int type = d.document.type();
    RegistersState& r = d.state<RegistersState>();
    // For a buy or a return of a sale, the cash paid out net of change must already be in the
    // drawer.
    if (!cashComesIn(type) && r.cash[kCashInDrawer].raw < closing.payments[0].raw - change.raw)
        return codes::kNoCash;

    FiscalDocument receipt;
    receipt.operationType = operationOfType(type);
    receipt.summ = total;
    receipt.payments = closing.payments;
    receipt.taxes = receiptTaxes(d.document.lines(), closing);
    receipt.change = change;
    receipt.rounding = closing.rounding;
    receipt.taxType = closing.taxSystem;
    // The closing moves the lines into the archived receipt; a register without a storage keeps
    // no document, so its lines are kept here for the registers.
    std::vector<ReceiptLine> unarchived;
    // The lines must be copied before close, because close moves them into the archived receipt.
    if (!d.fsPresent)
        unarchived = d.document.lines();
    const Outcome closed = d.document.close(std::move(receipt));
    // A refused close leaves the registers and the paper untouched.
    if (!closed.ok())
        return refuse(ctx, closed.code);
    // The registers are counted from the archived receipt's lines when there is one, otherwise
    // from the copy.
    const std::vector<ReceiptLine>& lines = closed.fiscal ? closed.fiscal->lines : unarchived;
    markingReceiptClosed(d);

    // Registers move only after a successful close, in the order receipt registers, then wares.
    countReceipt(r, type, lines, closing, change);
    countWares(d, type, lines);
    // The discount and charge lines are printed only when non-zero. The total and the change lines
    // are always printed.
    if (closing.discount.raw != 0)
        printLine(d, amountLine(u"СКИДКА =", closing.discount));
    if (closing.charge.raw != 0)
        printLine(d, amountLine(u"НАДБАВКА =", closing.charge));
    printLine(d, amountLine(u"ИТОГ =", total));
    if (closing.payments[0].raw != 0)
        printLine(d, amountLine(u"НАЛИЧНЫМИ =", closing.payments[0]));
    // All non-cash payments are printed together as one sum.
    if (paid.raw != closing.payments[0].raw)
        printLine(d, amountLine(u"БЕЗНАЛИЧНЫМИ =", Currency::fromRaw(paid.raw - closing.payments[0].raw)));
    printLine(d, amountLine(u"СДАЧА =", change));
    if (!closing.text.isEmpty())
        printLine(d, closing.text);

    // Change is returned both as a property and as 5 answer bytes.
    ctx.setCurrency(Prop::Change, change);
    addMoney5Answer(ctx, change);
    // With a fiscal document its data are answered and its ФД/ФП line ends the receipt; otherwise
    // the document counter is returned with fiscal sign 0.
    if (closed.fiscal) {
        answerDocument(ctx, *closed.fiscal);
        printLine(d, documentLine(*closed.fiscal));
    } else {
        ctx.setInt(Prop::DocumentNumber, d.documentCounter.last());
        ctx.setInt(Prop::FiscalSign, 0);
    }
    return codes::kOk;
}

void registerReceiptsArea(MethodTable& t)
{
    // OpenCheck and OpenCheckNDS20 share command 0x8D, and the two correction opens share 0xFF5A.
    // Every entry here is wrapped in printing().
    t.add(Method::OpenCheck, openCheck, 0x8D, printing());
    t.add(Method::OpenCheckNDS20, openCheckNDS20, 0x8D,
          printing({.sharedCommand = "the receipt-open command (OpenCheck), with the 20 % rates"}));
    t.add(Method::FNOpenCheckCorrection, fnOpenCheckCorrection, 0xFF5A, printing());
    t.add(Method::FNOpenCheckCorrectionNDS20, fnOpenCheckCorrectionNDS20, 0xFF5A,
          printing({.sharedCommand = "the correction-open command (FNOpenCheckCorrection), with the 20 % rates"}));
    t.add(Method::FNOperation, fnOperation, 0xFF5C, printing());
    t.add(Method::FNCloseCheckEx, fnCloseCheckEx, 0xFF5B, printing());
    t.add(Method::CheckSubTotal, checkSubTotal, 0x89, printing());
    t.add(Method::CashIncome, cashIncome, 0x50, printing());
    t.add(Method::CashOutcome, cashOutcome, 0x51, printing());
    t.add(Method::RepeatDocument, repeatDocument, 0x8C, printing());
}

} // namespace emu
