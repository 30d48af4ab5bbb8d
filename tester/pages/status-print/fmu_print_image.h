#pragma once
// TfmPrintImage ("Изображение"): opens a bitmap and shows it, turns it black and white by one of
// two conversions, cuts it into raster lines and loads them into the device's graphics memory in
// five ways, and prints what the device holds (plain, extended, scaled, the 512-dot buffer).
// Conversions and loads run to their end on the main thread, with a progress bar and no stop;
// with no picture opened they do nothing at all.

#include "tester/pages.h"
#include "tester/pages/status-print/picture_loads.h"
#include "tester/pages/status-print/print_flag_boxes.h"

#include <QImage>

class QComboBox;
class QLabel;
class QProgressBar;
class QPushButton;
class QSpinBox;

class TfmPrintImage : public TPage {
    Q_OBJECT
public:
    explicit TfmPrintImage(QWidget* parent = nullptr);

    void btnOpenPictureClick();
    void btnMonochrome1Click();
    void btnMonochrome2Click();
    void btnLoadImageClick();
    void btnLoadLineDataExClick();
    void btnWideLoadLineDataClick();
    void btnLoadGraphics512Click();
    void btnDrawClick();
    void btnDrawExClick();
    void btnPrintScaleClick();
    void btnPrintGraphics512Click();

    // Asks whether to go on after a failed load: Yes and No, no icon, the application's title.
    bool ContinueExecution(int32_t code, const QString& description);

    // The picture as shown (null: none opened).
    const QImage& picture() const { return m_picture; }

    QLabel* Image = nullptr;
    QLabel* lblImageSize = nullptr;
    QProgressBar* ProgressBar = nullptr;
    QComboBox* cbGraphBufferType = nullptr;
    QSpinBox* seFirstLineNumber = nullptr;
    QSpinBox* seLastLineNumber = nullptr;
    QSpinBox* edtVertScale = nullptr;
    QSpinBox* edtHorizScale = nullptr;
    PrintFlagBoxes boxes;
    QPushButton* btnOpenPicture = nullptr;
    QPushButton* btnMonochrome1 = nullptr;
    QPushButton* btnMonochrome2 = nullptr;
    QPushButton* btnLoadImage = nullptr;
    QPushButton* btnLoadLineDataEx = nullptr;
    QPushButton* btnWideLoadLineData = nullptr;
    QPushButton* btnLoadGraphics512 = nullptr;
    QPushButton* btnDraw = nullptr;
    QPushButton* btnDrawEx = nullptr;
    QPushButton* btnPrintScale = nullptr;
    QPushButton* btnPrintGraphics512 = nullptr;

private:
    fmuPrintImage::Progress progress();
    fmuPrintImage::LoadHooks hooks();
    void showPicture();
    // Flags (DrawEx and the later prints), then the line range.
    void setDrawRange(bool withFlags);
    void setScale();

    QImage m_picture;
};
