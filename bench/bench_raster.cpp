// Speed of the picture page's raster work on a large picture (2400 x 2400), each beside a plain
// copy of the same pixels (row by row, memcpy into a second picture). The counter "vs_copy" is the
// copy's time divided by the conversion's: 1 is as fast as the copy; the aim is at least 0.25.
#include "tester/pages/status-print/raster_conversion.h"

#include <QImage>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstring>

namespace {

constexpr int kSide = 2400;

// A picture of every colour, the same on every run.
QImage source()
{
    QImage img(kSide, kSide, QImage::Format_ARGB32);
    uint32_t seed = 12345;
    for (int y = 0; y < kSide; ++y) {
        auto* px = reinterpret_cast<QRgb*>(img.scanLine(y));
        for (int x = 0; x < kSide; ++x) {
            seed = seed * 1664525u + 1013904223u;
            px[x] = 0xFF000000u | (seed >> 8);
        }
    }
    return img;
}

using Clock = std::chrono::steady_clock;

// The best time of a few plain copies of the first `columns` pixels of every row.
double copySeconds(const QImage& from, int columns)
{
    QImage to(from.size(), from.format());
    double best = 1e9;
    for (int run = 0; run < 5; ++run) {
        const auto t0 = Clock::now();
        for (int y = 0; y < from.height(); ++y)
            std::memcpy(to.scanLine(y), from.constScanLine(y), size_t(columns) * 4);
        benchmark::DoNotOptimize(to.constBits());
        best = std::min(best, std::chrono::duration<double>(Clock::now() - t0).count());
    }
    return best;
}

// Runs `work` as the benchmark's loop, timing each run, and reports the best run against the copy.
template <typename Work>
void measure(benchmark::State& state, const QImage& picture, int columns, Work work)
{
    const double copy = copySeconds(picture, columns);
    double best = 1e9;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        work();
        best = std::min(best, std::chrono::duration<double>(Clock::now() - t0).count());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * picture.height() * columns * 4);
    state.counters["vs_copy"] = copy / best;
}

void BM_PlainCopy(benchmark::State& state)
{
    const QImage from = source();
    QImage to(from.size(), from.format());
    for (auto _ : state) {
        for (int y = 0; y < from.height(); ++y)
            std::memcpy(to.scanLine(y), from.constScanLine(y), size_t(from.bytesPerLine()));
        benchmark::DoNotOptimize(to.constBits());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * from.sizeInBytes());
}
BENCHMARK(BM_PlainCopy)->Unit(benchmark::kMillisecond);

// The mean threshold and the neighbour comparison cost the same whatever the colours, so each
// run converts the picture the previous one left.
void BM_MonochromeMean(benchmark::State& state)
{
    QImage picture = source();
    measure(state, picture, kSide, [&] { fmuPrintImage::MonochromeImage(picture); });
}
BENCHMARK(BM_MonochromeMean)->Unit(benchmark::kMillisecond);

void BM_MonochromeNeighbours(benchmark::State& state)
{
    QImage picture = source();
    measure(state, picture, kSide, [&] { fmuPrintImage::MonochromeImage2(picture); });
}
BENCHMARK(BM_MonochromeNeighbours)->Unit(benchmark::kMillisecond);

// Raster lines read 320 dots of every row (buffer type 0): compared with a copy of those pixels.
void BM_RasterLines(benchmark::State& state)
{
    const QImage picture = source();
    measure(state, picture, 320, [&] { benchmark::DoNotOptimize(fmuPrintImage::GetAllLines(picture)); });
}
BENCHMARK(BM_RasterLines)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
