// Secret masking of the payment client's log over 1 MiB and 4 MiB texts (answers are capped at
// 4 MiB): plain JSON (an answer with many string fields and no secret), and inputs made to be
// hard: one secret name over and over ("token token ..."), secret pairs all to be masked, pairs
// escaped inside a string, half pairs that open a value and never close it, quotes, and a request
// echoed in strings fifteen deep (each string is read again for what is inside it). The time is
// to grow with the size alone (4 MiB within six times the time of 1 MiB), and no input is to take
// more than ten times as long as plain JSON of its size.
#include "tester/pages/payments/tallimar_mask.h"

#include <benchmark/benchmark.h>

#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace {

QByteArray repeated(qsizetype size, const QByteArray& unit, const QByteArray& head = {}, const QByteArray& tail = {})
{
    QByteArray out = head;
    out.reserve(size);
    while (out.size() + unit.size() + tail.size() <= size)
        out += unit;
    return out + tail;
}

// A request with a secret and a long text, echoed in an error text, that one echoed in turn, and
// so on fifteen strings deep.
QByteArray nested(qsizetype size)
{
    const auto wrap = [](const QByteArray& body) {
        QByteArray text = R"({"token":"abcdef","data":")" + body + R"("})";
        for (int level = 0; level < 15; ++level) {
            QByteArray escaped;
            for (const char c : text) {
                if (c == '"' || c == '\\')
                    escaped += '\\';
                escaped += c;
            }
            text = R"({"error":")" + escaped + R"("})";
        }
        return text;
    };
    return wrap(repeated(size - wrap({}).size(), "Кофе зерновой 1 кг "));
}

QByteArray input(int kind, qsizetype size)
{
    switch (kind) {
    case 0:
        return repeated(size, R"("name":"Кофе зерновой 1 кг","code":"4601234567890","qty":"1.000",)", "{",
                        R"("end":""})");
    case 1: return repeated(size, "token ");
    case 2: return repeated(size, R"("token":"abcdef","Password":"x",)", "{", R"("end":""})");
    case 3: return repeated(size, R"(\"token\":\"abcdef\",)", R"({"error":")", R"("})");
    case 4: return repeated(size, R"("token":")");
    case 5: return repeated(size, R"(\"password\":\")", R"({"error":")", R"("})");
    case 6: return repeated(size, "\"");
    default: return nested(size);
    }
}

const char* const kNames[] = {"plain JSON",           "\"token \" repeated",      "secret pairs",
                              "escaped secret pairs", "unclosed secret values", "unclosed escaped values",
                              "quotes",               "strings nested 15 deep"};

void BM_MaskSecrets(benchmark::State& state)
{
    const int kind = int(state.range(0));
    const QByteArray in = input(kind, state.range(1) * 1024 * 1024);
    state.SetLabel(kNames[kind] + QByteArray(", ") + QByteArray::number(state.range(1)) + " MiB");
    for (auto _ : state)
        benchmark::DoNotOptimize(MaskSecrets(in));
    state.SetBytesProcessed(state.iterations() * in.size());
}
BENCHMARK(BM_MaskSecrets)->ArgsProduct({benchmark::CreateDenseRange(0, 7, 1), {1, 4}})->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
#ifdef __GLIBC__
    // Buffers of these sizes come from the heap and stay there when freed, as those of the few
    // kilobytes of a real answer do: the figures are the masking's, not those of the first touch
    // of fresh pages, which otherwise depend on what ran before.
    mallopt(M_MMAP_THRESHOLD, 32 * 1024 * 1024);
    mallopt(M_TRIM_THRESHOLD, 1024 * 1024 * 1024);
#endif
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
