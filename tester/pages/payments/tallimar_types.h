/*
 * Declares the request structs, which write their pairs into a TJsonWriter through ToJson, and the
 * answer structs, whose TOptional fields are filled by Parse or ParseObject. A caller fills a
 * request, calls its ToJson on a writer, and sends TJsonWriter::ToJson as the body. An answer is
 * read by calling Parse on the received bytes, and TSbpProcessingInfo and TSbpProcessingSetting
 * are filled once per element of their lists. Each answer field is its own TOptional, so an error
 * code and a result can both be present.
 */
#pragma once
// Requests and answers of the fast-payment processing service.
//
// Requests write their JSON text with the keys in the service's fixed order. Answers read
// their keys strictly: a missing key or JSON null leaves a field empty, a value of another
// JSON type raises UserError; a body that is not a JSON object leaves every field empty.

#include "tester/pages/payments/optional.h"
#include "tester/pages/payments/tallimar_mask.h"

#include <QByteArray>
#include <QJsonObject>
#include <QList>
#include <QString>

#include <cstdint>

// The text of a payment status code: "новый" for 1 ... "в процессе возврата" for 9,
// "Неизвестный" for any other.
QString SbpStatusToStr(int status);

// A JSON object written in the order its pairs are added.
class TJsonWriter {
public:
    void AddPair(const QString& key, const QString& value);
    // Without this overload, a string literal or const char* would bind to the bool overload.
    // Pointer-to-bool is a standard conversion, and it beats the user-defined conversion to
    // QString.
    void AddPair(const QString& key, const char* value) { AddPair(key, QString::fromUtf8(value)); }
    void AddPair(const QString& key, std::uint64_t value);
    void AddPair(const QString& key, bool value);
    // A writer with no pairs added gives {}.
    QByteArray ToJson() const { return "{" + FBody + "}"; }

private:
    void addKey(const QString& key);
    // The pairs written so far, joined by commas, without braces.
    QByteArray FBody;
};

// ---- requests -------------------------------------------------------------------------

struct TSbpAuthorize {
    // The same for every login request, and written first as processingName.
    static constexpr const char* ProcessingName = "NSPK_SBP_Login";
    QString Login;
    QString Password;
    QString INN;
    void ToJson(TJsonWriter& obj) const;
};

struct TSbpCreatePayData {
    QString processingName;
    QString requestId;
    QString token;
    QString clientPaymentId;
    std::uint64_t amount = 0; // kopecks
    QString paymentPurpose;
    // A non-empty value switches the request to a static code; see TSbpCreatePayData::ToJson.
    QString qrcId;
    void ToJson(TJsonWriter& obj) const;
};

struct TSbpCreateCashRegisterCode {
    QString processingName;
    QString requestId;
    QString token;
    void ToJson(TJsonWriter& obj) const;
};

struct TSbpGetPayStatus {
    QString processingName;
    QString requestId;
    QString token;
    QString clientPaymentId;
    void ToJson(TJsonWriter& obj) const;
};

struct TSbpCancel {
    QString processingName;
    QString requestId;
    QString token;
    QString clientPaymentId;
    QString cancelClientPaymentId;
    void ToJson(TJsonWriter& obj) const;
};

struct TSbpRefund {
    QString processingName;
    QString requestId;
    QString token;
    QString serverPaymentId;
    QString refundPaymentClientId;
    std::uint64_t amountToRefund = 0; // kopecks
    void ToJson(TJsonWriter& obj) const;
};

// ---- answers --------------------------------------------------------------------------

struct TValueRec {
    // A missing or null name or value reads as empty text, so an empty field here does not
    // distinguish an absent value from "".
    QString name;
    QString value;
};
using TPairArray = QList<TValueRec>;
using TStringArray = QList<QString>;

struct TSbpAuthorizeResp {
    TOptional<QString> token;
    TOptional<QString> tokenExpirationDate;
    TOptional<int> errorCode;
    TOptional<QString> errorMessage;
    TOptional<QString> processingResponse;
    void Parse(const QByteArray& json);
};

