/*
 * Writes the service's requests as JSON text and reads its answers into optional fields. Each
 * request's ToJson adds its pairs to a TJsonWriter in a fixed key order, and the writer quotes
 * every key and text through Qt's own JSON writer and joins the pairs with commas. Each answer's
 * Parse first turns the body into an object, where anything else becomes an empty one, and then
 * calls one read overload per key, chosen by the field's type. Lists of records call the record's
 * ParseObject on each element, so a type error deep in a nested record raises the same UserError.
 * Reads run in the order they are written, and each one either fills its field or empties it.
 */
#include "tester/pages/payments/tallimar_types.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonValue>
#include <QRegularExpression>

#include <cmath>
#include <limits>

QString SbpStatusToStr(int status)
{
    switch (status) {
    case 1: return QStringLiteral("новый");
    case 2: return QStringLiteral("создан в процессинге");
    case 3: return QStringLiteral("в процессе выполнения в процессинге");
    case 4: return QStringLiteral("успешно выполнен");
    case 5: return QStringLiteral("ошибка");
    case 6: return QStringLiteral("отменен");
    case 7: return QStringLiteral("частично возвращен");
    case 8: return QStringLiteral("возвращен полностью");
    case 9: return QStringLiteral("в процессе возврата");
    default: return QStringLiteral("Неизвестный");
    }
}

// ---- writer ---------------------------------------------------------------------------

namespace {

// A JSON string literal, quotes included.
QByteArray quoted(const QString& text)
{
    // Qt writes only arrays and objects, so the text goes into a one-element array and the
    // brackets are cut off: a"b becomes ["a\"b"], and mid(1, size-2) leaves "a\"b" with its quotes
    // and escapes.
    const QByteArray array = QJsonDocument(QJsonArray{text}).toJson(QJsonDocument::Compact);
    return array.mid(1, array.size() - 2);
}

} // namespace

void TJsonWriter::addKey(const QString& key)
{
    // FBody is empty only before the first pair, so every later key gets a comma in front:
    // {"a":1,"b":2}. A pair with an empty key still writes "":, so the pair after it still gets
    // its comma.
    if (!FBody.isEmpty())
        FBody += ',';
    FBody += quoted(key) + ':';
}

void TJsonWriter::AddPair(const QString& key, const QString& value)
{
    addKey(key);
    FBody += quoted(value);
}

void TJsonWriter::AddPair(const QString& key, std::uint64_t value)
{
    addKey(key);
    // Written as bare decimal digits with no quotes, so 15000 becomes 15000. The qulonglong cast
    // selects QByteArray::number's unsigned 64-bit overload.
    FBody += QByteArray::number(static_cast<qulonglong>(value));
}

void TJsonWriter::AddPair(const QString& key, bool value)
{
    addKey(key);
    FBody += value ? "true" : "false";
}

void TSbpAuthorize::ToJson(TJsonWriter& obj) const
{
    // ProcessingName is a const char*, so it takes the const char* overload and not the bool one.
    obj.AddPair(QStringLiteral("processingName"), ProcessingName);
    obj.AddPair(QStringLiteral("Login"), Login);
    // "Password" is one of the two keys that MaskSecrets replaces, so a different spelling here
    // would leave the value unmasked in masked texts.
    obj.AddPair(QStringLiteral("Password"), Password);
    obj.AddPair(QStringLiteral("INN"), INN);
}

void TSbpCreatePayData::ToJson(TJsonWriter& obj) const
{
    obj.AddPair(QStringLiteral("processingName"), processingName);
    obj.AddPair(QStringLiteral("requestId"), requestId);
    obj.AddPair(QStringLiteral("token"), token);
    obj.AddPair(QStringLiteral("clientPaymentId"), clientPaymentId);
    obj.AddPair(QStringLiteral("amount"), amount);
    // A non-empty qrcId adds two pairs, qrcId and useStaticCode:true. With an empty qrcId neither
    // key is written, not even as false.
    if (!qrcId.isEmpty()) {
        obj.AddPair(QStringLiteral("qrcId"), qrcId);
        obj.AddPair(QStringLiteral("useStaticCode"), true);
    }
    // An empty purpose leaves the key out instead of sending "".
    if (!paymentPurpose.isEmpty())
        obj.AddPair(QStringLiteral("paymentPurpose"), paymentPurpose);
}

