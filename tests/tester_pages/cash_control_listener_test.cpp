// The CashControl listener over loopback: the line rules of a block and the code pages, TCP with
// several clients, a peer that resets or fails, closing and reopening, whole UDP datagrams cut
// into blocks, the bound per turn of the event loop, no proxy in the way, refused and busy ports.
#include "tester/pages/service/cash_control_listener.h"

#include "common/errors.h"
#include "tests/support/event_wait.h"
#include "tests/tester_pages/service_groundwork_support.h"

#include <QNetworkDatagram>
#include <QNetworkProxy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QUdpSocket>

#include <sys/socket.h>

#include <algorithm>

using testsupport::processEventsUntil;
using namespace fmuCashControl;
using Protocol = CashControlListener::Protocol;

namespace {

// The table pins the break rules of SplitLines: CR LF is one break, a lone CR or a lone LF is one
// break each, and LF CR is two. A final break adds no empty line, so "A\r\nB\r\n" gives "A" and
// "B", while "\r\n" alone gives one empty line.
TEST(CashControlTexts, LinesAsAStringListTakesThem)
{
    struct Case {
        QString text;
        QStringList lines;
    };
    const Case cases[] = {
        {"", {}},
        {"0123456789", {"0123456789"}},
        {"A\r\nB\r\n", {"A", "B"}},
        {"\r\n", {""}},
        {"A\n\rB", {"A", "", "B"}}, // LF CR is two breaks
        {"A\rB\nC", {"A", "B", "C"}},
        {"A\r\n\r\n", {"A", ""}},
        {"\r", {""}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SplitLines(c.text), c.lines) << c.text.toStdString();

    // The flag picks the code page, so the same byte 0x80 reads as a different letter: true gives
    // the CP866 letter, false the Windows-1251 one.
    EXPECT_EQ(BlockText(QByteArray("\x80", 1), true), QStringLiteral("А"));
    EXPECT_EQ(BlockText(QByteArray("\x80", 1), false), QStringLiteral("Ђ"));
    EXPECT_EQ(BlockText(QByteArray("\xB0", 1), true), QStringLiteral("?")) << "box drawing has no Windows-1251 letter";
    EXPECT_EQ(BlockText(QByteArray("ok", 2), true), QStringLiteral("ok"));
    // A NUL is written out as "<0x00>", so it stays visible inside the line and does not cut it
    // short.
    EXPECT_EQ(DisplayLine(QString::fromLatin1("A\0B", 3)), QStringLiteral("A<0x00>B"));

    // Only 1 to 65535 is accepted. Zero, overflow, a sign, letters and empty text each throw
    // UserError instead of returning a port.
    EXPECT_EQ(PortFromText("4000"), 4000);
    EXPECT_EQ(PortFromText("65535"), 65535);
    for (const char* bad : {"0", "65536", "-1", "abc", ""})
        EXPECT_THROW(PortFromText(QString::fromLatin1(bad)), UserError) << bad;
}

// A port free on the loopback address just now.
quint16 freeTcpPort()
{
    // Port 0 lets the system choose the port. The probe closes when it leaves scope, so the port
    // is only likely to be free when the caller binds it.
    QTcpServer probe;
    EXPECT_TRUE(probe.listen(QHostAddress::LocalHost, 0));
    return probe.serverPort();
}

quint16 freeUdpPort()
{
    QUdpSocket probe;
    probe.setProxy(QNetworkProxy::NoProxy); // a local port: no look-up of the system's proxy
    EXPECT_TRUE(probe.bind(QHostAddress::LocalHost, 0));
    return probe.localPort();
}

// Each test gets one parentless listener on loopback. blocks_ records every blockReceived list in
// arrival order, and errors_ records every errorLine.
class CashControlListenerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // These are connected before any test opens a port, so no early block or error is missed.
        QObject::connect(&listener_, &CashControlListener::blockReceived,
                         [this](const QStringList& lines) { blocks_.push_back(lines); });
        QObject::connect(&listener_, &CashControlListener::errorLine, [this](const QString& l) { errors_ << l; });
    }

