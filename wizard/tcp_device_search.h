#pragma once
// Registers announce themselves on the local network with a UDP datagram
// "SN?<serial>;IP?<a.b.c.d>;port?<port>" (each ";" may be followed by one blank). The listener
// keeps one item per announcing address: the latest announcement from an address replaces the
// one before, so one host cannot fill the list with invented serials.

#include <QByteArray>
#include <QHostAddress>
#include <QObject>
#include <QString>

#include <functional>
#include <optional>
#include <vector>

class QUdpSocket;

namespace wizard {

struct Announcement {
    QString serial;
    QString ip;
    int port = 0;
};

// The three fields as the datagram gives them; nullopt when a field name is missing or the
// port is no integer. The fields are not validated here.
std::optional<Announcement> ParseAnnouncementFields(const QByteArray& datagram);

// Only announcements whose fields are well formed are listed: a serial of 1-20 printable
// characters, a dotted IPv4 address, a port 1-65535.
bool AnnouncementWellFormed(const Announcement& a);

// Parsed, well formed, and announced by the host it names.
std::optional<Announcement> AcceptAnnouncement(const QByteArray& datagram, const QHostAddress& sender);

// An announced register; a copy, so rows never point into the list.
struct TTCPSearchItem {
    QString Serial;
    int Port = 0;
    QString IP;
};

class TTCPSearchItems {
public:
    // Puts the item in the row of its address, or in a new row while the list is not full. The
    // row that changed, or -1 when nothing did (the same announcement again, or the list full).
    int Put(const TTCPSearchItem& item);
    const TTCPSearchItem* FindBySerial(const QString& serial) const;
    const TTCPSearchItem* FindByIP(const QString& ip) const;
    void Clear() { items_.clear(); }
    int Count() const { return int(items_.size()); }
    const TTCPSearchItem& Items(int i) const { return items_.at(size_t(i)); }

private:
    std::vector<TTCPSearchItem> items_;
};

// Listens for announcements on all local IPv4 addresses; sends nothing. Datagrams are handled
// on the thread that owns the object (the main thread), at most kMaxDatagramsPerTurn in one
// turn of the event loop: the rest wait for the next turn, so a flood never freezes the window.
class TTCPDeviceSearch : public QObject {
    Q_OBJECT
public:
    explicit TTCPDeviceSearch(quint16 port, QObject* parent = nullptr);
    ~TTCPDeviceSearch() override;

    // Binds the port; raises a UserError when it cannot be opened.
    void Start();
    // Closes the port and forgets the items.
    void Stop();
    bool active() const;
    quint16 port() const { return port_; }
    // The port actually bound (differs from port() when 0 was asked for).
    quint16 boundPort() const;

    static constexpr int kMaxDatagramsPerTurn = 64;

    const TTCPSearchItems& Items() const { return items_; }
    // A row that changed: a new one (row == Items().Count() - 1) or one replaced.
    std::function<void(int row, const TTCPSearchItem&)> OnFound;

    // One received datagram (the socket's read handler; also for tests).
    void handleDatagram(const QByteArray& data, const QHostAddress& sender);
    // Reads at most kMaxDatagramsPerTurn pending datagrams (the socket's read handler); the
    // number read.
    int readPending();

private:
    quint16 port_;
    QUdpSocket* socket_ = nullptr;
    TTCPSearchItems items_;
};

} // namespace wizard
