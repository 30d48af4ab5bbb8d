#pragma once
// The page before registration: shows the parameters and registers the register.

#include "wizard/param_page.h"
#include "wizard/reg_params.h"
#include "wizard/slip.h"

class QLabel;
class QPlainTextEdit;

namespace wizard {

class TfmFiscalizationBefore : public TParamPage {
    Q_OBJECT
public:
    explicit TfmFiscalizationBefore(QWidget* parent = nullptr);
    void FormShow() override;
    // Registers once per pass: after a registration that succeeded, the page shows what was
    // registered and says that later changes are not written, and Next goes on without
    // registering again (the record back as registered) until the work type is chosen anew.
    void Next() override;

    QLabel* lbl1 = nullptr;
    QPlainTextEdit* Memo = nullptr;
    TSlip FSlip;

private:
    // The memo shows the screen report of the record.
    void ShowReport(const TRegParams& p);
};

} // namespace wizard
