#pragma once
// The life phase a fiscal storage must be in to begin a registration report, one rule for the
// emulated storage and for the wizard's check before it writes a registration.

#include <cstdint>

namespace fnphase {

// FNLifeState of a storage ready for fiscalisation and of one in fiscal mode.
inline constexpr int32_t kReady = 1;
inline constexpr int32_t kFiscalMode = 3;

// The report's kind (ReportTypeInt): 0 a registration and 1 a re-registration with a new storage
// register the storage for the first time, so it must be ready for fiscalisation; 2 a
// re-registration without replacement needs the registered storage, in fiscal mode.
constexpr int32_t phaseForReport(int32_t reportType) { return reportType == 2 ? kFiscalMode : kReady; }

} // namespace fnphase
