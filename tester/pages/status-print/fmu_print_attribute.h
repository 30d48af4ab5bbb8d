#pragma once
// TfmPrintAttribute ("Реквизиты"): prints one numbered attribute with the memo's text, or all 256
// attributes with a blank (no stop, results not looked at).

#include "tester/pages.h"

class QPlainTextEdit;
class QPushButton;
class QSpinBox;

class TfmPrintAttribute : public TPage {
    Q_OBJECT
public:
    explicit TfmPrintAttribute(QWidget* parent = nullptr);

    void btnPrintAttributeClick();
    void btnPrintAttributesClick();

    QSpinBox* seAttributeNumber = nullptr;
    QPlainTextEdit* memAttribute = nullptr;
    QPushButton* btnPrintAttribute = nullptr;
    QPushButton* btnPrintAttributes = nullptr;
};
