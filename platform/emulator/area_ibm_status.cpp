// Area: the status queries of the IBM-printer protocol mode. GetShortIBMStatus answers the status
// bytes and the flags; GetIBMStatus adds the clock, the session, the document and receipt
// counters, the open session's start and the cash in the drawer.
#include "platform/emulator/area_ibm_status.h"

#include "platform/emulator/area_registers.h"
#include "platform/emulator/areas.h"
#include "platform/emulator/emulator_codes.h"
#include "platform/emulator/method_table.h"

namespace emu {

using kelvane::Method;
using kelvane::OleDateTime;
using kelvane::Prop;

namespace {

// Index i holds the property of status byte i + 1. The status queries walk it in step with
// IBMStatusState::statusBytes.
constexpr Prop kStatusBytes[8] = {Prop::IBMStatusByte1, Prop::IBMStatusByte2, Prop::IBMStatusByte3,
                                  Prop::IBMStatusByte4, Prop::IBMStatusByte5, Prop::IBMStatusByte6,
                                  Prop::IBMStatusByte7, Prop::IBMStatusByte8};

int32_t flagsOf(EmulatedDevice& d)
{
    const IBMStatusState& st = d.state<IBMStatusState>();
    // A test's preset flags win over anything the register's state says.
    if (st.flags)
        return *st.flags;
    // Example: a register with a serial number, an activated storage and an open session gives 1 |
    // 4 | 8 = 13.
    return (d.profile().serialNumber.isEmpty() ? 0 : 1) | (d.fsLifeState & 2 ? 2 : 0) | (d.fsPresent ? 4 : 0) |
           (d.sessionOpen ? 8 : 0) | (d.ecrMode() == 3 ? 16 : 0);
}

int32_t getShortIBMStatus(CallContext& ctx)
{
    EmulatedDevice& d = ctx.device();
    const IBMStatusState& st = d.state<IBMStatusState>();
    // Each status byte becomes both a property and one answer byte. Eight bytes plus the flags
    // make a 9-byte answer.
    for (int i = 0; i < 8; ++i) {
        ctx.setInt(kStatusBytes[i], st.statusBytes[size_t(i)]);
        ctx.addAnswer({uint8_t(st.statusBytes[size_t(i)])});
    }
    const int32_t flags = flagsOf(d);
    ctx.setInt(Prop::IBMFlags, flags);
    // Only the low byte of the flags goes into the answer, while IBMFlags keeps the whole value.
    ctx.addAnswer({uint8_t(flags)});
    return codes::kOk;
}

int32_t getIBMStatus(CallContext& ctx)
{
    // The short status comes first, so its 9 bytes open this answer too. Its code is returned
    // after everything else has been filled in.
    const int32_t r = getShortIBMStatus(ctx);
    EmulatedDevice& d = ctx.device();
    const IBMStatusState& st = d.state<IBMStatusState>();
    const RegistersState& regs = d.state<RegistersState>();
    const QDateTime now = d.now(); // one clock read for date and time
    ctx.setDate(Prop::Date, OleDateTime::fromDate(now.date()));
    ctx.setDate(Prop::Time, OleDateTime::fromTime(now.time()));
    ctx.setInt(Prop::SessionNumber, d.sessionNumber);
    ctx.setInt(Prop::IBMDocumentNumber, d.documentNumber);
    ctx.setInt(Prop::IBMLastSaleReceiptNumber, regs.operations[64]);
    ctx.setInt(Prop::IBMLastBuyReceiptNumber, regs.operations[65]);
    ctx.setInt(Prop::IBMLastReturnSaleReceiptNumber, regs.operations[66]);
    ctx.setInt(Prop::IBMLastReturnBuyReceiptNumber, regs.operations[67]);

    std::array<int32_t, 6> start{};
    // Preset values take precedence. If none are set and no session is open with a valid start,
    // all six stay zero.
    if (st.sessionStart) {
        start = *st.sessionStart;
    } else if (d.sessionOpen && d.sessionOpenedAt.isValid()) {
        const QDateTime& at = d.sessionOpenedAt;
        start = {at.date().day(),  at.date().month(),  at.date().year(),
                 at.time().hour(), at.time().minute(), at.time().second()};
        // IBMSessionDateTime is set only when the start comes from the open session, not from a
        // preset.
        ctx.setDate(Prop::IBMSessionDateTime, OleDateTime::fromQDateTime(at));
    }
    const Prop startProps[6] = {Prop::IBMSessionDay,  Prop::IBMSessionMonth, Prop::IBMSessionYear,
                                Prop::IBMSessionHour, Prop::IBMSessionMin,   Prop::IBMSessionSec};
    for (int i = 0; i < 6; ++i) {
        ctx.setInt(startProps[i], start[size_t(i)]);
        ctx.addAnswer({uint8_t(start[size_t(i)])});
    }
    ctx.setCurrency(Prop::Summ1, regs.cash[241]);
    ctx.setBool(Prop::PointPosition, d.pointPosition);
    // The answer ends with the 6 start bytes, the session number in two bytes and the document
    // number in four. With the short status that makes 9 + 6 + 2 + 4 = 21 bytes.
    ctx.addAnswerLe16(uint16_t(d.sessionNumber));
    ctx.addAnswerLe32(uint32_t(d.documentNumber));
    return r;
}

} // namespace

void registerIBMStatusArea(MethodTable& t)
{
    t.add(Method::GetShortIBMStatus, getShortIBMStatus, 0xFE50);
    t.add(Method::GetIBMStatus, getIBMStatus, 0xFE51);
}

} // namespace emu
