// The long-run helper: the buttons during and after a run, the stop button and the stop flag,
// the end line in the memo, one run at a time, the window's closing, failures, and the pace at
// which a run shown on screen processes its window messages.

#include "tester/long_run.h"

#include "common/errors.h"
#include "common/guard.h"
#include "common/input_gate.h"
#include "tester/page_form.h"
#include "tester/page_helpers.h"
#include "tester/pages.h"
#include "tests/support/page_fixture.h"
#include "tests/support/queued_input.h"
#include "tests/support/scripted_dialogs.h"

#include <QApplication>
#include <QPlainTextEdit>
#include <QPushButton>

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>

using testsupport::ScriptedDialogs;

namespace {

// A page whose run writes `steps` lines, one step each, calling `atStep` before the n-th line.
class RunPage : public TPage {
public:
    explicit RunPage(QWidget* parent = nullptr, bool stopOffAfter = true) : TPage(parent)
    {
        PageForm f(this, "fmRun", "Прогон");
        Memo = f.listing("Memo");
        f.buttonRow([&] {
            btnRun = f.button("btnRun", "Пуск", {}, &RunPage::btnRunClick);
            btnStop = f.button("btnStop", "Прервать", {}, &RunPage::btnStopClick);
        });
        run.setStyle({Memo, btnStop, stopOffAfter});
    }

    void btnRunClick()
    {
        started = run.run([this] {
            memoClear(Memo);
            for (int n = 0; n < steps; ++n) {
                run.checkStop();
                if (atStep)
                    atStep(n);
                memoAdd(Memo, QString::number(n));
                run.processEvents();
            }
        });
    }
    void btnStopClick() { run.stop(); }

    QPlainTextEdit* Memo;
    QPushButton* btnRun;
    QPushButton* btnStop;
    LongRun run{this};
    int steps = 3;
    std::function<void(int)> atStep;
    bool started = false;
};

class LongRunTest : public ::testing::Test {
protected:
    void TearDown() override { LongRun::setClock({}); }

    // The page shown on a clock that moves on by the pace at each reading: the run processes the
    // window's messages at every step, where the user's queued input reaches it.
    void showLive(QWidget& window)
    {
        LongRun::setClock([now = std::chrono::steady_clock::time_point()]() mutable { return now += LongRun::kPace; });
        window.show();
        QApplication::processEvents();
    }

