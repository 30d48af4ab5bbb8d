/*
 * Repeats one status request on a worker thread and publishes its counts through atomics, which
 * the owner reads with counters() and turns into label texts with Info(). start joins the previous
 * run before zeroing the counts, writes the driver settings in one held step, takes the start time
 * and launches run(). finish() disconnects on the owner's thread once the run has ended. The print
 * test runs on the calling thread.
 */
#include "tester/pages/service/connection_test.h"

#include "common/format_settings.h"
#include "common/lang_utils.h"
#include "driver/busy_retry.h"
#include "driver/kelvane.h"

#include <QElapsedTimer>

#include <memory>

namespace fmuConnectionTest {

Request RequestChoice(bool checkFM, bool useShortStatus)
{
    // checkFM wins over useShortStatus: (true, true) gives FNStatus.
    if (checkFM)
        return Request::FNStatus;
    return useShortStatus ? Request::ShortStatus : Request::DeviceMetrics;
}

InfoTexts Info(const Counters& c)
{
    InfoTexts t;
    t.repCount = QString::number(c.repCount);
    t.errCount = QString::number(c.errCount);
    t.speed = QString::number(c.speed);
    // QString::number always writes '.', which is then swapped for the program's separator: 12.5
    // becomes "12.50", or "12,50" with a comma.
    t.errRate = QString::number(c.errRate, 'f', 2).replace(QLatin1Char('.'), formatSettings().decimalSeparator);
    t.timeLeft = QString::number(c.timeLeft / 1000);
    // No request counted yet (a timer tick before the first one ends): nothing to divide by.
    t.commandTime = QString::number(c.repCount > 0 ? c.timeLeft / c.repCount : 0);
    return t;
}

// Integer division truncates: 7 requests in 2000 ms give 3.
qint64 Speed(qint64 repCount, qint64 milliseconds) { return repCount * 1000 / milliseconds; }

double ErrRate(qint64 errCount, qint64 repCount) { return double(errCount) * 100.0 / double(repCount); }

Clock SteadyClock()
{
    auto timer = std::make_shared<QElapsedTimer>();
    timer->start();
    // The timer is shared, so every copy of the clock measures from the same start.
    return [timer] { return timer->elapsed(); };
}

PrintTestResult PrintTest(kelvane::Kelvane& driver, const Clock& clock)
{
    PrintTestResult result;
    driver.setStringForPrinting(GetRes("Строка для печати"));
    const qint64 t0 = clock();
    for (int line = 1; line <= 100; ++line) {
        // A printer still at an earlier print is waited out.
        if (const int32_t code = busyretry::CallWhilePrinting([&driver] { return driver.PrintString(); }); code != 0) {
            // Taken before the cut's answer replaces it.
            result.failedLine = line;
            result.failure = {code, driver.ResultCodeDescription(), driver.ECRInput(), driver.ECROutput()};
            break;
        }
    }
    // A printer that stayed busy takes no cut either: the test ends on its refusal.
    if (!busyretry::PrinterBusy(result.failure.code)) {
        driver.setCutType(true);
        driver.CutCheck();
    }
    // The time covers the printed lines and the cut, and is also taken after a failure.
    result.milliseconds = clock() - t0;
    return result;
}

} // namespace fmuConnectionTest

using namespace fmuConnectionTest;

ConnectionTestWorker::ConnectionTestWorker(QObject* parent, Clock clock) : DriverWorker(parent), clock_(std::move(clock))
{
}

ConnectionTestWorker::~ConnectionTestWorker() { shutdown(); }

void ConnectionTestWorker::start(kelvane::Kelvane& driver, bool checkFM, bool useShortStatus, bool stopOnError)
{
    joinPrevious();
    repCount_.store(0);
    errCount_.store(0);
    stopOnError_ = stopOnError;
    request_ = RequestChoice(checkFM, useShortStatus);
    step([&] {
        driver.setCheckFMConnection(checkFM);
        driver.setStatusCommand(useShortStatus ? 1 : 2);
    });
    startTime_ = clock_();
    launch(driver, [this] { run(); });
}

Counters ConnectionTestWorker::counters() const
{
    Counters c;
    c.repCount = repCount_.load();
    c.errCount = errCount_.load();
    c.resultCode = resultCode_.load();
    c.timeLeft = timeLeft_.load();
    c.speed = speed_.load();
    c.errRate = errRate_.load();
    return c;
}

void ConnectionTestWorker::run()
{
    while (!stopRequested()) {
        // The count goes up before the request, so a counters() call made during the call already
        // includes it.
        const qint64 reps = ++repCount_;
        const int32_t code = step([this] {
            switch (request_) {
            case Request::FNStatus: return driver().FNGetStatus();
            case Request::ShortStatus: return driver().GetShortECRStatus();
            // DeviceMetrics leaves the switch and reaches the call below it, so every enumerator
            // yields a code.
            case Request::DeviceMetrics: break;
            }
            return driver().GetDeviceMetrics();
        });
        resultCode_.store(code);
        // Only a failed request adds to errCount_; the value feeds the percentage, e.g. 3 failures
        // in 200 requests give 1.5.
        const qint64 errors = code != 0 ? ++errCount_ : errCount_.load();
        const qint64 elapsed = clock_() - startTime_;
        timeLeft_.store(elapsed);
        // A request that ends in the first millisecond would divide by zero, so speed and
        // percentage keep their earlier values until elapsed reaches 1.
        if (elapsed != 0) {
            speed_.store(Speed(reps, elapsed));
            errRate_.store(ErrRate(errors, reps));
        }
        if (code != 0 && stopOnError_)
            break;
    }
}

void ConnectionTestWorker::finish()
{
    // Disconnect's own result code is not looked at.
    step([this] { driver().Disconnect(); });
}
