/*
 * Runs the network link check on the worker thread. TakeInputs copies the controller's fields
 * before the worker starts. Check then works out the address and port inside a DisconnectGuard
 * scope, which closes before a separate driver instance connects over TCP: for RNDIS they come
 * from the controller, otherwise from the register's tables, after an optional DHCP wait.
 * DoExecute turns the outcome into the state's finish, either the success text or the exception's
 * text. Clock and Sleep can be replaced, so the DHCP wait can run without real time passing.
 */
#include "wizard/check_lan_task.h"

#include "driver/kelvane.h"
#include "wizard/controller.h"
#include "wizard/net_settings.h"
#include "wizard/scope_exit.h"
#include "wizard/task_abort.h"
#include "wizard/wizard_driver.h"

#include <chrono>
#include <cstdlib>
#include <thread>

namespace wizard {

namespace {

constexpr int kDhcpObtained = 10;
constexpr int kConnectionTimeoutMs = 10000;

} // namespace

TCheckLANWorkTask::TCheckLANWorkTask()
    : Clock([] {
          // The default clock is the steady clock in milliseconds, so changes to the wall clock
          // cannot shorten or stretch the DHCP timeout.
          return int64_t(
              std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
                  .count());
      }),
      Sleep([](int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); })
{
}

TCheckLANWorkTask::~TCheckLANWorkTask()
{
    // This is cleared before Stop, so no completion handler is left for the stopped run to call.
    OnCompleted = nullptr;
    Stop();
}

// The values are copied on the calling side before the worker starts, so the worker reads its own
// copies rather than the shared controller.
void TCheckLANWorkTask::TakeInputs()
{
    const auto& c = Controller();
    isRNDIS_ = c.IsRNDIS;
    ip_ = c.IP;
    tcpPort_ = c.TCPPort;
}

void TCheckLANWorkTask::Cancel()
{
    // The cancel is recorded in the state as the user's before the base class cancels the thread.
    State().UserCancel();
    TWorkThread::Cancel();
}

void TCheckLANWorkTask::DoExecute()
{
    [[maybe_unused]] const kelvane::ComThreadScope com;
    try {
        Check();
        State().Finish(State().SuccessText(), true);
    } catch (const std::exception& e) {
        State().Finish(taskErrorText(e), false);
    }
}

void TCheckLANWorkTask::Check()
{
    auto& state = State();
    // There are two progress steps: one once the address is known and one once the connection has
    // succeeded.
    state.Start(2);
    QString address;
    int port = 0;
    {
        DisconnectGuard disconnect;
        if (isRNDIS_) {
            address = ip_;
            port = tcpPort_;
        } else {
            // A zero here leads to the DHCP wait; any other value goes straight to reading the
            // address.
            if (ReadTableInt(16, 1, 1) == 0) {
                state.setText(QStringLiteral("Ожидание получения IP адреса..."));
                const int64_t start = Clock();
                int status = 0;
                while (true) {
                    status = ReadTableInt(16, 1, 2);
                    state.CheckStopFlag();
                    // The stop flag is checked on each pass, so a stop ends the wait within one
                    // poll. The status is tested before the time, so a status reached on the last
                    // read still counts. With the defaults (60000 ms, 50 ms) the loop reads about
                    // 1200 times before giving up.
                    if (status == kDhcpObtained || std::llabs(Clock() - start) > DhcpTimeoutMs)
                        break;
                    Sleep(DhcpPollMs);
                }
                // The last status read goes into the message, so a timeout that last read 3 ends
                // in "... 3".
                if (status != kDhcpObtained)
                    throw UserError(QStringLiteral("Не удается получить IP по DHCP ") + QString::number(status));
            }
            state.StepProgress(1);
            address = ReadAddressFields(3);
            port = ReadTableInt(21, 1, 4);
        }
        state.setText(QStringLiteral("Подключение по сети... ") + address + QStringLiteral(": ") +
                      QString::number(port));
    }

    kelvane::Kelvane link;
    // The separate instance is disconnected on every path out, including the throw after a failed
    // status.
    const ScopeExit disconnectLink([&link] { link.Disconnect(); });
    link.setConnectionType(6);
    link.setComputerName(address);
    // The address just found is the one to test, not the component's stored IP address.
    link.setUseIPAddress(false);
    link.setTCPPort(port);
    link.setTCPConnectionTimeout(kConnectionTimeoutMs);
    // A nonzero status means no answer at address:port; the driver's description of the result
    // goes into the message.
    if (link.GetECRStatus() != 0)
        throw UserError(QStringLiteral("Ошибка подключения к : %1:%2, %3 \r\nПроверьте настройки сети")
                            .arg(address, QString::number(port), link.ResultCodeDescription()));
    state.StepProgress(1);
    state.setSuccessText(
        QStringLiteral("Связь успешно установлена: %1:%2\r\nНажмите \"Далее\"").arg(address, QString::number(port)));
    state.Success();
}

} // namespace wizard
