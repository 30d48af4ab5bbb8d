#pragma once
// TfmPrintAttribute ("Реквизиты"): prints one numbered attribute with the memo's text, or all 256
// attributes with a blank (no stop button, results not looked at) as a long run that keeps the
// window alive.

#include "tester/long_run.h"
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

private:
    LongRun run_{this};
};
