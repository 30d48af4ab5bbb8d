/*
 * Builds the page that loads a picture from a file. The preview is only shown and never kept: the
 * driver gets just the file name and loads the file into the device itself. Loading also copies
 * the first and last line numbers the driver reports back into the spinners, so that a later Draw
 * or DrawEx uses them unless the user edits them. DrawEx sends the print flags before the range.
 */
#include "tester/pages/status-print/fmu_print_image2.h"

#include "driver/untdriver.h"
#include "tester/page_form.h"
#include "tester/pages/status-print/picture_view.h"
#include "tester/pages/status-print/raster_conversion.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>

TfmPrintImage2::TfmPrintImage2(QWidget* parent) : TPage(parent)
{
    using T = TfmPrintImage2;
    PageForm f(this, "fmPrintImage2", "Изображение из файла", Texts::Resource);
    f.form([&] {
        // The field takes up to 4096 characters, and its text is what the driver receives as the
        // file name.
        edtFileName = f.edit("edtFileName", "Файл:", {}, {.maxLength = 4096});
        btnOpen = f.button("btnOpen", "Открыть", {}, &T::btnOpenClick);
    });
    f.row(
        [&] {
            Image = picturePages::AddPictureView(f);
            f.column([&] {
                chbCenterImage = f.check("chbCenterImage", "Центрировать");
                chbShowProgress = f.check("chbShowProgress", "Прогресс");
                f.form([&] {
                    seFirstLineNumber = f.spin("seFirstLineNumber", "Номер первой строки:", 1);
                    seLastLineNumber = f.spin("seLastLineNumber", "Номер последней строки:", 200);
                });
                boxes.add(f);
                f.buttonRow([&] {
                    btnLoad = f.button("btnLoad", "Загрузить из файла", "LoadImage", &T::btnLoadClick);
                    btnDraw = f.button("btnDraw", "Печать", "Draw", &T::btnDrawClick);
                    btnDrawEx = f.button("btnDrawEx", "Расширенная печать", "DrawEx", &T::btnDrawExClick);
                });
                f.stretch();
            });
        },
        1);
    // Centering starts on and progress starts off.
    chbCenterImage->setChecked(true);
}

void TfmPrintImage2::btnOpenClick()
{
    // The dialog starts from the name already typed in the field.
    const QString name = dialogs::openFileName(picturePages::BitmapRequest(edtFileName->text()), this);
    if (name.isEmpty())
        return;
    // The field is updated only after a file is chosen; a cancel leaves both the preview and the
    // name as they were.
    picturePages::ShowPicture(Image, fmuPrintImage::LoadPicture(name));
    edtFileName->setText(name);
}

void TfmPrintImage2::btnLoadClick()
{
    OperationScope scope(this);
    TDriver& d = Driver();
    // The line number is reset to 1 before each load, and the two check boxes and the name are set
    // before LoadImage is called.
    d.setLineNumber(1);
    d.setShowProgress(chbShowProgress->isChecked());
    d.setCenterImage(chbCenterImage->isChecked());
    d.setFileName(edtFileName->text());
    d.LoadImage();
    // The numbers the driver now reports, whatever the result.
    seFirstLineNumber->setValue(d.FirstLineNumber());
    seLastLineNumber->setValue(d.LastLineNumber());
}

// Copies the spinners as they are, whether they were filled by the last load or typed by hand.
void TfmPrintImage2::setDrawRange()
{
    Driver().setFirstLineNumber(seFirstLineNumber->value());
    Driver().setLastLineNumber(seLastLineNumber->value());
}

void TfmPrintImage2::btnDrawClick()
{
    OperationScope scope(this);
    setDrawRange();
    Driver().Draw();
}

void TfmPrintImage2::btnDrawExClick()
{
    OperationScope scope(this);
    // As on the other image page, the flags go to the driver before the line range.
    SetPrintFlags(Driver(), boxes.flags());
    setDrawRange();
    Driver().DrawEx();
}