    // Flattens the blocks into one list, so a test can compare the lines without caring where the
    // block boundaries fell.
    QStringList allLines() const
    {
        QStringList all;
        for (const QStringList& b : blocks_)
            all << b;
        return all;
    }

    // Waits only for the client's side to connect. Acceptance by the listener is a separate event,
    // so tests that need clientCount wait on it themselves.
    std::unique_ptr<QTcpSocket> connectClient(quint16 port)
    {
        auto c = std::make_unique<QTcpSocket>();
        c->connectToHost(QHostAddress::LocalHost, port);
        EXPECT_TRUE(processEventsUntil([&] { return c->state() == QAbstractSocket::ConnectedState; }));
        return c;
    }

    // Waits on the listener's own count, using at least, so a test that overshoots still passes.
    // Returns false if the wait gives up first.
    bool waitLines(qint64 count)
    {
        return processEventsUntil([&] { return listener_.lineCount() >= count; });
    }

    CashControlListener listener_{nullptr, QHostAddress::LocalHost};
    std::vector<QStringList> blocks_;
    QStringList errors_;
};

// Three clients share one port. Each write arrives as its own block, and the code page can change
// between blocks. "\x80\xB0" under CP866 gives the single line "А?", and after setCp866(false)
// "\x80" gives "Ђ".
TEST_F(CashControlListenerTest, SeveralTcpClientsAreReadAsTheirBlocksArrive)
{
    const quint16 port = freeTcpPort();
    listener_.open(Protocol::Tcp, port);
    ASSERT_TRUE(listener_.isOpen(Protocol::Tcp));
    EXPECT_EQ(listener_.port(Protocol::Tcp), port);
    auto a = connectClient(port);
    auto b = connectClient(port);
    auto c = connectClient(port);
    // A client that reports it is connected may not be accepted yet, so the test waits until the
    // listener counts all three.
    ASSERT_TRUE(processEventsUntil([&] { return listener_.clientCount() == 3; }));

    a->write("A\r\nB\r\n");
    ASSERT_TRUE(waitLines(2));
    // One write of two lines arrives as one block that holds two lines.
    ASSERT_EQ(blocks_.size(), 1u);
    EXPECT_EQ(blocks_[0], QStringList({"A", "B"}));
    b->write("from b");
    ASSERT_TRUE(waitLines(3));
    c->write("\x80\xB0");
    ASSERT_TRUE(waitLines(4));
    listener_.setCp866(false);
    a->write("\x80");
    ASSERT_TRUE(waitLines(5));
    EXPECT_EQ(allLines(), QStringList({"A", "B", "from b", "А?", "Ђ"}));
    EXPECT_TRUE(errors_.isEmpty());
}

// 100000 bytes with no break are cut into blocks of at most kBlockSize characters, each holding
// one line. TCP may hand over less than a block per read, so the test asks only for at least
// 100000 / kBlockSize blocks.
TEST_F(CashControlListenerTest, LongTcpTransfersArriveIn2048ByteBlocks)
{
    const quint16 port = freeTcpPort();
    listener_.open(Protocol::Tcp, port);
    auto a = connectClient(port);
    const QByteArray data(100000, 'x');
    a->write(data);
    // The wait is on the total number of characters, because how TCP splits the stream decides how
    // many blocks there are.
    ASSERT_TRUE(processEventsUntil([&] { return allLines().join(QString()).size() == data.size(); }));
    for (const QStringList& block : blocks_) {
        ASSERT_EQ(block.size(), 1);
        EXPECT_LE(block[0].size(), kBlockSize);
    }
    EXPECT_GE(blocks_.size(), size_t(data.size() / kBlockSize));
    EXPECT_EQ(listener_.lineCount(), qint64(blocks_.size())) << "a line cut between two reads counts twice";
}

