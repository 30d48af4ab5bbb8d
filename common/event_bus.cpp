#include "common/event_bus.h"

#include "common/sanitizer_hooks.h"

#include <QCoreApplication>
#include <QThread>

#include <algorithm>

EventBus& EventBus::instance()
{
    static EventBus* bus = [] {
        auto* b = new EventBus; // lives as long as the program
        if (QCoreApplication* app = QCoreApplication::instance())
            b->moveToThread(app->thread());
        return b;
    }();
    return *bus;
}

void EventBus::subscribe(const QString& channel, QObject* receiver, Handler handler)
{
    subscribers_.push_back({channel, receiver, std::move(handler)});
}

void EventBus::unsubscribe(QObject* receiver)
{
    std::erase_if(subscribers_, [receiver](const Subscriber& s) { return s.receiver == receiver || !s.receiver; });
}

void EventBus::publish(const QString& channel, const QString& text)
{
    // Workers publish their progress from their own threads: the texts made before the post are
    // the receiver's after it.
    sanitizerRelease(this);
    [[maybe_unused]] const HiddenQueuePost post;
    QMetaObject::invokeMethod(
        this,
        [this, channel, text] {
            sanitizerAcquire(this);
            deliver(channel, text);
        },
        Qt::QueuedConnection);
}

void EventBus::deliver(const QString& channel, const QString& text)
{
    std::erase_if(subscribers_, [](const Subscriber& s) { return !s.receiver; });
    // A handler may subscribe or unsubscribe: walk a copy.
    const std::vector<Subscriber> current = subscribers_;
    for (const Subscriber& s : current)
        if (s.channel == channel && s.receiver)
            s.handler(text);
}
