// The CashControl listener receiving 5 MB and 10 MB from one TCP client over loopback: the time
// of each should be about twice the other's (the blocks are appended, nothing is rebuilt).
//
// The CashControl page under a flood, its data shown: a sender thread sends 1,000-byte UDP
// datagrams, or 64 KiB lines over one TCP connection, to the page's open port as fast as it can
// for QV_FLOOD_SECONDS seconds (3 by default; 60 to see a long flood), while the main thread runs
// the page and a 5 ms probe timer. Reported: the event loop's worst delay (how long a key press
// would wait; should stay under 100 ms), the process's resident memory at the end and its peak
// (should stay under 100 MB), the memo's size, and how long "Очистить" takes afterwards.
#include "tester/pages/service/cash_control_listener.h"
#include "tester/pages/service/fmu_cash_control.h"

#include <QApplication>
#include <QCheckBox>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <thread>

namespace {

quint16 freePort()
{
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    return probe.serverPort();
}

void BM_CashControlListenerReceives(benchmark::State& state)
{
    const qint64 total = state.range(0) * 1024 * 1024;
    QByteArray chunk(64 * 1024, Qt::Uninitialized);
    for (qsizetype i = 0; i < chunk.size(); ++i)
        chunk[i] = char(0x20 + i % 0x5F); // printable, no line breaks: a block is one line
    CashControlListener listener(nullptr, QHostAddress::LocalHost);
    listener.open(CashControlListener::Protocol::Tcp, freePort());
    const quint16 port = listener.port(CashControlListener::Protocol::Tcp);
    qint64 received = 0;
    QObject::connect(&listener, &CashControlListener::blockReceived, [&](const QStringList& lines) {
        for (const QString& l : lines)
            received += l.size();
    });

    for (auto _ : state) {
        state.PauseTiming();
        received = 0;
        QTcpSocket client;
        client.connectToHost(QHostAddress::LocalHost, port);
        client.waitForConnected(5000);
        state.ResumeTiming();
        for (qint64 sent = 0; sent < total; sent += chunk.size())
            client.write(chunk.left(qsizetype(std::min<qint64>(chunk.size(), total - sent))));
        QDeadlineTimer deadline(60000);
        while (received < total && !deadline.hasExpired())
            QCoreApplication::processEvents(QEventLoop::AllEvents);
        if (received != total)
            state.SkipWithError("not everything arrived");
        state.PauseTiming();
        client.abort();
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
    state.SetBytesProcessed(state.iterations() * total);
}
BENCHMARK(BM_CashControlListenerReceives)->Arg(5)->Arg(10)->Unit(benchmark::kMillisecond);

int floodSeconds()
{
    const int s = qEnvironmentVariableIntValue("QV_FLOOD_SECONDS");
    return s > 0 ? s : 3;
}

// A value of /proc/self/status in MiB ("VmRSS", "VmHWM").
double statusMiB(const char* key)
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    const QByteArray prefix = QByteArray(key) + ':';
    for (const QByteArray& line : f.readAll().split('\n'))
        if (line.startsWith(prefix))
            return line.mid(prefix.size()).trimmed().split(' ').value(0).toDouble() / 1024;
    return 0;
}

// Sends to 127.0.0.1:port until stop: 1,000-byte datagrams, or over one TCP connection
// 64 KiB lines. Returns the bytes sent.
long long flood(bool tcp, quint16 port, const std::atomic<bool>& stop)
{
    const int fd = ::socket(AF_INET, tcp ? SOCK_STREAM : SOCK_DGRAM, 0);
    if (fd < 0)
        return 0;
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_port = htons(port);
    to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    long long sent = 0;
    if (tcp && ::connect(fd, reinterpret_cast<const sockaddr*>(&to), sizeof to) != 0) {
        ::close(fd);
        return 0;
    }
    QByteArray unit(tcp ? 64 * 1024 : 1000, 'x');
    if (tcp)
        unit.back() = '\n';
    while (!stop.load(std::memory_order_relaxed)) {
        const ssize_t n = tcp ? ::send(fd, unit.constData(), size_t(unit.size()), MSG_DONTWAIT)
                              : ::sendto(fd, unit.constData(), size_t(unit.size()), 0,
                                         reinterpret_cast<const sockaddr*>(&to), sizeof to);
        if (n > 0)
            sent += n;
        else
            std::this_thread::yield();
    }
    ::close(fd);
    return sent;
}

void BM_CashControlPageFlood(benchmark::State& state)
{
    const bool tcp = state.range(0) == 1;
    const int seconds = floodSeconds();
    double worstMs = 0, clearMs = 0, rss = 0, memoMiB = 0;
    long long sent = 0;
    for (auto _ : state) {
        TfmCashControl page;
        page.resize(800, 600);
        page.show();
        QTcpServer probe;
        probe.listen(QHostAddress::LocalHost, 0);
        const quint16 port = probe.serverPort();
        probe.close();
        (tcp ? page.rbTCP : page.rbUDP)->setChecked(true);
        page.edtPort->setText(QString::number(port));
        page.btnOpenPort->click();
        if (!page.Listener()->isOpen(tcp ? CashControlListener::Protocol::Tcp : CashControlListener::Protocol::Udp)) {
            state.SkipWithError("the port did not open");
            return;
        }

        std::atomic<bool> stop{false};
        long long bytes = 0;
        std::thread sender([&] { bytes = flood(tcp, port, stop); });
        QElapsedTimer clock, sinceProbe;
        clock.start();
        sinceProbe.start();
        QTimer probeTimer;
        QObject::connect(&probeTimer, &QTimer::timeout, [&] {
            worstMs = std::max(worstMs, double(sinceProbe.nsecsElapsed()) / 1e6 - 5);
            sinceProbe.restart();
        });
        probeTimer.start(5);
        while (clock.elapsed() < seconds * 1000)
            QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 50);
        stop = true;
        sender.join();
        probeTimer.stop();
        sent = bytes;
        rss = statusMiB("VmRSS");
        memoMiB = double(page.Memo->document()->characterCount()) / (1024 * 1024);
        QElapsedTimer clearClock;
        clearClock.start();
        page.btnClear->click();
        QCoreApplication::processEvents();
        clearMs = double(clearClock.nsecsElapsed()) / 1e6;
        page.btnClosePort->click();
    }
    state.SetLabel(tcp ? "TCP, 64 KiB lines" : "UDP, 1,000-byte datagrams");
    state.counters["seconds"] = seconds;
    state.counters["sent_MiB"] = double(sent) / (1024 * 1024);
    state.counters["worst_stall_ms"] = worstMs;
    state.counters["rss_MiB"] = rss;
    state.counters["peak_rss_MiB"] = statusMiB("VmHWM");
    state.counters["memo_MiB"] = memoMiB;
    state.counters["clear_ms"] = clearMs;
}
BENCHMARK(BM_CashControlPageFlood)->Arg(0)->Arg(1)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
