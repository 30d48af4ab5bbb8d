#include "tester/long_run.h"

#include "common/dialogs.h"
#include "common/guard.h"
#include "common/input_gate.h"
#include "common/util.h"
#include "tester/page_helpers.h"
#include "tester/pages.h"

#include <QAbstractTextDocumentLayout>
#include <QEvent>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTextDocument>

#include <initializer_list>
#include <vector>

namespace {
// The run on the main thread, if any.
const LongRun* activeRun = nullptr;

// The run's memo follows its text at the run's pace: between two processings of the window
// messages its layout tells the view nothing, since a shown view would measure its last lines
// and ask for a repaint on every line added; at each processing, and at the end, the view is
// told once.
class MemoPace {
public:
    explicit MemoPace(QPlainTextEdit* memo) : layout_(memo ? memo->document()->documentLayout() : nullptr)
    {
        // Whatever processes the window's messages during the run (its steps, the calls of the
        // register, the waits) lets the view follow the text then.
        inputgate::SetProcessingHooks([this] { release(); }, [this] { hold(); });
        hold();
    }
    ~MemoPace()
    {
        inputgate::SetProcessingHooks({}, {});
        release();
    }
    MemoPace(const MemoPace&) = delete;
    MemoPace& operator=(const MemoPace&) = delete;

    void hold()
    {
        if (layout_)
            layout_->blockSignals(true);
    }
    void release()
    {
        if (!layout_ || !layout_->signalsBlocked())
            return;
        layout_->blockSignals(false);
        emit layout_->documentSizeChanged(layout_->documentSize());
        emit layout_->update();
    }

private:
    QPointer<QAbstractTextDocumentLayout> layout_;
};
} // namespace

// Stops the run when one of the watched widgets is closed.
class LongRun::CloseWatcher : public QObject {
public:
    CloseWatcher(std::initializer_list<QWidget*> widgets, LongRun& run) : run_(run)
    {
        for (QWidget* w : widgets) {
            watched_.push_back(w);
            w->installEventFilter(this);
        }
    }
    ~CloseWatcher() override
    {
        for (const QPointer<QWidget>& w : watched_)
            if (w)
                w->removeEventFilter(this);
    }
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Close)
            run_.stop();
        return false;
    }

private:
    std::vector<QPointer<QWidget>> watched_;
    LongRun& run_;
};

// Turns the stop button off again when anything turns it on while no run is on.
class LongRun::StopButtonGuard : public QObject {
public:
    StopButtonGuard(QPushButton* button, const LongRun& run) : QObject(button), run_(run)
    {
        button->installEventFilter(this);
    }
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        auto* button = static_cast<QPushButton*>(watched);
        if (event->type() == QEvent::EnabledChange && button->isEnabled() && !run_.running())
            button->setEnabled(false);
        return false;
    }

private:
    const LongRun& run_;
};

LongRun::~LongRun() { delete guard_; }

void LongRun::setStyle(const Style& style)
{
    style_ = style;
    delete guard_;
    if (style_.stopButtonOffAfter && style_.stopButton) {
        style_.stopButton->setEnabled(false);
        guard_ = new StopButtonGuard(style_.stopButton, *this);
    }
}

bool LongRun::anyRunning() { return activeRun != nullptr; }

void LongRun::stop()
{
    stopFlag_ = true;
    if (running_ && style_.stopButton)
        style_.stopButton->setEnabled(false);
}

void LongRun::processEvents() { inputgate::ProcessEvents(); }

void LongRun::setClock(Clock clock)
{
    SetSteadyClock(clock);
    inputgate::SetClock(std::move(clock));
}

void LongRun::checkStop() const
{
    if (stopFlag_)
        throw ListingAbort(R("<Прервано пользователем>"));
}

void LongRun::step() const
{
    processEvents();
    checkStop();
}

QString BusyText(const QWidget* page, const QPushButton* stopButton)
{
    const QString caption = page ? page->windowTitle() : QString();
    QString text = FormatRes(R("Выполняется операция на странице \"%s\". Новая операция не начата: "), {caption});
    if (stopButton && stopButton->isEnabled())
        return text + FormatRes(R("остановите ее кнопкой \"%s\" или дождитесь ее окончания."),
                                {stopButton->text().remove(QLatin1Char('&'))});
    return text + R("дождитесь ее окончания.");
}

namespace {
struct WorkerRun {
    QPointer<const QWidget> page;
    QPointer<const QPushButton> stopButton;
};
std::vector<WorkerRun> workerRuns;
} // namespace

void WorkerRunStarted(const QWidget* page, const QPushButton* stopButton)
{
    WorkerRunEnded(page);
    workerRuns.push_back({page, stopButton});
}

void WorkerRunEnded(const QWidget* page)
{
    std::erase_if(workerRuns, [page](const WorkerRun& r) { return !r.page || r.page == page; });
}

QString RunningOperationText()
{
    if (activeRun)
        return activeRun->busyText();
    for (const WorkerRun& r : workerRuns)
        if (r.page)
            return BusyText(r.page, r.stopButton);
    return {};
}

QString LongRun::busyText() const
{
    // The stop button is on during the run itself.
    return BusyText(page_, style_.stopButton);
}

bool LongRun::run(const std::function<void()>& body)
{
    if (activeRun) {
        // Never silent: a start that does nothing would look like a run that found nothing.
        dialogs::warning(activeRun->busyText(), page_);
        return false;
    }
    // Destroyed after the bracket, so that the stop button ends as the style says.
    struct End {
        LongRun* run;
        ~End()
        {
            activeRun = nullptr;
            run->running_ = false;
            if (run->style_.stopButtonOffAfter && run->style_.stopButton)
                run->style_.stopButton->setEnabled(false);
        }
    } end{this};
    activeRun = this;
    running_ = true;
    OperationScope scope(page_);
    CloseWatcher watcher({page_, page_->window()}, *this);
    // The stop button is the one input the run takes.
    const inputgate::AllowInput stopInput(style_.stopButton);
    if (style_.stopButton)
        style_.stopButton->setEnabled(true);
    stopFlag_ = false;
    try {
        {
            MemoPace pace(style_.memo);
            body();
        }
        if (style_.memo)
            memoToTop(style_.memo);
    } catch (const SilentAbort& e) {
        if (style_.memo)
            memoAdd(style_.memo, QString::fromUtf8(e.what()));
    }
    return true;
}
