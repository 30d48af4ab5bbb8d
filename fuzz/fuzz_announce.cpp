// Fuzzes the reading of register announcements (UDP datagrams from the local network).
#include "wizard/tcp_device_search.h"
#include "wizard/wizard_config.h"

#include <QHostAddress>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray datagram(reinterpret_cast<const char*>(data), qsizetype(size));
    if (const auto fields = wizard::ParseAnnouncementFields(datagram)) {
        (void)wizard::AnnouncementWellFormed(*fields);
        // The port came from an integer text: it cannot exceed what was there.
        if (fields->serial.size() > datagram.size() || fields->ip.size() > datagram.size())
            std::abort();
    }
    static const QHostAddress sender(QStringLiteral("192.168.1.5"));
    if (const auto a = wizard::AcceptAnnouncement(datagram, sender)) {
        // Whatever is accepted is well formed and names its sender.
        if (!wizard::AnnouncementWellFormed(*a) || a->ip != QStringLiteral("192.168.1.5") || a->port < 1 ||
            a->port > 65535 || a->serial.isEmpty() || a->serial.size() > wizard::kMaxAnnouncedSerialLength)
            std::abort();
    }
    wizard::TTCPSearchItems items;
    if (const auto a = wizard::AcceptAnnouncement(datagram, sender))
        items.Add({a->serial, a->port, a->ip});
    return 0;
}
