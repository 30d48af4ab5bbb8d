// The event bus: messages of a channel reach its subscribers on the main thread in the order
// published, also from another thread; a destroyed receiver gets nothing.
#include "common/event_bus.h"

#include <QCoreApplication>
#include <QThread>

#include <gtest/gtest.h>

#include <memory>
#include <thread>

TEST(EventBusTest, DeliversInOrderOnTheMainThreadOnlyToTheChannel)
{
    QObject receiver;
    QStringList got;
    bool onMain = true;
    EventBus::instance().subscribe("ReadEvent", &receiver, [&](const QString& text) {
        got << text;
        onMain = onMain && QThread::currentThread() == QCoreApplication::instance()->thread();
    });
    std::thread worker([] {
        for (int i = 1; i <= 100; ++i)
            EventBus::instance().publish("ReadEvent", QString::number(i));
        EventBus::instance().publish("Other", "x");
    });
    worker.join();
    EXPECT_TRUE(got.isEmpty()); // never delivered on the publishing thread
    QCoreApplication::processEvents();
    QStringList expected;
    for (int i = 1; i <= 100; ++i)
        expected << QString::number(i);
    EXPECT_EQ(got, expected);
    EXPECT_TRUE(onMain);
    EventBus::instance().unsubscribe(&receiver);
    EventBus::instance().publish("ReadEvent", "after");
    QCoreApplication::processEvents();
    EXPECT_EQ(got.size(), 100);
}

TEST(EventBusTest, ADestroyedReceiverGetsNothing)
{
    int calls = 0;
    auto receiver = std::make_unique<QObject>();
    EventBus::instance().subscribe("ReadEvent", receiver.get(), [&](const QString&) { ++calls; });
    EventBus::instance().publish("ReadEvent", "1");
    receiver.reset();
    QCoreApplication::processEvents();
    EXPECT_EQ(calls, 0);
}
