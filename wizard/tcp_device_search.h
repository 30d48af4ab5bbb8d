#pragma once
// Registers announce themselves on the local network with a UDP datagram
// "SN?<serial>;IP?<a.b.c.d>;port?<port>" (each ";" may be followed by one blank). The listener
// collects one item per announced serial.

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
    // Adds the item unless its serial is known or the list is full; true when added.
    bool Add(const TTCPSearchItem& item);
    const TTCPSearchItem* FindBySerial(const QString& serial) const;
    void Clear() { items_.clear(); }
    int Count() const { return int(items_.size()); }
    const TTCPSearchItem& Items(int i) const { return items_.at(size_t(i)); }

private:
    std::vector<TTCPSearchItem> items_;
};

// Listens for announcements on all local IPv4 addresses; sends nothing. Datagrams are handled
// on the thread that owns the object (the main thread).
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

    const TTCPSearchItems& Items() const { return items_; }
    std::function<void(const TTCPSearchItem&)> OnFound;

    // One received datagram (the socket's read handler; also for tests).
    void handleDatagram(const QByteArray& data, const QHostAddress& sender);

private:
    void readPending();

    quint16 port_;
    QUdpSocket* socket_ = nullptr;
    TTCPSearchItems items_;
};

} // namespace wizard
