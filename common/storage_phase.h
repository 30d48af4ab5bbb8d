#pragma once
// The life phase a fiscal storage must be in to begin a registration report, and the report the
// begun kind is built as: one rule for the emulated storage and for the wizard's registration.

#include <cstdint>

namespace fnphase {

// FNLifeState of a storage ready for fiscalisation and of one in fiscal mode.
inline constexpr int32_t kReady = 1;
inline constexpr int32_t kFiscalMode = 3;

// The report's kind (ReportTypeInt): 0 a registration and 1 a re-registration with a new storage
// register the storage for the first time, so it must be ready for fiscalisation; 2 a
// re-registration without replacement needs the registered storage, in fiscal mode.
constexpr int32_t phaseForReport(int32_t reportType) { return reportType == 2 ? kFiscalMode : kReady; }

// The report a begun kind is built as: a registration as a registration report, a re-registration
// without replacement as a re-registration report, a replacement of the storage as its table
// layout has it (a registration report on the old layout, a re-registration report on the new).
constexpr bool buildsReregistrationReport(int32_t reportType, bool newLayout)
{
    return reportType == 2 || (reportType == 1 && newLayout);
}

} // namespace fnphase
