// Area: opening a receipt and cancelling it (the receipt cycle of the stress test). OpenCheck
// opens a receipt of CheckType 0-3 (sale, buy, return of sale, return of buy) outside an open
// document and within the session's 24 hours; CancelCheck cancels the open receipt.
#include "platform/emulator/areas.h"
#include "platform/emulator/emulator_codes.h"
#include "platform/emulator/method_table.h"

namespace emu {

using kelvane::Method;
using kelvane::Prop;

namespace {

int32_t openCheck(CallContext& ctx)
{
    EmulatedDevice& d = ctx.device();
    const int32_t type = ctx.getInt(Prop::CheckType);
    if (type < 0 || type > 3)
        return codes::kInvalidValue;
    ctx.addRequest({uint8_t(type)});
    if (d.ecrMode() == 3)
        return codes::kNotInThisMode;
    return d.document.open(type);
}

int32_t cancelCheck(CallContext& ctx)
{
    return ctx.device().cancelReceipt().code;
}

} // namespace

void registerReceiptBasicsArea(MethodTable& t)
{
    t.add(Method::OpenCheck, openCheck, 0x8D);
    t.add(Method::CancelCheck, cancelCheck, 0x88,
          {.sharedCommand = "the receipt cancel command, which SysAdminCancelCheck sends with the administrator's password"});
}

} // namespace emu
