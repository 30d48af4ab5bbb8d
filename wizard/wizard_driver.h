#pragma once
// The wizard's one driver instance and the helpers through which every page reaches the device.

#include "driver/kelvane.h"
#include "wizard/reg_params.h"

#include <QString>

#include <functional>

namespace wizard {

// Creates the instance if it does not exist yet and suspends the operator exchange;
// throws kelvane::DriverCreationError when the component cannot be created.
void CreateDriver();
void FreeDriver();
bool DriverCreated();
// The instance; raises a UserError while it has not been created.
kelvane::Kelvane& WizardDriver();

// Nothing for 0; otherwise raises UserError "Ошибка <code>, <ResultCodeDescription>".
void CheckResult(int32_t code);

// One GetDeviceMetrics (checked) and model parameter 28. A failed parameter read counts as the
// old table layout.
bool IsNewTableModel();
bool IsModel19();
// Maps the logical tables 18, 19 and 24 to the model's numbers (model parameters 72, 73, 75).
int32_t CorrectTableNumber(int32_t table);
// ModelParamNumber := number, ReadModelParamValue (checked), the value as an integer.
int32_t ReadModelParamInt(int32_t number);

void WriteTableStr(int32_t table, int32_t row, int32_t field, const QString& value);
void WriteTableValue(int32_t table, int32_t row, int32_t field, int32_t value);
void WriteFieldInt(int32_t table, int32_t field, int32_t value);
QString ReadTableStr(int32_t table, int32_t row, int32_t field);
int32_t ReadTableInt(int32_t table, int32_t row, int32_t field);
// As above, but "no such field" (93) gives the empty value.
QString ReadTableStrOrEmpty(int32_t table, int32_t row, int32_t field);
int32_t ReadTableIntOrZero(int32_t table, int32_t row, int32_t field);

int32_t GetFFDVersion();
void SetFFDVersion(int32_t code);

void SendTagString(int32_t tag, const QString& value);
void SendTagByte(int32_t tag, uint8_t value);

// Fiscal-storage calls repeated while the register is busy (80, 75): at most five calls, 50 ms
// apart; the last code is checked.
void RetryBeginRegistrationReport();
void RetryBuildRegistrationReport();
void RetryBuildReregistrationReport();
void RetrySendTag();
// Runs call again while it answers busy (80, 75): at most five calls, 50 ms apart (busyretry's
// pause, which tests replace); the last code.
int32_t CallWhileBusy(const std::function<int32_t()>& call);
// WaitForPrinting, asked again while the printer still prints, for as long as a long print takes;
// the last code (80 when it still prints then).
int32_t WaitForPrintingDone();

// Asks the fiscal storage's state (FNGetStatus, checked) and raises the storage's own refusal,
// "Ошибка 2, Данная команда требует другого состояния ФН", when its phase does not take the
// report the record begins: a registration and a replacement of the storage need a storage ready
// for fiscalisation, a re-registration without replacement one in fiscal mode, on either table
// layout. Writes nothing.
void CheckStoragePhase(const TRegParams& p);

// The operator's server and port (19/1/1, 19/1/2) when the register has the operator table, and
// with FFD 1.2 the marking server and port (19/1/5, 19/1/6).
void WriteOperatorServers(const TRegParams& p);
// Writes the registration data into the register and has the fiscal storage build the report;
// a storage whose phase does not take the report, and a record without a registration number or
// a tax system, are refused before anything is written.
void RegisterKKT(const TRegParams& p);

// Disconnects the instance (result not examined); does nothing without an instance.
void DisconnectDriver();

// Disconnects the driver when the scope ends, also on an exception. A failure of the component
// there is let go: a destructor must not throw (it would end the program).
class DisconnectGuard {
public:
    DisconnectGuard() = default;
    ~DisconnectGuard()
    {
        try {
            DisconnectDriver();
        } catch (...) {
        }
    }
    DisconnectGuard(const DisconnectGuard&) = delete;
    DisconnectGuard& operator=(const DisconnectGuard&) = delete;
};

} // namespace wizard
