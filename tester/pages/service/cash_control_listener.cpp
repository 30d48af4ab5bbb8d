#include "tester/pages/service/cash_control_listener.h"

#include "common/code_pages.h"
#include "common/errors.h"
#include "common/memo_text_file.h"
#include "common/util.h"

#include <QNetworkDatagram>
#include <QNetworkProxy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QUdpSocket>

namespace fmuCashControl {

QString BlockText(const QByteArray& data, bool cp866) { return cp1251::toUnicode(cp866 ? Str866To1251(data) : data); }

QStringList SplitLines(const QString& text) { return memofile::splitLines(text); }

QString DroppedLine(qint64 dropped)
{
    return QStringLiteral("[Начало данных удалено из окна: %1 знаков]").arg(dropped);
}

QString DisplayLine(const QString& line)
{
    if (!line.contains(QChar(0)))
        return line;
    QString shown = line;
    return shown.replace(QChar(0), QStringLiteral("<0x00>"));
}

quint16 PortFromText(const QString& text, const QString& field)
{
    const int32_t port = StrToInt(text, field);
    if (port < 1 || port > 65535)
        throw UserError(QStringLiteral("Номер порта должен быть от 1 до 65535"));
    return quint16(port);
}

} // namespace fmuCashControl

using namespace fmuCashControl;

namespace {

QString peerText(const QAbstractSocket* s, const QHostAddress& address, quint16 port)
{
    return address.toString() + QLatin1Char(':') + QString::number(port) + QLatin1Char(' ') + s->errorString();
}

} // namespace

CashControlListener::CashControlListener(QObject* parent, const QHostAddress& address)
    : QObject(parent), address_(address)
{
}

// The listeners are made when a port is first opened: most runs of the program never open one.
QTcpServer* CashControlListener::tcpServer()
{
    if (!tcp_) {
        tcp_ = new QTcpServer(this);
        // The ports are opened on this computer's own addresses: never through a proxy of the
        // system settings (a SOCKS server would listen in its place), and with no proxy look-up on
        // opening.
        tcp_->setProxy(QNetworkProxy::NoProxy);
        connect(tcp_, &QTcpServer::newConnection, this, &CashControlListener::acceptClients);
    }
    return tcp_;
}

QUdpSocket* CashControlListener::udpSocket()
{
    if (!udp_) {
        udp_ = new QUdpSocket(this);
        udp_->setProxy(QNetworkProxy::NoProxy);
        connect(udp_, &QUdpSocket::readyRead, this, &CashControlListener::readDatagrams);
        connect(udp_, &QAbstractSocket::errorOccurred, this, [this](QAbstractSocket::SocketError) {
            emit errorLine(peerText(udp_, udp_->localAddress(), udp_->localPort()));
        });
    }
    return udp_;
}

CashControlListener::~CashControlListener()
{
    // The clients go with their server; none of their signals may reach a half-destroyed listener.
    for (QTcpSocket* c : std::as_const(clients_))
        c->disconnect(this);
}

void CashControlListener::open(Protocol protocol, int port)
{
    if (port < 1 || port > 65535)
        throw UserError(QStringLiteral("Номер порта должен быть от 1 до 65535"));
    lineCount_ = 0;
    if (protocol == Protocol::Tcp) {
        QTcpServer* tcp = tcpServer();
        tcp->close();
        for (QTcpSocket* c : QList<QTcpSocket*>(clients_))
            dropClient(c);
        tcp->setListenBacklogSize(kBacklog);
        if (!tcp->listen(address_, quint16(port)))
            throw UserError(tcp->errorString());
    } else {
        QUdpSocket* udp = udpSocket();
        udp->close();
        // Not shared: a port another program holds is refused, as the socket layer says.
        if (!udp->bind(address_, quint16(port), QAbstractSocket::DontShareAddress)) {
            const QString message = udp->errorString();
            udp->close();
            throw UserError(message);
        }
    }
}

void CashControlListener::close()
{
    if (tcp_)
        tcp_->close();
    for (QTcpSocket* c : QList<QTcpSocket*>(clients_))
        dropClient(c);
    if (udp_)
        udp_->close();
}

bool CashControlListener::isOpen(Protocol protocol) const
{
    if (protocol == Protocol::Tcp)
        return tcp_ && tcp_->isListening();
    return udp_ && udp_->state() == QAbstractSocket::BoundState;
}

quint16 CashControlListener::port(Protocol protocol) const
{
    if (!isOpen(protocol))
        return 0;
    return protocol == Protocol::Tcp ? tcp_->serverPort() : udp_->localPort();
}

void CashControlListener::acceptClients()
{
    while (QTcpSocket* c = tcp_->nextPendingConnection()) {
        if (clients_.size() >= kMaxClients) {
            emit errorLine(c->peerAddress().toString() + QLatin1Char(':') + QString::number(c->peerPort()) +
                           QStringLiteral(" Подключение отклонено: уже подключено клиентов: %1").arg(kMaxClients));
            c->abort();
            c->deleteLater();
            continue;
        }
        clients_.append(c);
        // A bounded buffer: a fast sender is read a part per turn of the event loop.
        c->setReadBufferSize(kTcpReadBuffer);
        connect(c, &QTcpSocket::readyRead, this, [this, c] { readClient(c); });
        connect(c, &QTcpSocket::disconnected, this, [this, c] { dropClient(c); });
        connect(c, &QAbstractSocket::errorOccurred, this, [this, c](QAbstractSocket::SocketError error) {
            // A close or a reset by the peer is a disconnection (the socket layer reports both
            // alike); anything else is written as a line. Either way the client goes.
            if (error != QAbstractSocket::RemoteHostClosedError)
                emit errorLine(peerText(c, c->peerAddress(), c->peerPort()));
            dropClient(c);
        });
        if (c->bytesAvailable() > 0)
            readClient(c);
    }
}

void CashControlListener::readClient(QTcpSocket* client)
{
    while (client->bytesAvailable() > 0)
        takeBlock(client->read(kBlockSize));
}

void CashControlListener::dropClient(QTcpSocket* client)
{
    if (!clients_.removeOne(client))
        return;
    readClient(client); // what arrived before the end is still data
    client->disconnect(this);
    client->abort();
    client->deleteLater();
}

void CashControlListener::readDatagrams()
{
    for (int i = 0; i < kMaxDatagramsPerTurn && udp_->hasPendingDatagrams(); ++i) {
        const QNetworkDatagram datagram = udp_->receiveDatagram(); // the whole datagram
        if (!datagram.isValid())
            return; // the error has been reported through errorOccurred
        const QByteArray data = datagram.data();
        for (qsizetype at = 0; at < data.size(); at += kBlockSize)
            takeBlock(data.mid(at, kBlockSize));
    }
}

void CashControlListener::takeBlock(const QByteArray& data)
{
    const QStringList lines = SplitLines(BlockText(data, cp866_));
    if (lines.isEmpty())
        return;
    lineCount_ += lines.size();
    QStringList shown;
    shown.reserve(lines.size());
    for (const QString& line : lines)
        shown << DisplayLine(line);
    emit blockReceived(shown);
    emit lineCountChanged(lineCount_);
}
