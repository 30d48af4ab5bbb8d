#pragma once
// The printing check boxes several printing pages copy into the driver before they print.

#include <optional>

class TDriver;

struct PrintFlags {
    bool useReceiptRibbon = true;     // "Чековая лента"
    bool useJournalRibbon = true;     // "Контрольная лента"
    bool useSlipDocument = true;      // "ПД"
    std::optional<bool> carryStrings; // "Переносить строки": only the text page has it
    bool delayedPrint = false;        // "Отложенная печать"
    bool useSlipCheck = false;        // "Слип-чек"
};

// UseReceiptRibbon, UseJournalRibbon, UseSlipDocument, CarryStrings (when the page has it),
// DelayedPrint, then UseSlipCheck unless withSlipCheck is false, in this order.
void SetPrintFlags(TDriver& d, const PrintFlags& flags, bool withSlipCheck = true);
