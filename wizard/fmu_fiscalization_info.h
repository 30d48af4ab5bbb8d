#pragma once
// The page after registration: reads the result back from the register and shows, prints and
// saves the registration report (in X5 mode also in the chain's format).

#include "wizard/param_page.h"
#include "wizard/slip.h"

class QLabel;
class QPlainTextEdit;
class QPushButton;

namespace wizard {

class TfmFiscalizationInfo : public TParamPage {
    Q_OBJECT
public:
    explicit TfmFiscalizationInfo(QWidget* parent = nullptr);
    void FormShow() override;
    void Next() override;

    void btnPrintReceiptClick();
    void btnSaveClick();
    void btnSaveX5Click();

    QLabel* lbl1 = nullptr;
    QLabel* lbl2 = nullptr;
    QLabel* lbl3 = nullptr;
    QPlainTextEdit* Memo = nullptr;
    QPushButton* btnPrintReceipt = nullptr;
    QPushButton* btnSave = nullptr;
    QPushButton* btnSaveX5 = nullptr;
    TSlip FSlip;

private:
    // Throws when the last read-back failed: there is no report to save.
    void CheckReportRead() const;
};

} // namespace wizard
