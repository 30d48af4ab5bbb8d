// Area: the register's clock. The date is set in two steps: SetDate keeps the new date and the
// register waits for its confirmation (mode 6), ConfirmDate with the same date moves the clock;
// SetTime moves the time of day at once. The clock is an offset from the computer's.
#include "platform/emulator/areas.h"
#include "platform/emulator/emulator_codes.h"
#include "platform/emulator/method_table.h"

#include <QDateTime>

namespace emu {

using kelvane::Method;
using kelvane::Prop;

namespace {

// The register keeps the year in two digits.
bool dateInRange(const QDate& d) { return d.isValid() && d.year() >= 2000 && d.year() <= 2099; }

void addDate(CallContext& ctx, const QDate& d)
{
    ctx.addRequest({uint8_t(d.day()), uint8_t(d.month()), uint8_t(d.year() % 100)});
}

int32_t setDate(CallContext& ctx)
{
    EmulatedDevice& d = ctx.device();
    const QDate date = ctx.getDate(Prop::Date).date();
    if (!dateInRange(date))
        return ctx.fail(codes::kInvalidValue, QStringLiteral("Неверная дата"));
    addDate(ctx, date);
    if (d.document.isOpen())
        return codes::kNotInThisMode;
    d.pendingDate = date;
    return codes::kOk;
}

int32_t confirmDate(CallContext& ctx)
{
    EmulatedDevice& d = ctx.device();
    const QDate date = ctx.getDate(Prop::Date).date();
    if (dateInRange(date))
        addDate(ctx, date);
    if (!d.pendingDate)
        return ctx.fail(codes::kNotInThisMode, QStringLiteral("Дата не была установлена"));
    if (date != *d.pendingDate)
        return ctx.fail(codes::kInvalidValue, QStringLiteral("Дата не совпадает с установленной"));
    d.setNow(QDateTime(date, d.now().time(), Qt::UTC));
    d.pendingDate.reset();
    return codes::kOk;
}

int32_t setTime(CallContext& ctx)
{
    EmulatedDevice& d = ctx.device();
    const QTime time = ctx.getDate(Prop::Time).time();
    if (!time.isValid())
        return ctx.fail(codes::kInvalidValue, QStringLiteral("Неверное время"));
    ctx.addRequest({uint8_t(time.hour()), uint8_t(time.minute()), uint8_t(time.second())});
    if (d.document.isOpen() || d.pendingDate)
        return codes::kNotInThisMode;
    d.setNow(QDateTime(d.now().date(), time, Qt::UTC));
    return codes::kOk;
}

} // namespace

void registerDateTimeArea(MethodTable& t)
{
    t.add(Method::SetTime, setTime, 0x21);
    t.add(Method::SetDate, setDate, 0x22);
    t.add(Method::ConfirmDate, confirmDate, 0x23);
}

} // namespace emu
