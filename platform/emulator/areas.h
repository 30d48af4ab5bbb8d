#pragma once
// The areas of the emulated component, one file each. To add an area: write
// platform/emulator/area_<name>.cpp with a registerXxxArea(MethodTable&) that adds its handlers,
// declare it here and call it from registerAllAreas (areas.cpp).

namespace emu {

class MethodTable;

void registerConnectionArea(MethodTable& table);   // Connect, Disconnect, port locks, MethodSupported...
void registerStatusArea(MethodTable& table);       // status queries, device metrics, beep, serial
void registerPrintingArea(MethodTable& table);     // lines, feed, cut, end of document, wait, font metrics
void registerFiscalStatusArea(MethodTable& table); // FN status, exchange status, registration report, serial write

void registerPropertiesArea(MethodTable& table);    // the component's own settings dialog (ShowProperties)
void registerModelParamsArea(MethodTable& table);   // model parameters by number
void registerTablesArea(MethodTable& table);        // device tables: values and structure
void registerExchangeArea(MethodTable& table);      // raw byte exchange (ExchangeBytes)
void registerTagsArea(MethodTable& table);          // fiscal tags and composite tags
void registerWrapPrintingArea(MethodTable& table);  // text printed with the component's line breaking
void registerStatusServiceArea(MethodTable& table); // reset of the state, error texts, table editor
void registerFiscalStorageArea(MethodTable& table); // FN identity, resources, archive, session and service steps
void registerFnDocumentsArea(MethodTable& table);   // FN documents read, printed and sent; operator exchange
void registerDateTimeArea(MethodTable& table);      // the clock: date (set and confirm) and time
void registerServiceArea(MethodTable& table);       // the system administrator's cancellation of a receipt
void registerRegistersArea(MethodTable& table);     // money and operation registers
void registerReportsArea(MethodTable& table);       // X, department, tax, cashier, hourly, ware reports; Z in buffer
void registerDocumentsArea(
    MethodTable& table); // non-fiscal document, title, cliché, attributes, print buffer, test run
void registerGraphicsArea(MethodTable& table); // graphics memory loads, drawings, picture files, dot lines
void registerBarcodesArea(MethodTable& table); // linear barcodes, 2D barcode blocks and prints
void registerDumpArea(MethodTable& table); // device memory dumps in blocks (DampRequest, GetData, InterruptDataStream)
void registerRawCommandsArea(MethodTable& table); // network check (Ping); raw commands beyond the exchange's own
void registerPresenterArea(MethodTable& table);   // receipt presenter and its shutter
void registerIBMStatusArea(MethodTable& table);   // status of the IBM-printer protocol mode
void registerTallimarArea(MethodTable& table);    // fast payments and their links; SaveParams
void registerReceiptsArea(MethodTable& table);    // receipts of the fiscal-data formats, cash in/out, subtotal, copies
void registerLegacyReceiptsArea(MethodTable& table); // the older protocol's item operations and closings
void registerFontsArea(MethodTable& table);          // the user font: loaded, its hash, reset
void registerWaresArea(MethodTable& table);          // the goods database and the goods' registers
void registerNonClearableArea(MethodTable& table);   // the fiscal storage's non-clearable sums
void registerFirmwareArea(MethodTable& table);       // firmware update and its progress, loader version
void registerSdCardArea(MethodTable& table);         // loader and firmware files copied to the SD card
void registerTaxOfficerArea(MethodTable& table);     // fiscalisation, fiscal and short reports of the tax inspector
void registerReceiptDbArea(MethodTable& table);      // the component's receipt database; ClearResult
void registerCorrectionsArea(MethodTable& table);    // correction receipts begun and built in the fiscal storage
void registerMarkingArea(MethodTable& table); // marking notifications, marking-code checks, tag TLV, archive export
void registerLinkSettingsArea(MethodTable& table); // exchange parameters, waits, logical devices, search, print server

// Every area, in the order above; called once when the table is built.
void registerAllAreas(MethodTable& table);

} // namespace emu
