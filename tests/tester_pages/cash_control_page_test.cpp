// The CashControl page over loopback: what TCP clients and UDP senders send is shown block by
// block and its lines counted (also when not shown), the code page switch, a socket error as a
// memo line, opening refused for a bad or busy port with the buttons unchanged, closing dropping
// the clients, the memo kept out of the settings and saved as the text file it shows.
#include "tests/support/page_test_fixture.h"

#include "common/code_pages.h"
#include "tester/pages/service/cash_control_listener.h"
#include "tester/pages/service/fmu_cash_control.h"
#include "tester/settings_persistence.h"
#include "tests/support/event_wait.h"

#include <QCheckBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QNetworkProxy>
#include <QRadioButton>
#include <QTcpServer>
#include <QTcpSocket>
#include <QUdpSocket>

#include <memory>
#include <vector>

namespace {

using testsupport::processEventsUntil;
using Kind = testsupport::ScriptedDialogs::Kind;
using Page = TfmCashControl;
using Protocol = CashControlListener::Protocol;
using fmuCashControl::DroppedLine;
using fmuCashControl::kBlockSize;
using fmuCashControl::kMaxClients;
using fmuCashControl::kMemoLimit;

// A port free on every local address just now.
quint16 freePort()
{
    QTcpServer probe;
    probe.setProxy(QNetworkProxy::NoProxy); // a local port: no look-up of the system's proxy
    EXPECT_TRUE(probe.listen(QHostAddress::AnyIPv4, 0));
    return probe.serverPort();
}

class TfmCashControlPageTest : public PageTest {
protected:
    Page* openPort(Protocol protocol)
    {
        Page* p = open<Page>();
        port_ = freePort();
        (protocol == Protocol::Tcp ? p->rbTCP : p->rbUDP)->setChecked(true);
        p->edtPort->setText(QString::number(port_));
        p->btnOpenPort->click();
        EXPECT_TRUE(p->Listener()->isOpen(protocol));
        return p;
    }

    std::unique_ptr<QTcpSocket> connectClient(Page* p)
    {
        auto c = std::make_unique<QTcpSocket>();
        const int before = p->Listener()->clientCount();
        c->connectToHost(QHostAddress::LocalHost, port_);
        EXPECT_TRUE(processEventsUntil([&] { return p->Listener()->clientCount() > before; }));
        return c;
    }

    static bool waitCount(Page* p, const char* count)
    {
        return processEventsUntil([&] { return p->lblLineCount->text() == QLatin1String(count); });
    }

