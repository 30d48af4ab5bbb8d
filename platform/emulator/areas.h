#pragma once
// The areas of the emulated component, one file each. To add an area: write
// platform/emulator/area_<name>.cpp with a registerXxxArea(MethodTable&) that adds its handlers,
// declare it here and call it from registerAllAreas (areas.cpp).

namespace emu {

class MethodTable;

void registerConnectionArea(MethodTable& table); // Connect, Disconnect, port locks, MethodSupported...
void registerStatusArea(MethodTable& table);     // status queries, device metrics, beep, serial
void registerPrintingArea(MethodTable& table);   // lines, feed, cut, wait, font metrics
void registerFiscalStatusArea(MethodTable& table); // FN status, exchange status, registration report, serial write

void registerPropertiesArea(MethodTable& table); // the component's own settings dialog (ShowProperties)
void registerModelParamsArea(MethodTable& table); // model parameters by number
void registerTablesArea(MethodTable& table);      // device tables: values and structure
void registerExchangeArea(MethodTable& table);    // raw byte exchange (ExchangeBytes)
void registerTagsArea(MethodTable& table);        // fiscal tags and composite tags
void registerWrapPrintingArea(MethodTable& table); // text printed with the component's line breaking
void registerStatusServiceArea(MethodTable& table); // reset of the state, error texts, table editor
void registerFiscalStorageArea(MethodTable& table); // FN identity, resources, archive, session and service steps
void registerFnDocumentsArea(MethodTable& table);  // FN documents read, printed and sent; operator exchange
void registerDateTimeArea(MethodTable& table);     // the clock: date (set and confirm) and time
void registerServiceArea(MethodTable& table);      // the system administrator's cancellation of a receipt
void registerRegistersArea(MethodTable& table);    // money and operation registers
void registerReportsArea(MethodTable& table);      // X, department, tax, cashier, hourly, ware reports; Z in buffer
void registerDocumentsArea(MethodTable& table);    // non-fiscal document, title, cliché, attributes, print buffer, test run
void registerGraphicsArea(MethodTable& table);     // graphics memory loads, drawings, picture files, dot lines
void registerBarcodesArea(MethodTable& table);     // linear barcodes, 2D barcode blocks and prints

// Every area, in the order above; called once when the table is built.
void registerAllAreas(MethodTable& table);

} // namespace emu
