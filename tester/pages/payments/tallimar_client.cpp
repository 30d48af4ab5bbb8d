/*
 * Sends the processing service's requests. Each call fills a request struct with the processing
 * name, the stored token and the caller's IDs, serializes it to JSON and posts it through FSender
 * to the base address plus a relative path. It then checks the HTTP status, parses the body into
 * the matching answer type and raises on a non-zero error code. FAuthorizeResult is the only state
 * shared between calls: AuthorizeSbp replaces it, and every later request takes its token from it,
 * so the calls send an empty token until an authorization has succeeded. SetBaseUrl must be called
 * before any request, because url() raises otherwise.
 */
#include "tester/pages/payments/tallimar_client.h"

#include "common/errors.h"

#include <QDateTime>
#include <QMutex>
#include <QRandomGenerator>
#include <QUuid>

#include <algorithm>

namespace {

const QString kCrLf = QStringLiteral("\r\n");

} // namespace

TTallimarClient::TTallimarClient(TLogFile* log) : FSender(log), FLogger(QStringLiteral("TTallimarClient"), log) {}

QString TTallimarClient::GetBaseUrl() const
{
    return FBaseUrl.endsWith(QLatin1Char('/')) ? FBaseUrl : FBaseUrl + QLatin1Char('/');
}

QString TTallimarClient::GetToken() const
{
    return FAuthorizeResult.token.HasValue() ? FAuthorizeResult.token.GetValue() : QString();
}

QUrl TTallimarClient::url(const QString& path) const
{
    // The service's own address must be complete: a bare scheme would let the path's first
    // segment ("api", "nspk") be taken for the host.
    const QString base = GetBaseUrl();
    // The base is checked on its own, before the path is appended, so a malformed base is refused
    // and not reinterpreted together with the path.
    if (!TDataSender::IsAllowedUrl(QUrl(base, QUrl::StrictMode)))
        throw UserError(TDataSender::BadUrlMessage(base));
    // The path is joined as plain text, so each path passed here is relative (no leading "/") and
    // may carry its own query, as TestRun's does.
    return QUrl(base + path, QUrl::StrictMode);
}

void TTallimarClient::CheckStatusCode(const QString& operation) const
{
    const TDataSenderResponse& r = FSender.Response();
    // Any status other than 200 raises, including other 2xx codes, and no body is parsed.
    if (r.StatusCode != 200) {
        // The body may echo the request: no password or token in the message.
        throw UserError(MaskSecretsText(operation + QStringLiteral(" error:") + QString::number(r.StatusCode) +
                                        QStringLiteral(", ") + r.StatusText + QStringLiteral("; ") + r.JSONText()));
    }
}

void TTallimarClient::checkErrorCode(const QString& operation, const TOptional<int>& code,
                                     const TOptional<QString>& message, const QString& suffix)
{
    // An absent code or a zero code means success, and the message is then ignored.
    if (!code.HasValue() || code.GetValue() == 0)
        return;
    // An answer without a message still names the operation and the code.
    const QString text = message.HasValue() ? MaskSecretsText(message.GetValue()) : QString();
    // Example: "Cancel", code 5, message "busy" and suffix CRLF give "Cancel error: 5, busy\r\n".
    throw UserError(operation + QStringLiteral(" error: ") + QString::number(code.GetValue()) + QStringLiteral(", ") +
                    text + suffix);
}

template <typename Request>
void TTallimarClient::post(const QString& path, const Request& request)
{
    TJsonWriter obj;
    request.ToJson(obj);
    // url() can raise here, before anything is sent.
    FSender.Post(url(path), obj.ToJson());
}

// The first two parameters are not used; only login, password and INN reach the request.
void TTallimarClient::Authorize(const QString&, const QString&, const QString& login, const QString& password,
                                const QString& inn)
{
    TSbpAuthorize request;
    request.Login = login;
    request.Password = password;
    request.INN = inn;
    AuthorizeSbp(request);
}

