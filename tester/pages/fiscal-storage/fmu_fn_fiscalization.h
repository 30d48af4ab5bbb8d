#pragma once
// TfmFNFiscalization ("Фискализация ФН"): registers the register with its fiscal storage and
// re-registers it (the taxpayer and registration numbers, tax systems, work modes, extended work
// modes, time zone, automat number and reasons set on the page), reads back the results of the
// last registration or of one by its number, and reads the registration document as text or one
// of its tags as hexadecimal bytes. The extended reason mask is edited in TfmReasonCodes.

#include "tester/page_helpers.h"
#include "tester/pages.h"

#include <QString>
#include <QStringList>

#include <array>
#include <cstdint>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace fmuFNFiscalization {

// The items of the time-zone list and the hint of each (lines separated by CR LF).
QStringList TimeZoneNames();
QString TimeZoneHint(int index);
// The short text of a re-registration reason (0 empty, unknown codes "Неизвестный код").
QString ReasonCodeText(int32_t code);

} // namespace fmuFNFiscalization

class TfmFNFiscalization : public TPage {
    Q_OBJECT
public:
    explicit TfmFNFiscalization(QWidget* parent = nullptr);

    void btnFNBeginRegistrationReportClick();
    void btnFNBuildRegistrationReportClick();
    void btnFNBuildReregistrationReportClick();
    void btnFNGetFiscalizationResultClick();
    void btnFNGetFiscalizationResultByNumberClick();
    void btnFNGetDocumentAsStringClick();
    void btnFNRequestRegistrationTLVClick();
    void btn1Click();

    // Run before each report: asks whether to go on when FFD 1.2 modes are chosen that the
    // firmware or the storage does not support. False: the user declined.
    bool CheckAndQueryforOSU();
    // The time zone cleared, the automat number enabled in automatic mode, the INN length.
    void UpdateForm();

    // The bytes of the boxes as they stand.
    uint8_t TaxTypeByte() const;
    uint8_t WorkModeByte() const;
    uint8_t WorkModeExByte() const;

    QLineEdit* edtINN = nullptr;
    QComboBox* cbINNType = nullptr;
    QLineEdit* edtKKTRegistrationNumber = nullptr;
    QCheckBox* chbTax0 = nullptr;
    QCheckBox* chbTax1 = nullptr;
    QCheckBox* chbTax2 = nullptr;
    QCheckBox* chbTax4 = nullptr;
    QCheckBox* chbTax5 = nullptr;
    QLineEdit* edtTaxType = nullptr;
    // chbWorkmode0 .. chbWorkMode7 by bit.
    std::array<QCheckBox*, 8> chbWorkMode{};
    QLineEdit* edtWorkMode = nullptr;
    // chkWorkModeEx0 .. chkWorkModeEx7 by bit.
    std::array<QCheckBox*, 8> chkWorkModeEx{};
    QLineEdit* edtWorkModeEx = nullptr;
    QComboBox* cbTimeZone = nullptr;
    QLineEdit* edtAutomatNumber = nullptr;
    QComboBox* cbReportTypeInt = nullptr;
    QComboBox* cbReasonCode = nullptr;
    QLineEdit* edtReasonCodeEx = nullptr;
    QPushButton* btn1 = nullptr;
    QLineEdit* edtRegistrationNumber = nullptr;
    QLineEdit* edtTagNumber = nullptr;
    QPlainTextEdit* Memo = nullptr;

    QPushButton* btnFNBeginRegistrationReport = nullptr;
    QPushButton* btnFNBuildRegistrationReport = nullptr;
    QPushButton* btnFNBuildReregistrationReport = nullptr;
    QPushButton* btnFNGetFiscalizationResult = nullptr;
    QPushButton* btnFNGetFiscalizationResultByNumber = nullptr;
    QPushButton* btnFNGetDocumentAsString = nullptr;
    QPushButton* btnFNRequestRegistrationTLV = nullptr;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void BuildReport(bool reregistration);
    void AddResults(int32_t workModeEx);
    void AddTaxSystem(int32_t taxType);
    void AddWorkMode(int32_t workMode);
    void AddWorkModeEx(int32_t workModeEx);
    void AddReasonCodeEx(int32_t reasonCodeEx);
    // The extended reason mask typed in its edit; a value outside 32 bits is refused.
    uint32_t ReasonCodeExValue() const;
    void TaxBoxClick();
    void WorkModeBoxClick();
    void TimeZoneChange();

    std::array<QCheckBox*, 6> taxBoxes_{}; // by bit; bit 3 has no box
    MemoListing listing_{24, 40, 40};
};
