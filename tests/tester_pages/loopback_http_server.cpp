/*
 * Serves HTTP on the loopback address for tests, recording each request and answering from the
 * script. Each accepted socket gets an empty buffer in buffers_. onData appends what arrives until
 * both the blank line ending the headers and the Content-Length body are in, then parses the
 * request, appends it to requests_ and hands it to reply. reply looks up the method and path in
 * script_, falls back to default_, and then writes a response, closes at once, or stays silent. A
 * socket leaves buffers_ when it disconnects, and the destructor aborts those still open.
 */
#include "tests/tester_pages/loopback_http_server.h"

#include <QHostAddress>
#include <QSslServer>
#include <QTcpSocket>

namespace {

// Requests larger than this are cut off (a test server, not a real one).
constexpr qsizetype kMaxRequest = 1 << 20;

} // namespace

LoopbackHttpServer::LoopbackHttpServer() : server_(std::make_unique<QTcpServer>()) { start(); }

LoopbackHttpServer::LoopbackHttpServer(const QSslConfiguration& tls) : tls_(true)
{
    auto server = std::make_unique<QSslServer>();
    server->setSslConfiguration(tls);
    server_ = std::move(server);
    start();
}

void LoopbackHttpServer::start()
{
    // A TLS connection is pending only after its handshake.
    QObject::connect(server_.get(), &QTcpServer::pendingConnectionAvailable, server_.get(), [this] { onConnection(); });
    // Port 0 lets the system pick a free port; port() and baseUrl() report it.
    server_->listen(QHostAddress::LocalHost, 0);
}

LoopbackHttpServer::~LoopbackHttpServer()
{
    server_->close();
    // Dropping each socket's signal connections first keeps abort from running the disconnected
    // handler, which would edit buffers_ and schedule deletion while the server is going away.
    for (QTcpSocket* s : buffers_.keys()) {
        s->disconnect();
        s->abort();
    }
}

QString LoopbackHttpServer::baseUrl() const
{
    return QStringLiteral("%1://127.0.0.1:%2/")
        .arg(tls_ ? QStringLiteral("https") : QStringLiteral("http"))
        .arg(port());
}

void LoopbackHttpServer::answer(const QByteArray& method, const QByteArray& path, const ScriptedAnswer& a)
{
    // The key is the method, a space and the path, built the same way in reply; a second answer
    // for the same key replaces the first.
    script_.insert(method + ' ' + path, a);
}

void LoopbackHttpServer::onConnection()
{
    while (QTcpSocket* socket = server_->nextPendingConnection()) {
        buffers_.insert(socket, QByteArray());
        QObject::connect(socket, &QTcpSocket::readyRead, server_.get(), [this, socket] { onData(socket); });
        QObject::connect(socket, &QTcpSocket::disconnected, server_.get(), [this, socket] {
            buffers_.remove(socket);
            socket->deleteLater();
        });
        // Bytes that arrived before readyRead was connected would otherwise wait until more data
        // came.
        if (socket->bytesAvailable() > 0)
            onData(socket);
    }
}

void LoopbackHttpServer::onData(QTcpSocket* socket)
{
    QByteArray& buffer = buffers_[socket];
    buffer += socket->readAll();
    const qsizetype headerEnd = buffer.indexOf("\r\n\r\n");
    if (headerEnd < 0) {
        if (buffer.size() > kMaxRequest)
            socket->abort();
        return;
    }
    RecordedRequest request;
    const QList<QByteArray> lines = buffer.left(headerEnd).split('\n');
    const QList<QByteArray> first = lines.value(0).trimmed().split(' ');
    request.method = first.value(0);
    request.target = first.value(1);
    // The path is the target cut at the first '?': "/a?b=1" gives "/a", and a target without '?'
    // is kept whole.
    request.path =
        request.target.left(request.target.indexOf('?') < 0 ? request.target.size() : request.target.indexOf('?'));
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const qsizetype colon = lines[i].indexOf(':');
        if (colon > 0)
            request.headers.insert(lines[i].left(colon).trimmed().toLower(), lines[i].mid(colon + 1).trimmed());
    }
    // A missing header means no body; a value that is not a number also reads as 0.
    const qsizetype length = request.headers.value("content-length", "0").toLongLong();
    if (length < 0 || length > kMaxRequest) {
        socket->abort();
        return;
    }
    // With the headers ending at offset 100 and a length of 10, the body is complete once 114
    // bytes are buffered.
    if (buffer.size() < headerEnd + 4 + length)
        return; // the body is not complete yet
    request.body = buffer.mid(headerEnd + 4, length);
    // Anything past the body is dropped along with the buffer.
    buffer.clear();
    requests_.append(request);
    reply(socket, request);
}

void LoopbackHttpServer::reply(QTcpSocket* socket, const RecordedRequest& request)
{
    const ScriptedAnswer a = script_.value(request.method + ' ' + request.path, default_);
    switch (a.mode) {
    // The socket stays open and nothing is written.
    case ScriptedAnswer::Mode::NeverReply: return;
    case ScriptedAnswer::Mode::CloseWithoutReply: socket->disconnectFromHost(); return;
    case ScriptedAnswer::Mode::Reply: break;
    }
    QByteArray out = "HTTP/1.1 " + QByteArray::number(a.status) + ' ' + a.reason + "\r\n";
    for (const auto& h : a.headers)
        out += h.first + ": " + h.second + "\r\n";
    // A length larger than the body, say 100 for "{}", leaves the client waiting for bytes that
    // never come.
    out += "Content-Length: " + QByteArray::number(a.announcedLength < 0 ? a.body.size() : a.announcedLength) + "\r\n";
    out += "Connection: close\r\n\r\n";
    out += a.body;
    socket->write(out);
    if (!a.keepOpen)
        socket->disconnectFromHost();
}
