#pragma once
// TfmFNKTN ("КТ"): the product code of the format 1.05 for the next item: a marking type and
// either the code's text (ASCII or hexadecimal) or, for GS1 Data Matrix, a serial number with
// its GTIN (FNSendItemCodeData).

#include "tester/pages.h"

#include <QString>

class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;

namespace fmuFNKTN {
// The hint under the list for a marking type ("" for a type the list does not hold).
QString DataInfo(int markingType);
} // namespace fmuFNKTN

class TfmFNKTN : public TPage {
    Q_OBJECT
public:
    explicit TfmFNKTN(QWidget* parent = nullptr);

    void cbMarkingTypeChange();
    void btnFNSendItemCodeDataClick();
    void GTINEnable(bool value);

    QComboBox* cbMarkingType = nullptr;
    QLabel* lblDataInfo = nullptr;
    QPlainTextEdit* memBarcode = nullptr;
    QRadioButton* rbASCII = nullptr;
    QRadioButton* rbHEX = nullptr;
    QLineEdit* edtGTIN = nullptr;
    QPushButton* btnFNSendItemCodeData = nullptr;

protected:
    void showEvent(QShowEvent* event) override;
};
