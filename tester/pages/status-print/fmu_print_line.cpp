/*
 * Builds two groups. The first sends the print flags, the hex text exactly as typed, the repeat
 * count and the byte-swap choice to the driver, then prints the line. The second passes a byte
 * length and a line count to PrintBlackLine.
 */
#include "tester/pages/status-print/fmu_print_line.h"

#include "driver/untdriver.h"
#include "tester/page_form.h"
#include "tester/pages/status-print/barcode_printing.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>

#include <climits>

TfmPrintLine::TfmPrintLine(QWidget* parent) : TPage(parent)
{
    using T = TfmPrintLine;
    PageForm f(this, "fmPrintLine", "Линия", Texts::Resource);
    f.group("Печать произвольной линии", [&] {
        f.form([&] {
            // The default text is twelve "FF " groups, a trailing blank included, and the field
            // holds up to 4096 characters.
            edtLineData =
                f.edit("edtLineData", "Данные, Hex:", QStringLiteral("FF ").repeated(12), {.maxLength = 4096});
            // The spinner keeps the count within 1..65535 and starts at 10.
            seLineNumber = f.spin("seLineNumber", "Количество, 0..65535:", 10, 1, 65535);
        });
        chbLineSwapBytes = f.check("chbLineSwapBytes", "Переворачивать байты");
        boxes.add(f);
        f.buttonRow(
            [&] { btnPrintLine = f.button("btnPrintLine", "Печать линии", "PrintLine", &T::btnPrintLineClick); });
    });
    f.group("Печать черной линии", [&] {
        f.form([&] {
            seLineCount = f.spin("seLineCount", "Количество линий:", 20);
            // Not below 0: a negative length would pass the width check.
            seByteCount = f.spin("seByteCount", "Длина линии, байт:", 0, 0, INT_MAX);
        });
        f.buttonRow(
            [&] { btnBlackLine = f.button("btnBlackLine", "Печать линии", "PrintLine", &T::btnBlackLineClick); });
    });
    f.stretch();
}

void TfmPrintLine::btnPrintLineClick()
{
    OperationScope scope(this);
    TDriver& d = Driver();
    SetPrintFlags(d, boxes.flags());
    d.setLineDataHex(edtLineData->text());
    d.setLineNumber(seLineNumber->value());
    d.setLineSwapBytes(chbLineSwapBytes->isChecked());
    d.PrintLine();
}

void TfmPrintLine::btnBlackLineClick()
{
    OperationScope scope(this);
    // The byte count goes first and the line count second.
    fmuPrintLine::PrintBlackLine(Driver(), seByteCount->value(), seLineCount->value());
}
