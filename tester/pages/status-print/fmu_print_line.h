#pragma once
// TfmPrintLine ("Линия"): prints a dot line given as hexadecimal bytes (passed as typed), and a
// solid black line of a chosen length checked against the printable width.

#include "tester/pages.h"
#include "tester/pages/status-print/print_flag_boxes.h"

class QCheckBox;
class QLineEdit;
class QPushButton;
class QSpinBox;

class TfmPrintLine : public TPage {
    Q_OBJECT
public:
    explicit TfmPrintLine(QWidget* parent = nullptr);

    void btnPrintLineClick();
    void btnBlackLineClick();

    QLineEdit* edtLineData = nullptr;
    QSpinBox* seLineNumber = nullptr;
    QCheckBox* chbLineSwapBytes = nullptr;
    PrintFlagBoxes boxes;
    QPushButton* btnPrintLine = nullptr;
    QSpinBox* seLineCount = nullptr;
    QSpinBox* seByteCount = nullptr;
    QPushButton* btnBlackLine = nullptr;
};