TEST_F(CashControlListenerTest, APeerThatResetsIsDroppedAndTheOthersGoOn)
{
    const quint16 port = freeTcpPort();
    listener_.open(Protocol::Tcp, port);
    auto a = connectClient(port);
    auto b = connectClient(port);
    ASSERT_TRUE(processEventsUntil([&] { return listener_.clientCount() == 2; }));
    a->write("before the reset\n");
    ASSERT_TRUE(waitLines(1));

    // A reset instead of an orderly close: linger on with no time.
    const linger hard{1, 0};
    // SO_LINGER turned on with a zero timeout makes the close send a reset instead of an orderly
    // FIN. The descriptor is only valid while the socket is connected, so this must come before
    // abort().
    ASSERT_EQ(setsockopt(int(a->socketDescriptor()), SOL_SOCKET, SO_LINGER, &hard, sizeof hard), 0);
    a->abort();
    // The drop happens inside the event loop, so the test waits on clientCount instead of checking
    // it at once.
    ASSERT_TRUE(processEventsUntil([&] { return listener_.clientCount() == 1; }));
    EXPECT_TRUE(errors_.isEmpty()) << "a reset is a disconnection, not an error line";

    b->write("still heard\n");
    ASSERT_TRUE(waitLines(2));
    EXPECT_EQ(allLines(), QStringList({"before the reset", "still heard"}));
    // Losing a client leaves the listening port open.
    EXPECT_TRUE(listener_.isOpen(Protocol::Tcp));

    // A peer that simply closes goes the same way.
    b->disconnectFromHost();
    ASSERT_TRUE(processEventsUntil([&] { return listener_.clientCount() == 0; }));
    EXPECT_TRUE(errors_.isEmpty());
}

TEST_F(CashControlListenerTest, AnotherSocketErrorBecomesALineAndDropsOnlyThatClient)
{
    const quint16 port = freeTcpPort();
    listener_.open(Protocol::Tcp, port);
    auto a = connectClient(port);
    auto b = connectClient(port);
    ASSERT_TRUE(processEventsUntil([&] { return listener_.clientCount() == 2; }));
    // The listener holds its accepted sockets as children, which is how the test reaches one.
    // first() may be either client, so the expected text is built from that socket's own peer
    // port.
    const auto accepted = listener_.findChildren<QTcpSocket*>();
    ASSERT_FALSE(accepted.isEmpty());
    QTcpSocket* failing = accepted.first();
    const QString peer = QStringLiteral("127.0.0.1:%1 ").arg(failing->peerPort());
    // Emitting the signal by hand stands in for a real network fault. Sender and listener share a
    // thread, so the slot runs at once and errors_ can be checked without waiting.
    emit failing->errorOccurred(QAbstractSocket::NetworkError);
    ASSERT_EQ(errors_.size(), 1);
    EXPECT_TRUE(errors_[0].startsWith(peer)) << errors_[0].toStdString();
    EXPECT_EQ(listener_.clientCount(), 1);
    EXPECT_EQ(listener_.lineCount(), 0) << "an error line is no data";
    // A fresh client that connects after the failure is still accepted and read.
    auto c = connectClient(port);
    c->write("next\n");
    ASSERT_TRUE(waitLines(1));
}

TEST_F(CashControlListenerTest, ClosingDropsTheClientsAndReopeningCountsAfresh)
{
    const quint16 port = freeTcpPort();
    listener_.open(Protocol::Tcp, port);
    auto a = connectClient(port);
    a->write("one\ntwo\n");
    ASSERT_TRUE(waitLines(2));

    // close drops every client and stops listening but keeps lineCount. Only the next open resets
    // the count to zero.
    listener_.close();
    EXPECT_FALSE(listener_.isOpen(Protocol::Tcp));
    EXPECT_EQ(listener_.clientCount(), 0);
    // The client sees the close only after the events have been processed.
    EXPECT_TRUE(processEventsUntil([&] { return a->state() == QAbstractSocket::UnconnectedState; }));
    EXPECT_EQ(listener_.lineCount(), 2) << "the count stays until the port is opened again";

    listener_.open(Protocol::Tcp, port);
    EXPECT_EQ(listener_.lineCount(), 0);
    auto b = connectClient(port);
    b->write("three\n");
    ASSERT_TRUE(waitLines(1));
    EXPECT_EQ(allLines().last(), QStringLiteral("three"));
}

