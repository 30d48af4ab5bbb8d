#pragma once
// The receiving side of CashControl: a TCP or UDP listener on all local IPv4 addresses that takes
// whatever arrives as text, in blocks of at most 2048 bytes, and counts its lines. It never
// answers a sender and never calls the driver; every event comes on the owner's thread. The ports
// are opened here, never through a proxy of the system settings.
//
// - TCP: at most kMaxClients clients at once (backlog 5 for those not accepted yet); one more is
//   closed at once and reported as a line. Each read takes at most 2048 bytes, each read one block. A client's close or reset drops it silently; any other
//   socket error is reported as a line and drops that client. Closing drops every client.
// - UDP: each datagram is read whole (up to 65507 bytes) and cut into 2048-byte blocks; the
//   sender is not used. At most kMaxDatagramsPerTurn datagrams are read per turn of the event
//   loop, the rest on the next turns, so a flood leaves the window responsive.
// - A block's bytes are converted from CP866 to Windows-1251 when asked, then taken as
//   Windows-1251 text; its lines split at CR, LF and CR LF (a final line break makes no line, an
//   empty block has none), each line counted.

#include <QByteArray>
#include <QHostAddress>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

#include <cstdint>

class QTcpServer;
class QTcpSocket;
class QUdpSocket;

namespace fmuCashControl {

inline constexpr quint16 kDefaultPort = 4000;
inline constexpr int kBlockSize = 2048;
inline constexpr int kBacklog = 5;
// TCP clients served at once.
inline constexpr int kMaxClients = 16;
// The memo keeps the last this many characters of what it shows (whole lines), below one line
// that says how many were dropped before them; it is cut back when it has grown by a sixteenth more
// (small cuts: each stalls the window for less).
inline constexpr qsizetype kMemoLimit = 4 * 1024 * 1024;
inline constexpr int kMaxDatagramsPerTurn = 64;
// What one TCP client's buffer takes per turn of the event loop (32 blocks).
inline constexpr qint64 kTcpReadBuffer = 32 * kBlockSize;

// The text of a block: CP866 to Windows-1251 when cp866 (GetLineData), then Windows-1251 text.
QString BlockText(const QByteArray& data, bool cp866);
// The lines of a text as a string list takes them: breaks at CR, LF and CR LF ("\n\r" is two),
// a final break adds no line, an empty text has none.
QStringList SplitLines(const QString& text);
// The memo's first line once its beginning has been dropped.
QString DroppedLine(qint64 dropped);
// A line as the memo shows it: a NUL character, which would end the line in an edit control,
// shown as "<0x00>".
QString DisplayLine(const QString& line);
// The port of the port edit: a decimal number from 1 to 65535. A text that is no number raises
// the conversion error (naming the field when one is given), a number outside the range UserError
// "Номер порта должен быть от 1 до 65535".
quint16 PortFromText(const QString& text, const QString& field = {});

} // namespace fmuCashControl

class CashControlListener : public QObject {
    Q_OBJECT
public:
    enum class Protocol { Tcp, Udp };

    // Listens on all local IPv4 addresses; tests give the loopback address.
    explicit CashControlListener(QObject* parent = nullptr, const QHostAddress& address = QHostAddress::AnyIPv4);
    ~CashControlListener() override;

    // "Открыть порт": the line count starts again at 0, the protocol's listener is closed (the
    // TCP one with its clients) and opened on the port. A port outside 1-65535 raises UserError;
    // a port the socket layer refuses (in use) raises UserError with its message, and that
    // protocol stays closed.
    void open(Protocol protocol, int port);
    // "Закрыть порт": both listeners and every TCP client.
    void close();
    bool isOpen(Protocol protocol) const;
    // The port a listener is bound to (0 when closed).
    quint16 port(Protocol protocol) const;
    int clientCount() const { return int(clients_.size()); }

    // "Кодировка CP866": applies to the blocks that arrive from now on.
    void setCp866(bool on) { cp866_ = on; }
    bool cp866() const { return cp866_; }
    // Lines received since the port was last opened.
    qint64 lineCount() const { return lineCount_; }

signals:
    // One block that has lines, as display lines (DisplayLine of each); the owner appends them to
    // the memo on a new line when the data are shown. lineCountChanged follows.
    void blockReceived(const QStringList& lines);
    void lineCountChanged(qint64 lineCount);
    // A socket error of a peer or of the UDP listener, as one line: "<address>:<port> <text>".
    void errorLine(const QString& line);

private:
    QTcpServer* tcpServer();
    QUdpSocket* udpSocket();
    void acceptClients();
    void readClient(QTcpSocket* client);
    void dropClient(QTcpSocket* client);
    void readDatagrams();
    void takeBlock(const QByteArray& data);

    QHostAddress address_;
    QTcpServer* tcp_ = nullptr;
    QUdpSocket* udp_ = nullptr;
    QList<QTcpSocket*> clients_;
    bool cp866_ = true;
    qint64 lineCount_ = 0;
};
