/*
 * Builds the PDF417 page and runs its actions: opening a file reads its bytes into FData and shows
 * their count, and printing passes FData and the form's six settings to fmuPDF417::PrintPDF417,
 * then cuts if the box is ticked. FData stays between prints, so one file can be printed many
 * times with different settings. Until a file is opened, FData is an empty byte array.
 */
#include "tester/pages/status-print/fmu_pdf417.h"

#include "driver/untdriver.h"
#include "tester/page_form.h"
#include "tester/page_helpers.h"
#include "tester/pages/status-print/barcode_2d.h"
#include "tester/pages/status-print/barcode_printing.h"
#include "tester/pages/status-print/picture_view.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>

TfmPDF417::TfmPDF417(QWidget* parent) : TPage(parent)
{
    using T = TfmPDF417;
    PageForm f(this, "fmPDF417", "PDF417", Texts::Resource);
    f.label("lblTitle", "Печать штрих-кода PDF417 на принтере VKP80");
    f.form([&] {
        // The combo's index, not its text, goes on as columnIndex, so the order of
        // ColumnCountItems decides the value sent.
        cbColumnCount = f.combo("cbColumnCount", "Количество колонок, 0..30:", fmuPDF417::ColumnCountItems(), 0);
        seRowCount = f.spin("seRowCount", "Количество рядов, 0, 3..90:", 0, 0, 255);
        // Module width and symbol height share SizeItems and both start at index 1; only the index
        // is passed on.
        cbModuleWidth = f.combo("cbModuleWidth", "Ширина модуля, 2..8:", fmuPDF417::SizeItems(), 1);
        cbSymbolHeight = f.combo("cbSymbolHeight", "Высота символа, 2..8:", fmuPDF417::SizeItems(), 1);
        seErrorCorrectionLevel = f.spin("seErrorCorrectionLevel", "Уровень коррекции ошибок:", 0, 0, 255);
        cbBarcodeAlignment = f.combo("cbBarcodeAlignment", "Выравнивание:", {"по центру", "влево", "вправо"}, 0);
    });
    chbCutPaper = f.check("chbCutPaper", "Выполнять отрезку");
    f.group("Данные", [&] {
        f.row([&] {
            btnOpenFile = f.button("btnOpenFile", "Открыть файл", {}, &T::btnOpenFileClick);
            edtStatus = f.edit("edtStatus", {}, R("Файл не открыт"), {.readOnly = true});
        });
    });
    f.buttonRow([&] {
        btnPrintPDF417 = f.button("btnPrintPDF417", "Напечатать", "LoadAndPrint2DBarcode", &T::btnPrintPDF417Click);
        btnCutPaper = f.button("btnCutPaper", "Выполнить отрезку", "CutCheck", &T::btnCutPaperClick);
    });
    f.stretch();
    // Because the box starts ticked, each print is followed by a cut until the user clears it.
    chbCutPaper->setChecked(true);
}

void TfmPDF417::btnOpenFileClick()
{
    const QString name = dialogs::openFileName(picturePages::ProgramFolderRequest(), this);
    // A cancelled dialog gives an empty name, which leaves FData and the status text as they were.
    if (name.isEmpty())
        return;
    // The new file's bytes replace any earlier data as a whole.
    FData = fmu2DBarcode::ReadBarcodeFile(name);
    edtStatus->setText(fmu2DBarcode::FileOpenedText(FData.size()));
}

void TfmPDF417::btnPrintPDF417Click()
{
    OperationScope scope(this);
    fmuPDF417::Pdf417Settings s;
    s.columnIndex = cbColumnCount->currentIndex();
    s.rowCount = seRowCount->value();
    s.moduleWidthIndex = cbModuleWidth->currentIndex();
    s.symbolHeightIndex = cbSymbolHeight->currentIndex();
    s.errorCorrectionLevel = seErrorCorrectionLevel->value();
    s.alignment = cbBarcodeAlignment->currentIndex();
    // The print's result is not read here, so the cut below runs whatever the print returned.
    fmuPDF417::PrintPDF417(Driver(), FData, s);
    if (chbCutPaper->isChecked())
        barcodeSteps::CutPaper(Driver(), barcodeSteps::CutWaits::None, {});
}

void TfmPDF417::btnCutPaperClick()
{
    OperationScope scope(this);
    // This cut passes CutWaits::None and an empty wait, the same arguments as the cut after a
    // print.
    barcodeSteps::CutPaper(Driver(), barcodeSteps::CutWaits::None, {});
}
