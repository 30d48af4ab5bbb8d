#pragma once
// TfmReceipt ("Регистрация (устаревш.)"): the register's receipt commands of the older protocol,
// one button each: ten item operations sharing one set of inputs, the subtotal, cash in and out,
// opening a receipt of a chosen type, four closings, the cancellations, the copy of the last
// document, the beep, continued printing and the excise operation. No handler checks a result:
// the result panel shows it; the page only clears its answer boxes on a failure.
//
// On a model whose parameter 31 is 3 four buttons read "Коррекция", "Коррекция надбавки",
// "Коррекция скидки" and "Отменить чек" (UpdatePage); they call the same methods.

#include "tester/page_helpers.h"
#include "tester/pages.h"

#include <array>
#include <cstdint>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QSpinBox;
class TDriver;

namespace fmuReceipt {

const CodeList& CheckTypes(); // Продажа 0, Покупка 1, Возврат продажи 2, Возврат покупки 3
const CodeList& OperationTypes(); // the four, then their stornos 16 to 19

} // namespace fmuReceipt

class TfmReceipt : public TPage {
    Q_OBJECT
public:
    explicit TfmReceipt(QWidget* parent = nullptr);

    void UpdatePage() override;

    void btnSaleClick();
    void btnBuyClick();
    void btnReturnSaleClick();
    void btnReturnBuyClick();
    void btnStornoClick();
    void btnChargeClick();
    void btnStornoChargeClick();
    void btnDiscountClick();
    void btnStornoDiscountClick();
    void btnSaleExClick();
    void btnCheckSubTotalClick();
    void btnCashInComeClick();
    void btnCashOutComeClick();
    void btnOpenCheckClick();
    void btnCloseCheckClick();
    void btnCloseCheckKPKClick();
    void btnCloseCheckExClick();
    void btnCloseCheckBelClick();
    void btnSysAdminCancelCheckClick();
    void btnCancelCheckClick();
    void btnRepeatDocumentClick();
    void btnBeepClick();
    void btnContinuePrintClick();
    void btnExciseOperationClick();
    void btnSummExClick();

    void cbNumberChange();
    // The sums 5 to 16 of the extra-payment dialog into FSumm.
    void UpdateExPayments();

    std::array<kelvane::Currency, 17> FSumm{}; // entries 5 to 16 used

    QLineEdit* edtName = nullptr;
    QLineEdit* edtPrice = nullptr;
    QLineEdit* edtQuantity = nullptr;
    QSpinBox* seDepartment = nullptr;
    std::array<QComboBox*, 4> cbTax{}; // cbTax1 to cbTax4
    QCheckBox* cbUseWareCode = nullptr;
    QLineEdit* edtWareCode = nullptr;
    std::array<QLineEdit*, 4> edtSumm{}; // edtSumm1 to edtSumm4
    QLineEdit* edtDiscountOnCheck = nullptr;
    QLineEdit* edtStringForPrint = nullptr;
    QLineEdit* edtDiscountValue = nullptr;
    QLineEdit* edtChargeValue = nullptr;
    QComboBox* cbCheckType = nullptr;
    QComboBox* cbOperationType = nullptr;
    QSpinBox* seExciseCode = nullptr;
    QLineEdit* edtBarcode = nullptr;
    QComboBox* cbNumber = nullptr;
    QSpinBox* seNumber = nullptr;
    QLineEdit* edtCheckSubTotal = nullptr;
    QLineEdit* edtChange = nullptr;
    QLineEdit* edtKPKStr = nullptr;

    QPushButton* btnSale = nullptr;
    QPushButton* btnBuy = nullptr;
    QPushButton* btnReturnSale = nullptr;
    QPushButton* btnReturnBuy = nullptr;
    QPushButton* btnStorno = nullptr;
    QPushButton* btnCharge = nullptr;
    QPushButton* btnStornoCharge = nullptr;
    QPushButton* btnDiscount = nullptr;
    QPushButton* btnStornoDiscount = nullptr;
    QPushButton* btnSaleEx = nullptr;
    QPushButton* btnCheckSubTotal = nullptr;
    QPushButton* btnCashInCome = nullptr;
    QPushButton* btnCashOutCome = nullptr;
    QPushButton* btnOpenCheck = nullptr;
    QPushButton* btnCloseCheck = nullptr;
    QPushButton* btnCloseCheckKPK = nullptr;
    QPushButton* btnCloseCheckEx = nullptr;
    QPushButton* btnCloseCheckBel = nullptr;
    QPushButton* btnSysAdminCancelCheck = nullptr;
    QPushButton* btnCancelCheck = nullptr;
    QPushButton* btnRepeatDocument = nullptr;
    QPushButton* btnBeep = nullptr;
    QPushButton* btnContinuePrint = nullptr;
    QPushButton* btnExciseOperation = nullptr;
    QPushButton* btnSummEx = nullptr;

private:
    // The inputs of the ten item operations, in their order.
    void SetParams(TDriver& d);
    void itemOperation(int32_t (TDriver::*method)());
    void setTaxes(TDriver& d);
    // The closing inputs of forms A, B and C.
    void closingFormA(TDriver& d);
    void closingFormB(TDriver& d);
    void closingFormC(TDriver& d);
    void checkClosingTexts();
    void setSumms1To4(TDriver& d);
    // A closing with its form's inputs: the change shown on 0, cleared otherwise; the result is
    // returned.
    int32_t closeWith(void (TfmReceipt::*form)(TDriver&), int32_t (TDriver::*method)());
    void cashOperation(int32_t (TDriver::*method)());
    void cancel(int32_t (TDriver::*method)());
    void oneCall(int32_t (TDriver::*method)());
};
