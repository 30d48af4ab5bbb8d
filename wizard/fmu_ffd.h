#pragma once
// TfmFFD ("Версия ФФД"): the version of the fiscal data format to register with.

#include "wizard/param_page.h"

class QComboBox;
class QLabel;

namespace wizard {

class TfmFFD : public TParamPage {
    Q_OBJECT
public:
    explicit TfmFFD(QWidget* parent = nullptr);
    void FormShow() override;
    void Next() override;

    QLabel* lblHint = nullptr;
    QComboBox* cbbFFD = nullptr;
};

} // namespace wizard
