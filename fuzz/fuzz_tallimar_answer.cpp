// Fuzz target: the payment service's answers as the client reads them, and the log masking.
#include "tester/pages/payments/tallimar_types.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <exception>

namespace {

bool secretKey(const QString& key)
{
    return key.compare(QLatin1String("password"), Qt::CaseInsensitive) == 0 ||
           key.compare(QLatin1String("token"), Qt::CaseInsensitive) == 0;
}

// Every value under a secret key, at any depth, is "***" or an empty string.
bool masked(const QJsonValue& v)
{
    if (v.isArray()) {
        for (const QJsonValue& item : v.toArray())
            if (!masked(item))
                return false;
    } else if (v.isObject()) {
        const QJsonObject o = v.toObject();
        for (auto it = o.begin(); it != o.end(); ++it) {
            if (secretKey(it.key()) && it.value() != QJsonValue(QStringLiteral("***")) &&
                it.value() != QJsonValue(QString()))
                return false;
            if (!masked(it.value()))
                return false;
        }
    }
    return true;
}

template <typename Record>
void parse(const QByteArray& json)
{
    Record r;
    try {
        r.Parse(json);
    } catch (const UserError&) {
        // a value of the wrong JSON type
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray json(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    parse<TSbpAuthorizeResp>(json);
    parse<TSbpCreatePayDataResp>(json);
    parse<TSbpCreateCashRegisterCodeResp>(json);
    parse<TSbpCancelResp>(json);
    parse<TSbpRefundResp>(json);
    parse<TSbpGetProcessingInfos>(json);
    TSbpGetPayStatusResp status;
    try {
        status.Parse(json);
        status.StatusDesc();
    } catch (const UserError&) {
    }
    // A JSON answer in UTF-8 stays JSON once masked, with no secret value left in it.
    const QByteArray out = MaskSecrets(json);
    QJsonParseError inError, outError;
    const QJsonDocument in = QJsonDocument::fromJson(json, &inError);
    if (inError.error == QJsonParseError::NoError && (in.isObject() || in.isArray()) &&
        QString::fromUtf8(json).toUtf8() == json) {
        const QJsonDocument doc = QJsonDocument::fromJson(out, &outError);
        if (outError.error != QJsonParseError::NoError ||
            !masked(doc.isObject() ? QJsonValue(doc.object()) : QJsonValue(doc.array())))
            std::abort();
    }
    return 0;
}
