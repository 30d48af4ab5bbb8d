// The settings value names of the main window with every page of the group table, and of the
// reason-code dialog, stay as they were: a stored value is found again only under its old name.

#include "tests/tester/main_window_fixture.h"

#include "tester/app/group_table.h"
#include "tester/reason_codes_dialog.h"

#include <QStringList>

#include <string>

namespace {

// The names in walk order, one per line.
const char* const kMainWindowNames = R"(
fmMain.pnlMain.pnlSite.fmTabbedPage_1.PageControl..fmRNM.edtNumber
fmMain.pnlMain.pnlSite.fmTabbedPage_1.PageControl..fmRNM.edtINN
fmMain.pnlMain.pnlSite.fmTabbedPage_1.PageControl..fmRNM.edtSerial
fmMain.pnlMain.pnlSite.fmTabbedPage_1.PageControl..fmFNFiscalization.edtINN
fmMain.pnlMain.pnlSite.fmTabbedPage_1.PageControl..fmFNFiscalization.cbINNType
fmMain.pnlMain.pnlSite.fmTabbedPage_1.PageControl..fmFNFiscalization.edtKKTRegistrationNumber
fmMain.pnlMain.pnlSite.fmTabbedPage_1.PageControl..fmFNFiscalization.cbTimeZone
fmMain.pnlMain.pnlSite.fmTabbedPage_1.PageControl..fmFNFiscalization.edtAutomatNumber
fmMain.pnlMain.pnlSite.fmTabbedPage_1.PageControl..fmFNFiscalization.cbReportTypeInt
fmMain.pnlMain.pnlSite.fmTabbedPage_1.PageControl..fmFNFiscalization.cbReasonCode
fmMain.pnlMain.pnlSite.fmTabbedPage_1.PageControl..fmFNFiscalization.edtReasonCodeEx
fmMain.pnlMain.pnlSite.fmTabbedPage_1.PageControl..fmFNFiscalization.edtRegistrationNumber
fmMain.pnlMain.pnlSite.fmTabbedPage_1.PageControl..fmFNFiscalization.edtTagNumber
fmMain.pnlMain.pnlSite.fmTabbedPage_1.PageControl..fmFNFiscalization.chbTax0
fmMain.pnlMain.pnlSite.fmTabbedPage_1.PageControl..fmFNFiscalization.chbTax1
fmMain.pnlMain.pnlSite.fmTabbedPage_1.PageControl..fmFNFiscalization.chbTax2
fmMain.pnlMain.pnlSite.fmTabbedPage_1.PageControl..fmFNFiscalization.chbTax4
fmMain.pnlMain.pnlSite.fmTabbedPage_1.PageControl..fmFNFiscalization.chbTax5
fmMain.pnlMain.pnlSite.fmTabbedPage_1.PageControl..fmFNFiscalization.chbWorkmode0
fmMain.pnlMain.pnlSite.fmTabbedPage_1.PageControl..fmFNFiscalization.chbWorkMode1
fmMain.pnlMain.pnlSite.fmTabbedPage_1.PageControl..fmFNFiscalization.chbWorkMode2
fmMain.pnlMain.pnlSite.fmTabbedPage_1.PageControl..fmFNFiscalization.chbWorkMode3
fmMain.pnlMain.pnlSite.fmTabbedPage_1.PageControl..fmFNFiscalization.chbWorkMode4
fmMain.pnlMain.pnlSite.fmTabbedPage_1.PageControl..fmFNFiscalization.chbWorkMode5
fmMain.pnlMain.pnlSite.fmTabbedPage_1.PageControl..fmFNFiscalization.chbWorkMode6
fmMain.pnlMain.pnlSite.fmTabbedPage_1.PageControl..fmFNFiscalization.chbWorkMode7
fmMain.pnlMain.pnlSite.fmTabbedPage_1.PageControl..fmFNFiscalization.chkWorkModeEx0
fmMain.pnlMain.pnlSite.fmTabbedPage_1.PageControl..fmFNFiscalization.chkWorkModeEx1
fmMain.pnlMain.pnlSite.fmTabbedPage_1.PageControl..fmFNFiscalization.chkWorkModeEx2
fmMain.pnlMain.pnlSite.fmTabbedPage_1.PageControl..fmFNFiscalization.chkWorkModeEx3
fmMain.pnlMain.pnlSite.fmTabbedPage_1.PageControl..fmFNFiscalization.chkWorkModeEx4
fmMain.pnlMain.pnlSite.fmTabbedPage_1.PageControl..fmFNFiscalization.chkWorkModeEx5
fmMain.pnlMain.pnlSite.fmTabbedPage_1.PageControl..fmFNFiscalization.chkWorkModeEx6
fmMain.pnlMain.pnlSite.fmTabbedPage_1.PageControl..fmFNFiscalization.chkWorkModeEx7
fmMain.pnlMain.pnlSite.fmTabbedPage_1.PageControl..fmFN.edtRequestType
fmMain.pnlMain.pnlSite.fmTabbedPage_1.PageControl..fmFN.edtDocumentNumber
fmMain.pnlMain.pnlSite.fmTabbedPage_2.PageControl..fmFNAgent.chkAgent0
fmMain.pnlMain.pnlSite.fmTabbedPage_2.PageControl..fmFNAgent.chkAgent1
fmMain.pnlMain.pnlSite.fmTabbedPage_2.PageControl..fmFNAgent.chkAgent2
fmMain.pnlMain.pnlSite.fmTabbedPage_2.PageControl..fmFNAgent.chkAgent3
fmMain.pnlMain.pnlSite.fmTabbedPage_2.PageControl..fmFNAgent.chkAgent4
fmMain.pnlMain.pnlSite.fmTabbedPage_2.PageControl..fmFNAgent.chkAgent5
fmMain.pnlMain.pnlSite.fmTabbedPage_2.PageControl..fmFNAgent.chkAgent6
fmMain.pnlMain.pnlSite.fmTabbedPage_2.PageControl..fmFNAgent..edt1075
fmMain.pnlMain.pnlSite.fmTabbedPage_2.PageControl..fmFNAgent..chkUse1075
fmMain.pnlMain.pnlSite.fmTabbedPage_2.PageControl..fmFNAgent..edt1044
fmMain.pnlMain.pnlSite.fmTabbedPage_2.PageControl..fmFNAgent..chkUse1044
fmMain.pnlMain.pnlSite.fmTabbedPage_2.PageControl..fmFNAgent..edt1073
fmMain.pnlMain.pnlSite.fmTabbedPage_2.PageControl..fmFNAgent..chkUse1073
fmMain.pnlMain.pnlSite.fmTabbedPage_2.PageControl..fmFNAgent..edt1074
fmMain.pnlMain.pnlSite.fmTabbedPage_2.PageControl..fmFNAgent..chkUse1074
fmMain.pnlMain.pnlSite.fmTabbedPage_2.PageControl..fmFNAgent..edt1026
fmMain.pnlMain.pnlSite.fmTabbedPage_2.PageControl..fmFNAgent..chkUse1026
fmMain.pnlMain.pnlSite.fmTabbedPage_2.PageControl..fmFNAgent..edt1005
fmMain.pnlMain.pnlSite.fmTabbedPage_2.PageControl..fmFNAgent..chkUse1005
fmMain.pnlMain.pnlSite.fmTabbedPage_2.PageControl..fmFNAgent..edt1016
fmMain.pnlMain.pnlSite.fmTabbedPage_2.PageControl..fmFNAgent..chkUse1016
fmMain.pnlMain.pnlSite.fmTabbedPage_2.PageControl..fmFNAgent..edt1171
fmMain.pnlMain.pnlSite.fmTabbedPage_2.PageControl..fmFNAgent..chkUse1171
fmMain.pnlMain.pnlSite.fmTabbedPage_2.PageControl..fmFNAgent..edt1225
fmMain.pnlMain.pnlSite.fmTabbedPage_2.PageControl..fmFNAgent..chkUse1225
fmMain.pnlMain.pnlSite.fmTabbedPage_2.PageControl..fmFNAgent.edtSupplierINN
fmMain.pnlMain.pnlSite.fmTabbedPage_2.PageControl..fmFNAgent.chkUse1226
fmMain.pnlMain.pnlSite.fmTabbedPage_2.PageControl..fmFNAgent.rbTagsPosition
fmMain.pnlMain.pnlSite.fmTabbedPage_2.PageControl..fmFNAgent.rbTagsDocument
fmMain.pnlMain.pnlSite.fmTabbedPage_2.PageControl..fmFNOperation.cbCheckType
fmMain.pnlMain.pnlSite.fmTabbedPage_2.PageControl..fmFNOperation.edtName
fmMain.pnlMain.pnlSite.fmTabbedPage_2.PageControl..fmFNOperation.edtPrice
fmMain.pnlMain.pnlSite.fmTabbedPage_2.PageControl..fmFNOperation.edtQuantity
fmMain.pnlMain.pnlSite.fmTabbedPage_2.PageControl..fmFNOperation.chkDivisionalQuantity
fmMain.pnlMain.pnlSite.fmTabbedPage_2.PageControl..fmFNOperation.edtNumerator
fmMain.pnlMain.pnlSite.fmTabbedPage_2.PageControl..fmFNOperation.edtDenominator
fmMain.pnlMain.pnlSite.fmTabbedPage_2.PageControl..fmFNOperation.chkSumm1EnabledPosition
fmMain.pnlMain.pnlSite.fmTabbedPage_2.PageControl..fmFNOperation.edtSumm1Position
fmMain.pnlMain.pnlSite.fmTabbedPage_2.PageControl..fmFNOperation.chbTaxValue
fmMain.pnlMain.pnlSite.fmTabbedPage_2.PageControl..fmFNOperation.edtTaxValue
fmMain.pnlMain.pnlSite.fmTabbedPage_2.PageControl..fmFNOperation.cbTax1
fmMain.pnlMain.pnlSite.fmTabbedPage_2.PageControl..fmFNOperation.cbPaymentTypeSign
fmMain.pnlMain.pnlSite.fmTabbedPage_2.PageControl..fmFNOperation.cbPaymentItemSign
fmMain.pnlMain.pnlSite.fmTabbedPage_2.PageControl..fmFNOperation.cbMeasureUnit
fmMain.pnlMain.pnlSite.fmTabbedPage_2.PageControl..fmFNOperation.cbDepartment
fmMain.pnlMain.pnlSite.fmTabbedPage_2.PageControl..fmFNOperation.cbProductAssignedStatus
fmMain.pnlMain.pnlSite.fmTabbedPage_2.PageControl..fmFNOperation.edtSumm1
fmMain.pnlMain.pnlSite.fmTabbedPage_2.PageControl..fmFNOperation.edtSumm2
fmMain.pnlMain.pnlSite.fmTabbedPage_2.PageControl..fmFNOperation.edtSumm14
fmMain.pnlMain.pnlSite.fmTabbedPage_2.PageControl..fmFNOperation.edtSumm15
fmMain.pnlMain.pnlSite.fmTabbedPage_2.PageControl..fmFNOperation.edtSumm16
fmMain.pnlMain.pnlSite.fmTabbedPage_2.PageControl..fmFNOperation.edtTaxValue1
fmMain.pnlMain.pnlSite.fmTabbedPage_2.PageControl..fmFNOperation.edtTaxValue2
fmMain.pnlMain.pnlSite.fmTabbedPage_2.PageControl..fmFNOperation.edtTaxValue3
fmMain.pnlMain.pnlSite.fmTabbedPage_2.PageControl..fmFNOperation.edtTaxValue4
fmMain.pnlMain.pnlSite.fmTabbedPage_2.PageControl..fmFNOperation.edtTaxValue5
fmMain.pnlMain.pnlSite.fmTabbedPage_2.PageControl..fmFNOperation.edtTaxValue6
fmMain.pnlMain.pnlSite.fmTabbedPage_2.PageControl..fmFNOperation.edtTaxValue7
fmMain.pnlMain.pnlSite.fmTabbedPage_2.PageControl..fmFNOperation.edtTaxValue8
fmMain.pnlMain.pnlSite.fmTabbedPage_2.PageControl..fmFNOperation.edtTaxValue9
fmMain.pnlMain.pnlSite.fmTabbedPage_2.PageControl..fmFNOperation.edtTaxValue10
fmMain.pnlMain.pnlSite.fmTabbedPage_2.PageControl..fmFNOperation.chkAddTaxes
fmMain.pnlMain.pnlSite.fmTabbedPage_2.PageControl..fmFNOperation.edtRoundingSumm
fmMain.pnlMain.pnlSite.fmTabbedPage_2.PageControl..fmFNOperation.cbTaxSystem
fmMain.pnlMain.pnlSite.fmTabbedPage_2.PageControl..fmFNOperation.edtStringForPrint
fmMain.pnlMain.pnlSite.fmTabbedPage_3.PageControl..fmReceipt.edtName
fmMain.pnlMain.pnlSite.fmTabbedPage_3.PageControl..fmReceipt.edtPrice
fmMain.pnlMain.pnlSite.fmTabbedPage_3.PageControl..fmReceipt.edtQuantity
fmMain.pnlMain.pnlSite.fmTabbedPage_3.PageControl..fmReceipt.seDepartment
fmMain.pnlMain.pnlSite.fmTabbedPage_3.PageControl..fmReceipt.cbTax1
fmMain.pnlMain.pnlSite.fmTabbedPage_3.PageControl..fmReceipt.cbTax2
fmMain.pnlMain.pnlSite.fmTabbedPage_3.PageControl..fmReceipt.cbTax3
fmMain.pnlMain.pnlSite.fmTabbedPage_3.PageControl..fmReceipt.cbTax4
fmMain.pnlMain.pnlSite.fmTabbedPage_3.PageControl..fmReceipt.cbUseWareCode
fmMain.pnlMain.pnlSite.fmTabbedPage_3.PageControl..fmReceipt.edtWareCode
fmMain.pnlMain.pnlSite.fmTabbedPage_3.PageControl..fmReceipt.edtSumm1
fmMain.pnlMain.pnlSite.fmTabbedPage_3.PageControl..fmReceipt.edtSumm2
fmMain.pnlMain.pnlSite.fmTabbedPage_3.PageControl..fmReceipt.edtSumm3
fmMain.pnlMain.pnlSite.fmTabbedPage_3.PageControl..fmReceipt.edtSumm4
fmMain.pnlMain.pnlSite.fmTabbedPage_3.PageControl..fmReceipt.edtDiscountOnCheck
fmMain.pnlMain.pnlSite.fmTabbedPage_3.PageControl..fmReceipt.edtStringForPrint
fmMain.pnlMain.pnlSite.fmTabbedPage_3.PageControl..fmReceipt.edtDiscountValue
fmMain.pnlMain.pnlSite.fmTabbedPage_3.PageControl..fmReceipt.edtChargeValue
fmMain.pnlMain.pnlSite.fmTabbedPage_3.PageControl..fmReceipt.cbCheckType
fmMain.pnlMain.pnlSite.fmTabbedPage_3.PageControl..fmReceipt.cbOperationType
fmMain.pnlMain.pnlSite.fmTabbedPage_3.PageControl..fmReceipt.seExciseCode
fmMain.pnlMain.pnlSite.fmTabbedPage_3.PageControl..fmReceipt.edtBarcode
fmMain.pnlMain.pnlSite.fmTabbedPage_3.PageControl..fmReceipt.cbNumber
fmMain.pnlMain.pnlSite.fmTabbedPage_3.PageControl..fmReceipt.seNumber
fmMain.pnlMain.pnlSite.fmTabbedPage_5.PageControl..fmPrintOperations..seStringQuantity
fmMain.pnlMain.pnlSite.fmTabbedPage_5.PageControl..fmPrintOperations..chbUseReceiptRibbon2
fmMain.pnlMain.pnlSite.fmTabbedPage_5.PageControl..fmPrintOperations..chbUseJournalRibbon2
fmMain.pnlMain.pnlSite.fmTabbedPage_5.PageControl..fmPrintOperations..chkUseSlipDocument
fmMain.pnlMain.pnlSite.fmTabbedPage_5.PageControl..fmPrintOperations..sePeriod
fmMain.pnlMain.pnlSite.fmTabbedPage_5.PageControl..fmPrintOperations..cbCutType
fmMain.pnlMain.pnlSite.fmTabbedPage_5.PageControl..fmPrintOperations..cbJrnOperationType
fmMain.pnlMain.pnlSite.fmTabbedPage_5.PageControl..fmPrintBuffer.seLineNumber
fmMain.pnlMain.pnlSite.fmTabbedPage_5.PageControl..fmPrintBuffer.cbPrintBufferFormat
fmMain.pnlMain.pnlSite.fmTabbedPage_5.PageControl..fmPrintAttribute.seAttributeNumber
fmMain.pnlMain.pnlSite.fmTabbedPage_5.PageControl..fmPrintAttribute.memAttribute
fmMain.pnlMain.pnlSite.fmTabbedPage_5.PageControl..fmPrintHeader..edtDocumentName
fmMain.pnlMain.pnlSite.fmTabbedPage_5.PageControl..fmPrintHeader..seDocumentNumber
fmMain.pnlMain.pnlSite.fmTabbedPage_5.PageControl..fmPrintHeader..chkFinishDocumentMode
fmMain.pnlMain.pnlSite.fmTabbedPage_5.PageControl..fmPrintText..edtStringForPrinting
fmMain.pnlMain.pnlSite.fmTabbedPage_5.PageControl..fmPrintText..seFontType
fmMain.pnlMain.pnlSite.fmTabbedPage_5.PageControl..fmPrintText..chbUseReceiptRibbon
fmMain.pnlMain.pnlSite.fmTabbedPage_5.PageControl..fmPrintText..chbUseJournalRibbon
fmMain.pnlMain.pnlSite.fmTabbedPage_5.PageControl..fmPrintText..chbUseSlipDocument
fmMain.pnlMain.pnlSite.fmTabbedPage_5.PageControl..fmPrintText..chbCarryStrings
fmMain.pnlMain.pnlSite.fmTabbedPage_5.PageControl..fmPrintText..chbDelayedPrint
fmMain.pnlMain.pnlSite.fmTabbedPage_5.PageControl..fmPrintText..chkUseSlipCheck
fmMain.pnlMain.pnlSite.fmTabbedPage_5.PageControl..fmPrintText..Memo
fmMain.pnlMain.pnlSite.fmTabbedPage_6.PageControl..fmPDF417.cbColumnCount
fmMain.pnlMain.pnlSite.fmTabbedPage_6.PageControl..fmPDF417.seRowCount
fmMain.pnlMain.pnlSite.fmTabbedPage_6.PageControl..fmPDF417.cbModuleWidth
fmMain.pnlMain.pnlSite.fmTabbedPage_6.PageControl..fmPDF417.cbSymbolHeight
fmMain.pnlMain.pnlSite.fmTabbedPage_6.PageControl..fmPDF417.seErrorCorrectionLevel
fmMain.pnlMain.pnlSite.fmTabbedPage_6.PageControl..fmPDF417.cbBarcodeAlignment
fmMain.pnlMain.pnlSite.fmTabbedPage_6.PageControl..fmPDF417.chbCutPaper
fmMain.pnlMain.pnlSite.fmTabbedPage_6.PageControl..fm2DBarcode..cbBarcodeType
fmMain.pnlMain.pnlSite.fmTabbedPage_6.PageControl..fm2DBarcode..seBarcodeDataLength
fmMain.pnlMain.pnlSite.fmTabbedPage_6.PageControl..fm2DBarcode..seStartBlockNumber
fmMain.pnlMain.pnlSite.fmTabbedPage_6.PageControl..fm2DBarcode..cbBarcodeAlignment
fmMain.pnlMain.pnlSite.fmTabbedPage_6.PageControl..fm2DBarcode..chbCutPaper
fmMain.pnlMain.pnlSite.fmTabbedPage_6.PageControl..fm2DBarcode..chkDelayedPrint
fmMain.pnlMain.pnlSite.fmTabbedPage_6.PageControl..fm2DBarcode..seBarcodeParameter1
fmMain.pnlMain.pnlSite.fmTabbedPage_6.PageControl..fm2DBarcode..seBarcodeParameter2
fmMain.pnlMain.pnlSite.fmTabbedPage_6.PageControl..fm2DBarcode..seBarcodeParameter3
fmMain.pnlMain.pnlSite.fmTabbedPage_6.PageControl..fm2DBarcode..seBarcodeParameter4
fmMain.pnlMain.pnlSite.fmTabbedPage_6.PageControl..fm2DBarcode..seBarcodeParameter5
fmMain.pnlMain.pnlSite.fmTabbedPage_6.PageControl..fm2DBarcode..edtBarcode
fmMain.pnlMain.pnlSite.fmTabbedPage_6.PageControl..fmPrintLine..edtLineData
fmMain.pnlMain.pnlSite.fmTabbedPage_6.PageControl..fmPrintLine..seLineNumber
fmMain.pnlMain.pnlSite.fmTabbedPage_6.PageControl..fmPrintLine..chbLineSwapBytes
fmMain.pnlMain.pnlSite.fmTabbedPage_6.PageControl..fmPrintLine..chbUseReceiptRibbon
fmMain.pnlMain.pnlSite.fmTabbedPage_6.PageControl..fmPrintLine..chbUseJournalRibbon
fmMain.pnlMain.pnlSite.fmTabbedPage_6.PageControl..fmPrintLine..chbUseSlipDocument
fmMain.pnlMain.pnlSite.fmTabbedPage_6.PageControl..fmPrintLine..chbDelayedPrint
fmMain.pnlMain.pnlSite.fmTabbedPage_6.PageControl..fmPrintLine..chkUseSlipCheck
fmMain.pnlMain.pnlSite.fmTabbedPage_6.PageControl..fmPrintLine..seLineCount
fmMain.pnlMain.pnlSite.fmTabbedPage_6.PageControl..fmPrintLine..seByteCount
fmMain.pnlMain.pnlSite.fmTabbedPage_6.PageControl..fmPrintBarcodePrinter.edtBarcode
fmMain.pnlMain.pnlSite.fmTabbedPage_6.PageControl..fmPrintBarcodePrinter.cbBarcodeType
fmMain.pnlMain.pnlSite.fmTabbedPage_6.PageControl..fmPrintBarcodePrinter.seBarWidth
fmMain.pnlMain.pnlSite.fmTabbedPage_6.PageControl..fmPrintBarcodePrinter.seLineNumber
fmMain.pnlMain.pnlSite.fmTabbedPage_6.PageControl..fmPrintBarcodePrinter.seFontType
fmMain.pnlMain.pnlSite.fmTabbedPage_6.PageControl..fmPrintBarcodePrinter.seHRIPosition
fmMain.pnlMain.pnlSite.fmTabbedPage_6.PageControl..fmPrintBarcodePrinter.chbCutPaper
fmMain.pnlMain.pnlSite.fmTabbedPage_6.PageControl..fmPrintBarcodePrinter.chbPrintMaxWidth
fmMain.pnlMain.pnlSite.fmTabbedPage_6.PageControl..fmPrintBarcode.edtBarcode
fmMain.pnlMain.pnlSite.fmTabbedPage_6.PageControl..fmPrintBarcode.cbBarcodeType
fmMain.pnlMain.pnlSite.fmTabbedPage_6.PageControl..fmPrintBarcode.cbBarcodeAlignment
fmMain.pnlMain.pnlSite.fmTabbedPage_6.PageControl..fmPrintBarcode.cbPrintBarcodeText
fmMain.pnlMain.pnlSite.fmTabbedPage_6.PageControl..fmPrintBarcode.seBarWidth
fmMain.pnlMain.pnlSite.fmTabbedPage_6.PageControl..fmPrintBarcode.seLineNumber
fmMain.pnlMain.pnlSite.fmTabbedPage_6.PageControl..fmPrintBarcode.seFirstLineNumber
fmMain.pnlMain.pnlSite.fmTabbedPage_6.PageControl..fmPrintBarcode.chbLineSwapBytes
fmMain.pnlMain.pnlSite.fmTabbedPage_6.PageControl..fmPrintBarcode.chbCutPaper
fmMain.pnlMain.pnlSite.fmTabbedPage_6.PageControl..fmPrintBarcode.chbPrintMaxWidth
fmMain.pnlMain.pnlSite.fmTabbedPage_6.PageControl..fmPrintImage2.edtFileName
fmMain.pnlMain.pnlSite.fmTabbedPage_6.PageControl..fmPrintImage2.chbCenterImage
fmMain.pnlMain.pnlSite.fmTabbedPage_6.PageControl..fmPrintImage2.chbShowProgress
fmMain.pnlMain.pnlSite.fmTabbedPage_6.PageControl..fmPrintImage2.seFirstLineNumber
fmMain.pnlMain.pnlSite.fmTabbedPage_6.PageControl..fmPrintImage2.seLastLineNumber
fmMain.pnlMain.pnlSite.fmTabbedPage_6.PageControl..fmPrintImage2.chbUseReceiptRibbon
fmMain.pnlMain.pnlSite.fmTabbedPage_6.PageControl..fmPrintImage2.chbUseJournalRibbon
fmMain.pnlMain.pnlSite.fmTabbedPage_6.PageControl..fmPrintImage2.chbUseSlipDocument
fmMain.pnlMain.pnlSite.fmTabbedPage_6.PageControl..fmPrintImage2.chbDelayedPrint
fmMain.pnlMain.pnlSite.fmTabbedPage_6.PageControl..fmPrintImage2.chkUseSlipCheck
fmMain.pnlMain.pnlSite.fmTabbedPage_6.PageControl..fmPrintImage.cbGraphBufferType
fmMain.pnlMain.pnlSite.fmTabbedPage_6.PageControl..fmPrintImage.seFirstLineNumber
fmMain.pnlMain.pnlSite.fmTabbedPage_6.PageControl..fmPrintImage.seLastLineNumber
fmMain.pnlMain.pnlSite.fmTabbedPage_6.PageControl..fmPrintImage.edtVertScale
fmMain.pnlMain.pnlSite.fmTabbedPage_6.PageControl..fmPrintImage.edtHorizScale
fmMain.pnlMain.pnlSite.fmTabbedPage_6.PageControl..fmPrintImage.chbUseReceiptRibbon
fmMain.pnlMain.pnlSite.fmTabbedPage_6.PageControl..fmPrintImage.chbUseJournalRibbon
fmMain.pnlMain.pnlSite.fmTabbedPage_6.PageControl..fmPrintImage.chbUseSlipDocument
fmMain.pnlMain.pnlSite.fmTabbedPage_6.PageControl..fmPrintImage.chbDelayedPrint
fmMain.pnlMain.pnlSite.fmTabbedPage_6.PageControl..fmPrintImage.chkUseSlipCheck
fmMain.pnlMain.pnlSite.fmTabbedPage_7.PageControl..fmTotalizers.seRegisterNumber
fmMain.pnlMain.pnlSite.fmTabbedPage_7.PageControl..fmTable.seTableNumber
fmMain.pnlMain.pnlSite.fmTabbedPage_7.PageControl..fmTable.seRowNumber
fmMain.pnlMain.pnlSite.fmTabbedPage_7.PageControl..fmTable.seFieldNumber
fmMain.pnlMain.pnlSite.fmTabbedPage_7.PageControl..fmTable.edtValue
fmMain.pnlMain.pnlSite.fmTabbedPage_7.PageControl..fmTable.edtFileName
fmMain.pnlMain.pnlSite.fmTabbedPage_8.PageControl..fmCashDrawer.seDrawer
fmMain.pnlMain.pnlSite.fmTabbedPage_8.PageControl..fmWriteSerial..edtSerialNumber
fmMain.pnlMain.pnlSite.fmTabbedPage_8.PageControl..fmWriteSerial..cbPointPosition
fmMain.pnlMain.pnlSite.fmTabbedPage_8.PageControl..fmDateTime..dtpDate
fmMain.pnlMain.pnlSite.fmTabbedPage_8.PageControl..fmDateTime..dtpTime
fmMain.pnlMain.pnlSite.fmTabbedPage_11.PageControl..fmTallimar.edtSum
fmMain.pnlMain.pnlSite.fmTabbedPage_11.PageControl..fmTallimar.edtServerPaymentID
fmMain.pnlMain.pnlSite.fmTabbedPage_11.PageControl..fmTallimar.edtClientPaymentID
)";

