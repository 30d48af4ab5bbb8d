// The worker thread: one run of its handler, waiting destruction, kept exceptions.
#include "common/errors.h"
#include "common/notify_thread.h"
#include "tests/support/event_wait.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

#include <atomic>
#include <memory>

namespace {

using testsupport::processEventsUntil;

// A thread built without a handler still runs when started: wait() returns true, the thread
// reports finished, and no exception is kept.
TEST(NotifyThread, CreatedNotStartedAndWithoutHandlerEndsAtOnce)
{
    TNotifyThread thread;
    EXPECT_FALSE(thread.isRunning());
    EXPECT_FALSE(thread.isFinished());
    thread.start();
    ASSERT_TRUE(thread.wait());
    EXPECT_TRUE(thread.isFinished());
    EXPECT_FALSE(thread.fatalException());
}

TEST(NotifyThread, RunsTheHandlerOnceOnItsOwnThreadWithItselfAsSender)
{
    // These are atomics because the handler writes them on the worker thread and the test reads
    // them after wait().
    std::atomic<int> runs{0};
    std::atomic<TNotifyThread*> sender{nullptr};
    std::atomic<QThread*> ranOn{nullptr};
    TNotifyThread thread([&](TNotifyThread* s) {
        ++runs;
        sender = s;
        ranOn = QThread::currentThread();
    });
    thread.start();
    ASSERT_TRUE(thread.wait());
    EXPECT_EQ(runs.load(), 1);
    EXPECT_EQ(sender.load(), &thread);
    // Comparing the current thread with &thread shows that the handler runs inside the
    // TNotifyThread object's own run, not on the caller's thread.
    EXPECT_EQ(ranOn.load(), &thread);
}

TEST(NotifyThread, DestructionWaitsForARunningHandler)
{
    std::atomic<bool> started{false}, done{false};
    auto thread = std::make_unique<TNotifyThread>([&](TNotifyThread* self) {
        started = true;
        // Runs until its owner lets it go; the destructor asks it to stop.
        while (!self->isInterruptionRequested())
            QThread::yieldCurrentThread();
        done = true;
    });
    thread->start();
    // Spinning until the handler has started makes reset() meet a handler that is inside its loop;
    // without it, destruction could come before the handler even began.
    while (!started)
        QThread::yieldCurrentThread();
    EXPECT_FALSE(done.load());
    // reset() runs the destructor, which must request interruption and then wait. If done is true
    // right after it, the handler had finished before the destructor returned.
    thread.reset();
    EXPECT_TRUE(done.load());
}

// The handler's exception is caught on the worker and kept as an exception_ptr, so rethrowing it
// gives back the same UserError and message.
TEST(NotifyThread, AThrowingHandlerKeepsItsException)
{
    TNotifyThread thread([](TNotifyThread*) { throw UserError(QStringLiteral("сбой")); });
    thread.start();
    ASSERT_TRUE(thread.wait());
    ASSERT_TRUE(thread.fatalException());
    try {
        std::rethrow_exception(thread.fatalException());
    } catch (const UserError& e) {
        EXPECT_EQ(e.message(), QStringLiteral("сбой"));
    }

    // An exception of any type is kept, here a plain int, not only those derived from
    // std::exception.
    TNotifyThread other([](TNotifyThread*) { throw 42; });
    other.start();
    ASSERT_TRUE(other.wait());
    EXPECT_TRUE(other.fatalException());
}

TEST(NotifyThread, EndIsReportedOnTheOwningThread)
{
    QThread* const mainThread = QThread::currentThread();
    std::atomic<bool> handlerDone{false};
    // These are plain variables because the end callback runs on this main thread, as the test
    // itself checks.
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
    // The end report arrives as an event on the owning thread, so the event loop has to be pumped
    // until the callback has run.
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
        ASSERT_TRUE(thread.wait());
    }
    // Queued events are delivered only after the thread is destroyed; the callback must not fire
    // for an object that no longer exists.
    QCoreApplication::processEvents();
    EXPECT_FALSE(reported);
}

} // namespace
