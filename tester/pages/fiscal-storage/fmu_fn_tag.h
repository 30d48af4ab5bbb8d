#pragma once
// TfmFNTag ("Теги ОФД"): sends one fiscal tag of any type, into the document (FNSendTag) or bound
// to the receipt's last item (FNSendTagOperation), and asks the driver for a tag's description
// (FNGetTagDescription: its type, length and text). The chosen type switches the value editors
// on and off, and only the enabled ones are passed to the driver. A type the list lacks (the
// driver may report one) selects nothing and leaves every value editor off.

#include "tester/page_helpers.h"
#include "tester/pages.h"

#include <QString>

#include <cstdint>

class QComboBox;
class QDateEdit;
class QLineEdit;
class QPushButton;
class QShowEvent;
class QTimeEdit;

namespace fmuFNTag {

// The type list: code and caption, in list order (no item carries the code 4).
const CodeList& TagTypes();

// Which value editors a tag type enables.
struct Editors {
    bool integer = false;
    bool string = false;
    bool fvln = false;
    bool binary = false;
    bool length = false;
    bool dateTime = false;
    friend bool operator==(const Editors&, const Editors&) = default;
};
Editors EditorsOf(int typeCode);

} // namespace fmuFNTag

class TfmFNTag : public TPage {
    Q_OBJECT
public:
    explicit TfmFNTag(QWidget* parent = nullptr);

    void btnFNSendTagClick();
    void btnSendTagOperationClick();
    void btnFNGetTagDescriptionClick();
    void btnSetCurrentClick();

    // The code of the selected type; -1 when nothing is selected.
    int GetTagType() const;
    // Selects the item of the code; without one the list is left without a selection.
    void SetTagType(int code);
    void UpdateControls();
    // Copies the enabled editors into the driver.
    void UpdateDrvObject();

    QLineEdit* edtTagNumber = nullptr;
    QComboBox* cbTagType = nullptr;
    QLineEdit* edtTagValueInt = nullptr;
    QLineEdit* edtTagValueStr = nullptr;
    QLineEdit* edtTagVAlueFVLN = nullptr;
    QLineEdit* edtTagValueBin = nullptr;
    QLineEdit* edtTagValueLength = nullptr;
    QDateEdit* dtPickerDate = nullptr;
    QTimeEdit* dtPickerTime = nullptr;
    QLineEdit* edtTagDescription = nullptr;
    QPushButton* btnFNSendTag = nullptr;
    QPushButton* btnSendTagOperation = nullptr;
    QPushButton* btnFNGetTagDescription = nullptr;
    QPushButton* btnSetCurrent = nullptr;

protected:
    void showEvent(QShowEvent* event) override;
};
