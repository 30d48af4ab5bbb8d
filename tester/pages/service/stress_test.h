#pragma once
// The stress test: a worker that repeats a cycle of printing, cutting, register reads and a
// receipt opened and cancelled, a given number of times or until stopped, and counts the cycles
// and the failed operations.

#include "tester/pages/service/driver_worker.h"

#include <QString>

#include <atomic>
#include <cstdint>
#include <mutex>

namespace kelvane {
class Kelvane;
}

namespace fmuTest {

// A random text: a length from 0 to 39, each character from U+00C0 to U+00D3 (thread-safe).
QString GetRandomStr();

} // namespace fmuTest

// One cycle: 10 lines of random text (PrintString, then WaitForPrinting), CutCheck with CutType
// true and WaitForPrinting, GetCashReg of the registers 193 to 208, OpenCheck with CheckType 0,
// CancelCheck. Every operation's code is kept; a failure keeps ResultCodeDescription and counts.
// With stop on error a printing or register failure leaves its stage, a cut, open or cancel
// failure ends the run. A stop is seen between operations; a receipt this cycle opened is
// cancelled before the run ends. The end of each run calls Disconnect on the owner's thread.
class StressTestWorker : public DriverWorker {
    Q_OBJECT
public:
    explicit StressTestWorker(QObject* parent = nullptr);
    ~StressTestWorker() override;

    // "Начать" on the driver object current now (the cycle count already converted: 0 or less
    // runs until stopped): waits for a previous worker, zeroes the counts and the result, runs.
    void start(kelvane::Kelvane& driver, int totalCount, bool stopOnError);

    qint64 repCount() const { return repCount_.load(); }      // cycles started
    qint64 errCount() const { return errCount_.load(); }      // failed operations
    int32_t resultCode() const { return resultCode_.load(); } // the last operation's code
    QString resultDescription() const;                        // the last failure's description
    // The error line once the run has ended: "Ошибка: <code>, <description>" when the run kept
    // a non-zero code and stops on errors; empty otherwise.
    QString errorText() const;

protected:
    void finish() override;

private:
    void run();
    // Keeps the code (and the description of a failure); true for 0.
    bool ok(int32_t code);

    int totalCount_ = 0;
    bool stopOnError_ = false;
    std::atomic<qint64> repCount_{0}, errCount_{0};
    std::atomic<int32_t> resultCode_{0};
    mutable std::mutex descriptionMutex_;
    QString resultDescription_;
};
