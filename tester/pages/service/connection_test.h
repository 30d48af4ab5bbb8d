#pragma once
// The connection test: a worker that repeats one status request back to back and counts the
// requests, the failures, the rate and the time; the texts its labels show; and the printing
// test of the page (100 lines and a cut, timed on the calling thread).

#include "tester/pages.h"
#include "tester/pages/service/driver_worker.h"

#include <QString>

#include <atomic>
#include <cstdint>
#include <functional>

namespace kelvane {
class Kelvane;
}

namespace fmuConnectionTest {

// The request the run repeats, chosen once when it starts.
enum class Request { FNStatus, ShortStatus, DeviceMetrics };

// "Связь с ФН" checked: the fiscal-storage status; else "Использовать короткий запрос" checked:
// the short status; else the device metrics.
Request RequestChoice(bool checkFM, bool useShortStatus);

// A consistent-enough view of the counters (each read alone; the display may be one request
// behind).
struct Counters {
    qint64 repCount = 0;    // requests made in the current run
    qint64 errCount = 0;    // requests with a non-zero code
    int32_t resultCode = 0; // the last request's code
    qint64 timeLeft = 0;    // milliseconds from the start to the end of the last request
    qint64 speed = 0;       // requests per second
    double errRate = 0;     // failed requests, percent
};

// The labels' texts: repetitions, errors, commands per second, error percentage ("%.2f" with
// the program's decimal separator), test time in whole seconds and milliseconds per command
// (0 while no request has been counted).
struct InfoTexts {
    QString repCount, errCount, speed, errRate, timeLeft, commandTime;
};
InfoTexts Info(const Counters& c);

// Requests per second after that many requests in that many milliseconds (not 0), in 64 bits:
// a 32-bit product wraps after about two million requests.
qint64 Speed(qint64 repCount, qint64 milliseconds);
// Failed requests in percent of the requests made (not 0).
double ErrRate(qint64 errCount, qint64 repCount);

// A monotonic clock in milliseconds; tests give their own.
using Clock = std::function<qint64()>;
Clock SteadyClock();

// What the printing test gives: the milliseconds taken, and the first line that failed (1 to
// 100; 0 when every line printed) with the register's answer to it.
struct PrintTestResult {
    qint64 milliseconds = 0;
    int failedLine = 0;
    TCallResult failure;
};

// "Тест соединения": StringForPrinting := "Строка для печати", PrintString up to 100 times
// (each waiting out a printer still at an earlier print; stopping at the first non-zero code),
// CutType := true, CutCheck; no cut when the printer stayed busy.
PrintTestResult PrintTest(kelvane::Kelvane& driver, const Clock& clock = SteadyClock());

} // namespace fmuConnectionTest

// The worker of the connection test. The end of each run calls Disconnect on the owner's thread.
class ConnectionTestWorker : public DriverWorker {
    Q_OBJECT
public:
    explicit ConnectionTestWorker(QObject* parent = nullptr,
                                  fmuConnectionTest::Clock clock = fmuConnectionTest::SteadyClock());
    ~ConnectionTestWorker() override;

    // "Начать" on the driver object current now: waits for a previous worker; zeroes the request and error counts (the rate, the
    // error percentage and the time keep the previous run's values until a request of this run
    // has completed at least a millisecond after the start); writes CheckFMConnection :=
    // checkFM and StatusCommand := 1 for the short request, else 2; takes the start time; runs.
    void start(kelvane::Kelvane& driver, bool checkFM, bool useShortStatus, bool stopOnError);

    fmuConnectionTest::Counters counters() const;
    fmuConnectionTest::Request request() const { return request_; }

protected:
    void finish() override;

private:
    void run();

    fmuConnectionTest::Clock clock_;
    fmuConnectionTest::Request request_ = fmuConnectionTest::Request::DeviceMetrics;
    bool stopOnError_ = false;
    qint64 startTime_ = 0;
    std::atomic<qint64> repCount_{0}, errCount_{0}, timeLeft_{0}, speed_{0};
    std::atomic<int32_t> resultCode_{0};
    std::atomic<double> errRate_{0};
};
