// Speed of the binding on the emulated component: one property write, one property read and one
// method call through kelvane::Kelvane, in nanoseconds per operation.
#include "driver/kelvane.h"
#include "platform/emulator/emulator_control.h"

#include <benchmark/benchmark.h>

namespace {

struct Fixture {
    Fixture()
    {
        emu::EmulatorControl::reset();
        emu::EmulatorControl::install();
    }
};

void BM_PropertyWriteInteger(benchmark::State& state)
{
    Fixture f;
    kelvane::Kelvane k;
    int32_t v = 0;
    for (auto _ : state)
        k.setTableNumber(++v & 0xFF);
}
BENCHMARK(BM_PropertyWriteInteger);

void BM_PropertyWriteString(benchmark::State& state)
{
    Fixture f;
    kelvane::Kelvane k;
    const QString text = QStringLiteral("Строка для печати");
    for (auto _ : state)
        k.setStringForPrinting(text);
}
BENCHMARK(BM_PropertyWriteString);

void BM_PropertyReadInteger(benchmark::State& state)
{
    Fixture f;
    kelvane::Kelvane k;
    for (auto _ : state)
        benchmark::DoNotOptimize(k.ResultCode());
}
BENCHMARK(BM_PropertyReadInteger);

void BM_PropertyReadString(benchmark::State& state)
{
    Fixture f;
    kelvane::Kelvane k;
    for (auto _ : state)
        benchmark::DoNotOptimize(k.DriverVersion());
}
BENCHMARK(BM_PropertyReadString);

void BM_MethodCallBeep(benchmark::State& state)
{
    Fixture f;
    kelvane::Kelvane k;
    for (auto _ : state) {
        benchmark::DoNotOptimize(k.Beep());
        if (state.iterations() % 10000 == 0)
            emu::EmulatorControl::clearJournal(); // keep the journal from dominating memory
    }
}
BENCHMARK(BM_MethodCallBeep);

void BM_MethodCallGetECRStatus(benchmark::State& state)
{
    Fixture f;
    kelvane::Kelvane k;
    for (auto _ : state)
        benchmark::DoNotOptimize(k.GetECRStatus());
}
BENCHMARK(BM_MethodCallGetECRStatus);

} // namespace

BENCHMARK_MAIN();
