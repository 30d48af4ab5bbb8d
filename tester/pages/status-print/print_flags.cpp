/*
 * Copies a page's PrintFlags into the driver's printing properties. An empty carryStrings, or a
 * false withSlipCheck, leaves that driver property as it was.
 */
#include "tester/pages/status-print/print_flags.h"

#include "driver/untdriver.h"

void SetPrintFlags(TDriver& d, const PrintFlags& flags, bool withSlipCheck)
{
    d.setUseReceiptRibbon(flags.useReceiptRibbon);
    d.setUseJournalRibbon(flags.useJournalRibbon);
    d.setUseSlipDocument(flags.useSlipDocument);
    if (flags.carryStrings)
        d.setCarryStrings(*flags.carryStrings);
    d.setDelayedPrint(flags.delayedPrint);
    if (withSlipCheck)
        d.setUseSlipCheck(flags.useSlipCheck);
}
