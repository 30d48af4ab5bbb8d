// Area: service operations made with the system administrator's password: the cancellation of
// the receipt left open on the register.
#include "platform/emulator/areas.h"
#include "platform/emulator/emulator_codes.h"
#include "platform/emulator/method_table.h"

namespace emu {

using kelvane::Method;
using kelvane::Prop;

namespace {

constexpr int kSysAdminOperator = 30;

// The command carries SysAdminPassword instead of Password.
int32_t sysAdminCancelCheck(CallContext& ctx)
{
    EmulatedDevice& d = ctx.device();
    const int32_t password = ctx.getInt(Prop::SysAdminPassword);
    ctx.addRequest(le32(uint32_t(password)));
    if (password != d.sysAdminPassword)
        return codes::kWrongPassword;
    ctx.operatorNumber = kSysAdminOperator;
    if (!d.documentOpen)
        return codes::kNotInThisMode;
    d.documentOpen = false;
    d.operationsInDocument = 0;
    PaperLine line;
    line.text = QStringLiteral("ЧЕК АННУЛИРОВАН");
    d.print(line);
    ctx.addAnswer({uint8_t(kSysAdminOperator)});
    return codes::kOk;
}

} // namespace

void registerServiceArea(MethodTable& t)
{
    t.add(Method::SysAdminCancelCheck, sysAdminCancelCheck, 0x88, {true, false});
}

} // namespace emu
