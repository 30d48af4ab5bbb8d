// Secret masking of the payment client's log over 4 MiB texts: plain JSON (an answer with many
// string fields and no secret), and inputs made to be hard: one secret name over and over
// ("token token ..."), secret pairs all to be masked, pairs escaped inside a string, and half
// pairs that open a value and never close it. Each should take about as long as the plain
// answer (well within three times).
#include "tester/pages/payments/tallimar_mask.h"

#include <benchmark/benchmark.h>

namespace {

constexpr qsizetype kSize = 4 * 1024 * 1024;

QByteArray repeated(const QByteArray& unit, const QByteArray& head = {}, const QByteArray& tail = {})
{
    QByteArray out = head;
    out.reserve(kSize);
    while (out.size() + unit.size() + tail.size() <= kSize)
        out += unit;
    return out + tail;
}

QByteArray input(int kind)
{
    switch (kind) {
    case 0: return repeated(R"("name":"Кофе зерновой 1 кг","code":"4601234567890","qty":"1.000",)", "{", R"("end":""})");
    case 1: return repeated("token ");
    case 2: return repeated(R"("token":"abcdef","Password":"x",)", "{", R"("end":""})");
    case 3: return repeated(R"(\"token\":\"abcdef\",)", R"({"error":")", R"("})");
    case 4: return repeated(R"("token":")");
    case 5: return repeated(R"(\"password\":\")", R"({"error":")", R"("})");
    default: return repeated("\"");
    }
}

const char* const kNames[] = {"plain JSON",           "\"token \" repeated",      "secret pairs",
                              "escaped secret pairs", "unclosed secret values", "unclosed escaped values",
                              "quotes"};

void BM_MaskSecrets(benchmark::State& state)
{
    const int kind = int(state.range(0));
    const QByteArray in = input(kind);
    state.SetLabel(kNames[kind]);
    for (auto _ : state)
        benchmark::DoNotOptimize(MaskSecrets(in));
    state.SetBytesProcessed(state.iterations() * in.size());
}
BENCHMARK(BM_MaskSecrets)->DenseRange(0, 6)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
