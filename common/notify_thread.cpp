#include "common/notify_thread.h"

TNotifyThread::TNotifyThread(Handler onExecute, QObject* parent)
    : QThread(parent), onExecute_(std::move(onExecute))
{
    // The context object lives on the creating thread, so the call is queued there.
    connect(this, &QThread::finished, this, [this] {
        if (onTerminate_)
            onTerminate_(this);
    });
}

TNotifyThread::~TNotifyThread()
{
    requestInterruption();
    wait();
}

void TNotifyThread::run()
{
    fatalException_ = nullptr;
    if (!onExecute_)
        return;
    try {
        onExecute_(this);
    } catch (...) {
        fatalException_ = std::current_exception();
    }
}
