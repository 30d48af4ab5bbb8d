#pragma once
// Pieces of the registration-side page tests: a page's Next or show run for its outcome, and
// a register whose taxpayer and registration numbers pass the wizard's checks.

#include "wizard_window_fixture.h"

#include "common/errors.h"
#include "wizard/reg_checks.h"

namespace wizardtest {

inline const QString kSilent = QStringLiteral("<silent>");

// The message of what fn raised: empty when it passed, kSilent for a silent abort.
template <class Fn>
QString outcome(Fn fn)
{
    try {
        fn();
        return {};
    } catch (const SilentAbort&) {
        return kSilent;
    } catch (const UserError& e) {
        return e.message();
    }
}

inline QString nextOutcome(wizard::TParamPage* page)
{
    return outcome([page] { page->Next(); });
}

// Taxpayer numbers with right check digits.
inline const QString kUserInn = QStringLiteral("7707083893");
inline const QString kPersonInn = QStringLiteral("500100732259");

// The default register with a valid taxpayer number and a registration number that matches it
// and the register's serial number.
inline emu::EmulatorProfile validRegister()
{
    emu::EmulatorProfile p = emu::EmulatorProfile::defaults();
    p.inn = kUserInn;
    p.rnm = wizard::RNMUtil::GenerateRNM(QStringLiteral("1"), p.inn, p.serialNumber);
    return p;
}

} // namespace wizardtest
