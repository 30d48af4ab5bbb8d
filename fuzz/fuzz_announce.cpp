// Fuzzes the reading of register announcements (UDP datagrams from the local network).
#include "wizard/tcp_device_search.h"

#include <QHostAddress>
#include <QStringList>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

// Four decimal parts of 1-3 digits, each at most 255 and without a leading zero, three points
// between them, and no other character.
bool dottedQuad(const QString& s)
{
    const QStringList parts = s.split(QLatin1Char('.'));
    if (parts.size() != 4)
        return false;
    for (const QString& p : parts) {
        if (p.isEmpty() || p.size() > 3 || (p.size() > 1 && p[0] == QLatin1Char('0')))
            return false;
        int v = 0;
        for (const QChar c : p) {
            if (c < QLatin1Char('0') || c > QLatin1Char('9'))
                return false;
            v = v * 10 + (c.unicode() - '0');
        }
        if (v > 255)
            return false;
    }
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray datagram(reinterpret_cast<const char*>(data), qsizetype(size));
    if (const auto fields = wizard::ParseAnnouncementFields(datagram)) {
        (void)wizard::AnnouncementWellFormed(*fields);
        // The port came from an integer text: it cannot exceed what was there.
        if (fields->serial.size() > datagram.size() || fields->ip.size() > datagram.size())
            std::abort();
    }
    if (const auto a = wizard::AcceptAnnouncement(datagram)) {
        // Whatever is accepted is well formed: a serial, a dotted quad and nothing else, a port.
        if (!wizard::AnnouncementWellFormed(*a) || !dottedQuad(a->ip) || a->port < 1 || a->port > 65535 ||
            a->serial.isEmpty())
            std::abort();
        // Listed once, whoever sends it again.
        static const QHostAddress sender(QStringLiteral("192.168.1.5"));
        wizard::TTCPSearchItems items;
        if (!items.Add({a->serial, a->port, a->ip}, sender) ||
            items.Add({a->serial, a->port, a->ip}, QHostAddress(a->ip)) || items.Count() != 1)
            std::abort();
    }
    return 0;
}
