#pragma once
// TfmPrintBarcodePrinter ("Штрихкод 2"): prints a barcode with the printer's own barcode command,
// one chosen kind or a sample of every kind, then cuts and prints a full-width bar when asked.
// Every step is checked: the first failure ends the handler.

#include "tester/pages.h"
#include "tester/pages/status-print/barcode_printing.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QSpinBox;

class TfmPrintBarcodePrinter : public TPage {
    Q_OBJECT
public:
    explicit TfmPrintBarcodePrinter(QWidget* parent = nullptr);

    void btnPrintBarcodeUsingPrinterClick();
    void btnPrintAllBarcodesClick();

    // The pause after the cut (100 ms, blocking); tests put their own.
    barcodeSteps::Wait wait = barcodeSteps::blockingWait;

    QLineEdit* edtBarcode = nullptr;
    QComboBox* cbBarcodeType = nullptr;
    QSpinBox* seBarWidth = nullptr;
    QSpinBox* seLineNumber = nullptr;
    QSpinBox* seFontType = nullptr;
    QSpinBox* seHRIPosition = nullptr;
    QCheckBox* chbCutPaper = nullptr;
    QCheckBox* chbPrintMaxWidth = nullptr;
    QPushButton* btnPrintBarcodeUsingPrinter = nullptr;
    QPushButton* btnPrintAllBarcodes = nullptr;

private:
    fmuPrintBarcodePrinter::PrinterBarcodeSettings settings() const;
    // The cut, then the bar, as the boxes say.
    void finish();
};
