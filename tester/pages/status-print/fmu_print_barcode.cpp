/*
 * Builds the barcode page and its three print handlers. The EAN-13 handler sets only the barcode
 * text before PrintBarCode. The line and graphics handlers first load the shared settings through
 * setBarcode; graphics also sets the first line number and line sets the byte-swap flag. Each
 * checks its print, then may print a full-width bar (the line form after EAN-13 and line prints,
 * the graphics form after graphics) and then cut. The bar and the cut both use the page's wait.
 */
#include "tester/pages/status-print/fmu_print_barcode.h"

#include "driver/untdriver.h"
#include "tester/page_form.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>

using namespace barcodeSteps;

TfmPrintBarcode::TfmPrintBarcode(QWidget* parent) : TPage(parent)
{
    using T = TfmPrintBarcode;
    PageForm f(this, "fmPrintBarcode", "Штрихкод", Texts::Resource);
    f.form([&] {
        edtBarcode =
            f.edit("edtBarcode", "Данные штрихкода:", QStringLiteral("12345678901234567890"), {.maxLength = 4096});
        cbBarcodeType = f.combo("cbBarcodeType", "Тип штрихкода:", fmuPrintBarcode::BarcodeTypeItems(), 0);
        cbBarcodeAlignment = f.combo("cbBarcodeAlignment", "Выравнивание:", fmuPrintBarcode::AlignmentItems(), 0);
        cbPrintBarcodeText =
            f.combo("cbPrintBarcodeText", "Печать текста:", fmuPrintBarcode::PrintBarcodeTextItems(), 0);
        seBarWidth = f.spin("seBarWidth", "Ширина полосы, точек:", 2);
        // Height and first line number share the range 0..1199 dots; the height defaults to 100.
        seLineNumber = f.spin("seLineNumber", "Высота штрихкода, точек:", 100, 0, 1199);
        seFirstLineNumber = f.spin("seFirstLineNumber", "Номер первой линии:", 1, 0, 1199);
    });
    chbLineSwapBytes = f.check("chbLineSwapBytes", "Переворачивать байты");
    chbCutPaper = f.check("chbCutPaper", "Выполнять отрезку");
    chbPrintMaxWidth = f.check("chbPrintMaxWidth", "Печатать максимальную ширину");
    f.buttonRow([&] {
        btnPrintBarcode =
            f.button("btnPrintBarcode", "Печать штрихкода (EAN13)", "PrintBarCode", &T::btnPrintBarcodeClick);
        btnPrintBarcodeLine = f.button("btnPrintBarcodeLine", "Печать штрихкода линией", "PrintBarcodeLine",
                                       &T::btnPrintBarcodeLineClick);
        btnPrintBarcodeGraph = f.button("btnPrintBarcodeGraph", "Печать штрихкода графикой", "PrintBarcodeGraph",
                                        &T::btnPrintBarcodeGraphClick);
    });
    f.stretch();
    chbCutPaper->setChecked(true);
}

void TfmPrintBarcode::setBarcode(bool withFirstLine)
{
    TDriver& d = Driver();
    // The receipt ribbon is selected on every line or graphics print.
    d.setUseReceiptRibbon(true);
    d.setLineNumber(seLineNumber->value());
    // Only the graphics print sets the first line, so the line print leaves it at whatever the
    // driver held.
    if (withFirstLine)
        d.setFirstLineNumber(seFirstLineNumber->value());
    d.setBarCode(edtBarcode->text());
    // The combo index is sent as the barcode type, so the order of BarcodeTypeItems must follow
    // the driver's type numbers.
    d.setBarcodeType(cbBarcodeType->currentIndex());
    d.setBarWidth(seBarWidth->value());
    d.setBarcodeAlignment(cbBarcodeAlignment->currentIndex());
    d.setPrintBarcodeText(cbPrintBarcodeText->currentIndex());
}

void TfmPrintBarcode::cutPaper()
{
    if (chbCutPaper->isChecked())
        CutPaper(Driver(), CutWaits::BeforeAndAfter, wait);
}

void TfmPrintBarcode::btnPrintBarcodeClick()
{
    OperationScope scope(this);
    // Only the text is set, so type, width and alignment stay as the driver last held them.
    Driver().setBarCode(edtBarcode->text());
    Check(Driver().PrintBarCode());
    if (chbPrintMaxWidth->isChecked())
        PrintMaxWidthLine(Driver(), wait);
    cutPaper();
}

void TfmPrintBarcode::btnPrintBarcodeLineClick()
{
    OperationScope scope(this);
    setBarcode(false);
    // The swap flag is set after setBarcode and is used only by the line print.
    Driver().setLineSwapBytes(chbLineSwapBytes->isChecked());
    Check(Driver().PrintBarcodeLine());
    if (chbPrintMaxWidth->isChecked())
        PrintMaxWidthLine(Driver(), wait);
    cutPaper();
}

void TfmPrintBarcode::btnPrintBarcodeGraphClick()
{
    OperationScope scope(this);
    setBarcode(true);
    Check(Driver().PrintBarcodeGraph());
    if (chbPrintMaxWidth->isChecked())
        PrintMaxWidthGraph(Driver(), wait);
    cutPaper();
}
