#include "wizard/tcp_device_search.h"

#include "common/errors.h"
#include "common/string_utils.h"
#include "wizard/wizard_config.h"

#include <QNetworkDatagram>
#include <QRegularExpression>
#include <QUdpSocket>

namespace wizard {

namespace {

// Text from a 0-based start to the end, cut before its first ";".
QString fieldFrom(const QString& t, qsizetype start)
{
    QString v = start < t.size() ? t.mid(start) : QString();
    const qsizetype semi = v.indexOf(QLatin1Char(';'));
    return semi >= 0 ? v.left(semi) : v;
}

bool isDottedIPv4(const QString& s)
{
    // Plain dotted decimal only: a leading zero ("192.168.1.05") is refused, since some
    // resolvers read such a part as octal and would reach another host than the one named.
    // Anchored at both ends: "$" alone would also match before a final line break.
    static const QRegularExpression re(QRegularExpression::anchoredPattern(
        QStringLiteral("(0|[1-9]\\d{0,2})\\.(0|[1-9]\\d{0,2})\\.(0|[1-9]\\d{0,2})\\.(0|[1-9]\\d{0,2})")));
    const auto m = re.match(s);
    if (!m.hasMatch())
        return false;
    for (int i = 1; i <= 4; ++i)
        if (m.captured(i).toInt() > 255)
            return false;
    return true;
}

} // namespace

std::optional<Announcement> ParseAnnouncementFields(const QByteArray& datagram)
{
    QString t = QString::fromLatin1(datagram);
    if (!t.contains(QLatin1String("SN")) || !t.contains(QLatin1String("IP")) || !t.contains(QLatin1String("port")))
        return std::nullopt;
    Announcement a;
    // Each value starts after its name and one separator character. A name that is not found
    // counts as found at the very start, as the field positions were always read.
    qsizetype pos = t.indexOf(QLatin1String("SN"));
    a.serial = fieldFrom(t, pos >= 0 ? pos + 3 : 2);
    qsizetype semi = t.indexOf(QLatin1Char(';'));
    if (semi >= 0)
        t.remove(0, semi + 1);
    pos = t.indexOf(QLatin1String("IP"));
    a.ip = fieldFrom(t, pos >= 0 ? pos + 3 : 2);
    semi = t.indexOf(QLatin1Char(';'));
    t.remove(0, semi >= 0 ? semi + 2 : 1);
    pos = t.indexOf(QLatin1String("port"));
    const qsizetype start = pos >= 0 ? pos + 5 : 4;
    const QString portText = TrimControls(start < t.size() ? t.mid(start) : QString());
    static const QRegularExpression integer(QRegularExpression::anchoredPattern(QStringLiteral("[+-]?\\d{1,10}")));
    if (!integer.match(portText).hasMatch())
        return std::nullopt;
    bool ok = false;
    const qlonglong port = portText.toLongLong(&ok);
    if (!ok || port < INT32_MIN || port > INT32_MAX)
        return std::nullopt;
    a.port = int(port);
    return a;
}

bool AnnouncementWellFormed(const Announcement& a)
{
    if (a.serial.isEmpty())
        return false;
    for (const QChar c : a.serial)
        if (c.unicode() < 0x20 || c.unicode() > 0x7E)
            return false;
    return isDottedIPv4(a.ip) && a.port >= 1 && a.port <= 65535;
}

std::optional<Announcement> AcceptAnnouncement(const QByteArray& datagram)
{
    if (datagram.size() > kMaxAnnounceDatagramSize)
        return std::nullopt;
    auto a = ParseAnnouncementFields(datagram);
    if (!a || !AnnouncementWellFormed(*a))
        return std::nullopt;
    return a;
}

bool TTCPSearchItems::Add(const TTCPSearchItem& item, const QHostAddress& sender)
{
    if (FindBySerial(item.Serial) || Count() >= kMaxAnnouncedDevices)
        return false;
    int fromSender = 0;
    for (const Row& r : rows_)
        if (r.sender.isEqual(sender, QHostAddress::TolerantConversion) && ++fromSender >= kMaxAnnouncedPerSender)
            return false;
    rows_.push_back({item, sender});
    return true;
}

const TTCPSearchItem* TTCPSearchItems::FindBySerial(const QString& serial) const
{
    for (const Row& r : rows_)
        if (r.item.Serial == serial)
            return &r.item;
    return nullptr;
}

TTCPDeviceSearch::TTCPDeviceSearch(quint16 port, QObject* parent) : QObject(parent), port_(port) {}

TTCPDeviceSearch::~TTCPDeviceSearch() { Stop(); }

void TTCPDeviceSearch::Start()
{
    if (socket_)
        return;
    auto* s = new QUdpSocket(this);
    if (!s->bind(QHostAddress::AnyIPv4, port_)) {
        const QString error = s->errorString();
        delete s;
        throw UserError(QStringLiteral("Не удалось открыть UDP порт %1: %2").arg(port_).arg(error));
    }
    connect(s, &QUdpSocket::readyRead, this, &TTCPDeviceSearch::readPending);
    socket_ = s;
}

void TTCPDeviceSearch::Stop()
{
    if (socket_) {
        socket_->close();
        delete socket_;
        socket_ = nullptr;
    }
    items_.Clear();
}

bool TTCPDeviceSearch::active() const { return socket_ != nullptr; }

quint16 TTCPDeviceSearch::boundPort() const { return socket_ ? socket_->localPort() : 0; }

int TTCPDeviceSearch::readPending()
{
    // Datagrams left unread keep the socket readable: the event loop comes back for them after
    // it has handled what else waits (input, painting, timers).
    int read = 0;
    for (; read < kMaxDatagramsPerTurn && socket_ && socket_->hasPendingDatagrams(); ++read) {
        const QNetworkDatagram d = socket_->receiveDatagram(kMaxAnnounceDatagramSize + 1);
        handleDatagram(d.data(), d.senderAddress());
    }
    return read;
}

void TTCPDeviceSearch::handleDatagram(const QByteArray& data, const QHostAddress& sender)
{
    const auto a = AcceptAnnouncement(data);
    if (!a)
        return;
    const TTCPSearchItem item{a->serial, a->port, a->ip};
    if (items_.Add(item, sender) && OnFound)
        OnFound(item);
}

} // namespace wizard
