#pragma once
// The dialog of extended re-registration reasons: one check box per reason (bits 0-21 and 31).

#include <QDialog>
#include <QScrollArea>

#include <cstdint>
#include <vector>

class QCheckBox;
class QPushButton;

namespace wizard {

// The box list; Shift with the wheel scrolls it sideways.
class TReasonScrollBox : public QScrollArea {
    Q_OBJECT
public:
    using QScrollArea::QScrollArea;

protected:
    void wheelEvent(QWheelEvent* event) override;
};

class TfmReasonCodes : public QDialog {
    Q_OBJECT
public:
    explicit TfmReasonCodes(QWidget* parent = nullptr);

    // Each box shows the bit of the mask its Tag names; bits without a box are ignored.
    void SetCode(uint32_t mask);
    // The bits of the checked boxes.
    uint32_t GetCode() const;

    TReasonScrollBox* scrlbx = nullptr;
    std::vector<QCheckBox*> boxes; // chk0 .. chk22, each with its bit in the property "Tag"
    QPushButton* btnOk = nullptr;
};

} // namespace wizard
