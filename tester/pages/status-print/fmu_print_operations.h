#pragma once
// TfmPrintOperations ("Операции"): paper feed, continue printing, the technological test run and
// its interruption, the cut and the journal-tape operations, one driver call each.

#include "tester/pages.h"

class QCheckBox;
class QComboBox;
class QPushButton;
class QSpinBox;

class TfmPrintOperations : public TPage {
    Q_OBJECT
public:
    explicit TfmPrintOperations(QWidget* parent = nullptr);

    void btnFeedDocumentClick();
    void btnContinuePrintClick();
    void btnTestClick();
    void btnInterruptTestClick();
    void btnCutCheckClick();
    void btnJournalOperationClick();

    QSpinBox* seStringQuantity = nullptr;
    QCheckBox* chbUseReceiptRibbon2 = nullptr;
    QCheckBox* chbUseJournalRibbon2 = nullptr;
    QCheckBox* chkUseSlipDocument = nullptr;
    QPushButton* btnFeedDocument = nullptr;
    QPushButton* btnContinuePrint = nullptr;
    QSpinBox* sePeriod = nullptr;
    QPushButton* btnTest = nullptr;
    QPushButton* btnInterruptTest = nullptr;
    QComboBox* cbCutType = nullptr;
    QPushButton* btnCutCheck = nullptr;
    QComboBox* cbJrnOperationType = nullptr;
    QPushButton* btnJournalOperation = nullptr;
};
