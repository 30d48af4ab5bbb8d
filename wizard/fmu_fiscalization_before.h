#pragma once
// The page before registration: shows the parameters and registers the register.

#include "wizard/param_page.h"
#include "wizard/slip.h"

class QLabel;
class QPlainTextEdit;

namespace wizard {

class TfmFiscalizationBefore : public TParamPage {
    Q_OBJECT
public:
    explicit TfmFiscalizationBefore(QWidget* parent = nullptr);
    void FormShow() override;
    // Registers once per pass: after a registration that succeeded, Next goes on without
    // registering again until the work type is chosen anew.
    void Next() override;

    QLabel* lbl1 = nullptr;
    QPlainTextEdit* Memo = nullptr;
    TSlip FSlip;
};

} // namespace wizard
