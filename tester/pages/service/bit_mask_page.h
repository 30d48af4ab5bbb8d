#pragma once
// The twin pages that edit one integer field of the settings table 17 (row 1) as a set of check
// boxes, one per bit: the value is the sum of 1 << bit over the checked boxes, shown in
// edtValue; a click on a box changes only the value shown, "Прочитать" reads the field into the
// boxes and "Записать" writes the boxes' value (bits without a box are written as 0).

#include "tester/pages.h"

#include <QString>

#include <vector>

class QCheckBox;
class QLineEdit;
class QPushButton;

// One check box: its bit, caption and hint.
struct BitBox {
    int bit;
    QString caption;
    QString hint;
};

class TfmBitMaskPage : public TPage {
    Q_OBJECT
public:
    // The sum of 1 << bit (bit modulo 32) over the checked boxes.
    int32_t GetValue() const;
    // Shows the value and checks exactly the boxes of its set bits, without their click handler.
    void SetValue(int32_t value);

    void btnReadValueClick();
    void btnWriteValueClick();
    void chkClick();

    int field() const { return field_; }
    // The page's boxes in the order of its table.
    const std::vector<QCheckBox*>& boxes() const { return boxes_; }

    QLineEdit* edtValue = nullptr;
    QPushButton* btnReadValue = nullptr;
    QPushButton* btnWriteValue = nullptr;

protected:
    // A page on field `field` of table 17; each box is named boxPrefix + its bit.
    TfmBitMaskPage(QWidget* parent, const char* formName, const QString& caption, const char* valueLabel, int field,
                   const QString& boxPrefix, const std::vector<BitBox>& table);

private:
    int field_;
    std::vector<QCheckBox*> boxes_;
};
