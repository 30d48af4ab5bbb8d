// Area: the reports a register prints on demand: the report without cleaning (X), by departments,
// by taxes, of the operation registers, by cashiers, hourly and by wares, and the report with
// cleaning kept in the register's buffer and printed from it later. Opening the session and the
// report with cleaning printed at once belong to the fiscal-storage area (closeSession).
//
// Every report needs a register outside an open document (and not waiting for the date to be
// confirmed) and paper in the receipt station; its lines go to the paper log. These reports are
// not documents of their own: they take no number (the fiscal model numbers documents; the
// report with cleaning is numbered when the session closes).
#include "platform/emulator/area_reports.h"

#include "platform/emulator/area_fiscal_storage.h"
#include "platform/emulator/area_registers.h"
#include "platform/emulator/areas.h"
#include "platform/emulator/emulated_device.h"
#include "platform/emulator/emulator_codes.h"
#include "platform/emulator/fiscal_model.h"
#include "platform/emulator/method_table.h"

#include <QStringList>

#include <optional>

namespace emu {

using kelvane::Currency;
using kelvane::Method;
using kelvane::Prop;

int32_t checkReportMode(CallContext& ctx)
{
    EmulatedDevice& d = ctx.device();
    const int mode = d.ecrMode(); // an open document (8) or a date to confirm (6) refuses
    if (mode != 2 && mode != 3 && mode != 4)
        return ctx.fail(codes::kNotInThisMode);
    if (!d.sensors.receiptRibbonPresent)
        return codes::kNoReceiptPaper;
    return codes::kOk;
}

void printReport(CallContext& ctx, const QStringList& lines)
{
    EmulatedDevice& d = ctx.device();
    for (const QString& text : lines) {
        PaperLine line;
        line.text = text;
        d.print(line);
    }
}

namespace {

// The report with cleaning taken into the buffer and not yet printed.
struct ReportsState {
    std::optional<QStringList> zReportBuffer;
};

// The session a report speaks of: the open one, or else the last closed one.
QString sessionLine(const EmulatedDevice& d) { return QStringLiteral("СМЕНА: %1").arg(d.session.current()); }

// Sum of the sixteen department registers of one kind of receipt (0 sale ... 3 return of buy).
Currency kindTotal(const RegistersState& r, int kind)
{
    Currency total;
    for (int dept = 0; dept < 16; ++dept)
        total.raw += r.cash[size_t(kind * 16 + dept)].raw;
    return total;
}

// Checks the mode, then prints the lines that `build` makes from the register's state.
template <typename Build>
int32_t runReport(CallContext& ctx, Build build)
{
    const int32_t code = checkReportMode(ctx);
    if (code != codes::kOk)
        return code;
    printReport(ctx, build(ctx.device(), ctx.device().state<RegistersState>()));
    return codes::kOk;
}

QStringList xReportLines(const EmulatedDevice& d, const RegistersState& r, const QString& title)
{
    return {title,
            sessionLine(d),
            QStringLiteral("ПРОДАЖА: %1").arg(amountText(kindTotal(r, 0))),
            QStringLiteral("ПОКУПКА: %1").arg(amountText(kindTotal(r, 1))),
            QStringLiteral("ВОЗВРАТ ПРОДАЖИ: %1").arg(amountText(kindTotal(r, 2))),
            QStringLiteral("ВОЗВРАТ ПОКУПКИ: %1").arg(amountText(kindTotal(r, 3))),
            QStringLiteral("НАЛИЧНОСТЬ В КАССЕ: %1").arg(amountText(r.cash[241]))};
}

int32_t printReportWithoutCleaning(CallContext& ctx)
{
    return runReport(ctx, [](const EmulatedDevice& d, const RegistersState& r) {
        return xReportLines(d, r, QStringLiteral("СУТОЧНЫЙ ОТЧЕТ БЕЗ ГАШЕНИЯ"));
    });
}

int32_t printDepartmentReport(CallContext& ctx)
{
    return runReport(ctx, [](const EmulatedDevice& d, const RegistersState& r) {
        QStringList lines{QStringLiteral("ОТЧЕТ ПО ОТДЕЛАМ"), sessionLine(d)};
        for (int dept = 0; dept < 16; ++dept)
            if (r.cash[size_t(dept)].raw != 0)
                lines << QStringLiteral("ОТДЕЛ %1: %2").arg(dept + 1).arg(amountText(r.cash[size_t(dept)]));
        lines << QStringLiteral("ИТОГ: %1").arg(amountText(kindTotal(r, 0)));
        return lines;
    });
}

int32_t printTaxReport(CallContext& ctx)
{
    return runReport(ctx, [](const EmulatedDevice& d, const RegistersState& r) {
        return QStringList{QStringLiteral("ОТЧЕТ ПО НАЛОГАМ"), sessionLine(d),
                           QStringLiteral("ОБОРОТ: %1").arg(amountText(kindTotal(r, 0)))};
    });
}

int32_t printOperationReg(CallContext& ctx)
{
    return runReport(ctx, [](const EmulatedDevice&, const RegistersState& r) {
        QStringList lines{QStringLiteral("ОПЕРАЦИОННЫЕ РЕГИСТРЫ")};
        for (int n = 0; n < r.operationCount && n < RegistersState::kCount; ++n)
            if (r.operations[size_t(n)] != 0)
                lines << QStringLiteral("%1: %2").arg(RegistersState::operationName(n)).arg(r.operations[size_t(n)]);
        return lines;
    });
}

int32_t printCashierReport(CallContext& ctx)
{
    const int cashier = ctx.operatorNumber;
    return runReport(ctx, [cashier](const EmulatedDevice& d, const RegistersState& r) {
        return QStringList{QStringLiteral("ОТЧЕТ ПО КАССИРАМ"), sessionLine(d),
                           QStringLiteral("КАССИР %1: %2").arg(cashier).arg(amountText(kindTotal(r, 0)))};
    });
}

int32_t printHourlyReport(CallContext& ctx)
{
    return runReport(ctx, [](const EmulatedDevice& d, const RegistersState& r) {
        return QStringList{QStringLiteral("ПОЧАСОВОЙ ОТЧЕТ"), sessionLine(d),
                           QStringLiteral("ИТОГ: %1").arg(amountText(kindTotal(r, 0)))};
    });
}

int32_t printWareReport(CallContext& ctx)
{
    return runReport(ctx, [](const EmulatedDevice& d, const RegistersState& r) {
        return QStringList{QStringLiteral("ОТЧЕТ ПО ТОВАРАМ"), sessionLine(d),
                           QStringLiteral("ИТОГ: %1").arg(amountText(kindTotal(r, 0)))};
    });
}

// Closes the session and keeps its report in the buffer (nothing printed); one report at most
// waits there.
int32_t printZReportInBuffer(CallContext& ctx)
{
    EmulatedDevice& d = ctx.device();
    auto& st = d.state<ReportsState>();
    if (st.zReportBuffer)
        return ctx.fail(codes::kNotInThisMode);
    QStringList lines = xReportLines(d, d.state<RegistersState>(), QStringLiteral("ОТЧЕТ О ЗАКРЫТИИ СМЕНЫ"));
    const int32_t code = closeSession(ctx);
    if (code != codes::kOk)
        return code;
    st.zReportBuffer = lines;
    return codes::kOk;
}

// Prints the report kept in the buffer and empties it.
int32_t printZReportFromBuffer(CallContext& ctx)
{
    EmulatedDevice& d = ctx.device();
    auto& st = d.state<ReportsState>();
    if (!st.zReportBuffer)
        return ctx.fail(codes::kNotInThisMode);
    const int32_t code = checkReportMode(ctx);
    if (code != codes::kOk)
        return code;
    printReport(ctx, *st.zReportBuffer);
    st.zReportBuffer.reset();
    return codes::kOk;
}

} // namespace

void registerReportsArea(MethodTable& t)
{
    t.add(Method::PrintReportWithoutCleaning, printReportWithoutCleaning, 0x40, printing());
    t.add(Method::PrintDepartmentReport, printDepartmentReport, 0x42, printing());
    t.add(Method::PrintTaxReport, printTaxReport, 0x43, printing());
    t.add(Method::PrintOperationReg, printOperationReg, 0x44, printing());
    t.add(Method::PrintCashierReport, printCashierReport, 0x4E, printing());
    t.add(Method::PrintHourlyReport, printHourlyReport, 0x4F, printing());
    t.add(Method::PrintWareReport, printWareReport, 0xFF6B, printing());
    t.add(Method::PrintZReportInBuffer, printZReportInBuffer, 0xC6);
    t.add(Method::PrintZReportFromBuffer, printZReportFromBuffer, 0xC7, printing());
}

} // namespace emu
