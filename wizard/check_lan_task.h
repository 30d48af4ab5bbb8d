#pragma once
// The network link check: finds the address and port at which the register should now be
// reachable (waiting for its DHCP address when it uses DHCP) and connects to it over TCP with
// a driver instance of its own.

#include "wizard/work_thread.h"

#include <QString>

#include <cstdint>
#include <functional>

namespace wizard {

class TCheckLANWorkTask : public TWorkThread {
public:
    TCheckLANWorkTask();
    // Stops a run still going (the worker uses this object) and waits for it.
    ~TCheckLANWorkTask() override;

    void Cancel() override;

    // How long the register may take to obtain its address by DHCP, and the pause between two
    // reads of its DHCP status.
    int DhcpTimeoutMs = 60000;
    int DhcpPollMs = 50;
    // The clock (milliseconds) and the pause of the DHCP wait; tests install their own.
    std::function<int64_t()> Clock;
    std::function<void(int ms)> Sleep;

protected:
    void TakeInputs() override;
    void DoExecute() override;

private:
    void Check();

    // Taken from the controller before the worker starts.
    bool isRNDIS_ = false;
    QString ip_;
    int tcpPort_ = 0;
};

} // namespace wizard
