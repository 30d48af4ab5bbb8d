#pragma once
// Registers announce themselves on the local network with a UDP datagram
// "SN?<serial>;IP?<a.b.c.d>;port?<port>" (each ";" may be followed by one blank). The listener
// lists each announced serial once, with the address and port of its first announcement; one
// sending address holds at most kMaxAnnouncedPerSender rows and the list kMaxAnnouncedDevices,
// so one host cannot fill the list with invented serials.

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

// Only announcements whose fields are well formed are listed: a serial of printable ASCII
// characters (at least one), a dotted IPv4 address, a port 1-65535.
bool AnnouncementWellFormed(const Announcement& a);

// Parsed and well formed (and not larger than an announcement can be). The address is the one
// announced, also when another host sent the datagram.
std::optional<Announcement> AcceptAnnouncement(const QByteArray& datagram);

// An announced register; a copy, so rows never point into the list.
struct TTCPSearchItem {
    QString Serial;
    int Port = 0;
    QString IP;
};

class TTCPSearchItems {
public:
    // Adds the item, announced from sender, in a new row; false when nothing is added: its
    // serial is listed already (whatever its address and port), the sender holds
    // kMaxAnnouncedPerSender rows, or the list is full.
    bool Add(const TTCPSearchItem& item, const QHostAddress& sender);
    // The item of the serial (exact, case-sensitive); null when it is not listed.
    const TTCPSearchItem* FindBySerial(const QString& serial) const;
    void Clear() { rows_.clear(); }
    int Count() const { return int(rows_.size()); }
    const TTCPSearchItem& Items(int i) const { return rows_.at(size_t(i)).item; }

private:
    struct Row {
        TTCPSearchItem item;
        QHostAddress sender;
    };
    std::vector<Row> rows_;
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
    // Once per newly listed serial, with its item (the list's last).
    std::function<void(const TTCPSearchItem&)> OnFound;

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
