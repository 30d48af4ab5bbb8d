#pragma once
// TfmPrintHeader ("Клише"): the document title (the through number shown on success), the
// cliché, the advertising text and the end of a document. A hidden button runs the title ten
// times, waiting for the printer each time.

#include "tester/pages.h"

class QCheckBox;
class QLineEdit;
class QPushButton;
class QSpinBox;

class TfmPrintHeader : public TPage {
    Q_OBJECT
public:
    explicit TfmPrintHeader(QWidget* parent = nullptr);

    void btnPrintDocumentTitleClick();
    void btnPrintDocumentTitle2Click();
    void btnPrintClicheClick();
    void btnPrintTrailerClick();
    void btnFinishDocumentClick();

    QLineEdit* edtDocumentName = nullptr;
    QSpinBox* seDocumentNumber = nullptr;
    QLineEdit* edtOpenDocumentNumber = nullptr;
    QPushButton* btnPrintDocumentTitle = nullptr;
    QPushButton* btnPrintDocumentTitle2 = nullptr; // never visible
    QPushButton* btnPrintCliche = nullptr;
    QPushButton* btnPrintTrailer = nullptr;
    QPushButton* btnFinishDocument = nullptr;
    QCheckBox* chkFinishDocumentMode = nullptr;
};
