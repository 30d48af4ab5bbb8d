/*
 * Builds the page that prints barcodes with the printer's own command, either one chosen kind or
 * all kinds. The type combo is filled from the Barcodes table, and each item carries its
 * BarcodeType as data, so the driver gets the table's code, not the row index. settings() gathers
 * the four spin values for both handlers. Both end in finish(), which cuts before printing the
 * bar, the reverse of the order on the "Штрихкод" page.
 */
#include "tester/pages/status-print/fmu_print_barcode_printer.h"

#include "driver/untdriver.h"
#include "tester/page_form.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>

using namespace barcodeSteps;
using namespace fmuPrintBarcodePrinter;

TfmPrintBarcodePrinter::TfmPrintBarcodePrinter(QWidget* parent) : TPage(parent)
{
    using T = TfmPrintBarcodePrinter;
    PageForm f(this, "fmPrintBarcodePrinter", "Штрихкод 2", Texts::Resource);
    f.form([&] {
        edtBarcode =
            f.edit("edtBarcode", "Данные штрихкода:", QStringLiteral("12345678901234567890"), {.maxLength = 4096});
        // The combo starts empty with no selection; the constructor fills it after the layout is
        // built.
        cbBarcodeType = f.combo("cbBarcodeType", "Тип штрихкода:", QStringList(), -1);
        seBarWidth = f.spin("seBarWidth", "Ширина полосы, точек:", 2);
        seLineNumber = f.spin("seLineNumber", "Высота штрихкода, точек:", 100, 0, 1199);
        seFontType = f.spin("seFontType", "Шрифт HRI", 0);
        seHRIPosition = f.spin("seHRIPosition", "Позиция HRI:", 0);
    });
    chbCutPaper = f.check("chbCutPaper", "Выполнять отрезку");
    chbPrintMaxWidth = f.check("chbPrintMaxWidth", "Печатать максимальную ширину");
    f.buttonRow([&] {
        btnPrintBarcodeUsingPrinter = f.button("btnPrintBarcodeUsingPrinter", "Печать штрихкода средствами принтера",
                                               "PrintBarcodeUsingPrinter", &T::btnPrintBarcodeUsingPrinterClick);
        btnPrintAllBarcodes =
            f.button("btnPrintAllBarcodes", "Печатать все штрих-коды", {}, &T::btnPrintAllBarcodesClick);
    });
    f.stretch();
    for (const TBarcode& b : Barcodes)
        cbBarcodeType->addItem(QString::fromUtf8(b.Description), b.BarcodeType);
    // If Barcodes were empty the index would stay -1, and currentData().toInt() would then send 0.
    cbBarcodeType->setCurrentIndex(0);
    chbCutPaper->setChecked(true);
    chbPrintMaxWidth->setChecked(true);
}

PrinterBarcodeSettings TfmPrintBarcodePrinter::settings() const
{
    // The braces fill the fields by position: line number, bar width, HRI position, font. Their
    // order must match PrinterBarcodeSettings.
    return PrinterBarcodeSettings{seLineNumber->value(), seBarWidth->value(), seHRIPosition->value(),
                                  seFontType->value()};
}

void TfmPrintBarcodePrinter::finish()
{
    if (chbCutPaper->isChecked())
        CutPaper(Driver(), CutWaits::After, wait);
    if (chbPrintMaxWidth->isChecked())
        PrintMaxWidthLine(Driver(), {});
}

void TfmPrintBarcodePrinter::btnPrintBarcodeUsingPrinterClick()
{
    OperationScope scope(this);
    TDriver& d = Driver();
    SetPrinterBarcodeSettings(d, settings());
    // The item's data, not its index, is the type sent to the driver.
    d.setBarcodeType(cbBarcodeType->currentData().toInt());
    d.setBarCode(edtBarcode->text());
    Check(d.PrintBarcodeUsingPrinter());
    finish();
}

void TfmPrintBarcodePrinter::btnPrintAllBarcodesClick()
{
    OperationScope scope(this);
    // PrintAllBarcodes gets the settings directly instead of through SetPrinterBarcodeSettings.
    PrintAllBarcodes(Driver(), settings());
    finish();
}
