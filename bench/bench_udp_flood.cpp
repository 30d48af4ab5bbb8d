// The wizard's announcement listener under a flood over loopback: a sender thread sends
// well-formed announcements to 127.0.0.1 as fast as it can, for a fixed time and at most a fixed
// count, while the main thread's event loop runs the listener and a 5 ms probe timer. Reported:
// the event loop's worst delay (how late the probe ran at worst, which is how long a key press
// would wait), the datagrams sent and the datagrams the listener handled.
#include "wizard/tcp_device_search.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <thread>

namespace {

constexpr int kFloodMs = 1500;            // how long the sender floods
constexpr long kMaxDatagrams = 5'000'000; // and at most this many
constexpr int kProbeMs = 5;

// Floods 127.0.0.1:port until the time or the count runs out; returns the datagrams sent.
long flood(quint16 port, const std::atomic<bool>& stop)
{
    const int fd = ::socket(AF_INET, SOCK_DGRAM, 0);
    if (fd < 0)
        return 0;
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_port = htons(port);
    to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    QElapsedTimer clock;
    clock.start();
    long sent = 0;
    char text[64];
    while (sent < kMaxDatagrams && !stop.load(std::memory_order_relaxed) && clock.elapsed() < kFloodMs) {
        const int n = std::snprintf(text, sizeof text, "SN:%ld;IP:127.0.0.1;port:7778", sent % 100000);
        if (::sendto(fd, text, size_t(n), 0, reinterpret_cast<const sockaddr*>(&to), sizeof to) == n)
            ++sent;
    }
    ::close(fd);
    return sent;
}

void BM_AnnouncementFlood(benchmark::State& state)
{
    double worstMs = 0;
    long sent = 0, handled = 0;
    for (auto _ : state) {
        wizard::TTCPDeviceSearch search(0);
        long found = 0;
        search.OnFound = [&found](auto&&...) { ++found; };
        search.Start();
        const quint16 port = search.boundPort();

        std::atomic<bool> stop{false};
        std::atomic<bool> done{false};
        long floodSent = 0;
        QEventLoop loop;
        QElapsedTimer clock;
        qint64 last = 0;
        qint64 worst = 0;
        QTimer probe;
        probe.setTimerType(Qt::PreciseTimer);
        QObject::connect(&probe, &QTimer::timeout, [&] {
            const qint64 now = clock.nsecsElapsed();
            worst = std::max(worst, now - last - qint64(kProbeMs) * 1000000);
            last = now;
            if (done.load())
                loop.quit();
        });
        clock.start();
        probe.start(kProbeMs);
        std::thread sender([&] {
            floodSent = flood(port, stop);
            done.store(true);
        });
        QTimer limit; // the run ends even if the loop never gets to the probe again
        limit.setSingleShot(true);
        QObject::connect(&limit, &QTimer::timeout, &loop, [&] { stop.store(true); });
        limit.start(kFloodMs * 4);
        loop.exec();
        stop.store(true);
        sender.join();
        search.Stop();
        worstMs = std::max(worstMs, double(worst) / 1e6);
        sent += floodSent;
        handled += found;
    }
    state.counters["worst_delay_ms"] = worstMs;
    state.counters["sent"] = double(sent);
    state.counters["handled"] = double(handled);
}
BENCHMARK(BM_AnnouncementFlood)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace

#include "bench/core_app_main.h"
