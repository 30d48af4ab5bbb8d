// Start-up cost of the test program: creating the main window with every page that exists,
// shown offscreen, then closing it; and the resident memory once it stands.
#include "common/lang_utils.h"
#include "platform/emulator/emulator_control.h"
#include "tester/app/startup.h"
#include "tester/settings_persistence.h"

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

// Resident set size of this process in KiB, from /proc (0 where there is none).
double residentKiB()
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : f.readAll().split('\n'))
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toDouble();
    return 0;
}

void BM_MainWindowStartup(benchmark::State& state)
{
    QTemporaryDir dir;
    settings::ScopedParamsFile params(dir.filePath(QStringLiteral("params.ini")));
    resetGlobalLanguageStore(dir.path());
    emu::EmulatorControl::reset();
    emu::EmulatorControl::install();
    double rss = 0;
    for (auto _ : state) {
        std::unique_ptr<TfmMain> fmMain = CreateApplicationForms();
        fmMain->show();
        QApplication::processEvents();
        state.PauseTiming();
        rss = residentKiB();
        state.ResumeTiming();
        fmMain.reset();
    }
    state.counters["rss_kib"] = rss;
}
BENCHMARK(BM_MainWindowStartup)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