void TSbpCreateCashRegisterCode::ToJson(TJsonWriter& obj) const
{
    obj.AddPair(QStringLiteral("processingName"), processingName);
    obj.AddPair(QStringLiteral("requestId"), requestId);
    obj.AddPair(QStringLiteral("token"), token);
}

void TSbpGetPayStatus::ToJson(TJsonWriter& obj) const
{
    obj.AddPair(QStringLiteral("processingName"), processingName);
    obj.AddPair(QStringLiteral("requestId"), requestId);
    obj.AddPair(QStringLiteral("token"), token);
    obj.AddPair(QStringLiteral("clientPaymentId"), clientPaymentId);
}

void TSbpCancel::ToJson(TJsonWriter& obj) const
{
    obj.AddPair(QStringLiteral("processingName"), processingName);
    obj.AddPair(QStringLiteral("requestId"), requestId);
    obj.AddPair(QStringLiteral("token"), token);
    obj.AddPair(QStringLiteral("clientPaymentId"), clientPaymentId);
    obj.AddPair(QStringLiteral("cancelClientPaymentId"), cancelClientPaymentId);
}

void TSbpRefund::ToJson(TJsonWriter& obj) const
{
    obj.AddPair(QStringLiteral("processingName"), processingName);
    obj.AddPair(QStringLiteral("requestId"), requestId);
    obj.AddPair(QStringLiteral("token"), token);
    obj.AddPair(QStringLiteral("serverPaymentId"), serverPaymentId);
    obj.AddPair(QStringLiteral("refundPaymentClientId"), refundPaymentClientId);
    // Written as an unquoted number, as amount is in TSbpCreatePayData.
    obj.AddPair(QStringLiteral("amountToRefund"), amountToRefund);
}

// ---- reader ---------------------------------------------------------------------------

