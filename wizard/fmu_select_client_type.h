#pragma once
// TfmSelectClientType ("Выберите тип работы"): a legal entity or a sole proprietor.

#include "wizard/param_page.h"

class QListWidget;

namespace wizard {

class TfmSelectClientType : public TParamPage {
    Q_OBJECT
public:
    explicit TfmSelectClientType(QWidget* parent = nullptr);
    void FormShow() override;
    void Next() override;

    QListWidget* listBox = nullptr;
};

} // namespace wizard
