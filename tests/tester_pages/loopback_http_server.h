#pragma once
// A small HTTP/1.1 server on 127.0.0.1 (ephemeral port) for client tests: it records every
// request and answers from a per-test script, one request per connection.

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QMap>
#include <QPair>
#include <QSslConfiguration>
#include <QString>
#include <QTcpServer>

#include <memory>

class QTcpSocket;

struct RecordedRequest {
    QByteArray method;
    QByteArray target;                    // as sent: path and query
    QByteArray path;                      // without the query
    QMap<QByteArray, QByteArray> headers; // names in lower case
    QByteArray body;
};

struct ScriptedAnswer {
    enum class Mode { Reply, CloseWithoutReply, NeverReply };
    Mode mode = Mode::Reply;
    int status = 200;
    QByteArray reason = "OK";
    QList<QPair<QByteArray, QByteArray>> headers;
    QByteArray body = "{}";
    // The Content-Length sent; -1: the body's own size.
    qint64 announcedLength = -1;
    // Keeps the connection open after the body (an answer that never ends).
    bool keepOpen = false;

    static ScriptedAnswer json(const QByteArray& body, int status = 200, const QByteArray& reason = "OK")
    {
        ScriptedAnswer a;
        a.status = status;
        a.reason = reason;
        a.body = body;
        a.headers.append(QPair<QByteArray, QByteArray>("Content-Type", "application/json"));
        return a;
    }
};

class LoopbackHttpServer {
public:
    LoopbackHttpServer();
    // A TLS server with this certificate and key (QSslServer).
    explicit LoopbackHttpServer(const QSslConfiguration& tls);
    ~LoopbackHttpServer();

    quint16 port() const { return server_->serverPort(); }
    // "http://127.0.0.1:<port>/", or "https://..." for a TLS server.
    QString baseUrl() const;

    // The answer to requests with this method and path (without query); others get the default.
    void answer(const QByteArray& method, const QByteArray& path, const ScriptedAnswer& a);
    void setDefault(const ScriptedAnswer& a) { default_ = a; }

    const QList<RecordedRequest>& requests() const { return requests_; }
    void clearRequests() { requests_.clear(); }

private:
    void onConnection();
    void onData(QTcpSocket* socket);
    void reply(QTcpSocket* socket, const RecordedRequest& request);

    void start();

    std::unique_ptr<QTcpServer> server_;
    bool tls_ = false;
    QHash<QTcpSocket*, QByteArray> buffers_;
    QMap<QByteArray, ScriptedAnswer> script_;
    ScriptedAnswer default_;
    QList<RecordedRequest> requests_;
};
