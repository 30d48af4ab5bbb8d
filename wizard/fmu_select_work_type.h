#pragma once
// TfmSelectWorkType ("Выберите тип работы"): registration, re-registration, the settlement
// report, archive closing or the operator link.

#include "wizard/param_page.h"

class QLabel;
class QListWidget;

namespace wizard {

class TfmSelectWorkType : public TParamPage {
    Q_OBJECT
public:
    explicit TfmSelectWorkType(QWidget* parent = nullptr);
    void FormShow() override;
    void Next() override;

    QLabel* lblDevice = nullptr;
    QListWidget* listBox = nullptr;
};

} // namespace wizard
