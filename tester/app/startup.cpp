#include "tester/app/startup.h"

#include "tester/app/group_table.h"
#include "tester/ex_payments.h"
#include "tester/reason_codes_dialog.h"
#include "tester/settings_persistence.h"

std::unique_ptr<TfmMain> CreateApplicationForms()
{
    SetApplicationTitle(QStringLiteral("Quenvald: Driver test"));
    // The main window and its dialogs read their settings from one opening of the file.
    settings::LoadTogether load;
    auto fmMain = std::make_unique<TfmMain>(GroupTable());
    // Owned by the main window; reached through their globals.
    new TfmReasonCodes(fmMain.get());
    new TfmExPayments2(fmMain.get());
    new TfmExPayments(fmMain.get());
    return fmMain;
}
