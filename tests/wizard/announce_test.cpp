// Announcements of registers on the local network: the field parser, the acceptance rules and
// the listener over loopback.
#include "tests/support/event_wait.h"
#include "wizard/tcp_device_search.h"
#include "wizard/wizard_config.h"

#include <QTimer>
#include <QUdpSocket>

#include <memory>

#include <gtest/gtest.h>

using namespace wizard;
using testsupport::processEventsUntil;

namespace {

struct ParseCase {
    const char* name;
    const char* datagram;
    bool parsed;
    const char* serial;
    const char* ip;
    int port;
};

class ParseAnnouncementTest : public ::testing::TestWithParam<ParseCase> {};

TEST_P(ParseAnnouncementTest, Fields)
{
    const auto& c = GetParam();
    const auto a = ParseAnnouncementFields(QByteArray(c.datagram));
    ASSERT_EQ(a.has_value(), c.parsed);
    if (!a)
        return;
    EXPECT_EQ(a->serial, QString::fromLatin1(c.serial));
    EXPECT_EQ(a->ip, QString::fromLatin1(c.ip));
    EXPECT_EQ(a->port, c.port);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ParseAnnouncementTest,
    ::testing::Values(ParseCase{"NoBlank", "SN:123;IP:192.168.1.5;port:7778", true, "123", "192.168.1.5", 7778},
                      ParseCase{"Blank", "SN:123; IP:192.168.1.5; port:7778", true, "123", "192.168.1.5", 7778},
                      ParseCase{"OtherSeparator", "SN=00105703;IP=10.0.0.7;port=7778\r\n", true, "00105703", "10.0.0.7",
                                7778},
                      ParseCase{"PortNotInteger", "SN:123;IP:192.168.1.5;port:77x8", false, "", "", 0},
                      ParseCase{"PortEmpty", "SN:123;IP:192.168.1.5;port:", false, "", "", 0},
                      ParseCase{"NoSerialName", "XX:123;IP:192.168.1.5;port:7778", false, "", "", 0},
                      ParseCase{"NoAddressName", "SN:123;XX:192.168.1.5;port:7778", false, "", "", 0},
                      ParseCase{"NoPortName", "SN:123;IP:192.168.1.5;prt:7778", false, "", "", 0},
                      ParseCase{"LowerCaseName", "sn:123;ip:192.168.1.5;port:7778", false, "", "", 0},
                      // Shapes the fields come out of as the positions fall; the acceptance rules drop them.
                      ParseCase{"EmptyFields", "SN:;IP:;port:1", true, "", "", 1},
                      ParseCase{"Reordered", "IP:1.2.3.4;SN:5;port:6", true, "5", ":5", 6},
                      ParseCase{"NegativePort", "SN:1;IP:1.2.3.4;port:-5", true, "1", "1.2.3.4", -5},
                      ParseCase{"Empty", "", false, "", "", 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(AnnouncementTest, WellFormedFields)
{
    const auto ok = [](const char* serial, const char* ip, int port) {
        return AnnouncementWellFormed(Announcement{QString::fromLatin1(serial), QString::fromLatin1(ip), port});
    };
    EXPECT_TRUE(ok("123", "192.168.1.5", 7778));
    EXPECT_TRUE(ok("12345678901234567890", "10.0.0.1", 1));
    EXPECT_TRUE(ok("123456789012345678901", "10.0.0.1", 1)); // 21 characters: a serial all the same
    EXPECT_TRUE(ok("A-1", "10.0.0.1", 65535));
    EXPECT_FALSE(ok("", "10.0.0.1", 7778));       // empty serial
    EXPECT_FALSE(ok("12\x01", "10.0.0.1", 7778)); // control character
    EXPECT_FALSE(ok("123", "", 7778));
    EXPECT_FALSE(ok("123", ":5", 7778));
    EXPECT_FALSE(ok("123", "256.1.1.1", 7778));
    EXPECT_FALSE(ok("123", "1.2.3", 7778));
    EXPECT_FALSE(ok("123", "192.168.1.05", 7778)); // leading zero: could read as octal
    EXPECT_FALSE(ok("123", "010.0.0.1", 7778));
    EXPECT_TRUE(ok("123", "10.0.0.0", 7778));
    EXPECT_FALSE(ok("123", "host.local", 7778));
    EXPECT_FALSE(ok("123", "10.0.0.1", 0));
    EXPECT_FALSE(ok("123", "10.0.0.1", 65536));
    EXPECT_FALSE(ok("123", "10.0.0.1", -5));
    // The whole text must be the address: nothing before or after it, a line break neither.
    for (const char* ip : {"127.0.0.1\n", "127.0.0.1\r\n", "\n127.0.0.1", "127.0.0.1 ", "127.0.0.1\n\n"})
        EXPECT_FALSE(ok("123", ip, 7778)) << ip;
}

TEST(AnnouncementTest, AcceptedWhenWellFormedAndNotOversized)
{
    const QByteArray d("SN:123;IP:192.168.1.5;port:7778");
    const auto a = AcceptAnnouncement(d);
    ASSERT_TRUE(a.has_value());
    EXPECT_EQ(a->ip, QStringLiteral("192.168.1.5"));
    EXPECT_FALSE(AcceptAnnouncement(QByteArray("SN:;IP:;port:1")).has_value());
    EXPECT_FALSE(AcceptAnnouncement(d + QByteArray(600, ' ')).has_value());
    EXPECT_FALSE(AcceptAnnouncement("SN:BAD;IP:127.0.0.1\n;port:7778").has_value());
}

// The list is keyed by serial; each sending address holds at most kMaxAnnouncedPerSender rows,
// the list at most kMaxAnnouncedDevices.
TEST(SearchItemsTest, OneRowPerSerialAndCapped)
{
    const QHostAddress a(QStringLiteral("10.0.0.1"));
    const QHostAddress b(QStringLiteral("10.0.0.2"));
    TTCPSearchItems items;
    EXPECT_TRUE(items.Add({QStringLiteral("1"), 7778, QStringLiteral("10.0.0.1")}, a));
    EXPECT_FALSE(items.Add({QStringLiteral("1"), 7779, QStringLiteral("10.0.0.2")}, b)) << "a listed serial";
    EXPECT_TRUE(items.Add({QStringLiteral("01"), 7778, QStringLiteral("10.0.0.1")}, a)) << "serials match exactly";
    EXPECT_EQ(items.FindBySerial(QStringLiteral("1"))->IP, QStringLiteral("10.0.0.1")) << "the first announcement";
    EXPECT_EQ(items.FindBySerial(QStringLiteral("x")), nullptr);

    TTCPSearchItems fromOne;
    for (int i = 0; i < kMaxAnnouncedPerSender + 5; ++i)
        fromOne.Add({QStringLiteral("S%1").arg(i), 7778, QStringLiteral("10.0.0.1")}, a);
    EXPECT_EQ(fromOne.Count(), kMaxAnnouncedPerSender);
    // The same sender written as an IPv4-mapped IPv6 address is the same sender.
    EXPECT_FALSE(fromOne.Add({QStringLiteral("M"), 7778, QStringLiteral("10.0.0.1")},
                             QHostAddress(QStringLiteral("::ffff:10.0.0.1"))));
    EXPECT_TRUE(fromOne.Add({QStringLiteral("B"), 7778, QStringLiteral("10.0.0.2")}, b)) << "another sender";

    TTCPSearchItems many;
    for (int i = 0; i < kMaxAnnouncedDevices + 10; ++i) {
        const QString ip = QStringLiteral("10.0.%1.%2").arg(i / 200).arg(i % 200 + 1);
        many.Add({QStringLiteral("S%1").arg(i), 7778, ip}, QHostAddress(ip));
    }
    EXPECT_EQ(many.Count(), kMaxAnnouncedDevices);
}

// The listener on an ephemeral loopback port, fed by real sockets: the announcements from
// 127.0.0.1, the markers that show everything sent before has arrived from 127.0.0.2, and
// further senders on other loopback addresses.
class ListenerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        search.OnFound = [this](const TTCPSearchItem& i) { found.push_back(i); };
        search.Start();
        ASSERT_TRUE(search.active());
        port = search.boundPort();
        ASSERT_NE(port, 0);
        ASSERT_TRUE(marker.bind(QHostAddress(QStringLiteral("127.0.0.2")), 0));
    }

    void send(const QByteArray& d, QUdpSocket& from) { from.writeDatagram(d, QHostAddress::LocalHost, port); }
    void send(const QByteArray& d) { send(d, sender); }

    // Sends a marker announcement and waits for it, so that everything sent before has arrived.
    bool drain(const QString& serial)
    {
        send(QStringLiteral("SN:%1;IP:127.0.0.2;port:1").arg(serial).toLatin1(), marker);
        return processEventsUntil([&] { return search.Items().FindBySerial(serial) != nullptr; });
    }

    int listed(const QString& prefix) const
    {
        int n = 0;
        for (int i = 0; i < search.Items().Count(); ++i)
            n += search.Items().Items(i).Serial.startsWith(prefix) ? 1 : 0;
        return n;
    }

    TTCPDeviceSearch search{0};
    QUdpSocket sender;
    QUdpSocket marker;
    quint16 port = 0;
    std::vector<TTCPSearchItem> found;
};

TEST_F(ListenerTest, ListsEachSerialOnceInArrivalOrder)
{
    send("SN:111;IP:127.0.0.1;port:7778");
    send("SN:111; IP:127.0.0.1; port:7778"); // the same register again: no change
    send("SN:222; IP:127.0.0.1; port:7780"); // another register behind the same host
    send("SN:111;IP:127.0.0.1;port:7790");   // a listed serial on another port: ignored
    ASSERT_TRUE(drain(QStringLiteral("END")));
    ASSERT_EQ(found.size(), 3u);
    EXPECT_EQ(found[0].Serial, QStringLiteral("111"));
    EXPECT_EQ(found[0].IP, QStringLiteral("127.0.0.1"));
    EXPECT_EQ(found[0].Port, 7778);
    EXPECT_EQ(found[1].Serial, QStringLiteral("222"));
    EXPECT_EQ(found[1].Port, 7780);
    EXPECT_EQ(found[2].Serial, QStringLiteral("END"));
    EXPECT_EQ(search.Items().Count(), 3);
    EXPECT_EQ(search.Items().FindBySerial(QStringLiteral("111"))->Port, 7778);
}

// A bad address ("127.0.0.1" and a line break) does not take the row from the good one after it.
TEST_F(ListenerTest, AnAddressWithALineBreakIsDropped)
{
    send("SN:BAD;IP:127.0.0.1\n;port:7778");
    send("SN:GOOD;IP:127.0.0.1;port:7778");
    ASSERT_TRUE(processEventsUntil([&] { return search.Items().FindBySerial(QStringLiteral("GOOD")) != nullptr; }));
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0].Serial, QStringLiteral("GOOD"));
}

