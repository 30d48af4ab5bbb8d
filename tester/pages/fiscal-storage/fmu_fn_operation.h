#pragma once
// TfmFNOperation ("Операции ФН"): composes a receipt of the fiscal-data formats 1.05 to 1.2 one
// driver call at a time: opening a receipt or a correction receipt (also "with VAT 20"), an item
// with its calculation attributes, an item followed by the agent page's item-level tags, the
// extended closing with sixteen payments (3 to 13 from the extra-payment dialog), ten VAT sums,
// rounding and taxation system, and the small operations around a receipt. The page keeps no
// receipt state of its own.
//
// Opening sends CheckType 0, 2, 1, 3 for the list's positions 0 to 3; an item sends the position
// plus one (1 income, 2 income return, 3 expense, 4 expense return).

#include "tester/page_helpers.h"
#include "tester/pages.h"

#include <QString>

#include <array>
#include <cstdint>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class TDriver;

namespace fmuFNOperation {

// The code lists of the page (the measure units are shared with the marking pages).
const CodeList& TaxSystems();       // ОСН 1, УСНД 2, УСНДМР 4, ЕСХН 16, ПСН 32
const CodeList& PaymentItemSigns(); // 1-27, 30-33
const CodeList& MeasureUnits();     // the 24 measures of quantity
const CodeList& ProductStatuses();  // the 8 planned statuses of a marked item

// The receipt type for opening from the position of the type list: 0 0, 1 2, 2 1, 3 3; any
// other position 0.
int32_t CheckTypeForOpening(int index);

} // namespace fmuFNOperation

class TfmFNOperation : public TPage {
    Q_OBJECT
public:
    explicit TfmFNOperation(QWidget* parent = nullptr);

    void btnOpenCheckClick();
    void btnOpenCheckNDS20Click();
    void btnFNOpenCorrectionReceiptClick();
    void btnFNOpenCorrectionReceiptNDS20Click();
    void btnFNOperationClick();
    void btnFNOperationAgentClick();
    void btnFNCloseCheckExClick();
    void btnFNGetClearableSummClick();
    void btnSubtotalClick();
    void btnCashIncomeClick();
    void btnCashOutcomeClick();
    void btnContinuePrintClick();
    void btnRepeatDocumentClick();
    void btnCancelCheckClick();
    void btnSummExClick();

    int32_t GetCheckType() const;
    // The fractional-quantity edits and the status list by the boxes and the item sign.
    void UpdateForm();
    void cbPaymentItemSignChange();
    // The sums 3 to 13 of the extra-payment dialog into FSumm.
    void UpdateExPayments();

    std::array<kelvane::Currency, 14> FSumm{}; // entries 3 to 13 used

    QLineEdit* edtName = nullptr;
    QLineEdit* edtPrice = nullptr;
    QLineEdit* edtQuantity = nullptr;
    QCheckBox* chkDivisionalQuantity = nullptr;
    QLineEdit* edtNumerator = nullptr;
    QLineEdit* edtDenominator = nullptr;
    QCheckBox* chkSumm1EnabledPosition = nullptr;
    QLineEdit* edtSumm1Position = nullptr;
    QCheckBox* chbTaxValue = nullptr;
    QLineEdit* edtTaxValue = nullptr;
    QComboBox* cbCheckType = nullptr;
    QComboBox* cbPaymentTypeSign = nullptr;
    QComboBox* cbPaymentItemSign = nullptr;
    QComboBox* cbMeasureUnit = nullptr;
    QComboBox* cbTax1 = nullptr;
    QComboBox* cbDepartment = nullptr;
    QComboBox* cbProductAssignedStatus = nullptr;
    QLineEdit* edtSumm1 = nullptr;
    QLineEdit* edtSumm2 = nullptr;
    QLineEdit* edtSumm14 = nullptr;
    QLineEdit* edtSumm15 = nullptr;
    QLineEdit* edtSumm16 = nullptr;
    std::array<QLineEdit*, 10> edtTaxValues{}; // edtTaxValue1 to edtTaxValue10
    QCheckBox* chkAddTaxes = nullptr;
    QLineEdit* edtRoundingSumm = nullptr;
    QComboBox* cbTaxSystem = nullptr;
    QLineEdit* edtStringForPrint = nullptr;
    QPlainTextEdit* memResult = nullptr;

    QPushButton* btnOpenCheck = nullptr;
    QPushButton* btnOpenCheckNDS20 = nullptr;
    QPushButton* btnFNOpenCorrectionReceipt = nullptr;
    QPushButton* btnFNOpenCorrectionReceiptNDS20 = nullptr;
    QPushButton* btnFNOperation = nullptr;
    QPushButton* btnFNOperationAgent = nullptr;
    QPushButton* btnFNCloseCheckEx = nullptr;
    QPushButton* btnFNGetClearableSumm = nullptr;
    QPushButton* btnSubtotal = nullptr;
    QPushButton* btnCashIncome = nullptr;
    QPushButton* btnCashOutcome = nullptr;
    QPushButton* btnContinuePrint = nullptr;
    QPushButton* btnRepeatDocument = nullptr;
    QPushButton* btnCancelCheck = nullptr;
    QPushButton* btnSummEx = nullptr;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void openReceipt(int32_t (TDriver::*method)());
    // The item inputs in their order, up to the call.
    void SetItemParams(TDriver& d);
    void cashOperation(int32_t (TDriver::*method)());
};
