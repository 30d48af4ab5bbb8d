#pragma once
// The archive-closing page: closes the fiscal mode as soon as it is shown; in X5 mode it then
// collects the closing data for the chain's report.

#include "wizard/param_page.h"
#include "wizard/x5_files.h"

class QLabel;
class QLineEdit;
class QPushButton;

namespace wizard {

class TfmCloseFN : public TParamPage {
    Q_OBJECT
public:
    explicit TfmCloseFN(QWidget* parent = nullptr);
    void FormShow() override;
    void Next() override;

    void btnSaveX5Click();

    QLabel* lblStatus = nullptr;
    QLabel* lblX5FactoryCode = nullptr;
    QLineEdit* edtX5FactoryCode = nullptr;
    QPushButton* btnSaveX5 = nullptr;
    TX5CloseFNRec FX5Params;

private:
    void showX5Controls(bool visible);
};

} // namespace wizard
