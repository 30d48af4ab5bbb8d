// The CashControl listener receiving 5 MB and 10 MB from one TCP client over loopback: the time
// of each should be about twice the other's (the blocks are appended, nothing is rebuilt).
#include "tester/pages/service/cash_control_listener.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QTcpServer>
#include <QTcpSocket>

#include <benchmark/benchmark.h>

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

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
