#pragma once
// TfmPrintImage2 ("Изображение из файла"): previews a bitmap, hands its file name to the driver,
// which loads the picture into the device itself, and prints it.

#include "tester/pages.h"
#include "tester/pages/status-print/print_flag_boxes.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;

class TfmPrintImage2 : public TPage {
    Q_OBJECT
public:
    explicit TfmPrintImage2(QWidget* parent = nullptr);

    void btnOpenClick();
    void btnLoadClick();
    void btnDrawClick();
    void btnDrawExClick();

    QLineEdit* edtFileName = nullptr;
    QPushButton* btnOpen = nullptr;
    QLabel* Image = nullptr;
    QCheckBox* chbCenterImage = nullptr;
    QCheckBox* chbShowProgress = nullptr;
    QSpinBox* seFirstLineNumber = nullptr;
    QSpinBox* seLastLineNumber = nullptr;
    PrintFlagBoxes boxes;
    QPushButton* btnLoad = nullptr;
    QPushButton* btnDraw = nullptr;
    QPushButton* btnDrawEx = nullptr;

private:
    void setDrawRange();
};
