#pragma once
// One register search per serial port: a worker thread with a driver instance of its own tries
// ten baud rates on the port until a register answers.

#include "driver/kelvane.h"

#include <QString>

#include <atomic>
#include <memory>
#include <mutex>
#include <vector>

class TNotifyThread;

namespace wizard {

struct TSearchParamsRec {
    int PortNumber = 0; // the COM number
    int Baudrate = 0;   // set by a successful search: the rate at which the register answered
    int Timeout = 0;    // ms; the instance's Timeout until the first try sets its own
};

// The progress of one search as the page sees it.
struct TSearchState {
    bool Finished = false;
    bool Succeded = false;
    QString Text;
    bool Added = false; // the page has listed the result
};

class ISearchDevice {
public:
    virtual ~ISearchDevice() = default;
    virtual void Search() = 0;
    // Asks the search to stop before its next try; returns at once.
    virtual void Stop() = 0;
    virtual void Added() = 0;
    virtual QString GetName() const = 0;
    virtual QString GetSerial() const = 0;
    virtual TSearchState GetState() const = 0;
    virtual TSearchParamsRec GetParams() const = 0;
    virtual void SetParams(const TSearchParamsRec& value) = 0;
    virtual std::vector<int> GetBaudrates() const = 0;
    // Waits until the worker has ended (the page's destruction, tests, benchmarks).
    virtual void Wait() = 0;
};

// The wizard's driver instance with a result check of its own.
class TKelvaneDevice : public kelvane::Kelvane {
public:
    // Nothing for 0; otherwise raises UserError "<code>, <ResultCodeDescription>".
    void Check(int32_t code);
};

// The parameters reach the driver instance on the worker, when the search starts.
class TKelvaneSearchDevice : public ISearchDevice {
public:
    TKelvaneSearchDevice();
    // Cancels the search and waits for its worker, then disconnects the instance.
    ~TKelvaneSearchDevice() override;
    TKelvaneSearchDevice(const TKelvaneSearchDevice&) = delete;
    TKelvaneSearchDevice& operator=(const TKelvaneSearchDevice&) = delete;

    void Search() override;
    void Stop() override;
    void Added() override;
    QString GetName() const override;
    QString GetSerial() const override;
    TSearchState GetState() const override;
    TSearchParamsRec GetParams() const override;
    void SetParams(const TSearchParamsRec& value) override;
    std::vector<int> GetBaudrates() const override { return FBaudrates; }
    void Wait() override;

private:
    void Run();
    // The parameters into the instance, after a Disconnect.
    void ApplyParams();
    void TryBaudrate(int rate);
    void SetText(const QString& text);

    const std::vector<int> FBaudrates;
    std::unique_ptr<TKelvaneDevice> FDevice;
    std::unique_ptr<TNotifyThread> FThread;
    std::atomic<bool> FCancel{false};
    mutable std::mutex FLock; // guards FParams, FState, FName and FSerial
    TSearchParamsRec FParams;
    TSearchState FState;
    QString FName;
    QString FSerial;
};

} // namespace wizard
