#pragma once
// TfmMinimizeEF ("Минимизация ЭФ"): which tags the register leaves out of the digital form of its
// fiscal documents, field 28 of table 17, one check box per bit (bits 0 to 5 and 10 to 12; bits
// 6 to 9 have none and are written as 0).

#include "tester/pages/service/bit_mask_page.h"

class TfmMinimizeEF : public TfmBitMaskPage {
    Q_OBJECT
public:
    explicit TfmMinimizeEF(QWidget* parent = nullptr);
};
