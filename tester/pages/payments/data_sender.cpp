/*
 * Sends one HTTP request and waits for it. send first resets the last response and refuses any
 * address IsAllowedUrl rejects. It then builds the request with manual redirects, HTTP/1.1 and
 * peer verification that adds FExtraCa, and runs a local event loop until the reply finishes, the
 * timer fires or the body passes MaxAnswerSize. Only a real HTTP answer fills FResponse; every
 * other outcome throws UserError. The network manager is made on first use and reused.
 */
#include "tester/pages/payments/data_sender.h"

#include "common/errors.h"
#include "tester/pages/payments/tallimar_types.h"

#include <QEventLoop>
#include <QHostAddress>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSslConfiguration>
#include <QTimer>

#include <memory>

TDataSender::TDataSender(TLogFile* log) : FLogger(QStringLiteral("TDataSender"), log) {}

TDataSender::~TDataSender() = default;

QNetworkAccessManager& TDataSender::Manager()
{
    // The manager's redirect policy is set as well as each request's, so no redirect is followed
    // by either path.
    if (!FClient) {
        FClient = std::make_unique<QNetworkAccessManager>();
        FClient->setRedirectPolicy(QNetworkRequest::ManualRedirectPolicy);
    }
    return *FClient;
}

void TDataSender::AddCaCertificates(const QList<QSslCertificate>& certificates)
{
    FExtraCa += certificates;
    // Open connections keep the TLS settings they were made with.
    if (FClient)
        FClient->clearConnectionCache();
}

bool TDataSender::IsAllowedUrl(const QUrl& url)
{
    if (!url.isValid() || url.host().isEmpty())
        return false;
    const QString scheme = url.scheme().toLower();
    if (scheme == QLatin1String("https"))
        return true;
    if (scheme != QLatin1String("http"))
        return false;
    if (url.host().compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0)
        return true;
    const QHostAddress address(url.host());
    return !address.isNull() && address.isLoopback();
}

QString TDataSender::BadUrlMessage(const QString& url)
{
    return QStringLiteral("Недопустимый адрес сервиса: \"%1\" (нужен адрес https:// с именем сервера)")
        .arg(UrlWithoutCredentials(url));
}

void TDataSender::Get(const QUrl& url)
{
    // RemoveUserInfo keeps user name and password out of the log.
    FLogger.Debug(QStringLiteral("GET: ") + url.toString(QUrl::RemoveUserInfo));
    send("GET", url, QByteArray());
}

void TDataSender::Post(const QUrl& url, const QByteArray& json)
{
    FLogger.Debug(QStringLiteral("POST: ") + url.toString(QUrl::RemoveUserInfo));
    // The body is masked and logged only when logging is on, so the masking pass costs nothing
    // otherwise.
    if (FLogger.Enabled())
        FLogger.Debug(QStringLiteral("POST: ") + QString::fromUtf8(MaskSecrets(json)));
    send("POST", url, json);
}

