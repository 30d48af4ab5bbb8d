// Area: the register under the load of long receipt runs (area_receipt_runs.h). No method of its
// own: every modelled call passes through runUnderLoad, which refuses a command that prints while
// the print mechanism is still at a long print, and under a load the operations that wait for the
// printer or the storage while either is busy.
#include "platform/emulator/area_receipt_runs.h"

#include "platform/emulator/emulated_device.h"

namespace emu {

using kelvane::Method;

namespace {

// The fiscal operations that a load keeps waiting for the previous print.
bool waitsForPrinter(Method m)
{
    switch (m) {
    case Method::Sale:
    case Method::Buy:
    case Method::ReturnSale:
    case Method::ReturnBuy:
    case Method::FNOperation:
    case Method::CheckSubTotal:
    case Method::CloseCheck:
    case Method::PrintReportWithCleaning: return true;
    default: return false;
    }
}

} // namespace

int32_t runUnderLoad(CallContext& ctx, Handler handler)
{
    if (!ctx.hasDevice())
        return handler(ctx);
    EmulatedDevice& d = ctx.device();
    const Method m = ctx.method();
    // The printer still at a long print (print_mechanism.h): a command that prints is not taken.
    if (ctx.entry().options.prints && !d.printer().takesCommand())
        return codes::kPrinterBusy;
    RegisterLoadState& load = d.state<RegisterLoadState>();
    if (load.printCalls <= 0 && load.storageCalls <= 0)
        return handler(ctx);

    if (m == Method::WaitForPrinting)
        load.printerBusy = 0;
    if (waitsForPrinter(m) && load.printerBusy > 0) {
        --load.printerBusy;
        return codes::kPrinterBusy;
    }
    if (m == Method::FNCloseCheckEx && load.storageBusy > 0) {
        --load.storageBusy;
        return ctx.fail(codes::kStorageBusy, QStringLiteral("ФН занят: идет запись предыдущего документа"));
    }
    const uint64_t printed = d.printedCount();
    const int32_t documents = d.documentCounter.last();
    const int32_t code = handler(ctx);
    if (d.printedCount() != printed)
        load.printerBusy = load.printCalls;
    if (d.documentCounter.last() != documents)
        load.storageBusy = load.storageCalls;
    return code;
}

} // namespace emu
