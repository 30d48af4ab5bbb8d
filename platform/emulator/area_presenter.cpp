// Area: the receipt presenter. OutputReceipt sends the receipt out (ReceiptOutputType 0), holds
// it in the presenter (1) or sends it out and holds it there until taken (2); the paper sensors
// follow. OpenScreen and CloseScreen move the shutter.
#include "platform/emulator/area_presenter.h"

#include "platform/emulator/areas.h"
#include "platform/emulator/emulator_codes.h"
#include "platform/emulator/method_table.h"

namespace emu {

using kelvane::Method;
using kelvane::Prop;

namespace {

int32_t outputReceipt(CallContext& ctx)
{
    const int32_t type = ctx.getInt(Prop::ReceiptOutputType);
    if (type < 0 || type > 2)
        return codes::kInvalidValue;
    EmulatedDevice& d = ctx.device();
    ctx.addRequest({uint8_t(type)});
    PresenterState& st = d.state<PresenterState>();
    st.lastOutputType = type;
    st.receiptRetained = type != 0;
    d.sensors.presenterIn = type == 1;  // held at the entrance
    d.sensors.presenterOut = type != 1; // at the exit, for the customer
    return codes::kOk;
}

int32_t setScreen(CallContext& ctx, bool open)
{
    ctx.device().state<PresenterState>().screenOpen = open;
    return codes::kOk;
}

int32_t openScreen(CallContext& ctx) { return setScreen(ctx, true); }
int32_t closeScreen(CallContext& ctx) { return setScreen(ctx, false); }

} // namespace

void registerPresenterArea(MethodTable& t)
{
    t.add(Method::OutputReceipt, outputReceipt, 0xFE60);
    t.add(Method::OpenScreen, openScreen, 0xFE61);
    t.add(Method::CloseScreen, closeScreen, 0xFE62);
}

} // namespace emu
