#pragma once
// The first page of every run: the driver check.

#include "wizard/param_page.h"

class QLabel;

namespace wizard {

class TfmConnectDevice : public TParamPage {
    Q_OBJECT
public:
    explicit TfmConnectDevice(QWidget* parent = nullptr);
    void FormShow() override;
    void Next() override;

    QLabel* lbl1 = nullptr;
    QLabel* lblInfo = nullptr;

private:
    // Empty when the driver exists and is recent enough, else the message shown.
    QString DriverProblem(bool* missing) const;
};

} // namespace wizard
