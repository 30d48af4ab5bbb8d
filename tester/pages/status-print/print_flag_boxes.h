#pragma once
// The printing check boxes of the text, picture and line pages ("Чековая лента", "Контрольная
// лента", "ПД" checked; "Отложенная печать", "Слип-чек"; the text page also has "Переносить
// строки"), placed by a page's form.

#include "tester/pages/status-print/print_flags.h"

class PageForm;
class QCheckBox;

struct PrintFlagBoxes {
    QCheckBox* chbUseReceiptRibbon = nullptr;
    QCheckBox* chbUseJournalRibbon = nullptr;
    QCheckBox* chbUseSlipDocument = nullptr;
    QCheckBox* chbCarryStrings = nullptr; // only with carry
    QCheckBox* chbDelayedPrint = nullptr;
    QCheckBox* chkUseSlipCheck = nullptr;

    // Places the boxes in a grid of three columns; with carry, "Переносить строки" after "ПД".
    void add(PageForm& f, bool carry = false);
    // The boxes' flags (CarryStrings only with its box).
    PrintFlags flags() const;
};
