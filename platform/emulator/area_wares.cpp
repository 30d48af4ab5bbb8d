// Area: the register's goods database (area_wares.h): one item read, written or removed by its
// code, and the item's money registers.
#include "platform/emulator/area_wares.h"

#include "common/code_pages.h"
#include "platform/emulator/areas.h"
#include "platform/emulator/emulator_codes.h"
#include "platform/emulator/method_table.h"

namespace emu {

using kelvane::Currency;
using kelvane::Method;
using kelvane::Prop;

namespace {

// Same order as Ware::taxes, so readWare and updateWare pair each tax slot with its property by
// index.
constexpr Prop kTaxProps[WaresState::kTaxGroups] = {Prop::Tax1, Prop::Tax2, Prop::Tax3, Prop::Tax4};
// Same order as Ware::registers (the four receipt registers, then the four session ones);
// getWareBaseCashRegs indexes both arrays with one counter.
constexpr Prop kRegisterProps[8] = {Prop::RegSaleRec,           Prop::RegBuyRec,          Prop::RegSaleReturnRec,
                                    Prop::RegBuyReturnRec,      Prop::RegSaleSession,     Prop::RegBuySession,
                                    Prop::RegSaleReturnSession, Prop::RegBuyReturnSession};

int32_t wrongCode(CallContext& ctx) { return ctx.fail(codes::kInvalidValue, QStringLiteral("Неверный код товара")); }
int32_t unknownWare(CallContext& ctx) { return ctx.fail(codes::kInvalidValue, QStringLiteral("Товар не найден")); }

// The item of the code in WareCode; nullptr with the refusal in `code`.
Ware* findWare(CallContext& ctx, int32_t& code)
{
    const int ware = ctx.getInt(Prop::WareCode);
    // The code goes into the request bytes before the range check, cut to 16 bits, so even a
    // refused code is recorded (70000 becomes 4464).
    ctx.addRequestLe16(uint16_t(ware));
    if (ware < 1 || ware > WaresState::kMaxCode) {
        code = wrongCode(ctx);
        return nullptr;
    }
    auto& items = wares(ctx.device()).items;
    const auto it = items.find(ware);
    if (it == items.end()) {
        code = unknownWare(ctx);
        return nullptr;
    }
    return &it->second;
}

int32_t readWare(CallContext& ctx)
{
    int32_t code = codes::kOk;
    const Ware* w = findWare(ctx, code);
    if (!w)
        return code;
    ctx.setInt(Prop::Department, w->department);
    ctx.setCurrency(Prop::Price, w->price);
    ctx.setString(Prop::StringForPrinting, w->name);
    for (int i = 0; i < WaresState::kTaxGroups; ++i)
        ctx.setInt(kTaxProps[i], w->taxes[size_t(i)]);
    ctx.addAnswer({uint8_t(w->department)});
    // The price is sent as raw/100 in 32 bits: 455000 goes out as 4550. updateWare refuses prices
    // not divisible by 100, so written items lose nothing here.
    ctx.addAnswerLe32(uint32_t(w->price.raw / 100));
    for (int tax : w->taxes)
        ctx.addAnswer({uint8_t(tax)});
    ctx.addAnswer(cp1251::fromUnicode(w->name));
    return codes::kOk;
}

// Writes the item of the code, a new one or over the old one; its registers stay.
int32_t updateWare(CallContext& ctx)
{
    const int ware = ctx.getInt(Prop::WareCode);
    ctx.addRequestLe16(uint16_t(ware));
    if (ware < 1 || ware > WaresState::kMaxCode)
        return wrongCode(ctx);
    Ware w;
    w.department = ctx.getInt(Prop::Department);
    w.price = ctx.getCurrency(Prop::Price);
    w.name = ctx.getString(Prop::StringForPrinting);
    for (int i = 0; i < WaresState::kTaxGroups; ++i)
        w.taxes[size_t(i)] = ctx.getInt(kTaxProps[i]);
    // The item is checked before any of its bytes go into the request, so a refused item adds only
    // its code. The name limit counts UTF-16 units, up to 40.
    if (w.department < 0 || w.department > WaresState::kMaxDepartment || w.price.raw < 0 || w.price.raw % 100 != 0 ||
        w.name.size() > WaresState::kMaxNameLength)
        return codes::kInvalidValue;
    // Each tax slot holds a group from 1 to 4, or 0 for none; 5 or -1 is refused.
    for (int tax : w.taxes)
        if (tax < 0 || tax > WaresState::kTaxGroups)
            return codes::kInvalidValue;
    ctx.addRequest({uint8_t(w.department)});
    ctx.addRequestLe32(uint32_t(w.price.raw / 100));
    for (int tax : w.taxes)
        ctx.addRequest({uint8_t(tax)});
    ctx.addRequest(cp1251::fromUnicode(w.name));
    auto& items = wares(ctx.device()).items;
    // An existing item keeps its money registers; a new code starts with all eight at zero.
    if (const auto it = items.find(ware); it != items.end())
        w.registers = it->second.registers;
    items[ware] = w;
    return codes::kOk;
}

int32_t removeWare(CallContext& ctx)
{
    int32_t code = codes::kOk;
    if (!findWare(ctx, code))
        return code;
    // findWare has already confirmed the code is present, so the erase always removes exactly one
    // item.
    wares(ctx.device()).items.erase(ctx.getInt(Prop::WareCode));
    return codes::kOk;
}

int32_t getWareBaseCashRegs(CallContext& ctx)
{
    int32_t code = codes::kOk;
    const Ware* w = findWare(ctx, code);
    if (!w)
        return code;
    // All eight registers are both set as properties and added to the answer as 32-bit raw/100, in
    // kRegisterProps order.
    for (size_t i = 0; i < w->registers.size(); ++i) {
        ctx.setCurrency(kRegisterProps[i], w->registers[i]);
        ctx.addAnswerLe32(uint32_t(w->registers[i].raw / 100));
    }
    return codes::kOk;
}

} // namespace

// The device's own WaresState, shared by every goods handler of that device.
WaresState& wares(EmulatedDevice& device) { return device.state<WaresState>(); }

void registerWaresArea(MethodTable& t)
{
    t.add(Method::ReadWare, readWare, 0xFE81);
    t.add(Method::UpdateWare, updateWare, 0xFE82);
    t.add(Method::RemoveWare, removeWare, 0xFE63);
    t.add(Method::GetWareBaseCashRegs, getWareBaseCashRegs, 0xFE64);
}

} // namespace emu
