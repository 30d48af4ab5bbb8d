/*
 * Helpers for the register listings: a monospace font, a heading block in the memo, and an abort
 * carrying the driver's error. ListingRunner runs a listing callback inside an operation bracket;
 * its stop flag is set by stop(), by a close of the page's window or by the runner's destructor,
 * and is read by checkStop between registers.
 */
#include "tester/pages/service/fmu_register_listing.h"

#include "common/lang_utils.h"
#include "common/util.h"
#include "tester/guard.h"
#include "tester/page_helpers.h"
#include "tester/pages.h"

#include <QCoreApplication>
#include <QEvent>
#include <QPlainTextEdit>
#include <QPushButton>

namespace fmuRegisterListing {

QFont listingFont()
{
    QFont font(QStringLiteral("Courier New"));
    font.setStyleHint(QFont::Monospace);
    return font;
}

void AddCaption(QPlainTextEdit* memo, const QString& heading)
{
    memoAdd(memo, QString());
    memoAdd(memo, heading);
    memoAdd(memo, QStringLiteral(" ") + QString(54, QLatin1Char('-')));
}

void AbortWithError(int32_t code, const QString& description)
{
    throw ListingAbort(FormatRes(GetRes("<Прервано в результате ошибки: %d %s>"),
                                 {QString::number(code), description}));
}

// Sets the stop flag when the watched window is closed.
class ListingRunner::CloseWatcher : public QObject {
public:
    CloseWatcher(QWidget* window, bool& stopFlag) : window_(window), stopFlag_(stopFlag)
    {
        if (window_)
            window_->installEventFilter(this);
    }
    ~CloseWatcher() override
    {
        if (window_)
            window_->removeEventFilter(this);
    }
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // Only a Close of the watched window counts; returning false lets the event go on, so the
        // window still closes.
        if (watched == window_ && event->type() == QEvent::Close)
            stopFlag_ = true;
        return false;
    }

private:
    // A QPointer turns null if the window is destroyed first, so the destructor then skips
    // removing the filter.
    QPointer<QWidget> window_;
    bool& stopFlag_;
};

ListingRunner::~ListingRunner() { stopFlag_ = true; }

// While a listing runs, pending clicks and the close event are handled only here, which is how the
// stop flag can change mid-listing.
void ListingRunner::processMessages() { QCoreApplication::processEvents(); }

void ListingRunner::checkStop() const
{
    if (stopFlag_)
        throw ListingAbort(GetRes("<Прервано пользователем>"));
}

void ListingRunner::run(const std::function<void()>& listing)
{
    // A second start, for example a click handled inside processMessages, is ignored.
    if (running_)
        return;
    // Destroyed after the bracket, so the stop button ends disabled.
    struct StopOff {
        ListingRunner* r;
        ~StopOff()
        {
            r->running_ = false;
            if (r->btnStop_)
                r->btnStop_->setEnabled(false);
        }
    } stopOff{this};
    // Set only once stopOff exists, so any exit, an exception included, clears it again.
    running_ = true;
    OperationScope scope(page_);
    CloseWatcher watcher(page_->window(), stopFlag_);
    // Expects attach to have given the stop button before the first run.
    btnStop_->setEnabled(true);
    // Cleared after the watcher is installed, so a stop left over from the previous run does not
    // end this one at once.
    stopFlag_ = false;
    try {
        listing();
        memoToTop(memo_);
    } catch (const SilentAbort& e) {
        memoAdd(memo_, QString::fromUtf8(e.what()));
    }
}

} // namespace fmuRegisterListing