TEST_F(CashControlListenerTest, UdpDatagramsAreReadWholeAndCutIntoBlocks)
{
    const quint16 port = freeUdpPort();
    listener_.open(Protocol::Udp, port);
    ASSERT_TRUE(listener_.isOpen(Protocol::Udp));
    QUdpSocket sender;
    sender.setProxy(QNetworkProxy::NoProxy); // a loopback peer: no look-up of the system's proxy
    // Ten bytes make one datagram, which gives one block and one line.
    sender.writeDatagram(QByteArray("0123456789"), QHostAddress::LocalHost, port);
    ASSERT_TRUE(waitLines(1));
    EXPECT_EQ(blocks_.back(), QStringList{"0123456789"});

    // With kBlockSize 2048, 10000 bytes become four full blocks and a remainder of 10000 - 8192 =
    // 1808, so there are six blocks in all.
    QByteArray big(10000, 'y');
    big[0] = 'B';
    // The distinct first and last bytes make a block lost at either end show up in the joined
    // text.
    big[9999] = 'E';
    sender.writeDatagram(big, QHostAddress::LocalHost, port);
    ASSERT_TRUE(waitLines(1 + 5));
    ASSERT_EQ(blocks_.size(), 6u);
    for (int i = 1; i <= 4; ++i)
        EXPECT_EQ(blocks_[size_t(i)][0].size(), kBlockSize);
    EXPECT_EQ(blocks_[5][0].size(), 10000 - 4 * kBlockSize);
    QString joined;
    for (size_t i = 1; i < blocks_.size(); ++i)
        joined += blocks_[i][0];
    EXPECT_EQ(joined, QString::fromLatin1(big)) << "nothing of the datagram is lost";

    // "A\0B\r\n" gives one line, because its final break adds none. The empty datagram adds none
    // and "end" adds one, so the count goes from 6 to 8.
    sender.writeDatagram(QByteArray("A\0B\r\n", 5), QHostAddress::LocalHost, port);
    sender.writeDatagram(QByteArray(), QHostAddress::LocalHost, port); // an empty block: no line
    sender.writeDatagram(QByteArray("end"), QHostAddress::LocalHost, port);
    ASSERT_TRUE(waitLines(8));
    EXPECT_EQ(allLines().mid(6), QStringList({"A<0x00>B", "end"}));
    EXPECT_EQ(listener_.lineCount(), 8);
}

TEST_F(CashControlListenerTest, AFloodOfDatagramsIsReadABoundedNumberPerTurn)
{
    const quint16 port = freeUdpPort();
    listener_.open(Protocol::Udp, port);
    QUdpSocket sender;
    sender.setProxy(QNetworkProxy::NoProxy); // a loopback peer: no look-up of the system's proxy
    // With more than twice the bound of datagrams, reading at most the bound per turn takes at
    // least three turns.
    constexpr int kCount = 2 * kMaxDatagramsPerTurn + 22;
    for (int i = 0; i < kCount; ++i)
        ASSERT_EQ(sender.writeDatagram(QByteArray::number(i), QHostAddress::LocalHost, port),
                  qint64(QByteArray::number(i).size()));
    // The condition is looked at after every turn of the event loop: no turn takes more than the
    // bound, so the flood is read over several turns.
    size_t before = 0;
    size_t mostInOneTurn = 0;
    int turns = 0;
    ASSERT_TRUE(processEventsUntil([&] {
        const size_t now = blocks_.size();
        // now - before is what arrived since the last check, that is, during one turn of the loop.
        mostInOneTurn = std::max(mostInOneTurn, now - before);
        turns += now > before ? 1 : 0;
        before = now;
        return now >= size_t(kCount);
    }));
    ASSERT_EQ(blocks_.size(), size_t(kCount));
    EXPECT_LE(mostInOneTurn, size_t(kMaxDatagramsPerTurn));
    EXPECT_GE(turns, 3);
    // On loopback the datagrams keep their order, so the first line is "0" and the last is kCount
    // - 1.
    EXPECT_EQ(allLines().first(), QStringLiteral("0"));
    EXPECT_EQ(allLines().last(), QString::number(kCount - 1));
}

