// Start-up cost of the test program, on the offscreen platform:
// - BM_MainWindowStartup: creating the main window with every page that exists, shown, then
//   closing it; and the resident memory once it stands.
// - BM_PageConstruction: what one page adds to the main window's creation: the window with every
//   page less the window with none, divided by the number of pages (manual time, per page).
// - BM_ProcessMainWindow beside BM_ProcessBareWindow (real time): the whole process, from its
//   start to its main window shown and painted to its exit, against a process that shows a bare
//   Qt window of the same size. Both are this program started again in a child mode (see
//   childMain), so they load the same libraries; the child with the main window starts as the
//   test program does.
#include "common/lang_utils.h"
#include "common/qt_translations.h"
#include "platform/emulator/emulator_control.h"
#include "tester/app/group_table.h"
#include "tester/app/startup.h"
#include "tester/settings_persistence.h"

#include <QApplication>
#include <QFile>
#include <QPointer>
#include <QProcess>
#include <QSize>
#include <QTemporaryDir>
#include <QTextStream>

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstring>
#include <memory>
#include <optional>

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

// A settings file, a language folder and the emulated register of a benchmark's own.
struct Environment {
    QTemporaryDir dir;
    settings::ScopedParamsFile params{dir.filePath(QStringLiteral("params.ini"))};
    Environment()
    {
        resetGlobalLanguageStore(dir.path());
        emu::EmulatorControl::reset();
        emu::EmulatorControl::install();
    }
    ~Environment() { resetGlobalLanguageStore(); }
};

void BM_MainWindowStartup(benchmark::State& state)
{
    Environment env;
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

void BM_PageConstruction(benchmark::State& state)
{
    using Clock = std::chrono::steady_clock;
    Environment env;
    const TPageGroupTable none = GroupTable([](const TGroupLine&) { return false; });
    const TPageGroupTable all = GroupTable();
    const auto pages = double(GroupLines().size());
    for (auto _ : state) {
        const auto t0 = Clock::now();
        auto bare = std::make_unique<TfmMain>(none);
        const auto t1 = Clock::now();
        bare.reset();
        const auto t2 = Clock::now();
        auto full = std::make_unique<TfmMain>(all);
        const auto t3 = Clock::now();
        full.reset();
        const std::chrono::duration<double> added = (t3 - t2) - (t1 - t0);
        state.SetIterationTime(added.count() / pages);
    }
    state.counters["pages"] = pages;
}
BENCHMARK(BM_PageConstruction)->UseManualTime()->Unit(benchmark::kMicrosecond);

// ---- The whole process ----

const char* const kChildMain = "--startup-child-main";
const char* const kChildBare = "--startup-child-bare";

// Quits the application once the widget has been painted (after the paint, so that the whole
// window's painting is counted).
class QuitWhenPainted : public QObject {
public:
    explicit QuitWhenPainted(QWidget* w) { w->installEventFilter(this); }
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint && !quitting_) {
            quitting_ = true;
            QMetaObject::invokeMethod(qApp, &QCoreApplication::quit, Qt::QueuedConnection);
        }
        return false;
    }

private:
    bool quitting_ = false;
};

// A child process: the test program's start (its main window shown, painted, then closed, its
// settings saved) with its settings in `folder`, printing the window's size; or a bare window of
// the given size, shown, painted and closed.
int childMain(int argc, char** argv)
{
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.value(1) == QLatin1String(kChildBare)) {
        QWidget window;
        window.resize(args.value(2).toInt(), args.value(3).toInt());
        QuitWhenPainted quit(&window);
        window.show();
        return app.exec();
    }
    settings::ScopedParamsFile params(args.value(2) + QStringLiteral("/params.ini"));
    resetGlobalLanguageStore(args.value(2));
    InstallQtTranslations();
    emu::EmulatorControl::install();
    std::unique_ptr<TfmMain> fmMain = CreateApplicationForms();
    QuitWhenPainted quit(fmMain.get());
    fmMain->show();
    const int code = app.exec();
    QTextStream(stdout) << fmMain->width() << ' ' << fmMain->height() << Qt::endl;
    fmMain.reset();
    return code;
}

// Runs this program in a child mode; its standard output, or nothing when it failed.
std::optional<QByteArray> runChild(const QStringList& args)
{
    QProcess child;
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    child.start(QCoreApplication::applicationFilePath(), args);
    if (!child.waitForFinished(60000) || child.exitStatus() != QProcess::NormalExit || child.exitCode() != 0)
        return std::nullopt;
    return child.readAllStandardOutput();
}

QTemporaryDir& childFolder()
{
    static QTemporaryDir dir;
    return dir;
}

// The main window's size as the child shows it (one run, kept).
QSize mainWindowSize()
{
    static const QSize size = [] {
        const QList<QByteArray> wh = runChild({kChildMain, childFolder().path()}).value_or("").trimmed().split(' ');
        return wh.size() == 2 ? QSize(wh[0].toInt(), wh[1].toInt()) : QSize();
    }();
    return size;
}

void timeChild(benchmark::State& state, const QStringList& args)
{
    for (auto _ : state)
        if (!runChild(args)) {
            state.SkipWithError("the child process failed");
            break;
        }
}

void BM_ProcessMainWindow(benchmark::State& state)
{
    mainWindowSize(); // the settings file exists from now on, as on every start but the first
    timeChild(state, {kChildMain, childFolder().path()});
}
BENCHMARK(BM_ProcessMainWindow)->UseRealTime()->Unit(benchmark::kMillisecond);

void BM_ProcessBareWindow(benchmark::State& state)
{
    const QSize size = mainWindowSize();
    if (size.isEmpty()) {
        state.SkipWithError("the main window's size is not known");
        return;
    }
    timeChild(state, {kChildBare, QString::number(size.width()), QString::number(size.height())});
    state.SetLabel(QStringLiteral("%1x%2").arg(size.width()).arg(size.height()).toStdString());
}
BENCHMARK(BM_ProcessBareWindow)->UseRealTime()->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    if (argc > 1 && (std::strcmp(argv[1], kChildMain) == 0 || std::strcmp(argv[1], kChildBare) == 0))
        return childMain(argc, argv);
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
