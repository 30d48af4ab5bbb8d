#pragma once
// TfmFNOperation2 ("Чек коррекции (ФФД 1.05)"): a correction receipt of the fiscal-data format
// 1.05 in one go: the old single-sum form (FNBuildCorrectionReceipt), or the full form with the
// payment and VAT sums, correction type, calculation sign and taxation system
// (FNBuildCorrectionReceipt2), optionally begun first (FNBeginCorrectionReceipt) and given the
// basis document's number (1179) and date (1178, at midnight) as tags. The result shows the
// receipt number, the fiscal document number and the fiscal sign. The basis press reads every sum
// before it begins the correction, and a correction it began and could not build is cancelled.

#include "driver/kelvane_meta.h"
#include "tester/page_helpers.h"
#include "tester/pages.h"

#include <QString>

#include <array>
#include <cstdint>
#include <utility>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace fmuFNOperation2 {

// The calculation sign of the list's position: 1 (income correction) for the first, 3 (expense
// correction) for the second.
int32_t CalculationSign(int index);
// The taxation system bit of the list's position: 1 shl position.
int32_t TaxTypeOf(int index);

} // namespace fmuFNOperation2

class TfmFNOperation2 : public TPage {
    Q_OBJECT
public:
    explicit TfmFNOperation2(QWidget* parent = nullptr);

    void btnFNBeginCorrectionReceiptClick();
    void btnFNBuildCorrectionReceiptClick();
    void btnFNBuildCorrectionReceipt2Click();
    void btnCorrectionReceiptWithTagsClick();

    void BeginCorrection();
    void SendTags();
    // The full form's inputs and its build; `awaitPrinter`: a printer still at an earlier print
    // is waited out before the build is given up (printRuns::WhenFree).
    void BuildCorrection2(bool awaitPrinter);

    QComboBox* cbCorrectionType = nullptr;
    QComboBox* cbCalculationSign = nullptr;
    QComboBox* cbTaxSystem = nullptr;
    QLineEdit* edtSumm1 = nullptr;
    QLineEdit* edtSumm2 = nullptr;
    QLineEdit* edtSumm3 = nullptr;
    QLineEdit* edtSumm4 = nullptr;
    QLineEdit* edtSumm5 = nullptr;
    QLineEdit* edtSumm6 = nullptr;
    QLineEdit* edtSumm7 = nullptr;
    QLineEdit* edtSumm8 = nullptr;
    QLineEdit* edtSumm9 = nullptr;
    QLineEdit* edtSumm10 = nullptr;
    QLineEdit* edtSumm11 = nullptr;
    QLineEdit* edtSumm12 = nullptr;
    QLineEdit* edtSumm17 = nullptr;
    QLineEdit* edtSumm18 = nullptr;
    QLineEdit* edtSumm19 = nullptr;
    QLineEdit* edtSumm20 = nullptr;
    QCheckBox* chkAddTaxes = nullptr;
    QLineEdit* edtDocNumber = nullptr;
    QDateEdit* dtpDate = nullptr;
    QPlainTextEdit* Memo = nullptr;
    QPushButton* btnFNBeginCorrectionReceipt = nullptr;
    QPushButton* btnFNBuildCorrectionReceipt = nullptr;
    QPushButton* btnFNBuildCorrectionReceipt2 = nullptr;
    QPushButton* btnCorrectionReceiptWithTags = nullptr;

private:
    // The sums' edits with the property each is sent to, in the order they are sent.
    std::array<std::pair<QLineEdit*, kelvane::Prop>, 16> Sums() const;
    // Every sum read as the build reads it: a mistyped one raises its error.
    void CheckSums() const;
    // The receipt number, the fiscal document number and the fiscal sign, unsigned.
    void AddResultLines();

    MemoListing listing_{24, 40, 40};
};
