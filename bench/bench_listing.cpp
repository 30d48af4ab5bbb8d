// The register listings of the test program (full status, money registers, operation
// registers), each run on its page alone in a main window on the offscreen platform: once with
// the window shown (painted while the listing runs) and once hidden, in the same run. The shown
// listing should cost at most 1.5 times the hidden one: the window is kept alive at a bounded
// pace, not after every driver call.
#include "common/lang_utils.h"
#include "driver/untdriver.h"
#include "platform/emulator/emulator_control.h"
#include "tester/app/group_table.h"
#include "tester/main_window.h"
#include "tester/page_helpers.h"
#include "tester/pages/service/fmu_cash_totalizer.h"
#include "tester/pages/service/fmu_work_totalizer.h"
#include "tester/pages/status-print/fmu_full_status.h"
#include "tester/settings_persistence.h"
#include "tester/tabbed_page.h"

#include <QApplication>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

// The page of the class alone in a main window, its group selected; the window shown or not.
template <class Page>
class PageWindow {
public:
    explicit PageWindow(bool shown) : params_(dir_.filePath(QStringLiteral("params.ini")))
    {
        resetGlobalLanguageStore(dir_.path());
        emu::EmulatorControl::reset();
        emu::EmulatorControl::install();
        const QString name = pageClass<Page>().name;
        window_ =
            std::make_unique<TfmMain>(GroupTable([&name](const TGroupLine& line) { return line.cls.name == name; }));
        const TPagePlace place = FindPage(name);
        window_->ListBox->setCurrentRow(place.group);
        page_ = qobject_cast<Page*>(window_->GroupPage(place.group)->SubPage(0));
        if (shown) {
            window_->show();
            QApplication::processEvents();
        }
    }
    ~PageWindow()
    {
        window_.reset();
        FreeDriver();
        resetGlobalLanguageStore();
    }

    Page* page() const { return page_; }

private:
    QTemporaryDir dir_;
    settings::ScopedParamsFile params_;
    std::unique_ptr<TfmMain> window_;
    Page* page_ = nullptr;
};

// Presses the listing's button once per iteration; the listing must end with its last line
// (not with an end line of a stopped or failed run).
template <class Page>
void runListing(benchmark::State& state, QPushButton* Page::*button)
{
    const bool shown = state.range(0) != 0;
    PageWindow<Page> w(shown);
    Page* p = w.page();
    if (!p) {
        state.SkipWithError("the page is not in the group table");
        return;
    }
    int lines = 0;
    for (auto _ : state) {
        (p->*button)->click();
        state.PauseTiming();
        QApplication::processEvents(); // what the listing left to paint, before the next one
        const QStringList memo = memoLines(p->Memo);
        lines = int(memo.size());
        emu::EmulatorControl::clearJournal();
        const bool ended = !memo.isEmpty() && !memo.last().startsWith(QLatin1Char('<'));
        state.ResumeTiming();
        if (!ended) {
            state.SkipWithError("the listing did not run to its end");
            break;
        }
    }
    state.counters["lines"] = lines;
    state.SetLabel(shown ? "shown" : "hidden");
}

void BM_FullStatusListing(benchmark::State& state)
{
    runListing<TfmFullStatus>(state, &TfmFullStatus::btnFullEcrStatus);
}
BENCHMARK(BM_FullStatusListing)->ArgName("shown")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_CashRegistersListing(benchmark::State& state)
{
    runListing<TfmCashTotalizer>(state, &TfmCashTotalizer::btnReadAll);
}
BENCHMARK(BM_CashRegistersListing)->ArgName("shown")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_OperationRegistersListing(benchmark::State& state)
{
    runListing<TfmWorkTotalizer>(state, &TfmWorkTotalizer::btnReadAll);
}
BENCHMARK(BM_OperationRegistersListing)->ArgName("shown")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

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
