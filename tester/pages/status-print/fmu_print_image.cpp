/*
 * Builds the image page: the picture view, its size and a progress bar on the left, and the
 * command buttons and their settings on the right. Opening a file fills m_picture and, when the
 * driver gives a line range for the picture's height, the two line spinners. The two conversions
 * rewrite m_picture and show it again. The loads hand m_picture to the loader functions, with
 * hooks for the progress bar and a question after a failure. The prints copy the range, and for
 * some also flags and scales, into the driver and then call its print command, whatever picture is
 * open.
 */
#include "tester/pages/status-print/fmu_print_image.h"

#include "common/dialogs.h"
#include "driver/untdriver.h"
#include "tester/page_form.h"
#include "tester/pages/status-print/picture_view.h"

#include <QComboBox>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QSpinBox>

using namespace fmuPrintImage;

namespace {

// Hides the progress bar at the end of a load or conversion, whatever happens.
struct HideAtEnd {
    QProgressBar* bar;
    // The destructor runs on a normal return and during exception unwinding, so a load that throws
    // halfway still hides the bar; bar must be non-null, and each handler passes ProgressBar,
    // created in the constructor.
    ~HideAtEnd() { bar->hide(); }
};

} // namespace

// Each widget is created inside the PageForm callbacks, so every pointer member is set by the time
// the constructor returns, and the handlers rely on that.
TfmPrintImage::TfmPrintImage(QWidget* parent) : TPage(parent)
{
    using T = TfmPrintImage;
    PageForm f(this, "fmPrintImage", "Изображение", Texts::Resource);
    f.row(
        [&] {
            f.column(
                [&] {
                    Image = picturePages::AddPictureView(f);
                    f.row([&] {
                        f.label("lblImageSizeCaption", "Размер изображения:");
                        lblImageSize = f.label("lblImageSize", QString());
                        f.stretch();
                    });
                    ProgressBar = f.widget("ProgressBar", new QProgressBar);
                },
                1);
            f.column([&] {
                // The buttons first, so that they stay in view; the settings under them.
                f.grid(2, [&] {
                    btnOpenPicture = f.button("btnOpenPicture", "Открыть файл", {}, &T::btnOpenPictureClick);
                    btnMonochrome1 = f.button("btnMonochrome1", "Монохромизировать1", {}, &T::btnMonochrome1Click);
                    btnMonochrome2 = f.button("btnMonochrome2", "Монохромизировать2", {}, &T::btnMonochrome2Click);
                    btnLoadImage =
                        f.button("btnLoadImage", "Загрузка изображения", "LoadLineData", &T::btnLoadImageClick);
                    btnLoadLineDataEx = f.button("btnLoadLineDataEx", "Расширенная загрузка", "LoadLineDataEx",
                                                 &T::btnLoadLineDataExClick);
                    btnWideLoadLineData = f.button("btnWideLoadLineData", "Загрузка одной командой", "WideLoadLineData",
                                                   &T::btnWideLoadLineDataClick);
                    btnLoadGraphics512 = f.button("btnLoadGraphics512", "Загрузка графики 512", "LoadGraphics512",
                                                  &T::btnLoadGraphics512Click);
                    btnDraw = f.button("btnDraw", "Печать изображения", "Draw", &T::btnDrawClick);
                    btnDrawEx = f.button("btnDrawEx", "Расширенная печать", "DrawEx", &T::btnDrawExClick);
                    btnPrintScale =
                        f.button("btnPrintScale", "Печать с масштабир.", "DrawScale", &T::btnPrintScaleClick);
                    btnPrintGraphics512 = f.button("btnPrintGraphics512", "Печать графики 512", "PrintGraphics512",
                                                   &T::btnPrintGraphics512Click);
                });
                f.form([&] {
                    // Index 0 is the extended graphics buffer and index 1 the 512 buffer; the raw
                    // index goes to LoadImageLines and LoadGraphics512.
                    cbGraphBufferType = f.combo(
                        "cbGraphBufferType", "Графический буфер:", {"Буфер расшир. графики", "Буфер графики 512"}, 0);
                    seFirstLineNumber = f.spin("seFirstLineNumber", "№ первой строки:", 1);
                    seLastLineNumber = f.spin("seLastLineNumber", "№ посл. строки:", 200);
                    // The spinners keep both scale factors within 1..255; setScale copies them
                    // into the driver.
                    edtVertScale = f.spin("edtVertScale", "Коэф. верт. масшт.:", 1, 1, 255);
                    edtHorizScale = f.spin("edtHorizScale", "Коэф. гориз. масшт.:", 1, 1, 255);
                });
                boxes.add(f);
                f.stretch();
            });
        },
        1);
    // Only a starting value: the start callback of progress() sets the maximum again for each
    // conversion or load.
    ProgressBar->setMaximum(200);
    ProgressBar->hide();
}

