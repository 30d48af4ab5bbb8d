#pragma once
// TfmTestReceipt ("Тестовый чек"): one receipt of the older protocol with a chosen number of
// sales, each followed by a chosen number of text lines, printed with the driver's port held.
// An open receipt left on the register is cancelled first; a sale or the closing the register
// refuses as busy printing is tried again, and every other printing command waits out a printer
// still at an earlier print.

#include "tester/long_run.h"
#include "tester/pages.h"

class QPushButton;
class QSpinBox;

class TfmTestReceipt : public TPage {
    Q_OBJECT
public:
    explicit TfmTestReceipt(QWidget* parent = nullptr);

    void btnTestReceiptClick();

    QSpinBox* seSaleCount = nullptr;
    QSpinBox* seLineCount = nullptr;
    QPushButton* btnTestReceipt = nullptr;

private:
    LongRun run_{this};
};