namespace {

// `type`: what the value should have been, as the message ends ("в целое число").
[[noreturn]] void conversionError(const QString& key, const char* type)
{
    // Every failed conversion raises from here. With key "status" and type "целое число", the
    // message ends \"status\" в целое число.
    throw UserError(
        QStringLiteral("Не удалось преобразовать значение JSON \"%1\" в %2").arg(key, QString::fromUtf8(type)));
}

// The value of a key, or an undefined value for a missing key or null.
QJsonValue present(const QJsonObject& obj, const QString& key)
{
    const QJsonValue v = obj.value(key);
    // QJsonObject::value returns Undefined for a missing key. Mapping null onto Undefined as well
    // lets each reader test a single case for both.
    return v.isNull() ? QJsonValue(QJsonValue::Undefined) : v;
}

QString toText(const QJsonValue& v, const QString& key)
{
    if (!v.isString())
        conversionError(key, "строку");
    return v.toString();
}

int toInt(const QJsonValue& v, const QString& key)
{
    if (!v.isDouble())
        conversionError(key, "целое число");
    const double d = v.toDouble();
    // JSON has one number type, so an int is accepted only as a double with no fraction that lies
    // inside int's range. 42 and 42.0 give 42, while 42.5 and 3000000000 raise.
    if (std::trunc(d) != d || d < std::numeric_limits<int>::min() || d > std::numeric_limits<int>::max())
        conversionError(key, "целое число");
    return static_cast<int>(d);
}

bool toBool(const QJsonValue& v, const QString& key)
{
    if (!v.isBool())
        conversionError(key, "логическое значение");
    return v.toBool();
}

QJsonArray toArray(const QJsonValue& v, const QString& key)
{
    if (!v.isArray())
        conversionError(key, "массив");
    return v.toArray();
}

QJsonObject toObject(const QJsonValue& v, const QString& key)
{
    if (!v.isObject())
        conversionError(key, "объект");
    return v.toObject();
}

// A field that may be absent (or null): empty then, else converted by `convert`.
template <class T, class Convert>
void readOptional(const QJsonObject& obj, const char* key, TOptional<T>& field, Convert convert)
{
    const QString k = QLatin1String(key);
    const QJsonValue v = present(obj, k);
    // The field is set in both branches, so parsing into a reused struct keeps nothing from an
    // earlier answer. If convert raises, the field keeps whatever it held before.
    if (v.isUndefined())
        field.SetEmpty();
    else
        field.SetValue(convert(v, k));
}

// These overloads are picked by the field's type, so each Parse only has to name its keys and
// fields.
void read(const QJsonObject& obj, const char* key, TOptional<QString>& field) { readOptional(obj, key, field, toText); }
void read(const QJsonObject& obj, const char* key, TOptional<int>& field) { readOptional(obj, key, field, toInt); }
void read(const QJsonObject& obj, const char* key, TOptional<bool>& field) { readOptional(obj, key, field, toBool); }

void read(const QJsonObject& obj, const char* key, TOptional<TStringArray>& field)
{
    const QString k = QLatin1String(key);
    const QJsonValue v = present(obj, k);
    if (v.isUndefined()) {
        field.SetEmpty();
        return;
    }
    TStringArray items;
    // Each element must be a string, and a single number or null in the list raises with the
    // list's key. SetValue is reached only after the whole loop, so on a raise the field keeps its
    // earlier state.
    for (const QJsonValue& item : toArray(v, k))
        items.append(toText(item, k));
    field.SetValue(items);
}

// A text of a pair element: a missing key or null gives an empty text.
QString pairText(const QJsonObject& obj, const QString& key)
{
    // Unlike the optional fields, a missing or null name or value becomes empty text here. A
    // number in either place still raises.
    const QJsonValue v = present(obj, key);
    return v.isUndefined() ? QString() : toText(v, key);
}

void read(const QJsonObject& obj, const char* key, TOptional<TPairArray>& field)
{
    const QString k = QLatin1String(key);
    const QJsonValue v = present(obj, k);
    if (v.isUndefined()) {
        field.SetEmpty();
        return;
    }
    TPairArray items;
    for (const QJsonValue& item : toArray(v, k)) {
        // Each element must be an object. The error names the list's key, not "name" or "value".
        const QJsonObject o = toObject(item, k);
        items.append(TValueRec{pairText(o, QStringLiteral("name")), pairText(o, QStringLiteral("value"))});
    }
    field.SetValue(items);
}

// Record must be default-constructible and have a ParseObject. If the third element raises, the
// two records already parsed are dropped along with items, and the field stays as it was.
template <typename Record>
void readRecords(const QJsonObject& obj, const char* key, TOptional<QList<Record>>& field)
{
    const QString k = QLatin1String(key);
    const QJsonValue v = present(obj, k);
    if (v.isUndefined()) {
        field.SetEmpty();
        return;
    }
    QList<Record> items;
    for (const QJsonValue& item : toArray(v, k)) {
        Record r;
        r.ParseObject(toObject(item, k));
        items.append(r);
    }
    field.SetValue(items);
}

// The answer as a JSON object; anything else reads as an empty object.
QJsonObject answerObject(const QByteArray& json)
{
    // Invalid JSON, an empty body, or a top-level array or scalar all end up as an empty object.
    // Every read that follows then empties its field, and Parse raises nothing for these bodies.
    const QJsonDocument doc = QJsonDocument::fromJson(json);
    return doc.isObject() ? doc.object() : QJsonObject();
}

} // namespace

void TSbpAuthorizeResp::Parse(const QByteArray& json)
{
    const QJsonObject o = answerObject(json);
    // Keys are read in this order. A UserError from one key leaves the keys before it filled and
    // the keys after it unchanged.
    read(o, "token", token);
    read(o, "tokenExpirationDate", tokenExpirationDate);
    read(o, "errorCode", errorCode);
    read(o, "errorMessage", errorMessage);
    read(o, "processingResponse", processingResponse);
}

void TSbpCreatePayDataResp::Parse(const QByteArray& json)
{
    const QJsonObject o = answerObject(json);
    read(o, "responseId", responseId);
    read(o, "requestId", requestId);
    read(o, "payData", payData);
    read(o, "processingPaymentId", processingPaymentId);
    read(o, "serverPaymentId", serverPaymentId);
    read(o, "errorCode", errorCode);
    read(o, "errorMessage", errorMessage);
    read(o, "processingResponse", processingResponse);
}

void TSbpCreateCashRegisterCodeResp::Parse(const QByteArray& json)
{
    const QJsonObject o = answerObject(json);
    read(o, "responseId", responseId);
    read(o, "requestId", requestId);
    read(o, "payData", payData);
    read(o, "processingPaymentId", processingPaymentId);
    read(o, "additionalProcessingPaymentId", additionalProcessingPaymentId);
    read(o, "errorCode", errorCode);
    read(o, "errorMessage", errorMessage);
    read(o, "processingResponse", processingResponse);
}

