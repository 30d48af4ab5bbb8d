#pragma once
// TfmReasonCodes ("Коды причин изменения сведений о ККТ"): the extended re-registration reasons
// as one check box per bit of the 32-bit reason mask (bits 0-21 and 31). One instance lives for
// the run, created hidden at start-up; its check marks are kept between runs under its own name.

#include "tester/base_form.h"

#include <QDialog>

#include <cstdint>
#include <vector>

class QCheckBox;
class QPushButton;
class QScrollArea;
class QWheelEvent;

class TfmReasonCodes : public QDialog, public TBaseForm {
    Q_OBJECT
public:
    explicit TfmReasonCodes(QWidget* parent = nullptr);
    ~TfmReasonCodes() override;

    // Sets every box from its bit of the mask; bits without a box are dropped.
    void SetCode(uint32_t code);
    // The OR of the bits of the checked boxes.
    uint32_t GetCode() const;
    // The box of the bit (the first whose "tag" is the bit number), or nullptr.
    QCheckBox* FindCheckBox(int bit) const;

    void btnOkClick();

    QScrollArea* scrlbx = nullptr;
    QPushButton* btnOk = nullptr;

protected:
    // The wheel scrolls the box list: the horizontal bar with Shift held, else the vertical one,
    // the bar's position moved back by the wheel's delta.
    void wheelEvent(QWheelEvent* event) override;
    // A wheel over the box list scrolls it in the same way (the list would take it otherwise).
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::vector<QCheckBox*> boxes_;
};

// The dialog of the run (nullptr while none exists).
extern TfmReasonCodes* fmReasonCodes;
