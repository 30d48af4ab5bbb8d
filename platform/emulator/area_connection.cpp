// Area: the link to the register and the component's own queries (no register command).
#include "platform/emulator/areas.h"
#include "platform/emulator/emulated_kelvane.h"
#include "platform/emulator/emulator_codes.h"
#include "platform/emulator/emulator_core.h"
#include "platform/emulator/method_table.h"

namespace emu {

using kelvane::Method;
using kelvane::Prop;

namespace {

// Handles the link to the register and the queries the component answers itself; every handler
// except Connect is registered with command 0, and Connect shares the short status query. LockPort
// and UnlockPort share the portLocked and portLockOwner fields of the emulated device on a COM
// number, so a lock can be released only by the instance that holds it.
constexpr MethodOptions kDriverOnly{false, false};

int32_t connect(CallContext&) { return codes::kOk; } // the link is made before the handler runs

int32_t disconnect(CallContext& ctx)
{
    ctx.unlink();
    return codes::kOk;
}

int32_t lockPort(CallContext& ctx)
{
    // ConnectionType 6 succeeds without looking up or locking any port.
    if (ctx.getInt(Prop::ConnectionType) == 6)
        return codes::kOk;
    const int com = ctx.getInt(Prop::ComNumber);
    const std::shared_ptr<EmulatedDevice> d = core().deviceOnSerial(com);
    // With no emulated device on this number, a port the profile lists succeeds but nothing is
    // locked; the name match ignores case, so 3 matches "com3".
    if (!d) {
        const bool exists = core().profile.portNames.contains(QStringLiteral("COM%1").arg(com), Qt::CaseInsensitive);
        return exists ? codes::kOk : codes::kPortUnavailable;
    }
    // The owning instance may lock again and still succeeds; any other instance is refused.
    if (d->portLocked && d->portLockOwner != ctx.instance().id())
        return codes::kPortLocked;
    d->portLocked = true;
    d->portLockOwner = ctx.instance().id();
    return codes::kOk;
}

int32_t unlockPort(CallContext& ctx)
{
    const std::shared_ptr<EmulatedDevice> d = core().deviceOnSerial(ctx.getInt(Prop::ComNumber));
    // A lock held by another instance, or no lock at all, stays as it is, and the call still
    // answers success.
    if (d && d->portLocked && d->portLockOwner == ctx.instance().id())
        d->portLocked = false;
    return codes::kOk;
}

int32_t methodSupported(CallContext& ctx)
{
    const std::optional<Method> m = kelvane::findMethod(ctx.getString(Prop::MethodName).trimmed());
    // False both for a name kelvane does not know and for a known method the table does not
    // support.
    ctx.boolResult = m && methodTable().supported(*m);
    return codes::kOk;
}

int32_t propertySupported(CallContext& ctx)
{
    // True for any property name kelvane knows; the method table is not consulted.
    ctx.boolResult = kelvane::findProp(ctx.getString(Prop::PropertyName).trimmed()).has_value();
    return codes::kOk;
}

int32_t getPortNames(CallContext& ctx)
{
    ctx.stringResult = core().profile.portNames.join(QLatin1Char(','));
    return codes::kOk;
}

} // namespace

void registerConnectionArea(MethodTable& t)
{
    t.add(Method::Connect, connect, 0x10,
          {.sharedCommand = "checks the link with the short status query (GetShortECRStatus)"});
    t.add(Method::Disconnect, disconnect, 0, kDriverOnly);
    t.add(Method::LockPort, lockPort, 0, kDriverOnly);
    // Unlike the other entries with command 0, this one sets keepsResult.
    t.add(Method::UnlockPort, unlockPort, 0, {.needsDevice = false, .sendsPassword = false, .keepsResult = true});
    t.add(Method::MethodSupported, methodSupported, 0, kDriverOnly);
    t.add(Method::PropertySupported, propertySupported, 0, kDriverOnly);
    t.add(Method::GetPortNames, getPortNames, 0, kDriverOnly);
}

} // namespace emu
