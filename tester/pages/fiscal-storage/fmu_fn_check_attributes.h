#pragma once
// TfmFNCheckAttributes ("Атрибуты чека"): adds attributes to the receipt being built: the
// customer's e-mail or phone, the sender's e-mail, the user attribute, the correction data of a
// correction receipt, and the composite attributes of the format 1.2: customer data (1256), the
// operational attribute (1270), the industry attribute of the receipt (1261) and of an item
// (1260; four item-bound text tags on a register without CashCore) and the cashless payment data
// (1235). Each composite member goes only when its box is checked; dates inside composites are
// text "dd.mm.yyyy". The customer's name, INN, address, birthday and identity-document data are
// personal data and are not kept in the settings.

#include "tester/pages.h"

#include <QString>

#include <cstdint>
#include <utility>
#include <vector>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLineEdit;
class QPushButton;
class QTimeEdit;

namespace fmuFNCheckAttributes {

// The identity-document types of the customer data: code and caption, in list order.
const std::vector<std::pair<int, QString>>& DocumentTypes();

} // namespace fmuFNCheckAttributes

class TfmFNCheckAttributes : public TPage {
    Q_OBJECT
public:
    explicit TfmFNCheckAttributes(QWidget* parent = nullptr);

    void btnFnSendCustomerEmailClick();
    void btnSendSenderEmailClick();
    void btnSendUserAttributeClick();
    void btnSendCorrectionDataClick();
    void btnSendCustomerDataClick();
    void btnSendOperationRequisiteClick();
    void btnSendIndustryRequisiteClick();
    void btnSendIndustryRequisiteOperationClick();
    void btnSendCashlessPaymentInfoClick();

    // The basis document's number only for a correction by order ("1. По предписанию").
    void UpdateDocNumber();

    QLineEdit* edtCustomerEmail = nullptr;
    QLineEdit* edtSenderEmail = nullptr;
    QLineEdit* edtUserAttributeName = nullptr;
    QLineEdit* edtUserAttributeValue = nullptr;
    QComboBox* cbCorrectionType = nullptr;
    QLineEdit* edtDocNumber = nullptr;
    QDateEdit* dtpDate = nullptr;
    QLineEdit* edtCustomer = nullptr;
    QLineEdit* edtCustomerINN = nullptr;
    QLineEdit* edtCustomerAddress = nullptr;
    QDateEdit* dtCustomerBirthday = nullptr;
    QLineEdit* edtCustomerOrigin = nullptr;
    QComboBox* cbCustomerDocumentType = nullptr;
    QLineEdit* edtCustomerDocumentData = nullptr;
    QCheckBox* chkCustomer = nullptr;
    QCheckBox* chkCustomerINN = nullptr;
    QCheckBox* chkCustomerAddress = nullptr;
    QCheckBox* chkCustomerBirthday = nullptr;
    QCheckBox* chkCustomerOrigin = nullptr;
    QCheckBox* chkCustomerDocumentType = nullptr;
    QCheckBox* chkCustomerDocumentData = nullptr;
    QLineEdit* edtOperationID = nullptr;
    QLineEdit* edtOperationData = nullptr;
    QDateEdit* dtOperationDate = nullptr;
    QTimeEdit* dtOperationTime = nullptr;
    QCheckBox* chkOperationID = nullptr;
    QCheckBox* chkOperationData = nullptr;
    QCheckBox* chkOperationDateTime = nullptr;
    QLineEdit* edtFOIV = nullptr;
    QLineEdit* edtIndustryDocNumber = nullptr;
    QDateEdit* dtIndustryDocDate = nullptr;
    QLineEdit* edtIndustryReqValue = nullptr;
    QCheckBox* chkFOIV = nullptr;
    QCheckBox* chkIndustryDocNumber = nullptr;
    QCheckBox* chkIndustryDocDate = nullptr;
    QCheckBox* chkIndustryReqValue = nullptr;
    QLineEdit* edtCashlessSumm = nullptr;
    QLineEdit* edtCashlessPaymentSign = nullptr;
    QLineEdit* edtCashlessID = nullptr;
    QLineEdit* edtCashlessDet = nullptr;
    QCheckBox* chCashlessDet = nullptr;
    QPushButton* btnFnSendCustomerEmail = nullptr;
    QPushButton* btnSendSenderEmail = nullptr;
    QPushButton* btnSendUserAttribute = nullptr;
    QPushButton* btnSendCorrectionData = nullptr;
    QPushButton* btnSendCustomerData = nullptr;
    QPushButton* btnSendOperationRequisite = nullptr;
    QPushButton* btnSendIndustryRequisite = nullptr;
    QPushButton* btnSendIndustryRequisiteOperation = nullptr;
    QPushButton* btnSendCashlessPaymentInfo = nullptr;

private:
    // The checked members of the industry attribute (1262-1265) as tag and text, in order.
    std::vector<std::pair<int32_t, QString>> IndustryMembers() const;
};
