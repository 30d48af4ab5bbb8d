#pragma once
// TfmPrintBarcode ("Штрихкод"): prints a barcode by the driver's three barcode methods (EAN-13,
// as lines, as graphics), then a full-width black bar and a cut when asked. Every step is checked:
// the first failure ends the handler.

#include "tester/pages.h"
#include "tester/pages/status-print/barcode_printing.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QSpinBox;

class TfmPrintBarcode : public TPage {
    Q_OBJECT
public:
    explicit TfmPrintBarcode(QWidget* parent = nullptr);

    void btnPrintBarcodeClick();
    void btnPrintBarcodeLineClick();
    void btnPrintBarcodeGraphClick();

    // The pauses between the steps (100 ms, blocking); tests put their own.
    barcodeSteps::Wait wait = barcodeSteps::blockingWait;

    QLineEdit* edtBarcode = nullptr;
    QComboBox* cbBarcodeType = nullptr;
    QComboBox* cbBarcodeAlignment = nullptr;
    QComboBox* cbPrintBarcodeText = nullptr;
    QSpinBox* seBarWidth = nullptr;
    QSpinBox* seLineNumber = nullptr;
    QSpinBox* seFirstLineNumber = nullptr;
    QCheckBox* chbLineSwapBytes = nullptr;
    QCheckBox* chbCutPaper = nullptr;
    QCheckBox* chbPrintMaxWidth = nullptr;
    QPushButton* btnPrintBarcode = nullptr;
    QPushButton* btnPrintBarcodeLine = nullptr;
    QPushButton* btnPrintBarcodeGraph = nullptr;

private:
    // The barcode settings of the line and graphics prints, up to PrintBarcodeText.
    void setBarcode(bool withFirstLine);
    void cutPaper();
};