void TTallimarClient::AuthorizeSbp(const TSbpAuthorize& request)
{
    FLogger.Debug(QStringLiteral("AuthorizeSbp"));
    // The token is cleared before the request, so a failed status check or a parse error leaves no
    // token from an earlier login.
    FAuthorizeResult.token.SetEmpty();
    post(QStringLiteral("api/v1/AuthorizeByLogin"), request);
    CheckStatusCode(QStringLiteral("Authorize"));
    TSbpAuthorizeResp answer;
    answer.Parse(FSender.Response().Content);
    // The whole answer is stored, error fields included; only the token is cleared again on
    // refusal.
    FAuthorizeResult = answer;
    if (answer.errorCode.HasValue() && answer.errorCode.GetValue() != 0) {
        // A refused authorization leaves no token behind.
        FAuthorizeResult.token.SetEmpty();
        checkErrorCode(QStringLiteral("Authorize"), answer.errorCode, answer.errorMessage);
    }
}

TSbpCreatePayDataResp TTallimarClient::CreatePayData(const QString& requestId, const QString& clientPaymentId,
                                                     std::uint64_t amount, const QString& cashRegisterLink)
{
    TSbpCreatePayData request;
    request.processingName = FProcessingName;
    // Without a successful authorization this is "", and the request is still sent.
    request.token = GetToken();
    request.requestId = requestId;
    request.clientPaymentId = clientPaymentId;
    request.amount = amount;
    // An empty link leaves qrcId unset; a non-empty link without a code raises here, before
    // anything is posted.
    if (!cashRegisterLink.isEmpty())
        request.qrcId = ExtractCashLinkCode(cashRegisterLink);
    post(QStringLiteral("api/v1/CreatePayData"), request);
    CheckStatusCode(QStringLiteral("CreatePayData"));
    TSbpCreatePayDataResp answer;
    answer.Parse(FSender.Response().Content);
    // A 200 answer with a non-zero error code still raises, and the parsed answer is not returned.
    checkErrorCode(QStringLiteral("CreatePayData"), answer.errorCode, answer.errorMessage);
    return answer;
}

TSbpCreateCashRegisterCodeResp TTallimarClient::CreateCashRegisterCode(const QString& requestId)
{
    FLogger.Debug(QStringLiteral("CreateCashRegisterCode(requestId: ") + requestId + QLatin1Char(')'));
    TSbpCreateCashRegisterCode request;
    request.processingName = FProcessingName;
    request.token = GetToken();
    request.requestId = requestId;
    post(QStringLiteral("api/v1/CreateCashRegisterCode"), request);
    CheckStatusCode(QStringLiteral("CreateCashRegisterCode"));
    TSbpCreateCashRegisterCodeResp answer;
    answer.Parse(FSender.Response().Content);
    checkErrorCode(QStringLiteral("CreateCashRegisterCode"), answer.errorCode, answer.errorMessage);
    return answer;
}

TSbpGetPayStatusResp TTallimarClient::GetPayStatus(const QString& requestId, const QString& clientPaymentId)
{
    TSbpGetPayStatus request;
    request.processingName = FProcessingName;
    request.token = GetToken();
    request.requestId = requestId;
    request.clientPaymentId = clientPaymentId;
    post(QStringLiteral("api/v1/GetPayStatus"), request);
    CheckStatusCode(QStringLiteral("GetPayStatus"));
    TSbpGetPayStatusResp answer;
    answer.Parse(FSender.Response().Content);
    checkErrorCode(QStringLiteral("GetPayStatus"), answer.errorCode, answer.errorMessage);
    return answer;
}

TSbpCancelResp TTallimarClient::Cancel(const QString& requestId, const QString& clientPaymentId,
                                       const QString& cancelClientPaymentId)
{
    FLogger.Debug(QStringLiteral("Cancel(requestId: ") + requestId + QStringLiteral("; clientPaymentId: ") +
                  clientPaymentId + QStringLiteral("; cancelClientPaymentId: ") + cancelClientPaymentId +
                  QLatin1Char(')'));
    TSbpCancel request;
    request.processingName = FProcessingName;
    request.token = GetToken();
    request.requestId = requestId;
    request.clientPaymentId = clientPaymentId;
    request.cancelClientPaymentId = cancelClientPaymentId;
    post(QStringLiteral("api/v1/Cancel"), request);
    CheckStatusCode(QStringLiteral("Cancel"));
    TSbpCancelResp answer;
    answer.Parse(FSender.Response().Content);
    // Cancel and Refund error messages end with CRLF.
    checkErrorCode(QStringLiteral("Cancel"), answer.errorCode, answer.errorMessage, kCrLf);
    return answer;
}

