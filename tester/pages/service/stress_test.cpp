/*
 * Runs the stress cycle on a worker thread: start resets the shared counters and hands run to
 * DriverWorker's launch, and finish disconnects when the run ends. The counters and the last code
 * are atomics and the failure description sits behind a mutex, so the page can read them while the
 * worker runs. ok records every operation's code and turns it into the pass or fail that run's
 * stop-on-error branches test.
 */
#include "tester/pages/service/stress_test.h"

#include "common/lang_utils.h"
#include "driver/kelvane.h"

#include <QRandomGenerator>

namespace fmuTest {

QString GetRandomStr()
{
    QRandomGenerator* random = QRandomGenerator::global();
    const int length = int(random->bounded(40));
    QString text;
    text.reserve(length);
    for (int i = 0; i < length; ++i)
        text += QChar(char16_t(0xC0 + random->bounded(20)));
    return text;
}

} // namespace fmuTest

StressTestWorker::StressTestWorker(QObject* parent) : DriverWorker(parent) {}

StressTestWorker::~StressTestWorker() { shutdown(); }

void StressTestWorker::start(kelvane::Kelvane& driver, int totalCount, bool stopOnError)
{
    // The fields are reset only after the previous run has been waited for, because run reads
    // totalCount_ and stopOnError_ as plain, unlocked fields.
    joinPrevious();
    totalCount_ = totalCount;
    stopOnError_ = stopOnError;
    repCount_.store(0);
    errCount_.store(0);
    resultCode_.store(0);
    {
        std::lock_guard lock(descriptionMutex_);
        resultDescription_.clear();
    }
    launch(driver, [this] { run(); });
}

QString StressTestWorker::resultDescription() const
{
    std::lock_guard lock(descriptionMutex_);
    return resultDescription_;
}

QString StressTestWorker::errorText() const
{
    const int32_t code = resultCode();
    // Without stop on error a failure never ends the run, so no error line is given even when the
    // last code is non-zero.
    if (code == 0 || !stopOnError_)
        return {};
    return GetRes("Ошибка: ") + QString::number(code) + QStringLiteral(", ") + resultDescription();
}

bool StressTestWorker::ok(int32_t code)
{
    resultCode_.store(code);
    if (code == 0)
        return true;
    // Read on the worker thread straight after the failing call, before a later operation can
    // replace the driver's description.
    const QString description = driver().ResultCodeDescription();
    {
        std::lock_guard lock(descriptionMutex_);
        resultDescription_ = description;
    }
    ++errCount_;
    return false;
}

void StressTestWorker::run()
{
    // Each operation is one step: its property writes, the call and, on a failure, the
    // description read back.
    const auto call = [this](auto&& operation) { return step([&] { return ok(operation()); }); };
    while (!stopRequested()) {
        // The first cycle is 1, and a totalCount_ of 0 or less never equals a started cycle, so
        // the loop runs until stopped; with totalCount_ 3 the run returns after the third cycle's
        // cancel.
        const qint64 cycle = ++repCount_;

        for (int line = 1; line <= 10 && !stopRequested(); ++line) {
            const bool printed = call([this] {
                driver().setStringForPrinting(fmuTest::GetRandomStr());
                return driver().PrintString();
            });
            if (!printed && stopOnError_)
                break;
            // A WaitForPrinting failure is counted but never breaks the line loop.
            call([this] { return driver().WaitForPrinting(); });
        }

        const bool cut = call([this] {
            driver().setCutType(true);
            return driver().CutCheck();
        });
        if (!cut && stopOnError_)
            return;
        call([this] { return driver().WaitForPrinting(); });

        for (int reg = 193; reg <= 208 && !stopRequested(); ++reg) {
            const bool read = call([this, reg] {
                driver().setRegisterNumber(reg);
                return driver().GetCashReg();
            });
            if (!read && stopOnError_)
                break;
        }

        const bool opened = call([this] {
            driver().setCheckType(0);
            return driver().OpenCheck();
        });
        if (!opened && stopOnError_)
            return;
        if (stopRequested()) {
            // Stopped with a receipt of this cycle open: it is not left open on the register.
            if (opened)
                call([this] { return driver().CancelCheck(); });
            return;
        }
        if (!call([this] { return driver().CancelCheck(); }) && stopOnError_)
            return;
        if (cycle == totalCount_)
            return;
    }
}

void StressTestWorker::finish()
{
    step([this] { driver().Disconnect(); });
}
