// Area: the driver's fast payments (creation, by the static link too, status, cancellation,
// refund), the register's static payment link and SaveParams. The processing is kept in memory
// (area_tallimar.h); each answer is the processing's response as text.
#include "platform/emulator/area_tallimar.h"

#include "platform/emulator/areas.h"
#include "platform/emulator/emulator_codes.h"
#include "platform/emulator/method_table.h"

namespace emu {

using kelvane::Method;
using kelvane::Prop;

TallimarPayment* TallimarState::find(const QString& serverId)
{
    for (TallimarPayment& p : payments)
        if (p.serverId == serverId)
            return &p;
    return nullptr;
}

bool tallimarStatusFinal(int status) { return status >= 4 && status <= 8; }

namespace {

constexpr int kCodeDigits = 30;

QString numbered(const char* prefix, int n)
{
    return QLatin1String(prefix) + QStringLiteral("%1").arg(n, kCodeDigits, 10, QLatin1Char('0'));
}

TallimarState& state(CallContext& ctx) { return ctx.device().state<TallimarState>(); }

int32_t refuse(CallContext& ctx, const char* text) { return ctx.fail(codes::kBadParameter, QString::fromUtf8(text)); }

// The payment's answer in the properties: identifiers, status and the processing's response.
int32_t answer(CallContext& ctx, const TallimarPayment& p)
{
    ctx.setString(Prop::TallimarServerPaymentID, p.serverId);
    ctx.setString(Prop::TallimarClientPaymentID, p.clientId);
    ctx.setInt(Prop::TallimarPayStatus, p.status);
    ctx.setBool(Prop::TallimarIsStatusFinal, p.final);
    ctx.setString(Prop::TallimarProcessingResponse,
                  QStringLiteral("{\"paymentId\":\"%1\",\"status\":%2,\"final\":%3}")
                      .arg(p.serverId)
                      .arg(p.status)
                      .arg(p.final ? QStringLiteral("true") : QStringLiteral("false")));
    return codes::kOk;
}

// A new payment of Summ1 for the link ("": a link of its own); it becomes the current one.
int32_t newPayment(CallContext& ctx, const QString& link)
{
    const kelvane::Currency amount = ctx.getCurrency(Prop::Summ1);
    if (amount.raw <= 0)
        return refuse(ctx, "Сумма платежа должна быть больше нуля");
    TallimarState& st = state(ctx);
    const int n = int(st.payments.size()) + 1;
    TallimarPayment p;
    p.serverId = numbered("BS", n);
    p.clientId = numbered("CL", n);
    p.link = link.isEmpty() ? QLatin1String(TallimarState::kLinkBase) + numbered("AD", n) : link;
    p.amount = amount;
    st.payments.push_back(p);
    st.current = int(st.payments.size()) - 1;
    ctx.setString(Prop::BarCode, p.link);
    return answer(ctx, p);
}

TallimarPayment* currentPayment(CallContext& ctx)
{
    TallimarState& st = state(ctx);
    return st.current < 0 ? nullptr : &st.payments[size_t(st.current)];
}

int32_t createPayData(CallContext& ctx) { return newPayment(ctx, {}); }

int32_t createPayDataByCode(CallContext& ctx)
{
    const QString link = ctx.getString(Prop::TallimarCashRegisterCode);
    if (link.isEmpty())
        return refuse(ctx, "Не задана кассовая ссылка");
    if (!link.contains(QLatin1Char('/')))
        return refuse(ctx, "Неверная кассовая ссылка");
    return newPayment(ctx, link);
}

// Without a scripted answer a payment moves on by one step per query until it is done (4).
int32_t getPayStatus(CallContext& ctx)
{
    TallimarPayment* p = currentPayment(ctx);
    if (!p)
        return refuse(ctx, "Нет текущего платежа");
    TallimarState& st = state(ctx);
    if (st.nextStatus || st.nextFinal) {
        p->status = st.nextStatus.value_or(p->status);
        p->final = st.nextFinal.value_or(tallimarStatusFinal(p->status));
        st.nextStatus.reset();
        st.nextFinal.reset();
    } else if (p->status >= 1 && p->status <= 3) {
        ++p->status;
        p->final = tallimarStatusFinal(p->status);
    }
    return answer(ctx, *p);
}

int32_t cancel(CallContext& ctx)
{
    TallimarPayment* p = currentPayment(ctx);
    if (!p)
        return refuse(ctx, "Нет текущего платежа");
    if (p->final)
        return refuse(ctx, "Платеж уже завершен");
    p->status = 6;
    p->final = true;
    return answer(ctx, *p);
}

// A paid payment (done or partly refunded) gives back at most what remains of it.
int32_t refund(CallContext& ctx)
{
    TallimarState& st = state(ctx);
    TallimarPayment* p = st.find(ctx.getString(Prop::TallimarServerPaymentID));
    if (!p)
        return refuse(ctx, "Платеж не найден");
    if (p->status != 4 && p->status != 7)
        return refuse(ctx, "Платеж не оплачен");
    const kelvane::Currency amount = ctx.getCurrency(Prop::Summ1);
    if (amount.raw <= 0)
        return refuse(ctx, "Сумма возврата должна быть больше нуля");
    if (amount.raw > p->amount.raw - p->refunded.raw)
        return refuse(ctx, "Сумма возврата больше остатка платежа");
    p->refunded.raw += amount.raw;
    p->status = p->refunded == p->amount ? 8 : 7;
    p->final = true;
    st.current = int(p - st.payments.data());
    return answer(ctx, *p);
}

int32_t createCashRegisterCode(CallContext& ctx)
{
    TallimarState& st = state(ctx);
    const QString link = QLatin1String(TallimarState::kLinkBase) + numbered("CR", ++st.linksMade);
    ctx.setString(Prop::TallimarCashRegisterCode, link);
    ctx.setString(Prop::TallimarProcessingResponse, QStringLiteral("{\"qrcId\":\"%1\"}").arg(link.section('/', -1)));
    return codes::kOk;
}

int32_t saveParams(CallContext& ctx)
{
    state(ctx).savedCashRegisterCode = ctx.getString(Prop::TallimarCashRegisterCode);
    return codes::kOk;
}

} // namespace

void registerTallimarArea(MethodTable& t)
{
    // The driver talks to the processing itself: nothing goes to the register.
    const MethodOptions driverOnly{true, false};
    t.add(Method::TallimarCreatePayData, createPayData, 0, driverOnly);
    t.add(Method::TallimarCreatePayDataByCode, createPayDataByCode, 0, driverOnly);
    t.add(Method::TallimarGetPayStatus, getPayStatus, 0, driverOnly);
    t.add(Method::TallimarCancel, cancel, 0, driverOnly);
    t.add(Method::TallimarRefund, refund, 0, driverOnly);
    t.add(Method::TallimarCreateCashRegisterCode, createCashRegisterCode, 0, driverOnly);
    t.add(Method::SaveParams, saveParams, 0, driverOnly);
}

} // namespace emu