    quint16 port_ = 0;
};

TEST_F(TfmCashControlPageTest, TcpBlocksAreShownOnNewLinesAndTheirLinesCounted)
{
    Page* p = open<Page>();
    EXPECT_TRUE(p->rbTCP->isChecked());
    EXPECT_EQ(p->edtPort->text(), QStringLiteral("4000"));
    EXPECT_TRUE(p->chbShowData->isChecked());
    EXPECT_TRUE(p->chbCP866->isChecked());
    EXPECT_EQ(p->lblLineCount->text(), QStringLiteral("0"));
    EXPECT_TRUE(p->btnOpenPort->isEnabled());
    EXPECT_FALSE(p->btnClosePort->isEnabled());

    p = openPort(Protocol::Tcp);
    EXPECT_FALSE(p->btnOpenPort->isEnabled());
    EXPECT_TRUE(p->btnClosePort->isEnabled());
    auto a = connectClient(p);
    auto b = connectClient(p);

    a->write("A\r\nB\r\n");
    ASSERT_TRUE(waitCount(p, "2"));
    b->write("from b\x80");
    ASSERT_TRUE(waitCount(p, "3"));
    EXPECT_EQ(lines(p->Memo), QStringList({"A", "B", "from bА"})) << "CP866 by default";

    p->chbCP866->setChecked(false);
    a->write(QByteArray("\x80N\0L", 4));
    ASSERT_TRUE(waitCount(p, "4"));
    EXPECT_EQ(lines(p->Memo).last(), QStringLiteral("ЂN<0x00>L"));

    p->chbShowData->setChecked(false);
    b->write("hidden\nlines");
    ASSERT_TRUE(waitCount(p, "6"));
    EXPECT_EQ(lines(p->Memo).size(), 4) << "counted, not shown";

    p->btnClear->click();
    EXPECT_TRUE(lines(p->Memo).isEmpty());
    EXPECT_EQ(p->lblLineCount->text(), QStringLiteral("6")) << "the count stays";

    emit p->Listener()->errorLine(QStringLiteral("127.0.0.1:5 сбой"));
    EXPECT_EQ(lines(p->Memo), QStringList{"127.0.0.1:5 сбой"});
    EXPECT_EQ(dialogs_.messageCount(), 0);
    EXPECT_TRUE(called().isEmpty()) << "the page never calls the driver";
}

TEST_F(TfmCashControlPageTest, UdpDatagramsAreShownAsTheyArrive)
{
    Page* p = openPort(Protocol::Udp);
    QUdpSocket sender;
    sender.setProxy(QNetworkProxy::NoProxy); // a loopback peer: no look-up of the system's proxy
    sender.writeDatagram(QByteArray("0123456789"), QHostAddress::LocalHost, port_);
    ASSERT_TRUE(waitCount(p, "1"));
    sender.writeDatagram(QByteArray(3000, 'x'), QHostAddress::LocalHost, port_);
    ASSERT_TRUE(waitCount(p, "3")) << "a long datagram in blocks of 2048 bytes";
    EXPECT_EQ(lines(p->Memo), QStringList({"0123456789", QString(2048, 'x'), QString(952, 'x')}));
}

TEST_F(TfmCashControlPageTest, ABadOrBusyPortIsRefusedAndTheButtonsStay)
{
    Page* p = open<Page>();
    for (const char* text : {"0", "65536", "порт"}) {
        SCOPED_TRACE(text);
        p->edtPort->setText(QString::fromUtf8(text));
        p->btnOpenPort->click();
        EXPECT_TRUE(p->btnOpenPort->isEnabled());
        EXPECT_FALSE(p->btnClosePort->isEnabled());
    }
    EXPECT_EQ(errors().size(), 3);
    EXPECT_EQ(errors()[0], QStringLiteral("Номер порта должен быть от 1 до 65535"));

    QTcpServer other;
    other.setProxy(QNetworkProxy::NoProxy);
    ASSERT_TRUE(other.listen(QHostAddress::AnyIPv4, 0));
    p->edtPort->setText(QString::number(other.serverPort()));
    p->btnOpenPort->click();
    EXPECT_EQ(errors().size(), 4);
    EXPECT_FALSE(p->Listener()->isOpen(Protocol::Tcp));
    EXPECT_TRUE(p->btnOpenPort->isEnabled());
    EXPECT_FALSE(p->btnClosePort->isEnabled());
}

TEST_F(TfmCashControlPageTest, ClosingDropsTheClientsAndReopeningCountsAfresh)
{
    Page* p = openPort(Protocol::Tcp);
    auto a = connectClient(p);
    a->write("one\r\n");
    ASSERT_TRUE(waitCount(p, "1"));

    p->btnClosePort->click();
    EXPECT_TRUE(p->btnOpenPort->isEnabled());
    EXPECT_FALSE(p->btnClosePort->isEnabled());
    EXPECT_EQ(p->Listener()->clientCount(), 0);
    EXPECT_FALSE(p->Listener()->isOpen(Protocol::Tcp));
    ASSERT_TRUE(processEventsUntil([&] { return a->state() == QAbstractSocket::UnconnectedState; }));

    p->btnOpenPort->click();
    auto b = connectClient(p);
    b->write("two");
    ASSERT_TRUE(processEventsUntil([&] { return lines(p->Memo).size() == 2; }));
    EXPECT_EQ(lines(p->Memo), QStringList({"one", "two"}));
    EXPECT_EQ(p->lblLineCount->text(), QStringLiteral("1")) << "counted afresh";
}

// A long transfer: the memo keeps the last lines up to its limit under one line that says how
// much was dropped, the count goes on over everything, and "Очистить" starts afresh.
TEST_F(TfmCashControlPageTest, TheMemoKeepsTheLastPartOfALongTransfer)
{
    Page* p = openPort(Protocol::Tcp);
    auto a = connectClient(p);
    // A sender of whole lines, one packet of 16 lines (2048 bytes, one block) at a time: each
    // block holds whole lines, so that the lines kept can be told apart.
    constexpr int kLineSize = 128; // 127 characters and the break
    constexpr int kLinesPerPacket = kBlockSize / kLineSize;
    const int total = int(2 * kMemoLimit / kLineSize);
    const auto lineText = [](int i) {
        return QByteArray::number(i).rightJustified(8, '0') + QByteArray(kLineSize - 1 - 8, 'd');
    };
    for (int sent = 0; sent < total; sent += kLinesPerPacket) {
        QByteArray packet;
        for (int i = sent; i < sent + kLinesPerPacket; ++i)
            packet += lineText(i) + '\n';
        a->write(packet);
        ASSERT_TRUE(waitCount(p, QByteArray::number(sent + kLinesPerPacket).constData())) << sent;
    }

    const QStringList shown = lines(p->Memo);
    const qint64 size = p->Memo->document()->characterCount();
    EXPECT_LE(size, kMemoLimit + kMemoLimit / 16);
    EXPECT_GE(size, kMemoLimit);
    // The lines kept are the last ones, whole and in order.
    EXPECT_EQ(shown.last(), QString::fromLatin1(lineText(total - 1)));
    const int kept = int(shown.size()) - 1;
    const int first = total - kept;
    for (int i = 1; i < shown.size(); ++i)
        if (shown[i] != QString::fromLatin1(lineText(first + i - 1))) {
            ADD_FAILURE() << "line " << i << ": " << shown[i].left(8).toStdString();
            break;
        }
    // Every line dropped counts 128 characters: 127 and its break.
    EXPECT_EQ(shown[0], DroppedLine(qint64(first) * kLineSize));
    EXPECT_EQ(shown[0], QStringLiteral("[Начало данных удалено из окна: %1 знаков]").arg(qint64(first) * kLineSize));

    p->btnClear->click();
    a->write("after\n");
    ASSERT_TRUE(waitCount(p, QByteArray::number(total + 1).constData()));
    EXPECT_EQ(lines(p->Memo), QStringList{"after"});
}

// One TCP client more than the page serves is refused with a line in the memo; the others go on,
// and once one has gone a new one is served.
TEST_F(TfmCashControlPageTest, ClientsBeyondTheLimitAreRefusedWithALine)
{
    Page* p = openPort(Protocol::Tcp);
    std::vector<std::unique_ptr<QTcpSocket>> served;
    for (int i = 0; i < kMaxClients; ++i)
        served.push_back(connectClient(p));
    QTcpSocket extra;
    extra.connectToHost(QHostAddress::LocalHost, port_);
    ASSERT_TRUE(processEventsUntil([&] { return !lines(p->Memo).isEmpty(); }));
    const QString refused = lines(p->Memo).last();
    EXPECT_TRUE(refused.startsWith(QStringLiteral("127.0.0.1:"))) << refused.toStdString();
    EXPECT_TRUE(refused.endsWith(QStringLiteral(" Подключение отклонено: уже подключено клиентов: 16")))
        << refused.toStdString();
    EXPECT_TRUE(processEventsUntil([&] { return extra.state() == QAbstractSocket::UnconnectedState; }));
    EXPECT_EQ(p->Listener()->clientCount(), kMaxClients);

    served.back()->write("still here\n");
    ASSERT_TRUE(waitCount(p, "1"));
    served.front()->disconnectFromHost();
    ASSERT_TRUE(processEventsUntil([&] { return p->Listener()->clientCount() == kMaxClients - 1; }));
    auto next = connectClient(p);
    next->write("next\n");
    ASSERT_TRUE(waitCount(p, "2"));
    EXPECT_EQ(lines(p->Memo), QStringList({refused, "still here", "next"}));
}

TEST_F(TfmCashControlPageTest, TheMemoIsSavedAsShownAndKeptOutOfTheSettings)
{
    Page* p = openPort(Protocol::Tcp);
    auto a = connectClient(p);
    a->write("строка\r\n\xC0\xE1");
    ASSERT_TRUE(waitCount(p, "2"));
    const QStringList shown = lines(p->Memo);

    const QString name = dir_.filePath(QStringLiteral("CashControl.txt"));
    dialogs_.answerFiles({name});
    p->btnSaveData->click();
    const auto& request = dialogs_.shown().last().request;
    EXPECT_EQ(request.directory, QStringLiteral("CashControl"));
    EXPECT_EQ(request.filter, QStringLiteral("Текстовый файл (*.txt)"));
    EXPECT_EQ(request.defaultSuffix, QStringLiteral("txt"));
    QFile f(name);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // A new text file of this system: UTF-8, lines ended by LF.
    EXPECT_EQ(f.readAll(), (shown.join(QLatin1Char('\n')) + QLatin1Char('\n')).toUtf8());

    EXPECT_FALSE(p->Memo->isReadOnly());
    // What a peer sent never reaches the settings store.
    const QStringList stored = settings::ControlParamNames(QStringLiteral("fm"), p);
    EXPECT_TRUE(stored.contains(QStringLiteral("fm.edtPort"))) << stored.join(' ').toStdString();
    for (const QString& name : stored)
        EXPECT_FALSE(name.endsWith(QStringLiteral(".Memo"))) << name.toStdString();
}

} // namespace