TEST_F(ListenerTest, DropsMalformedAndForeignAnnouncements)
{
    send("SN:1;IP:127.0.0.1;port:x");                                        // port no integer
    send("SN:2;IP:127.0.0.1;port:0");                                        // port out of range
    send("SN:3;IP:127.0.0.1;port:70000");                                    // port out of range
    send("SN:;IP:127.0.0.1;port:7778");                                      // empty serial
    send("SN:5;IP:1.2.3;port:7778");                                         // not an address
    send("IP:127.0.0.1;port:7778");                                          // no serial
    send(QByteArray("SN:8;IP:127.0.0.1;port:7778") + QByteArray(1000, ' ')); // oversized
    ASSERT_TRUE(drain(QStringLiteral("END")));
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0].Serial, QStringLiteral("END"));
}

// One host inventing serials holds at most kMaxAnnouncedPerSender rows; many hosts are capped at
// the list's size.
TEST_F(ListenerTest, FloodIsCapped)
{
    for (int i = 0; i < 300; ++i) {
        send(QStringLiteral("SN:F%1;IP:127.0.0.1;port:7778").arg(i).toLatin1());
        if (i % 50 == 49) { // keep the socket's buffer from overflowing
            ASSERT_TRUE(drain(QStringLiteral("D%1").arg(i)));
        }
    }
    EXPECT_EQ(listed(QStringLiteral("F")), kMaxAnnouncedPerSender);
    EXPECT_EQ(search.Items().FindBySerial(QStringLiteral("F0"))->IP, QStringLiteral("127.0.0.1"));
    EXPECT_EQ(search.Items().FindBySerial(QStringLiteral("F%1").arg(kMaxAnnouncedPerSender)), nullptr);

    search.Stop();
    for (int i = 0; i < kMaxAnnouncedDevices + 44; ++i) {
        const QString ip = QStringLiteral("10.0.%1.%2").arg(i / 200).arg(i % 200 + 1);
        search.handleDatagram(QStringLiteral("SN:H%1;IP:%2;port:7778").arg(i).arg(ip).toLatin1(), QHostAddress(ip));
    }
    EXPECT_EQ(search.Items().Count(), kMaxAnnouncedDevices);
    EXPECT_EQ(search.Items().FindBySerial(QStringLiteral("H%1").arg(kMaxAnnouncedDevices)), nullptr);
}

