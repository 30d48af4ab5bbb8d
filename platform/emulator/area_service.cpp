// Area: service operations made with the system administrator's password: the cancellation of
// the receipt left open on the register (a document of the register alone). Also the register's
// own service: the cash drawer, the reboot, the resets, the EEPROM initialisation, the decimal
// point, the service centre's password and the authorisation key. Secrets (the service centre's
// passwords, the key) go into the request bytes masked (CallContext::addSecretRequest).
#include "platform/emulator/area_tables.h"
#include "platform/emulator/areas.h"
#include "platform/emulator/emulator_codes.h"
#include "platform/emulator/method_table.h"

#include <QByteArray>
#include <QString>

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
    ctx.addRequestLe32(uint32_t(password));
    if (password != d.sysAdminPassword)
        return codes::kWrongPassword;
    ctx.operatorNumber = kSysAdminOperator;
    if (const Outcome cancelled = d.cancelReceipt(); !cancelled.ok())
        return cancelled.code;
    ctx.addAnswer({uint8_t(kSysAdminOperator)});
    return codes::kOk;
}

// The register's service state: the service centre's password (up to eight digits) and the
// 16-byte authorisation key (empty while none is written).
struct ServiceState {
    int32_t scPassword = 0;
    QByteArray authKey;
    int reboots = 0;
};

constexpr int kDrawerCount = 2;
constexpr int32_t kMaxSCPassword = 99999999;
constexpr int kAuthKeyBytes = 16;

int32_t openDrawer(CallContext& ctx)
{
    EmulatedDevice& d = ctx.device();
    const int32_t drawer = ctx.getInt(Prop::DrawerNumber);
    if (drawer < 0 || drawer >= kDrawerCount)
        return codes::kInvalidValue;
    ctx.addRequest({uint8_t(drawer)});
    d.sensors.drawerOpen = true;
    return codes::kOk;
}

int32_t rebootKKT(CallContext& ctx)
{
    EmulatedDevice& d = ctx.device();
    // A restart forgets what only lives in memory: an unconfirmed date and an open drawer's latch.
    d.pendingDate.reset();
    d.sensors.drawerOpen = false;
    restartWiredNetwork(d); // on DHCP the wired network obtains its address anew
    ++d.state<ServiceState>().reboots;
    return codes::kOk;
}

// Technological reset: the register returns to its factory state of the working memory.
int32_t resetSettings(CallContext& ctx)
{
    EmulatedDevice& d = ctx.device();
    d.document.drop();
    d.session.drop();
    d.pendingDate.reset();
    d.pointPosition = true;
    return codes::kOk;
}

// General clearing: only between sessions; the counters of sessions and documents start again.
int32_t resetSummary(CallContext& ctx)
{
    EmulatedDevice& d = ctx.device();
    if (d.session.isOpen() || d.document.isOpen())
        return codes::kNotInThisMode;
    d.session.restartNumbering();
    d.documentCounter.restart();
    return codes::kOk;
}

int32_t initEEPROM(CallContext& ctx)
{
    EmulatedDevice& d = ctx.device();
    if (d.session.isOpen() || d.document.isOpen())
        return codes::kNotInThisMode;
    d.state<ServiceState>().scPassword = 0;
    return codes::kOk;
}

// The decimal point can move only while the session is closed.
int32_t setPointPosition(CallContext& ctx)
{
    EmulatedDevice& d = ctx.device();
    const bool two = ctx.getBool(Prop::PointPosition);
    ctx.addRequest({uint8_t(two ? 1 : 0)});
    if (d.session.isOpen() || d.document.isOpen())
        return codes::kNotInThisMode;
    d.pointPosition = two;
    return codes::kOk;
}

int32_t setSCPassword(CallContext& ctx)
{
    auto& st = ctx.device().state<ServiceState>();
    const int32_t current = ctx.getInt(Prop::SCPassword);
    const int32_t next = ctx.getInt(Prop::NewSCPassword);
    ctx.addSecretRequest(le32(uint32_t(current)));
    ctx.addSecretRequest(le32(uint32_t(next)));
    if (current != st.scPassword)
        return codes::kWrongPassword;
    if (next < 0 || next > kMaxSCPassword)
        return codes::kInvalidValue;
    st.scPassword = next;
    return codes::kOk;
}

// The key as 32 hexadecimal digits (blanks between the bytes allowed); empty when malformed.
QByteArray authKeyBytes(const QString& text)
{
    QString hex = text;
    hex.remove(QLatin1Char(' '));
    if (hex.size() != kAuthKeyBytes * 2)
        return {};
    for (QChar c : hex)
        if (!c.isDigit() && !QStringLiteral("abcdefABCDEF").contains(c))
            return {};
    return QByteArray::fromHex(hex.toLatin1());
}

int32_t storeAuthKey(CallContext& ctx, bool rewrite)
{
    auto& st = ctx.device().state<ServiceState>();
    const QByteArray key = authKeyBytes(ctx.getString(Prop::AuthKey));
    if (key.isEmpty())
        return ctx.fail(codes::kInvalidValue, QStringLiteral("Неверный ключ авторизации"));
    ctx.addSecretRequest(key);
    if (!rewrite && !st.authKey.isEmpty())
        return ctx.fail(codes::kNotInThisMode, QStringLiteral("Ключ авторизации уже записан"));
    if (rewrite && st.authKey.isEmpty())
        return ctx.fail(codes::kNotInThisMode, QStringLiteral("Ключ авторизации не записан"));
    st.authKey = key;
    return codes::kOk;
}

int32_t writeAuthKey(CallContext& ctx) { return storeAuthKey(ctx, false); }
int32_t rewriteAuthKey(CallContext& ctx) { return storeAuthKey(ctx, true); }

int32_t resetAuthKey(CallContext& ctx)
{
    ctx.device().state<ServiceState>().authKey.clear();
    return codes::kOk;
}

} // namespace

void registerServiceArea(MethodTable& t)
{
    t.add(Method::SysAdminCancelCheck, sysAdminCancelCheck, 0x88,
          printing({true, false, "the receipt-cancel command (CancelCheck) with the administrator's password"}));
    t.add(Method::OpenDrawer, openDrawer, 0x28);
    t.add(Method::SetPointPosition, setPointPosition, 0x2B);
    t.add(Method::ResetSettings, resetSettings, 0x16, {true, false});
    t.add(Method::ResetSummary, resetSummary, 0x27);
    t.add(Method::InitEEPROM, initEEPROM, 0x15);
    t.add(Method::SetSCPassword, setSCPassword, 0x0C);
    t.add(Method::RebootKKT, rebootKKT, 0xFEF3);
    t.add(Method::WriteAuthKey, writeAuthKey, 0xFE91);
    t.add(Method::RewriteAuthKey, rewriteAuthKey, 0xFE92);
    t.add(Method::ResetAuthKey, resetAuthKey, 0xFE93);
}

} // namespace emu
