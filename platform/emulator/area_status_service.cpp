// Area: the reset of the register's state, the texts of the result codes the component knows, and
// its table editor.
#include "common/fn_errors.h"
#include "platform/emulator/areas.h"
#include "platform/emulator/emulator_codes.h"
#include "platform/emulator/method_table.h"
#include "platform/emulator/tables_dialog.h"

namespace emu {

using kelvane::Method;
using kelvane::Prop;

namespace {

// Cancels the open document and ends a print phase, as the register does after an interrupted run.
int32_t resetECR(CallContext& ctx)
{
    EmulatedDevice& d = ctx.device();
    d.document.drop();
    if (d.advancedModeOverride && *d.advancedModeOverride >= 2)
        d.advancedModeOverride.reset();
    return codes::kOk;
}

// The text of a result code 0-255: the register's own texts, then the fiscal-storage ones.
QString errorText(int code)
{
    const QString own = codes::describe(code);
    if (code == 0 || own != QStringLiteral("Ошибка устройства %1").arg(code))
        return own;
    const QString fn = GetFNErrorDescription(code);
    return fn == GetFNErrorDescription(100000) ? own : fn;
}

int32_t readErrorDescription(CallContext& ctx)
{
    const int code = ctx.getInt(Prop::ErrorCode);
    if (code < 0 || code > 255)
        return ctx.fail(codes::kBadParameter, QStringLiteral("Неверный код ошибки %1").arg(code));
    ctx.setString(Prop::ErrorDescription, errorText(code));
    return codes::kOk;
}

} // namespace

void registerStatusServiceArea(MethodTable& t)
{
    t.add(Method::ResetECR, resetECR, 0x24);
    // Driver-side: no command goes out.
    t.add(Method::ReadErrorDescription, readErrorDescription, 0, {false, false});
    // The component's own table editor (tables_dialog.h): no command of its own.
    t.add(Method::ShowTablesDlg, showTablesDialog, 0, {true, false});
}

} // namespace emu
