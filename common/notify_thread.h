#pragma once
// The worker thread of both programs: runs one handler once on its own thread.

#include <QThread>

#include <exception>
#include <functional>

class TNotifyThread : public QThread {
    Q_OBJECT
public:
    using Handler = std::function<void(TNotifyThread* sender)>;

    // Created not started; start() runs the handler once. The creator owns the object.
    explicit TNotifyThread(Handler onExecute = {}, QObject* parent = nullptr);
    // A running thread is asked to stop (requestInterruption) and waited for.
    ~TNotifyThread() override;

    void setOnExecute(Handler handler) { onExecute_ = std::move(handler); }
    // Called on the thread that owns this object (the main thread) after the handler has
    // returned, through a queued connection to finished(); not called when the object is
    // destroyed first.
    void setOnTerminate(Handler handler) { onTerminate_ = std::move(handler); }

    // What the handler threw, kept silently; null when it returned normally. Read it after the
    // thread has finished.
    std::exception_ptr fatalException() const;

protected:
    void run() override;

private:
    Handler onExecute_;
    Handler onTerminate_;
    std::exception_ptr fatalException_;
};
