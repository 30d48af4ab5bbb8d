#pragma once
// The program's publish/subscribe bus: named channels carrying text messages. A message may be
// published from any thread; it is delivered on the main thread, to the subscribers of its
// channel, in the order it was published (messages of one thread keep their order, and they
// arrive before anything that thread queues on the main thread after them).
//
//     EventBus::instance().subscribe("ReadEvent", page, [page](const QString& text) { ... });
//     EventBus::instance().publish("ReadEvent", QString::number(n));   // from a worker

#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>
#include <vector>

class EventBus : public QObject {
    Q_OBJECT
public:
    using Handler = std::function<void(const QString& text)>;

    // The bus of the application, living on the main thread.
    static EventBus& instance();

    // The receiver's handler gets the channel's messages until unsubscribe or until the
    // receiver is destroyed. Main thread only.
    void subscribe(const QString& channel, QObject* receiver, Handler handler);
    void unsubscribe(QObject* receiver);

    // Any thread; never waits for the main thread.
    void publish(const QString& channel, const QString& text);

private:
    EventBus() = default;
    void deliver(const QString& channel, const QString& text);

    struct Subscriber {
        QString channel;
        QPointer<QObject> receiver;
        Handler handler;
    };
    std::vector<Subscriber> subscribers_;
};