// Many datagrams pending: one turn of the event loop reads at most the bound, the rest come on
// later turns. They come from several loopback addresses, none holding more than its rows.
TEST_F(ListenerTest, OneTurnReadsAtMostTheBound)
{
    constexpr int bound = TTCPDeviceSearch::kMaxDatagramsPerTurn;
    constexpr int sent = bound + 40;
    std::vector<std::unique_ptr<QUdpSocket>> senders;
    for (int i = 0; i < sent; ++i) {
        if (i % kMaxAnnouncedPerSender == 0) {
            senders.push_back(std::make_unique<QUdpSocket>());
            const QString from = QStringLiteral("127.0.1.%1").arg(senders.size());
            ASSERT_TRUE(senders.back()->bind(QHostAddress(from), 0)) << from.toStdString();
        }
        send(QStringLiteral("SN:B%1;IP:127.0.0.1;port:7778").arg(i).toLatin1(), *senders.back());
    }
    EXPECT_EQ(search.readPending(), bound);
    EXPECT_EQ(int(found.size()), bound);
    // Each later turn: at most the bound again.
    size_t before = found.size();
    size_t mostInOneTurn = 0;
    QTimer turn; // runs once in every turn of the loop
    QObject::connect(&turn, &QTimer::timeout, [&] {
        mostInOneTurn = std::max(mostInOneTurn, found.size() - before);
        before = found.size();
    });
    turn.start(0);
    ASSERT_TRUE(processEventsUntil([&] { return int(found.size()) == sent; })) << found.size();
    EXPECT_LE(mostInOneTurn, size_t(bound));
    EXPECT_EQ(search.Items().Items(sent - 1).Serial, QStringLiteral("B%1").arg(sent - 1));
}

TEST_F(ListenerTest, StopForgetsItemsAndClosesThePort)
{
    ASSERT_TRUE(drain(QStringLiteral("A")));
    search.Stop();
    EXPECT_FALSE(search.active());
    EXPECT_EQ(search.Items().Count(), 0);
}

TEST(ListenerStartTest, PortInUseRaises)
{
    QUdpSocket holder;
    ASSERT_TRUE(holder.bind(QHostAddress::AnyIPv4, 0));
    TTCPDeviceSearch search(holder.localPort());
    EXPECT_THROW(search.Start(), std::exception);
    EXPECT_FALSE(search.active());
}

} // namespace
