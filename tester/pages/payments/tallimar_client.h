#pragma once
// The client of the fast-payment processing service's REST interface.
//
// There is no built-in service address: SetBaseUrl must name it (https; plain http only to a
// loopback address). The token of the last authorization travels in the body of each later
// request; the log never shows the password or the token.

#include "common/logger.h"
#include "tester/pages/payments/data_sender.h"
#include "tester/pages/payments/tallimar_types.h"

#include <QString>

#include <cstdint>

class TTallimarClient {
public:
    static constexpr const char* DefaultProcessingName = "NSPK_SBP_Login";

    explicit TTallimarClient(TLogFile* log = nullptr);

    QString BaseUrl() const { return FBaseUrl; }
    void SetBaseUrl(const QString& url) { FBaseUrl = url; }
    QString ProcessingName() const { return FProcessingName; }
    void SetProcessingName(const QString& name) { FProcessingName = name; }
    TDataSender& Sender() { return FSender; }
    const TSbpAuthorizeResp& AuthorizeResult() const { return FAuthorizeResult; }

    // The base address with "/" appended unless it already ends in "/".
    QString GetBaseUrl() const;
    // The token of the last authorization, or "".
    QString GetToken() const;
    // Raises "<op> error:<code>, <status text>; <body>" unless the last status is 200.
    void CheckStatusCode(const QString& operation) const;

    void Authorize(const QString& unused1, const QString& unused2, const QString& login, const QString& password,
                   const QString& inn);
    void AuthorizeSbp(const TSbpAuthorize& request);
    TSbpCreatePayDataResp CreatePayData(const QString& requestId, const QString& clientPaymentId, std::uint64_t amount,
                                        const QString& cashRegisterLink);
    TSbpCreateCashRegisterCodeResp CreateCashRegisterCode(const QString& requestId);
    TSbpGetPayStatusResp GetPayStatus(const QString& requestId, const QString& clientPaymentId);
    TSbpCancelResp Cancel(const QString& requestId, const QString& clientPaymentId,
                          const QString& cancelClientPaymentId);
    TSbpRefundResp Refund(const QString& requestId, const QString& serverPaymentId,
                          const QString& refundPaymentClientId, std::uint64_t amountToRefund);
    TSbpGetProcessingInfos GetProcessingInfos();
    void TestRun(const QString& processingPaymentId);

    // The last path segment of a cash-register link (before any "?"); raises
    // "Некорректный формат кассовой ссылки" when there is none.
    static QString ExtractCashLinkCode(const QString& link);
    // 32 upper-case hexadecimal digits of a new random GUID.
    static QString CreateGUID();
    // 3 random digits and 13 digits of milliseconds since 2000-01-01 local time; never the
    // same twice in one process.
    static QString CreateUniqueID();

private:
    QUrl url(const QString& path) const;
    template <typename Request>
    void post(const QString& path, const Request& request);
    // Raises "<op> error: <code>, <message><suffix>" for a non-zero error code.
    static void checkErrorCode(const QString& operation, const TOptional<int>& code, const TOptional<QString>& message,
                               const QString& suffix = QString());

    TDataSender FSender;
    TLogger FLogger;
    TSbpAuthorizeResp FAuthorizeResult;
    QString FBaseUrl;
    QString FProcessingName = QString::fromLatin1(DefaultProcessingName);
};
