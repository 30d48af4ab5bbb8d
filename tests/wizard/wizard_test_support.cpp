/*
 * Reads back what the wizard's driver did on the emulator: the journal is replayed into table
 * writes, call names, counts and the values written before a given call. WizardEmulator ties one
 * emulator scope, emulated serial ports and a driver to one object's lifetime, and counts retry
 * pauses instead of sleeping. The two preset functions fill model parameters and table cells
 * before a test runs.
 */
#include "wizard_test_support.h"

#include "driver/busy_retry.h"
#include "platform/emulator/emulated_serial_ports.h"

#include <map>

namespace wizardtest {

using emu::EmulatorControl;
using kelvane::Method;
using kelvane::Prop;

// Property writes are kept per instance and never reset, so a WriteTable uses the table, row and
// field last set on that instance, even in an earlier call. An address that is unset or not int32
// reads as 0.
std::vector<TableWrite> tableWrites()
{
    std::vector<TableWrite> out;
    std::map<uint64_t, std::map<Prop, kelvane::DriverVariant>> state;
    for (const auto& e : EmulatorControl::journal()) {
        auto& s = state[e.instance];
        for (const auto& [p, v] : e.writes)
            s[p] = v;
        // The entry's own writes are applied before this check, so properties set with the
        // WriteTable call count for it.
        if (e.method != Method::WriteTable)
            continue;
        TableWrite w;
        auto num = [&](Prop p) {
            const auto it = s.find(p);
            return it != s.end() && std::holds_alternative<int32_t>(it->second) ? std::get<int32_t>(it->second) : 0;
        };
        w.table = num(Prop::TableNumber);
        w.row = num(Prop::RowNumber);
        w.field = num(Prop::FieldNumber);
        // The value this call wrote (the other value property keeps an older write).
        if (auto v = e.written(Prop::ValueOfFieldInteger))
            w.integer = *v;
        if (auto v = e.written(Prop::ValueOfFieldString))
            w.text = *v;
        w.result = e.result;
        out.push_back(w);
    }
    return out;
}

QStringList calls() { return EmulatorControl::calledMethods(); }

// `n` counts only calls of `m`, from 0. With fewer than n + 1 such calls the result is nullopt,
// and so is a call that wrote nothing to `p`.
std::optional<kelvane::DriverVariant> writtenBefore(Method m, Prop p, int n)
{
    int seen = 0;
    for (const auto& e : EmulatorControl::journal()) {
        if (e.method != m)
            continue;
        if (seen++ == n)
            return e.written(p);
    }
    return std::nullopt;
}

int callCount(Method m)
{
    int n = 0;
    for (const auto& e : EmulatorControl::journal())
        n += e.method == m;
    return n;
}

// The pause hook is set before the driver is made, and any earlier driver is freed first, so the
// new one runs on this scope's emulator.
WizardEmulator::WizardEmulator(const emu::EmulatorProfile& profile)
    : scope_(profile), ports_(std::make_shared<emu::EmulatedPortEnumerator>())
{
    busyretry::SetPause([this](int) { ++pauses; });
    wizard::FreeDriver();
    wizard::CreateDriver();
}

// The driver is freed before the hook is cleared, and before scope_ and ports_ are destroyed after
// this body.
WizardEmulator::~WizardEmulator()
{
    wizard::FreeDriver();
    busyretry::SetPause(nullptr);
}

// Sets model parameter 28 false and 75 to 24, and four cells in tables 17, 18 and 24.
void presetOldLayout()
{
    EmulatorControl::presetModelParam(28, false);
    EmulatorControl::presetModelParam(75, int32_t(24));
    EmulatorControl::presetTableValue(17, 1, 3, int32_t(0));
    EmulatorControl::presetTableValue(17, 1, 17, int32_t(2));
    EmulatorControl::presetTableValue(18, 1, 22, int32_t(0));
    EmulatorControl::presetTableValue(24, 1, 1, QString());
}

// Sets model parameter 28 true and six cells in tables 10, 13 and 16.
void presetNewLayout()
{
    EmulatorControl::presetModelParam(28, true);
    EmulatorControl::presetTableValue(10, 1, 4, int32_t(2));
    EmulatorControl::presetTableValue(10, 1, 29, int32_t(2));
    EmulatorControl::presetTableValue(10, 1, 32, int32_t(0));
    EmulatorControl::presetTableValue(13, 1, 21, int32_t(0));
    EmulatorControl::presetTableValue(13, 1, 22, int32_t(0));
    EmulatorControl::presetTableValue(16, 1, 1, QString());
}

} // namespace wizardtest
