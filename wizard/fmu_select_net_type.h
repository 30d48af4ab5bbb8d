#pragma once
// How the register reaches the fiscal data operator: Ethernet, WiFi or RNDIS.

#include "wizard/param_page.h"

class QListWidget;

namespace wizard {

class TfmSelectNetType : public TParamPage {
    Q_OBJECT
public:
    explicit TfmSelectNetType(QWidget* parent = nullptr);
    void FormShow() override;
    void Next() override;

    QListWidget* listBox = nullptr;
};

} // namespace wizard