void TSbpGetPayStatusResp::Parse(const QByteArray& json)
{
    // Stored before any reading, so it holds the body even when the body is not JSON or a later
    // read raises.
    rawData = QString::fromUtf8(json);
    const QJsonObject o = answerObject(json);
    read(o, "errorCode", errorCode);
    read(o, "errorMessage", errorMessage);
    read(o, "processingPaymentId", processingPaymentId);
    read(o, "serverPaymentId", serverPaymentId);
    read(o, "status", status);
    read(o, "isStatusFinal", isStatusFinal);
    read(o, "processingResponse", processingResponse);
    read(o, "payerId", payerId);
    read(o, "paymentType", paymentType);
    // amount is read as text, so the JSON value has to be a string.
    read(o, "amount", amount);
    // A list of name/value objects, read by the TPairArray overload.
    read(o, "additionalProcessingInfo", additionalProcessingInfo);
}

QString TSbpGetPayStatusResp::StatusDesc() const
{
    // Without a status this gives empty text, not "Неизвестный". SbpStatusToStr returns
    // "Неизвестный" only when a code is present but unknown, such as 0.
    return status.HasValue() ? SbpStatusToStr(status.GetValue()) : QString();
}

void TSbpCancelResp::Parse(const QByteArray& json)
{
    const QJsonObject o = answerObject(json);
    read(o, "errorCode", errorCode);
    read(o, "errorMessage", errorMessage);
    read(o, "processingResponse", processingResponse);
    read(o, "processingCancelPaymentId", processingCancelPaymentId);
    read(o, "status", status);
}

void TSbpRefundResp::Parse(const QByteArray& json)
{
    const QJsonObject o = answerObject(json);
    read(o, "errorCode", errorCode);
    read(o, "errorMessage", errorMessage);
    read(o, "processingResponse", processingResponse);
    read(o, "processingRefundPaymentId", processingRefundPaymentId);
    read(o, "status", status);
    read(o, "isStatusFinal", isStatusFinal);
    read(o, "additionalProcessingInfo", additionalProcessingInfo);
    read(o, "processingRefundStatusResponse", processingRefundStatusResponse);
}

void TSbpProcessingSetting::ParseObject(const QJsonObject& o)
{
    read(o, "name", name);
    read(o, "description", description);
    read(o, "settingTypeEnum", settingTypeEnum);
    read(o, "isRequired", isRequired);
    // options must be an array of strings.
    read(o, "options", options);
}

QString TSbpProcessingSetting::SettingTypeAsString() const
{
    // Any value outside 1..6 gives "Неизвестный тип".
    switch (settingTypeEnum.GetValue()) {
    case 1: return QStringLiteral("строка");
    case 2: return QStringLiteral("целое число");
    case 3: return QStringLiteral("дробное число");
    case 4: return QStringLiteral("выбор");
    case 5: return QStringLiteral("булево");
    case 6: return QStringLiteral("Base64");
    default: return QStringLiteral("Неизвестный тип");
    }
}

void TSbpProcessingInfo::ParseObject(const QJsonObject& o)
{
    read(o, "processingId", processingId);
    read(o, "name", name);
    read(o, "description", description);
    read(o, "useCreatePayData", useCreatePayData);
    read(o, "usePay", usePay);
    read(o, "useGetPayStatus", useGetPayStatus);
    read(o, "useCancel", useCancel);
    read(o, "useRefund", useRefund);
    read(o, "useCreateCashRegisterCode", useCreateCashRegisterCode);
    // Must be a whole number, so 30.5 raises.
    read(o, "refundTimeoutSec", refundTimeoutSec);
    read(o, "registrationInfo", registrationInfo);
    read(o, "isSBP", isSBP);
    // Each setting is parsed by TSbpProcessingSetting::ParseObject.
    readRecords(o, "settings", settings);
}

void TSbpGetProcessingInfos::Parse(const QByteArray& json)
{
    const QJsonObject o = answerObject(json);
    read(o, "errorCode", errorCode);
    read(o, "errorMessage", errorMessage);
    read(o, "processingResponse", processingResponse);
    // Two levels deep: each info is parsed by TSbpProcessingInfo::ParseObject, which in turn
    // parses its own settings.
    readRecords(o, "processingInfos", processingInfos);
}