TEST_F(CashControlListenerTest, APortIsOpenedHereEvenWithAProxyConfigured)
{
    // A SOCKS proxy nobody answers on: a listener that went through it could not open at all.
    const bool systemProxies = QNetworkProxyFactory::usesSystemConfiguration();
    // setApplicationProxy turns off the system proxy configuration, which is why the flag is saved
    // first.
    QNetworkProxy::setApplicationProxy(QNetworkProxy(QNetworkProxy::Socks5Proxy, QStringLiteral("127.0.0.1"), 1));
    // The restore is done in a destructor, so the proxies come back even when an ASSERT returns
    // early from the test.
    struct Restore {
        bool systemProxies;
        ~Restore()
        {
            QNetworkProxy::setApplicationProxy(QNetworkProxy::DefaultProxy);
            QNetworkProxyFactory::setUseSystemConfiguration(systemProxies);
        }
    } restore{systemProxies};

    const quint16 tcpPort = freeTcpPort();
    const quint16 udpPort = freeUdpPort();
    listener_.open(Protocol::Tcp, tcpPort);
    listener_.open(Protocol::Udp, udpPort);
    EXPECT_EQ(listener_.port(Protocol::Tcp), tcpPort);
    EXPECT_EQ(listener_.port(Protocol::Udp), udpPort);
    QUdpSocket sender;
    sender.setProxy(QNetworkProxy::NoProxy);
    sender.writeDatagram(QByteArray("udp\n"), QHostAddress::LocalHost, udpPort);
    ASSERT_TRUE(waitLines(1));
    // The test client skips the proxy itself, so only the listener's own sockets are tested
    // against the proxy.
    auto c = std::make_unique<QTcpSocket>();
    c->setProxy(QNetworkProxy::NoProxy);
    // The write is queued before the connection completes and is sent once it is connected.
    c->connectToHost(QHostAddress::LocalHost, tcpPort);
    c->write("tcp\n");
    ASSERT_TRUE(waitLines(2));
    EXPECT_EQ(allLines(), QStringList({"udp", "tcp"}));
}

TEST_F(CashControlListenerTest, RefusedAndBusyPortsLeaveTheListenerClosed)
{
    // Closing a listener that never opened a port does nothing.
    listener_.close();
    EXPECT_FALSE(listener_.isOpen(Protocol::Tcp));
    EXPECT_EQ(listener_.port(Protocol::Udp), 0);

    // Out-of-range ports throw before anything is opened, for either protocol.
    EXPECT_THROW(listener_.open(Protocol::Tcp, 0), UserError);
    EXPECT_THROW(listener_.open(Protocol::Udp, 65536), UserError);
    EXPECT_FALSE(listener_.isOpen(Protocol::Tcp));
    EXPECT_FALSE(listener_.isOpen(Protocol::Udp));

    QTcpServer other;
    ASSERT_TRUE(other.listen(QHostAddress::LocalHost, 0));
    // try/catch is used instead of EXPECT_THROW so the error's message can be checked as well.
    try {
        listener_.open(Protocol::Tcp, other.serverPort());
        ADD_FAILURE() << "a busy TCP port opened";
    } catch (const UserError& e) {
        EXPECT_FALSE(e.message().isEmpty());
    }
    EXPECT_FALSE(listener_.isOpen(Protocol::Tcp));

    QUdpSocket otherUdp;
    otherUdp.setProxy(QNetworkProxy::NoProxy);
    ASSERT_TRUE(otherUdp.bind(QHostAddress::LocalHost, 0));
    // Binding a UDP port another socket already holds fails, which shows as UserError, and the UDP
    // port stays 0.
    EXPECT_THROW(listener_.open(Protocol::Udp, otherUdp.localPort()), UserError);
    EXPECT_FALSE(listener_.isOpen(Protocol::Udp));
    EXPECT_EQ(listener_.port(Protocol::Udp), 0);
}

} // namespace
