// The register search over eight serial ports against the search over one. Every port is
// searched on its own worker at the same time, so the ratio of the two times is the figure:
// near 1 when the ports really run in parallel, near 8 when they do not. Each emulated call
// waits as a slow serial line would (outside the emulator's lock); the register sits on the last
// port at the last rate tried, so every search runs all ten tries.
#include "platform/emulator/emulator_control.h"
#include "wizard/search_device.h"

#include <QCoreApplication>

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <vector>

namespace {

void BM_SerialSearch(benchmark::State& state)
{
    const int ports = int(state.range(0));
    emu::EmulatorProfile profile;
    profile.portNames.clear();
    for (int n = 1; n <= ports; ++n)
        profile.portNames << QStringLiteral("COM%1").arg(n);
    profile.comNumber = ports;
    profile.baudIndex = 0; // 2400: the tenth rate
    emu::EmulatorScope scope(profile);
    emu::EmulatorControl::setLatency(std::chrono::microseconds(state.range(1)));
    int found = 0;
    for (auto _ : state) {
        std::vector<std::unique_ptr<wizard::TKelvaneSearchDevice>> searches;
        for (int n = 1; n <= ports; ++n) {
            auto s = std::make_unique<wizard::TKelvaneSearchDevice>();
            wizard::TSearchParamsRec params;
            params.PortNumber = n;
            params.Timeout = 300;
            s->SetParams(params);
            searches.push_back(std::move(s));
        }
        for (auto& s : searches)
            s->Search();
        found = 0;
        for (auto& s : searches) {
            s->Wait();
            found += s->GetState().Succeded ? 1 : 0;
        }
        state.PauseTiming();
        emu::EmulatorControl::clearJournal();
        searches.clear();
        state.ResumeTiming();
    }
    state.counters["ports"] = ports;
    state.counters["found"] = found;
}
// Ports, and the time each emulated call takes (µs).
BENCHMARK(BM_SerialSearch)->Args({1, 200})->Args({8, 200})->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
