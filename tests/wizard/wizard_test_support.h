#pragma once
// Shared pieces of the wizard's tests: the emulator with the wizard's driver created, and the
// device-table writes read back from the journal.

#include "platform/emulator/emulator_control.h"
#include "platform/serial_ports.h"
#include "wizard/wizard_driver.h"

#include <QString>
#include <QStringList>

#include <optional>

#include <tuple>
#include <vector>

#include <ostream>

// Readable QString values in test failures.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace wizardtest {

// One WriteTable call as the driver's properties stood when it ran.
struct TableWrite {
    int table = 0, row = 0, field = 0;
    kelvane::DriverVariant integer; // ValueOfFieldInteger written for this call, if any
    kelvane::DriverVariant text;    // ValueOfFieldString written for this call, if any
    int32_t result = 0;
    bool operator==(const std::tuple<int, int, int>& cell) const { return std::tie(table, row, field) == cell; }
};

// Walks the journal of every instance keeping the last written cell address and values.
std::vector<TableWrite> tableWrites();
// The methods called, by name, in order.
QStringList calls();
// The value written to p before the n-th call (0-based) of m, if any; nullopt when not written.
std::optional<kelvane::DriverVariant> writtenBefore(kelvane::Method m, kelvane::Prop p, int n = 0);
int callCount(kelvane::Method m);

// A fresh emulator, the wizard's driver created on it and freed at the end; retries do not sleep;
// the serial ports are the emulator's.
class WizardEmulator {
public:
    explicit WizardEmulator(const emu::EmulatorProfile& profile = emu::EmulatorProfile::defaults());
    ~WizardEmulator();
    int pauses = 0;

private:
    emu::EmulatorScope scope_;
    SerialPorts::ScopedPortEnumerator ports_;
};

// Presets the cells of the old table layout (17/1/3, 17/1/17, 18/1/22, 24/1/1) and parameter 75.
void presetOldLayout();
// Model parameter 28 true and the cells of the new layout (10/1/4, 10/1/29, 10/1/32, 13/1/21,
// 13/1/22, 16/1/1).
void presetNewLayout();

} // namespace wizardtest
