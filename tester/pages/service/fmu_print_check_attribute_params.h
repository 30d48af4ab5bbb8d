#pragma once
// TfmPrintCheckAttributeParams ("Печать реквизитов"): which fiscal attributes the register prints
// on a receipt, field 12 of table 17, one check box per bit (bits 0 to 18).

#include "tester/pages/service/bit_mask_page.h"

class TfmPrintCheckAttributeParams : public TfmBitMaskPage {
    Q_OBJECT
public:
    explicit TfmPrintCheckAttributeParams(QWidget* parent = nullptr);
};
