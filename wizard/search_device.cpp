/*
 * Each search runs on a worker thread of its own. Search waits out any earlier worker, clears the
 * cancel flag and the state, then starts Run. Run moves the parameters into the driver instance
 * and tries the baud rates in list order through TryBaudrate. The page polls GetState, GetName and
 * GetSerial, which copy the fields under FLock, while Stop only sets the atomic flag that the next
 * try checks. The first rate at which the register answers ends the run with success.
 */
#include "wizard/search_device.h"

#include "common/errors.h"
#include "common/notify_thread.h"
#include "wizard/comport_utils.h"
#include "wizard/scope_exit.h"
#include "wizard/task_abort.h"

namespace wizard {

namespace {

const QString kCancelled = QStringLiteral("Поиск отменен");

} // namespace

void TKelvaneDevice::Check(int32_t code)
{
    if (code != 0)
        throw UserError(QStringLiteral("%1, %2").arg(code).arg(ResultCodeDescription()));
}

TKelvaneSearchDevice::TKelvaneSearchDevice()
    : FBaudrates{115200, 4800, 230400, 460800, 921600, 57600, 19200, 9600, 38400, 2400},
      FDevice(std::make_unique<TKelvaneDevice>())
{
    FDevice->setOFDExchangeSuspended(true);
}

TKelvaneSearchDevice::~TKelvaneSearchDevice()
{
    // Declared first, this guard is destroyed last, so Disconnect runs only after FThread.reset
    // has ended the worker and the instance is never used from two threads at once.
    const ScopeExit disconnect([this] { FDevice->Disconnect(); }); // after the worker has ended
    FCancel = true;                                                // the worker ends within its current try
    FThread.reset();
}

void TKelvaneSearchDevice::SetParams(const TSearchParamsRec& value)
{
    std::lock_guard lock(FLock);
    FParams = value;
}

// On the worker: the instance's calls take as long as the line does, and the searches of all
// ports start one after another on the page's thread.
void TKelvaneSearchDevice::ApplyParams()
{
    const TSearchParamsRec params = GetParams();
    FDevice->Disconnect();
    FDevice->setPortNumber(params.PortNumber);
    FDevice->setTimeout(params.Timeout);
    FDevice->setConnectionType(0);
    FDevice->setProtocolType(0);
}

void TKelvaneSearchDevice::Search()
{
    FThread.reset(); // waits for a previous worker
    // Reset before the worker starts, so that a Stop that follows at once is never lost.
    FCancel = false;
    {
        std::lock_guard lock(FLock);
        FState = TSearchState{};
    }
    // The worker uses this object, so FThread must be reset before the other members go; the
    // destructor does that.
    FThread = std::make_unique<TNotifyThread>([this](TNotifyThread*) { Run(); });
    FThread->start();
}

void TKelvaneSearchDevice::Stop() { FCancel = true; }

void TKelvaneSearchDevice::Wait()
{
    if (FThread)
        FThread->wait();
}

void TKelvaneSearchDevice::Added()
{
    std::lock_guard lock(FLock);
    FState.Added = true;
}

QString TKelvaneSearchDevice::GetName() const
{
    std::lock_guard lock(FLock);
    return FName;
}

QString TKelvaneSearchDevice::GetSerial() const
{
    std::lock_guard lock(FLock);
    return FSerial;
}

TSearchState TKelvaneSearchDevice::GetState() const
{
    std::lock_guard lock(FLock);
    return FState;
}

TSearchParamsRec TKelvaneSearchDevice::GetParams() const
{
    std::lock_guard lock(FLock);
    return FParams;
}

void TKelvaneSearchDevice::SetText(const QString& text)
{
    std::lock_guard lock(FLock);
    FState.Text = text;
}

void TKelvaneSearchDevice::Run()
{
    [[maybe_unused]] const kelvane::ComThreadScope com;
    try {
        ApplyParams();
    } catch (const std::exception& e) {
        std::lock_guard lock(FLock);
        FState.Finished = true;
        FState.Succeded = false;
        FState.Text = taskErrorText(e);
        return;
    }
    // A failure on any rate but the last is dropped and the next rate is tried, so only the last
    // failure's text reaches the state. After a Stop during the third rate, each remaining try
    // throws TaskAbort at its start, and the tenth one's text becomes the state.
    for (size_t i = 0; i < FBaudrates.size(); ++i) {
        const bool last = i + 1 == FBaudrates.size();
        // Every try ends with Disconnect, also when it raised.
        const ScopeExit disconnect([this] { FDevice->Disconnect(); });
        try {
            TryBaudrate(FBaudrates[i]);
            return;
        } catch (const std::exception& e) {
            if (last) {
                std::lock_guard lock(FLock);
                FState.Finished = true;
                FState.Succeded = false;
                // A cancel shows the abort's own text; any other exception shows the generic
                // not-found text.
                FState.Text = dynamic_cast<const TaskAbort*>(&e) ? taskErrorText(e) : QStringLiteral("Не найдено");
            }
        }
    }
}

void TKelvaneSearchDevice::TryBaudrate(int rate)
{
    // The flag is checked only at the start of a try, so a Stop takes effect between tries, not
    // within one.
    if (FCancel)
        throw TaskAbort(kCancelled);
    SetText(QStringLiteral("Поиск: ") + QString::number(rate));
    TKelvaneDevice& d = *FDevice;
    d.Disconnect();
    d.setConnectionType(0);
    d.setProtocolType(0);
    d.setComNumber(GetParams().PortNumber);
    // Fixed short timeouts with one send and one read let a silent rate fail quickly; they replace
    // the Timeout set by ApplyParams.
    d.setTimeout(1000);
    d.setSearchTimeout(600);
    d.setMaxCommandSendCount(1);
    d.setMaxAnswerReadCount(1);
    d.setBaudRate(BaudrateToCode(rate));
    d.Check(d.LockPort());

    int32_t r = 0;
    QString description, serial;
    {
        // UnlockPort also runs when the check below throws.
        const ScopeExit unlock([&d] { d.UnlockPort(); });
        r = d.GetDeviceMetrics();
        // A negative result fails this rate. A positive one still counts as an answer and is
        // appended to the text: r = 5 gives ", ...: 5, <description>".
        if (r < 0)
            d.Check(r);
        description = d.ResultCodeDescription();
        // When reading the serial fails, the serial text becomes that failure's description.
        serial = d.ReadSerialNumber() == 0 ? d.SerialNumber() : d.ResultCodeDescription();
    }

    const QString name = d.UDescription().trimmed();
    QString text = QStringLiteral("%1, COM%2, %3, ЗН: %4")
                       .arg(name, QString::number(d.PortNumber()), QString::number(rate), serial);
    if (r > 0)
        text += QStringLiteral(": %1, %2").arg(QString::number(r), description);
    {
        // All results are set under one lock, so the page never sees Finished without the name and
        // serial; Baudrate records the rate that answered.
        std::lock_guard lock(FLock);
        FName = name;
        FSerial = serial.trimmed();
        FState.Text = text;
        FParams.Baudrate = rate;
        FState.Finished = true;
        FState.Succeded = true;
    }
}

} // namespace wizard