void TDataSender::send(const QByteArray& method, const QUrl& url, const QByteArray& body)
{
    // The reset comes before the address check, so a refused or failed request leaves a zeroed
    // response rather than the previous one.
    FResponse = TDataSenderResponse();
    if (!IsAllowedUrl(url)) {
        throw UserError(BadUrlMessage(url.toString(QUrl::RemoveUserInfo)));
    }

    QNetworkRequest request(url);
    request.setHeader(QNetworkRequest::UserAgentHeader, QByteArray(UserAgent));
    request.setRawHeader("Accept", "application/json");
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    // HTTP/1.1 keeps the status text of the answer.
    request.setAttribute(QNetworkRequest::Http2AllowedAttribute, false);
    if (url.scheme().compare(QLatin1String("https"), Qt::CaseInsensitive) == 0) {
        // Starting from the default configuration keeps the system CAs; the extra ones are added
        // to them.
        QSslConfiguration ssl = QSslConfiguration::defaultConfiguration();
        ssl.setPeerVerifyMode(QSslSocket::VerifyPeer);
        if (!FExtraCa.isEmpty())
            ssl.addCaCertificates(FExtraCa);
        request.setSslConfiguration(ssl);
    }

    QNetworkReply* raw = nullptr;
    if (method == "POST") {
        request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArray("application/json"));
        raw = Manager().post(request, body);
    } else {
        raw = Manager().get(request);
    }
    // Disconnecting stops the lambdas below from firing into this frame's destroyed locals; abort
    // ends an unfinished transfer; deleteLater frees the reply through the event loop.
    std::unique_ptr<QNetworkReply, void (*)(QNetworkReply*)> reply(raw, [](QNetworkReply* r) {
        r->disconnect();
        r->abort();
        r->deleteLater();
    });

    // The body is taken as it arrives, so that an answer over the cap ends the request before
    // it fills the memory; an announced length over the cap ends it at once.
    QByteArray content;
    bool tooLarge = false;
    QEventLoop loop;
    QTimer timer;
    timer.setSingleShot(true);
    bool timedOut = false;
    // A missing Content-Length reads as 0, so then only the bytes actually collected count.
    const auto refuseIfTooLarge = [&] {
        if (content.size() > MaxAnswerSize ||
            reply->header(QNetworkRequest::ContentLengthHeader).toLongLong() > MaxAnswerSize) {
            tooLarge = true;
            loop.quit();
        }
    };
    QObject::connect(reply.get(), &QNetworkReply::metaDataChanged, &loop, refuseIfTooLarge);
    QObject::connect(reply.get(), &QNetworkReply::readyRead, &loop, [&] {
        if (tooLarge)
            return;
        // At most one byte past the cap is read: with 4194300 bytes held, up to 5 more are taken,
        // enough to see the overflow without buffering further.
        content += reply->read(MaxAnswerSize + 1 - content.size());
        refuseIfTooLarge();
    });
    QObject::connect(reply.get(), &QNetworkReply::finished, &loop, &QEventLoop::quit);
    QObject::connect(&timer, &QTimer::timeout, &loop, [&] {
        timedOut = true;
        loop.quit();
    });
    timer.start(FTimeoutMs);
    // A reply that has already finished emits no further finished signal, so entering the loop
    // would only wait for the timer.
    if (!reply->isFinished())
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    timer.stop();
    // Bytes still buffered when the reply finished, not taken by readyRead, are collected here
    // under the same cap.
    if (!tooLarge && !timedOut) {
        content += reply->read(MaxAnswerSize + 1 - content.size());
        refuseIfTooLarge();
    }

    const QString where = QString::fromLatin1(method) + QLatin1Char(' ') + url.toString(QUrl::RemoveUserInfo);
    if (tooLarge)
        throw UserError(QStringLiteral("%1: ответ больше %2 байт").arg(where, QString::number(MaxAnswerSize)));
    if (timedOut)
        throw UserError(QStringLiteral("%1: нет ответа за %2 мс").arg(where, QString::number(FTimeoutMs)));
    // An HTTP error status is an answer; a failure below HTTP (connection, TLS, a cut-off
    // transfer) is not, even after a status line arrived.
    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    const int error = reply->error();
    // Codes from 1 up to just below ContentAccessDenied are QNetworkReply's connection, TLS and
    // proxy failures; the content and protocol errors above come with an HTTP status and are kept
    // as an answer.
    if (!status.isValid() || (error > 0 && error < QNetworkReply::ContentAccessDenied))
        throw UserError(QStringLiteral("%1: %2").arg(where, reply->errorString()));
    FResponse.StatusCode = status.toInt();
    FResponse.StatusText =
        QString::fromUtf8(reply->attribute(QNetworkRequest::HttpReasonPhraseAttribute).toByteArray());
    FResponse.Content = content;

    FLogger.Debug(QStringLiteral("Resp status code: ") + QString::number(FResponse.StatusCode));
    FLogger.Debug(QStringLiteral("Resp status text: ") + FResponse.StatusText);
    if (FLogger.Enabled())
        FLogger.Debug(QStringLiteral("Resp JSON: ") + QString::fromUtf8(MaskSecrets(FResponse.Content)));
}
