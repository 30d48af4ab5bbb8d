#pragma once
// TfmPresenter ("Презентер"): outputs a receipt through the presenter in one of three ways, opens
// and closes its shutter and shows its two paper sensors.

#include "tester/pages.h"

class QPlainTextEdit;
class QPushButton;

class TfmPresenter : public TPage {
    Q_OBJECT
public:
    explicit TfmPresenter(QWidget* parent = nullptr);

    void btnOutputReceipt0Click();
    void btnOutputReceipt1Click();
    void btnOutputReceipt2Click();
    void btnOpenScreenClick();
    void btnCloseScreenClick();
    void btnGetECRStatusClick();

    QPlainTextEdit* Memo = nullptr;
    QPushButton* btnOutputReceipt0 = nullptr;
    QPushButton* btnOutputReceipt1 = nullptr;
    QPushButton* btnOutputReceipt2 = nullptr;
    QPushButton* btnOpenScreen = nullptr;
    QPushButton* btnCloseScreen = nullptr;
    QPushButton* btnGetECRStatus = nullptr;

private:
    void OutputReceipt(int type);
};