    ScriptedDialogs dialogs;
    RunPage page;
};

TEST_F(LongRunTest, OnlyTheStopButtonLivesDuringTheRunAndEveryButtonComesBack)
{
    EXPECT_FALSE(page.btnStop->isEnabled());
    memoAdd(page.Memo, "old");
    bool runDisabled = false, stopEnabled = false, running = false;
    page.atStep = [&](int) {
        runDisabled = !page.btnRun->isEnabled();
        stopEnabled = page.btnStop->isEnabled();
        running = page.run.running() && LongRun::anyRunning();
    };
    testsupport::NotifierRecorder recorder;
    page.btnRun->click();
    EXPECT_TRUE(page.started);
    EXPECT_TRUE(runDisabled);
    EXPECT_TRUE(stopEnabled);
    EXPECT_TRUE(running);
    EXPECT_EQ(memoLines(page.Memo), (QStringList{"0", "1", "2"}));
    EXPECT_EQ(page.Memo->textCursor().position(), 0);
    EXPECT_TRUE(page.btnRun->isEnabled());
    EXPECT_FALSE(page.btnStop->isEnabled());
    EXPECT_FALSE(page.run.running());
    EXPECT_FALSE(LongRun::anyRunning());
    EXPECT_EQ(recorder.changes, (std::vector<TChangeType>{ctStart, ctStop}));
}

TEST_F(LongRunTest, StopEndsTheRunWithItsLineAndTheNextRunStartsAfresh)
{
    showLive(page);
    page.steps = 5;
    page.atStep = [&](int n) {
        if (n == 2)
            testsupport::queueClick(page.btnStop);
    };
    page.btnRun->click();
    EXPECT_EQ(memoLines(page.Memo), (QStringList{"0", "1", "2", "<Прервано пользователем>"}));
    EXPECT_FALSE(page.btnStop->isEnabled());
    EXPECT_TRUE(page.btnRun->isEnabled());

    page.atStep = {};
    page.btnRun->click();
    EXPECT_EQ(memoLines(page.Memo).size(), 5);
}

// The page shown, on a clock of the test's own: a click of "Прервать" waits among the window
// messages while the run is within its pace, and stops the run at the first stop check after
// they are processed.
TEST_F(LongRunTest, TheStopButtonStopsARunShownOnScreenAtThePace)
{
    std::chrono::steady_clock::time_point now{};
    LongRun::setClock([&now] { return now; });
    page.steps = 6;
    page.show();
    QApplication::processEvents();
    page.atStep = [&](int n) {
        if (n == 1)
            testsupport::queueClick(page.btnStop);
        if (n == 2)
            now += LongRun::kPace / 3;
        if (n == 3)
            now += LongRun::kPace;
    };
    page.btnRun->click();
    LongRun::setClock({});
    EXPECT_EQ(memoLines(page.Memo), (QStringList{"0", "1", "2", "3", "<Прервано пользователем>"}));
    EXPECT_FALSE(page.btnStop->isEnabled());
    EXPECT_TRUE(page.btnRun->isEnabled());
}

TEST_F(LongRunTest, TheStopButtonCanComeBackWithTheOthers)
{
    RunPage other(nullptr, false);
    other.btnRun->click();
    EXPECT_TRUE(other.btnStop->isEnabled());
    EXPECT_TRUE(other.btnRun->isEnabled());
}

TEST_F(LongRunTest, AnotherHandlersBracketLeavesTheIdleStopButtonOff)
{
    {
        OperationScope scope(&page);
    }
    EXPECT_TRUE(page.btnRun->isEnabled());
    EXPECT_FALSE(page.btnStop->isEnabled());
    page.EnableButtons(true);
    EXPECT_FALSE(page.btnStop->isEnabled());
}

TEST_F(LongRunTest, NoRunStartsInsideAnother)
{
    RunPage other;
    bool sameStarted = true, otherStarted = true;
    page.atStep = [&](int n) {
        if (n != 1)
            return;
        page.btnRunClick();
        sameStarted = page.started;
        other.btnRunClick();
        otherStarted = other.started;
        page.started = true;
    };
    page.btnRun->click();
    EXPECT_FALSE(sameStarted);
    EXPECT_FALSE(otherStarted);
    EXPECT_TRUE(memoLines(other.Memo).isEmpty());
    EXPECT_EQ(memoLines(page.Memo), (QStringList{"0", "1", "2"}));
    // Each refused start says which run is on and how to end it.
    const QString busy = "Выполняется операция на странице \"Прогон\". Новая операция не начата: остановите ее "
                         "кнопкой \"Прервать\" или дождитесь ее окончания.";
    EXPECT_EQ(dialogs.texts(ScriptedDialogs::Kind::Warning), (QStringList{busy, busy}));
    other.btnRun->click();
    EXPECT_TRUE(other.started);
    EXPECT_EQ(dialogs.messageCount(), 2);

    // A run without a stop button is waited for.
    RunPage plain;
    plain.run.setStyle({plain.Memo, nullptr});
    plain.atStep = [&](int n) {
        if (n == 0)
            page.btnRunClick();
    };
    plain.btnRun->click();
    EXPECT_FALSE(page.started);
    EXPECT_EQ(dialogs.texts(ScriptedDialogs::Kind::Warning).last(),
              "Выполняется операция на странице \"Прогон\". Новая операция не начата: дождитесь ее окончания.");
}

TEST_F(LongRunTest, ClosingTheWindowStopsTheRun)
{
    QWidget window;
    auto* inner = new RunPage(&window);
    showLive(window);
    inner->steps = 5;
    // The user closes the window (its close button) during the run.
    inner->atStep = [&](int n) {
        if (n == 1)
            testsupport::queueClose(&window);
    };
    inner->btnRun->click();
    EXPECT_EQ(memoLines(inner->Memo), (QStringList{"0", "1", "<Прервано пользователем>"}));
}

TEST_F(LongRunTest, FailuresEndTheRun)
{
    // A failed read: its own end line.
    page.atStep = [](int n) {
        if (n == 1)
            AbortWithError(115, QStringLiteral("Нет связи"));
    };
    page.btnRun->click();
    EXPECT_EQ(memoLines(page.Memo), (QStringList{"0", "<Прервано в результате ошибки: 115 Нет связи>"}));

    // Any other exception goes to the guard's box; the buttons come back all the same.
    page.atStep = [](int n) {
        if (n == 1)
            throw UserError(QStringLiteral("Ошибка файла"));
    };
    page.btnRun->click();
    EXPECT_EQ(memoLines(page.Memo), QStringList{"0"});
    EXPECT_EQ(dialogs.texts(ScriptedDialogs::Kind::Error), QStringList{"Ошибка файла"});
    EXPECT_TRUE(page.btnRun->isEnabled());
    EXPECT_FALSE(page.btnStop->isEnabled());
    EXPECT_FALSE(LongRun::anyRunning());
}

TEST_F(LongRunTest, ARunWithoutMemoEndsSilently)
{
    page.run.setStyle({nullptr, page.btnStop});
    showLive(page);
    page.steps = 5;
    page.atStep = [&](int n) {
        if (n == 1)
            testsupport::queueClick(page.btnStop);
    };
    page.btnRun->click();
    EXPECT_EQ(memoLines(page.Memo), (QStringList{"0", "1"}));
    EXPECT_EQ(dialogs.shown().size(), 0);
}

// A run that has lasted a moment shows the busy pointer over its window and the arrow over its
// stop button; every way a run ends gives the window and the button back the pointers they had.
TEST_F(LongRunTest, ARunThatLastsShowsTheBusyPointerUntilItEnds)
{
    QWidget window;
    auto* inner = new RunPage(&window);
    // A pointer of the window's own, which it gets back.
    window.setCursor(Qt::CrossCursor);
    enum class End { Finished, Stopped, Aborted, Failed, Closed };
    const std::pair<End, const char*> ends[] = {{End::Finished, "run to its end"},
                                                {End::Stopped, "stopped"},
                                                {End::Aborted, "ended by the register's error"},
                                                {End::Failed, "ended by an error box"},
                                                {End::Closed, "its window closed"}};
    for (const auto& [end, name] : ends) {
        SCOPED_TRACE(name);
        showLive(window);
        inner->steps = 4;
        bool busyAtOnce = true;
        Qt::CursorShape windowDuring = Qt::CrossCursor;
        Qt::CursorShape stopDuring = Qt::CrossCursor;
        inner->atStep = [&, end = end](int n) {
            if (n == 0)
                busyAtOnce = window.cursor().shape() == Qt::WaitCursor;
            if (n != 1)
                return;
            // A step that lasts: the run waits, the window live.
            inputgate::Wait(2 * inputgate::kBusyAfter);
            windowDuring = window.cursor().shape();
            stopDuring = inner->btnStop->cursor().shape();
            switch (end) {
            case End::Stopped: testsupport::queueClick(inner->btnStop); break;
            case End::Aborted: AbortWithError(115, QStringLiteral("Нет связи"));
            case End::Failed: throw UserError(QStringLiteral("Ошибка файла"));
            case End::Closed: testsupport::queueClose(&window); break;
            case End::Finished: break;
            }
        };
        inner->btnRun->click();
        EXPECT_FALSE(busyAtOnce) << "the busy pointer before the run has lasted";
        EXPECT_EQ(windowDuring, Qt::WaitCursor);
        EXPECT_EQ(stopDuring, Qt::ArrowCursor);
        EXPECT_EQ(window.cursor().shape(), Qt::CrossCursor);
        EXPECT_FALSE(inner->btnStop->testAttribute(Qt::WA_SetCursor)) << "the stop button keeps an arrow of its own";
        EXPECT_FALSE(inner->testAttribute(Qt::WA_SetCursor));
        EXPECT_EQ(window.isVisible(), end != End::Closed);
    }
}

} // namespace
