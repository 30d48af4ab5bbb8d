#pragma once
// The HTTP transport of the payment client: one request at a time, the caller waits.
//
// Only https addresses are accepted (plain http only to a loopback address); redirects are
// not followed; TLS peers are verified against the system CAs plus those added here.

#include "common/logger.h"

#include <QByteArray>
#include <QList>
#include <QNetworkAccessManager>
#include <QSslCertificate>
#include <QString>
#include <QUrl>

#include <memory>

// The last answer: HTTP status code and text, and the body.
struct TDataSenderResponse {
    int StatusCode = 0;
    QString StatusText;
    QByteArray Content;
    QString JSONText() const { return QString::fromUtf8(Content); }
};

class TDataSender {
public:
    static constexpr const char* UserAgent = "ZORVAN CLIENT/1.0";
    static constexpr int DefaultTimeoutMs = 30000;
    // The largest answer body read; a longer one ends the request with an error.
    static constexpr qint64 MaxAnswerSize = 4 * 1024 * 1024;

    explicit TDataSender(TLogFile* log = nullptr);
    ~TDataSender();

    // One GET / POST to the full URL; waits for the answer (at most Timeout() ms). An HTTP
    // answer of any status is kept in Response(); no answer at all raises UserError.
    void Get(const QUrl& url);
    void Post(const QUrl& url, const QByteArray& json);

    const TDataSenderResponse& Response() const { return FResponse; }

    int Timeout() const { return FTimeoutMs; }
    void SetTimeout(int ms) { FTimeoutMs = ms; }
    // Trusts a private CA of the service besides the system ones.
    void AddCaCertificates(const QList<QSslCertificate>& certificates);
    // The HTTP client, made on first use (most runs of the program send nothing).
    QNetworkAccessManager& Manager();

    // Whether a request may go to this address: https with a host, or http to loopback.
    static bool IsAllowedUrl(const QUrl& url);
    // The message that refuses a request to this address.
    static QString BadUrlMessage(const QString& url);

private:
    void send(const QByteArray& method, const QUrl& url, const QByteArray& body);

    std::unique_ptr<QNetworkAccessManager> FClient;
    TDataSenderResponse FResponse;
    TLogger FLogger;
    int FTimeoutMs = DefaultTimeoutMs;
    QList<QSslCertificate> FExtraCa;
};