// The first callback resets the bar to the given maximum, sets it to zero and shows it; the second
// only moves the position. Neither one hides the bar; HideAtEnd in the caller does that.
Progress TfmPrintImage::progress()
{
    return Progress{[this](int maximum) {
                        ProgressBar->setMaximum(maximum);
                        ProgressBar->setValue(0);
                        ProgressBar->show();
                    },
                    [this](int position) { ProgressBar->setValue(position); }};
}

LoadHooks TfmPrintImage::hooks()
{
    // The loader gets the progress callbacks and a callback it can call after a failed step; the
    // callback returns true when the user answers Yes in ContinueExecution.
    return LoadHooks{progress(),
                     [this](int32_t code, const QString& description) { return ContinueExecution(code, description); }};
}

bool TfmPrintImage::ContinueExecution(int32_t code, const QString& description)
{
    return dialogs::current().question(this, dialogs::MessageKind::PlainYesNo, QString(),
                                       ContinueExecutionText(code, description));
}

void TfmPrintImage::showPicture()
{
    picturePages::ShowPicture(Image, m_picture);
    // For a picture 384 dots wide and 200 high the label reads "384x200"; a null picture gives
    // "0x0".
    lblImageSize->setText(QStringLiteral("%1x%2").arg(m_picture.width()).arg(m_picture.height()));
}

void TfmPrintImage::btnOpenPictureClick()
{
    OperationScope scope(this);
    const QString name = dialogs::openFileName(picturePages::BitmapRequest(), this);
    // A cancelled dialog leaves the picture, the view and the line spinners as they were.
    if (name.isEmpty())
        return;
    m_picture = LoadPicture(name);
    showPicture();
    // The spinners change only when DrawLineRange returns a value; otherwise they keep their
    // earlier numbers.
    if (const auto range = DrawLineRange(Driver(), m_picture.height())) {
        seFirstLineNumber->setValue(range->first);
        seLastLineNumber->setValue(range->second);
    }
}

void TfmPrintImage::btnMonochrome1Click()
{
    // With no picture the handler returns before HideAtEnd exists, so the bar is left alone; there
    // is no OperationScope here because the conversion does not use the driver.
    if (m_picture.isNull())
        return;
    HideAtEnd hide{ProgressBar};
    MonochromeImage(m_picture, progress());
    showPicture();
}

void TfmPrintImage::btnMonochrome2Click()
{
    if (m_picture.isNull())
        return;
    HideAtEnd hide{ProgressBar};
    MonochromeImage2(m_picture, progress());
    showPicture();
}

void TfmPrintImage::btnLoadImageClick()
{
    if (m_picture.isNull())
        return;
    OperationScope scope(this);
    HideAtEnd hide{ProgressBar};
    // The buffer chosen in the combo box decides how LoadImageLines loads the lines.
    LoadImageLines(Driver(), m_picture, cbGraphBufferType->currentIndex(), hooks());
}

void TfmPrintImage::btnLoadLineDataExClick()
{
    if (m_picture.isNull())
        return;
    OperationScope scope(this);
    HideAtEnd hide{ProgressBar};
    LoadLineDataEx(Driver(), m_picture, seFirstLineNumber->value(), hooks());
}

void TfmPrintImage::btnWideLoadLineDataClick()
{
    if (m_picture.isNull())
        return;
    OperationScope scope(this);
    // Unlike the other loads this one gets no hooks and no HideAtEnd, so it has no progress bar
    // and no question after a failure.
    WideLoadLineData(Driver(), m_picture, seFirstLineNumber->value());
}

void TfmPrintImage::btnLoadGraphics512Click()
{
    if (m_picture.isNull())
        return;
    OperationScope scope(this);
    HideAtEnd hide{ProgressBar};
    LoadGraphics512(Driver(), m_picture, seFirstLineNumber->value(), cbGraphBufferType->currentIndex(), hooks());
}

// When flags are requested they are sent first and the line range second. btnDraw passes false;
// DrawEx, the scaled print and the 512 print pass true.
void TfmPrintImage::setDrawRange(bool withFlags)
{
    TDriver& d = Driver();
    if (withFlags)
        SetPrintFlags(d, boxes.flags());
    d.setFirstLineNumber(seFirstLineNumber->value());
    d.setLastLineNumber(seLastLineNumber->value());
}

// Used by the scaled print and the 512 print: the range and flags first, then both scale factors.
void TfmPrintImage::setScale()
{
    setDrawRange(true);
    Driver().setVertScale(edtVertScale->value());
    Driver().setHorizScale(edtHorizScale->value());
}

void TfmPrintImage::btnDrawClick()
{
    // The print does not check m_picture, so it prints whatever the device already holds.
    OperationScope scope(this);
    setDrawRange(false);
    Driver().Draw();
}

void TfmPrintImage::btnDrawExClick()
{
    OperationScope scope(this);
    setDrawRange(true);
    Driver().DrawEx();
}

void TfmPrintImage::btnPrintScaleClick()
{
    OperationScope scope(this);
    setScale();
    Driver().DrawScale();
}

void TfmPrintImage::btnPrintGraphics512Click()
{
    OperationScope scope(this);
    setScale();
    Driver().PrintGraphics512();
}
