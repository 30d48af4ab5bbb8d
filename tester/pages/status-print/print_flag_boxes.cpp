/*
 * Creates the printing check boxes on a page's form and reads them back as PrintFlags, which
 * SetPrintFlags copies into the driver. add must run before flags, because flags dereferences the
 * boxes.
 */
#include "tester/pages/status-print/print_flag_boxes.h"

#include "tester/page_form.h"

#include <QCheckBox>

void PrintFlagBoxes::add(PageForm& f, bool carry)
{
    f.grid(3, [&] {
        chbUseReceiptRibbon = f.check("chbUseReceiptRibbon", "Чековая лента");
        chbUseJournalRibbon = f.check("chbUseJournalRibbon", "Контрольная лента");
        chbUseSlipDocument = f.check("chbUseSlipDocument", "ПД");
        // Without carry this box stays null, and flags leaves carryStrings empty, so the driver's
        // CarryStrings is left untouched.
        if (carry)
            chbCarryStrings = f.check("chbCarryStrings", "Переносить строки");
        chbDelayedPrint = f.check("chbDelayedPrint", "Отложенная печать");
        chkUseSlipCheck = f.check("chkUseSlipCheck", "Слип-чек");
    });
    // These three boxes start checked, matching the true defaults in PrintFlags.
    chbUseReceiptRibbon->setChecked(true);
    chbUseJournalRibbon->setChecked(true);
    chbUseSlipDocument->setChecked(true);
}

PrintFlags PrintFlagBoxes::flags() const
{
    PrintFlags f;
    f.useReceiptRibbon = chbUseReceiptRibbon->isChecked();
    f.useJournalRibbon = chbUseJournalRibbon->isChecked();
    f.useSlipDocument = chbUseSlipDocument->isChecked();
    if (chbCarryStrings)
        f.carryStrings = chbCarryStrings->isChecked();
    f.delayedPrint = chbDelayedPrint->isChecked();
    f.useSlipCheck = chkUseSlipCheck->isChecked();
    return f;
}
