#pragma once
// The work-mode page: tax systems, work modes, extended work modes, agent signs, the automatic
// device's number, the re-registration reasons and the time zone.

#include "wizard/param_page.h"

#include <QString>

#include <array>
#include <cstdint>
#include <functional>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace wizard {

class TfmReasonCodes;

// The hint of a time-zone item (0-10); "Выберите часовой пояс, если необходимо" for no selection
// and the empty twelfth item.
QString TimeZoneHint(int index);

class TfmWorkMode : public TParamPage {
    Q_OBJECT
public:
    explicit TfmWorkMode(QWidget* parent = nullptr);
    void FormShow() override;
    void Next() override;

    // The time zone loses its selection; the automat number is enabled with its mode.
    void UpdateAutomat();
    void btnSelectReasonCodesClick();

    // Tax boxes for bits 0, 1, 2, 4, 5 (no box for bit 3).
    std::array<QCheckBox*, 5> chkTax{};
    std::array<QCheckBox*, 8> chkWorkMode{};
    std::array<QCheckBox*, 8> chkWorkModeEx{};
    std::array<QCheckBox*, 7> chkAgent{};
    QLabel* lblAgent = nullptr;
    QLineEdit* edtAutomatNumber = nullptr;
    QLabel* lblReasonCode = nullptr;
    QComboBox* cbReasonCode = nullptr;
    QLabel* lblReasonCodes = nullptr;
    QLineEdit* edtReasonCodes = nullptr;
    QPushButton* btnSelectReasonCodes = nullptr;
    QComboBox* cbTimeZone = nullptr;

    // The dialog of extended reasons, created with the page and kept hidden.
    TfmReasonCodes* fmReasonCodes = nullptr;
    // Shows the dialog modally; true on OK (tests answer it).
    std::function<bool(TfmReasonCodes&)> ExecReasonCodes;

    static constexpr int kTaxBits[5] = {0, 1, 2, 4, 5};

private:
    // The extended reasons typed: an unsigned 32-bit number (empty counts as 0); a larger one or
    // another text raises UserError.
    uint32_t reasonCodesEx() const;
    void showTax(uint8_t mask);
    void showWorkMode(uint8_t mask);
    void showWorkModeEx(uint8_t mask, bool ffd12);
};

} // namespace wizard
