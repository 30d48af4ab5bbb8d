// Loading a tables file of 4 MiB of short records into the emulated register: the time, and the
// growth of the process's peak resident memory over the load (VmHWM).
#include "driver/kelvane.h"
#include "platform/emulator/emulator_control.h"

#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

double peakKiB()
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : f.readAll().split('\n'))
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').value(0).toDouble();
    return 0;
}

void BM_ImportShortRecords(benchmark::State& state)
{
    QTemporaryDir dir;
    const QString name = dir.filePath(QStringLiteral("tables.csv"));
    {
        QByteArray data = "table;row;field;value\n";
        while (data.size() < 4 * 1024 * 1024 - 16)
            data += "1;1;4;1\n";
        QFile f(name);
        f.open(QIODevice::WriteOnly);
        f.write(data);
    }
    emu::EmulatorScope scope;
    kelvane::Kelvane k;
    k.setPassword(30);
    k.setFileName(name);
    const double before = peakKiB();
    int32_t code = 0;
    for (auto _ : state)
        code = k.ImportTables();
    state.counters["peak_growth_kib"] = peakKiB() - before;
    state.counters["code"] = code;
}
BENCHMARK(BM_ImportShortRecords)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

#include "bench/core_app_main.h"