const char* const kReasonCodesNames = R"(
fmReasonCodes.scrlbx.chk0
fmReasonCodes.scrlbx.chk1
fmReasonCodes.scrlbx.chk2
fmReasonCodes.scrlbx.chk3
fmReasonCodes.scrlbx.chk4
fmReasonCodes.scrlbx.chk5
fmReasonCodes.scrlbx.chk6
fmReasonCodes.scrlbx.chk7
fmReasonCodes.scrlbx.chk8
fmReasonCodes.scrlbx.chk9
fmReasonCodes.scrlbx.chk10
fmReasonCodes.scrlbx.chk11
fmReasonCodes.scrlbx.chk12
fmReasonCodes.scrlbx.chk13
fmReasonCodes.scrlbx.chk14
fmReasonCodes.scrlbx.chk15
fmReasonCodes.scrlbx.chk16
fmReasonCodes.scrlbx.chk17
fmReasonCodes.scrlbx.chk18
fmReasonCodes.scrlbx.chk19
fmReasonCodes.scrlbx.chk20
fmReasonCodes.scrlbx.chk21
fmReasonCodes.scrlbx.chk22
)";

// The names one per line, as the golden texts hold them.
std::string lines(const QStringList& names)
{
    return (QLatin1Char('\n') + names.join(QLatin1Char('\n')) + QLatin1Char('\n')).toStdString();
}

TEST_F(MainWindowTest, SettingsValueNamesOfEveryPageStay)
{
    TfmMain& w = makeWindow(GroupTable());
    EXPECT_EQ(lines(settings::ControlParamNames(w.objectName(), &w)), kMainWindowNames);
}

TEST_F(MainWindowTest, SettingsValueNamesOfTheReasonCodeDialogStay)
{
    TfmMain& w = makeWindow(GroupTable());
    auto* dialog = new TfmReasonCodes(&w);
    EXPECT_EQ(lines(settings::ControlParamNames(dialog->objectName(), dialog)), kReasonCodesNames);
}

} // namespace
