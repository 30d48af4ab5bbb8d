// Loading a tables file of 4 MiB of short records into the emulated register: the time, and the
// growth of the process's peak resident memory over the load (VmHWM). Exporting the tables when
// one table exists only through preset cells, at 400 and 1,600 rows: the time should grow with
// the rows (about 4 times from the one to the other once the rows outweigh the rest).
#include "driver/kelvane.h"
#include "platform/emulator/emulator_control.h"

#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <string>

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

void BM_ExportPresetTable(benchmark::State& state)
{
    const int rows = int(state.range(0)), fields = int(state.range(1));
    QTemporaryDir dir;
    emu::EmulatorScope scope;
    // Table 100 is no table of the register: its rows and fields come from the presets alone,
    // numbers and texts by turns.
    for (int row = 1; row <= rows; ++row)
        for (int field = 1; field <= fields; ++field)
            emu::EmulatorControl::presetTableValue(100, row, field,
                                                   field % 2
                                                       ? kelvane::DriverVariant(int32_t(row * field))
                                                       : kelvane::DriverVariant(QStringLiteral("Строка %1").arg(row)));
    kelvane::Kelvane k;
    k.setFileName(dir.filePath(QStringLiteral("tables.csv")));
    for (auto _ : state) {
        if (const int32_t code = k.ExportTables(); code != 0) {
            state.SkipWithError(("result code " + std::to_string(code)).c_str());
            break;
        }
    }
    state.counters["rows"] = rows;
}
// Three fields a row; then sixteen, where the rows outweigh what every export does besides
// (the register's own tables, the file written whole).
BENCHMARK(BM_ExportPresetTable)
    ->ArgNames({"rows", "fields"})
    ->Args({400, 3})
    ->Args({1600, 3})
    ->Args({400, 16})
    ->Args({1600, 16})
    ->Unit(benchmark::kMillisecond);

} // namespace

#include "bench/core_app_main.h"