TSbpRefundResp TTallimarClient::Refund(const QString& requestId, const QString& serverPaymentId,
                                       const QString& refundPaymentClientId, std::uint64_t amountToRefund)
{
    FLogger.Debug(QStringLiteral("Refund(requestId: ") + requestId + QStringLiteral("; serverPaymentId: ") +
                  serverPaymentId + QStringLiteral("; refundPaymentClientId: ") + refundPaymentClientId +
                  QStringLiteral("; AmountToRefund: ") + QString::number(static_cast<qulonglong>(amountToRefund)) +
                  QLatin1Char(')'));
    TSbpRefund request;
    request.processingName = FProcessingName;
    request.token = GetToken();
    request.requestId = requestId;
    request.serverPaymentId = serverPaymentId;
    request.refundPaymentClientId = refundPaymentClientId;
    request.amountToRefund = amountToRefund;
    post(QStringLiteral("api/v1/Refund"), request);
    CheckStatusCode(QStringLiteral("Refund"));
    TSbpRefundResp answer;
    answer.Parse(FSender.Response().Content);
    checkErrorCode(QStringLiteral("Refund"), answer.errorCode, answer.errorMessage, kCrLf);
    return answer;
}

TSbpGetProcessingInfos TTallimarClient::GetProcessingInfos()
{
    // This call is a GET: it sends no body, no token and no processing name, and its answer
    // carries no error code to check.
    FSender.Get(url(QStringLiteral("api/v1/GetProcessingInfos")));
    // An error page is not an empty list.
    CheckStatusCode(QStringLiteral("GetProcessingInfos"));
    TSbpGetProcessingInfos answer;
    answer.Parse(FSender.Response().Content);
    return answer;
}

void TTallimarClient::TestRun(const QString& processingPaymentId)
{
    // Percent-encoding keeps '&', '=' or '#' in the ID from adding query parameters, and it leaves
    // only ASCII, so fromLatin1 below loses nothing.
    const QByteArray query = "?testNum=10001&userQR=" + QUrl::toPercentEncoding(processingPaymentId);
    FSender.Get(url(QStringLiteral("nspk/test/run/") + QString::fromLatin1(query)));
}

QString TTallimarClient::ExtractCashLinkCode(const QString& link)
{
    // Example: "a/b/CODE?x=1" gives the path "a/b/CODE" and the code "CODE"; "a/b/" and "CODE"
    // alone (no slash) both give an empty code and raise.
    const QString path = link.section(QLatin1Char('?'), 0, 0);
    const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
    const QString code = slash < 0 ? QString() : path.mid(slash + 1);
    // A link without a code would silently turn a static payment into a dynamic one.
    if (code.isEmpty())
        throw UserError(QStringLiteral("Некорректный формат кассовой ссылки"));
    return code;
}

QString TTallimarClient::CreateGUID()
{
    // Id128 writes the 32 hexadecimal digits without braces or hyphens.
    return QString::fromLatin1(QUuid::createUuid().toByteArray(QUuid::Id128)).toUpper();
}

QString TTallimarClient::CreateUniqueID()
{
    // These statics are shared by every call in the process; the mutex keeps the read-and-update
    // of last in one step.
    static QMutex lock;
    static qint64 last = -1;
    const QDateTime epoch(QDate(2000, 1, 1), QTime(0, 0), Qt::LocalTime);
    qint64 ms = epoch.msecsTo(QDateTime::currentDateTime());
    {
        QMutexLocker guard(&lock);
        // If the clock has not advanced or has gone back, the time is pushed one past the last
        // value: when last is 500 and now is 500, ms becomes 501. Each returned time is therefore
        // larger than the one before.
        ms = std::max(ms, last + 1);
        last = ms;
    }
    // bounded(999) yields 0 to 998, padded to three digits (7 becomes "007"). The time is padded
    // to at least 13 digits, so the random prefix always has the same length, and the time part
    // alone keeps the IDs distinct.
    const int r = static_cast<int>(QRandomGenerator::global()->bounded(999));
    return QStringLiteral("%1%2").arg(r, 3, 10, QLatin1Char('0')).arg(ms, 13, 10, QLatin1Char('0'));
}