struct TSbpCreatePayDataResp {
    TOptional<QString> responseId;
    TOptional<QString> requestId;
    TOptional<QString> payData;
    TOptional<QString> processingPaymentId;
    TOptional<QString> serverPaymentId;
    TOptional<int> errorCode;
    TOptional<QString> errorMessage;
    TOptional<QString> processingResponse;
    void Parse(const QByteArray& json);
};

struct TSbpCreateCashRegisterCodeResp {
    TOptional<QString> responseId;
    TOptional<QString> requestId;
    TOptional<QString> payData;
    TOptional<QString> processingPaymentId;
    TOptional<QString> additionalProcessingPaymentId;
    TOptional<int> errorCode;
    TOptional<QString> errorMessage;
    TOptional<QString> processingResponse;
    void Parse(const QByteArray& json);
};

struct TSbpGetPayStatusResp {
    TOptional<int> errorCode;
    TOptional<QString> errorMessage;
    TOptional<QString> processingPaymentId;
    TOptional<QString> serverPaymentId;
    TOptional<int> status;
    TOptional<bool> isStatusFinal;
    TOptional<QString> processingResponse;
    TOptional<QString> payerId;
    TOptional<int> paymentType;
    // Held as text, not a number, so a numeric JSON value raises UserError.
    TOptional<QString> amount;
    TOptional<TPairArray> additionalProcessingInfo;
    QString rawData; // the whole answer text
    void Parse(const QByteArray& json);
    // "" without a status, else SbpStatusToStr.
    QString StatusDesc() const;
};

struct TSbpCancelResp {
    TOptional<int> errorCode;
    TOptional<QString> errorMessage;
    TOptional<QString> processingResponse;
    TOptional<QString> processingCancelPaymentId;
    TOptional<int> status;
    void Parse(const QByteArray& json);
};

struct TSbpRefundResp {
    TOptional<int> errorCode;
    TOptional<QString> errorMessage;
    TOptional<QString> processingResponse;
    TOptional<QString> processingRefundPaymentId;
    TOptional<int> status;
    TOptional<bool> isStatusFinal;
    // Held as text, while TSbpGetPayStatusResp holds its additionalProcessingInfo as a list of
    // pairs. An array under this key raises.
    TOptional<QString> additionalProcessingInfo;
    TOptional<QString> processingRefundStatusResponse;
    void Parse(const QByteArray& json);
};

struct TSbpProcessingSetting {
    TOptional<QString> name;
    TOptional<QString> description;
    TOptional<int> settingTypeEnum;
    TOptional<bool> isRequired;
    // Each element must be a JSON string.
    TOptional<TStringArray> options;
    void ParseObject(const QJsonObject& obj);
    // "строка", "целое число", ... by settingTypeEnum; raises when it is absent.
    QString SettingTypeAsString() const;
};
using TSbpProcessingSettingArray = QList<TSbpProcessingSetting>;

struct TSbpProcessingInfo {
    TOptional<QString> processingId;
    TOptional<QString> name;
    TOptional<QString> description;
    TOptional<bool> useCreatePayData;
    TOptional<bool> usePay;
    TOptional<bool> useGetPayStatus;
    TOptional<bool> useCancel;
    TOptional<bool> useRefund;
    TOptional<bool> useCreateCashRegisterCode;
    TOptional<int> refundTimeoutSec;
    TOptional<QString> registrationInfo;
    TOptional<bool> isSBP;
    // Parsed element by element through TSbpProcessingSetting::ParseObject.
    TOptional<TSbpProcessingSettingArray> settings;
    void ParseObject(const QJsonObject& obj);
};
using TSbpProcessingInfoArray = QList<TSbpProcessingInfo>;

struct TSbpGetProcessingInfos {
    TOptional<int> errorCode;
    TOptional<QString> errorMessage;
    TOptional<QString> processingResponse;
    // Parsed element by element through TSbpProcessingInfo::ParseObject, which parses its own
    // settings in turn.
    TOptional<TSbpProcessingInfoArray> processingInfos;
    void Parse(const QByteArray& json);
};
