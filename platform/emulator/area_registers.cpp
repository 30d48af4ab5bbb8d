// Area: the money and operation registers (GetCashReg, GetCashRegEx, GetOperationReg). A register number
// outside the model's range answers RegistersState::kEndOfRange.
#include "platform/emulator/area_registers.h"

#include "platform/emulator/area_non_clearable.h"
#include "platform/emulator/area_wares.h"
#include "platform/emulator/areas.h"
#include "platform/emulator/emulator_codes.h"
#include "platform/emulator/method_table.h"

#include <algorithm>
#include <charconv>

namespace emu {

using kelvane::Method;
using kelvane::Prop;

namespace {

// Sale, buy, return of sale, return of buy: the four kinds of a receipt.
const char* const kKinds[] = {"продаж", "покупок", "возвр. продаж", "возвр. покупок"};
const char* const kPayments[] = {"наличными", "электронными", "предоплатой", "кредитом"};

} // namespace

namespace {

// An amount in rubles and kopecks ("12,50", "-0,05") into a buffer of at least 32 characters;
// the count of characters written. Receipts print an amount on nearly every line.
qsizetype writeAmount(char* text, kelvane::Currency amount)
{
    const int64_t kopecks = amount.raw / 100;
    const int64_t whole = kopecks / 100;
    const int64_t part = (kopecks < 0 ? -kopecks : kopecks) % 100;
    char* end = text;
    if (kopecks < 0 && whole == 0)
        *end++ = '-';
    end = std::to_chars(end, text + 32 - 3, whole).ptr; // room for ",kk"
    *end++ = ',';
    *end++ = char('0' + part / 10);
    *end++ = char('0' + part % 10);
    return end - text;
}

} // namespace

QString amountText(kelvane::Currency amount)
{
    char text[32];
    return QString::fromLatin1(text, writeAmount(text, amount));
}

QString amountLine(QStringView label, kelvane::Currency amount)
{
    char text[32];
    const qsizetype n = writeAmount(text, amount);
    QString line;
    line.reserve(label.size() + n);
    line.append(label);
    line.append(QLatin1String(text, n));
    return line;
}

QString RegistersState::cashName(int number)
{
    if (number < 0)
        return {};
    if (number < 64) // per kind and department
        return QStringLiteral("Накопление %1 в %2 отдел")
            .arg(QString::fromUtf8(kKinds[number / 16]))
            .arg(number % 16 + 1);
    if (number < 80) // per kind and payment type
        return QStringLiteral("Оплата %1 %2")
            .arg(QString::fromUtf8(kKinds[(number - 64) / 4]), QString::fromUtf8(kPayments[(number - 64) % 4]));
    if (number < 84)
        return QStringLiteral("Скидки с %1").arg(QString::fromUtf8(kKinds[number - 80]));
    if (number < 88)
        return QStringLiteral("Надбавки на %1").arg(QString::fromUtf8(kKinds[number - 84]));
    if (number == 241)
        return QStringLiteral("Наличность в кассе");
    if (number == 242)
        return QStringLiteral("Внесения за смену");
    if (number == 243)
        return QStringLiteral("Выплаты за смену");
    if (number == 244)
        return QStringLiteral("Необнуляемая сумма на начало смены");
    return QStringLiteral("Денежный регистр %1").arg(number);
}

QString RegistersState::operationName(int number)
{
    if (number < 0)
        return {};
    if (number < 64)
        return QStringLiteral("Количество %1 в %2 отдел")
            .arg(QString::fromUtf8(kKinds[number / 16]))
            .arg(number % 16 + 1);
    if (number < 68)
        return QStringLiteral("Количество чеков %1").arg(QString::fromUtf8(kKinds[number - 64]));
    if (number == kDocumentNumber)
        return QStringLiteral("Номер документа");
    if (number == 153)
        return QStringLiteral("Количество внесений");
    if (number == 154)
        return QStringLiteral("Количество выплат");
    return QStringLiteral("Операционный регистр %1").arg(number);
}

QString RegistersState::cashExName(int number)
{
    if (number < kExFirst || number > kExLast)
        return {};
    return QStringLiteral("Расширенный регистр %1").arg(number);
}

void countSessionOpened(EmulatedDevice& device)
{
    // The non-clearable sum at the session's start (244): the storage's sum of sales, all its
    // counters, as it stands when the session opens; the session's receipts move only the
    // storage's. Without a storage the register keeps what it holds.
    if (!device.fsPresent)
        return;
    const auto sums = nonClearableSums(device);
    kelvane::Currency sales;
    for (const kelvane::Currency c : sums[0])
        sales.raw += c.raw;
    device.state<RegistersState>().cash[244] = sales;
}

void countSessionClosed(EmulatedDevice& device)
{
    RegistersState& r = device.state<RegistersState>();
    // The money registers of the session: its sales, buys and their returns by department (0-63),
    // their payments (64-79), discounts (80-83) and charges (84-87), its cash in (242) and out
    // (243). The cash in the drawer (241) and the non-clearable sum (244) run on.
    std::fill(r.cash.begin(), r.cash.begin() + 88, kelvane::Currency{});
    r.cash[242] = {};
    r.cash[243] = {};
    // The operation registers of the session: the counts by department (0-63) and of receipts by
    // kind (64-67), of cash in (153) and out (154). The document number (152) runs on.
    std::fill(r.operations.begin(), r.operations.begin() + 68, 0);
    r.operations[153] = 0;
    r.operations[154] = 0;
    for (int type = 0; type < 4; ++type) {
        r.ex(RegistersState::kExSessionTotals + type) = {};
        r.ex(RegistersState::kExSessionCounts[size_t(type)]) = {};
    }
    r.ex(RegistersState::kExSessionsClosed).raw += 10000;
    for (auto& [code, ware] : wares(device).items)
        for (size_t i = 4; i < ware.registers.size(); ++i)
            ware.registers[i] = {};
}

namespace {

int32_t getCashReg(CallContext& ctx)
{
    const int number = ctx.getInt(Prop::RegisterNumber);
    ctx.addRequest({uint8_t(number)});
    const auto& st = ctx.device().state<RegistersState>();
    if (number < 0 || number >= st.cashCount || number >= RegistersState::kCount)
        return RegistersState::kEndOfRange;
    const kelvane::Currency value = st.cash[size_t(number)];
    ctx.setString(Prop::NameCashReg, RegistersState::cashName(number));
    ctx.setCurrency(Prop::ContentsOfCashRegister, value);
    // Six bytes of kopecks, little-endian.
    const int64_t kopecks = value.raw / 100;
    QByteArray bytes;
    for (int i = 0; i < 6; ++i)
        bytes.append(char((uint64_t(kopecks) >> (8 * i)) & 0xFF));
    ctx.addAnswer(bytes);
    return codes::kOk;
}

int32_t getOperationReg(CallContext& ctx)
{
    const int number = ctx.getInt(Prop::RegisterNumber);
    ctx.addRequest({uint8_t(number)});
    const auto& st = ctx.device().state<RegistersState>();
    if (number < 0 || number >= st.operationCount || number >= RegistersState::kCount)
        return RegistersState::kEndOfRange;
    const int32_t value = st.operations[size_t(number)];
    ctx.setString(Prop::NameOperationReg, RegistersState::operationName(number));
    ctx.setInt(Prop::ContentsOfOperationRegister, value);
    ctx.addAnswerLe16(uint16_t(value));
    return codes::kOk;
}

int32_t getCashRegEx(CallContext& ctx)
{
    const int number = ctx.getInt(Prop::RegisterNumber);
    ctx.addRequestLe16(uint16_t(number));
    const auto& st = ctx.device().state<RegistersState>();
    if (number < RegistersState::kExFirst || number > RegistersState::kExLast)
        return RegistersState::kEndOfRange;
    const kelvane::Currency value = st.cashEx[size_t(number - RegistersState::kExFirst)];
    ctx.setString(Prop::NameCashRegEx, RegistersState::cashExName(number));
    ctx.setCurrency(Prop::ContentsOfCashRegister, value);
    const int64_t kopecks = value.raw / 100;
    QByteArray bytes;
    for (int i = 0; i < 6; ++i)
        bytes.append(char((uint64_t(kopecks) >> (8 * i)) & 0xFF));
    ctx.addAnswer(bytes);
    return codes::kOk;
}

} // namespace

void registerRegistersArea(MethodTable& t)
{
    t.add(Method::GetCashReg, getCashReg, 0x1A);
    t.add(Method::GetOperationReg, getOperationReg, 0x1B);
    t.add(Method::GetCashRegEx, getCashRegEx, 0xFF1A);
}

} // namespace emu
