// The worker thread: one run of its handler, waiting destruction, kept exceptions.
#include "common/errors.h"
#include "common/notify_thread.h"

#include <QCoreApplication>
#include <QDeadlineTimer>

#include <gtest/gtest.h>

#include <atomic>
#include <memory>

namespace {

// Processes events until the condition holds or five seconds pass.
template <typename Pred>
bool processEventsUntil(Pred pred)
{
    QDeadlineTimer deadline(5000);
    while (!pred() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    return pred();
}

TEST(NotifyThread, CreatedNotStartedAndWithoutHandlerEndsAtOnce)
{
    TNotifyThread thread;
    EXPECT_FALSE(thread.isRunning());
    EXPECT_FALSE(thread.isFinished());
    thread.start();
    ASSERT_TRUE(thread.wait(QDeadlineTimer(5000)));
    EXPECT_TRUE(thread.isFinished());
    EXPECT_FALSE(thread.fatalException());
}

TEST(NotifyThread, RunsTheHandlerOnceOnItsOwnThreadWithItselfAsSender)
{
    std::atomic<int> runs{0};
    std::atomic<TNotifyThread*> sender{nullptr};
    std::atomic<QThread*> ranOn{nullptr};
    TNotifyThread thread([&](TNotifyThread* s) {
        ++runs;
        sender = s;
        ranOn = QThread::currentThread();
    });
    thread.start();
    ASSERT_TRUE(thread.wait(QDeadlineTimer(5000)));
    EXPECT_EQ(runs.load(), 1);
    EXPECT_EQ(sender.load(), &thread);
    EXPECT_EQ(ranOn.load(), &thread);
}

TEST(NotifyThread, DestructionWaitsForARunningHandler)
{
    std::atomic<bool> started{false}, done{false};
    auto thread = std::make_unique<TNotifyThread>([&](TNotifyThread* self) {
        started = true;
        // Runs until its owner lets it go; the destructor asks it to stop.
        while (!self->isInterruptionRequested())
            QThread::msleep(1);
        done = true;
    });
    thread->start();
    QDeadlineTimer deadline(5000);
    while (!started && !deadline.hasExpired())
        QThread::yieldCurrentThread();
    ASSERT_TRUE(started.load());
    EXPECT_FALSE(done.load());
    thread.reset();
    EXPECT_TRUE(done.load());
}

TEST(NotifyThread, AThrowingHandlerKeepsItsException)
{
    TNotifyThread thread([](TNotifyThread*) { throw UserError(QStringLiteral("сбой")); });
    thread.start();
    ASSERT_TRUE(thread.wait(QDeadlineTimer(5000)));
    ASSERT_TRUE(thread.fatalException());
    try {
        std::rethrow_exception(thread.fatalException());
    } catch (const UserError& e) {
        EXPECT_EQ(e.message(), QStringLiteral("сбой"));
    }

    TNotifyThread other([](TNotifyThread*) { throw 42; });
    other.start();
    ASSERT_TRUE(other.wait(QDeadlineTimer(5000)));
    EXPECT_TRUE(other.fatalException());
}

TEST(NotifyThread, EndIsReportedOnTheOwningThread)
{
    QThread* const mainThread = QThread::currentThread();
    std::atomic<bool> handlerDone{false};
    QThread* reportedOn = nullptr;
    TNotifyThread* reportedSender = nullptr;
    bool handlerWasDone = false;
    TNotifyThread thread([&](TNotifyThread*) { handlerDone = true; });
    thread.setOnTerminate([&](TNotifyThread* sender) {
        reportedOn = QThread::currentThread();
        reportedSender = sender;
        handlerWasDone = handlerDone;
    });
    thread.start();
    ASSERT_TRUE(processEventsUntil([&] { return reportedSender != nullptr; }));
    EXPECT_EQ(reportedOn, mainThread);
    EXPECT_EQ(reportedSender, &thread);
    EXPECT_TRUE(handlerWasDone);
}

TEST(NotifyThread, DestroyedBeforeTheReportArrivesReportsNothing)
{
    bool reported = false;
    {
        TNotifyThread thread([](TNotifyThread*) {});
        thread.setOnTerminate([&](TNotifyThread*) { reported = true; });
        thread.start();
        ASSERT_TRUE(thread.wait(QDeadlineTimer(5000)));
    }
    QCoreApplication::processEvents();
    EXPECT_FALSE(reported);
}

} // namespace
