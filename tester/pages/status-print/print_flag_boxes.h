#pragma once
// The five printing check boxes of the picture and line pages ("Чековая лента", "Контрольная
// лента", "ПД" checked; "Отложенная печать", "Слип-чек"), placed by a page's form.

#include "tester/pages/status-print/print_flags.h"

class PageForm;
class QCheckBox;

struct PrintFlagBoxes {
    QCheckBox* chbUseReceiptRibbon = nullptr;
    QCheckBox* chbUseJournalRibbon = nullptr;
    QCheckBox* chbUseSlipDocument = nullptr;
    QCheckBox* chbDelayedPrint = nullptr;
    QCheckBox* chkUseSlipCheck = nullptr;

    // Places the boxes in a grid of three columns.
    void add(PageForm& f);
    // The boxes' flags (no CarryStrings).
    PrintFlags flags() const;
};
