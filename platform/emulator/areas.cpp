/*
 * Builds the method table by calling each area's registration function in turn, so that every
 * handler the component answers is added to one table; each call takes the same table and adds its
 * area's methods to it.
 */
#include "platform/emulator/areas.h"

#include "platform/emulator/method_table.h"

namespace emu {

// The one list of areas. A new area: one declaration in areas.h and one line here.
void registerAllAreas(MethodTable& table)
{
    registerConnectionArea(table);
    registerStatusArea(table);
    registerPrintingArea(table);
    registerFiscalStatusArea(table);
    registerPropertiesArea(table);
    registerModelParamsArea(table);
    registerTablesArea(table);
    registerExchangeArea(table);
    registerTagsArea(table);
    registerWrapPrintingArea(table);
    registerStatusServiceArea(table);
    registerFiscalStorageArea(table);
    registerFnDocumentsArea(table);
    registerDateTimeArea(table);
    registerServiceArea(table);
    registerRegistersArea(table);
    registerReportsArea(table);
    registerDocumentsArea(table);
    registerGraphicsArea(table);
    registerBarcodesArea(table);
    registerDumpArea(table);
    registerRawCommandsArea(table);
    registerPresenterArea(table);
    registerIBMStatusArea(table);
    registerTallimarArea(table);
    registerReceiptsArea(table);
    registerLegacyReceiptsArea(table);
    registerFontsArea(table);
    // Adds the goods database's four methods: read, update and remove an item, and read an item's
    // money registers.
    registerWaresArea(table);
    registerNonClearableArea(table);
    registerFirmwareArea(table);
    registerSdCardArea(table);
    registerTaxOfficerArea(table);
    registerReceiptDbArea(table);
    registerCorrectionsArea(table);
    registerMarkingArea(table);
    registerLinkSettingsArea(table);
}

} // namespace emu
