#pragma once
// X5 mode: opens the registration parameter file the chain prepared.

#include "wizard/param_page.h"

namespace wizard {

class TfmOpenRegParamsX5 : public TParamPage {
    Q_OBJECT
public:
    explicit TfmOpenRegParamsX5(QWidget* parent = nullptr);
    // The open dialog; a cancelled one stays on the page.
    void Next() override;
};

} // namespace wizard
