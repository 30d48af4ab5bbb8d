#pragma once
// What the two register listings share: the end of a listing with its own last line, and the run
// of a listing on the main thread with a stop button.

#include "tester/page_helpers.h"
#include "common/errors.h"

#include <QByteArray>
#include <QFont>
#include <QPointer>
#include <QString>

#include <cstdint>
#include <functional>

class QPlainTextEdit;
class QPushButton;
class TPage;

namespace fmuRegisterListing {

using ::ListingAbort;

// The memo font of the listings: Courier New.
QFont listingFont();

// The heading of a listing: an empty line, the heading, a blank and 54 "-".
void AddCaption(QPlainTextEdit* memo, const QString& heading);

// "<Прервано в результате ошибки: %d %s>" with the driver's code and description.
[[noreturn]] void AbortWithError(int32_t code, const QString& description);

// Runs one listing of a page: buttons off (the bracket), only the stop button on, the stop flag
// cleared; a silent abort appends its message as the memo's last line, anything else passes on;
// afterwards the buttons come back and the stop button is off again. A listing that ran to its
// end leaves the caret at the start. A second start while a listing runs does nothing; closing
// the window that holds the page stops the listing.
class ListingRunner {
public:
    explicit ListingRunner(TPage* page) : page_(page) {}
    ~ListingRunner();
    ListingRunner(const ListingRunner&) = delete;
    ListingRunner& operator=(const ListingRunner&) = delete;

    // The page's memo and stop button, once they exist.
    void attach(QPlainTextEdit* memo, QPushButton* btnStop)
    {
        memo_ = memo;
        btnStop_ = btnStop;
    }

    void run(const std::function<void()>& listing);
    void stop() { stopFlag_ = true; }
    bool running() const { return running_; }
    // Processes pending window messages (after every register).
    static void processMessages();
    // Ends the listing with "<Прервано пользователем>" when the stop flag is set.
    void checkStop() const;

private:
    class CloseWatcher;
    TPage* page_;
    QPlainTextEdit* memo_ = nullptr;
    QPushButton* btnStop_ = nullptr;
    bool stopFlag_ = false;
    bool running_ = false;
};

} // namespace fmuRegisterListing
