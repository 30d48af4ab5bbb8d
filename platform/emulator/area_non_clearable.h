#pragma once
// The non-clearable (grand-total) sums of the fiscal storage: per receipt type (1 sale, 2 return
// of sale, 3 buy, 4 return of buy) sixteen counters, and one counter per correction type. What
// the storage held before its archive's receipts is kept here (tests preset it through
// EmulatorControl::withDevice); the receipts of the archive add to it: each receipt its sum to
// counter 1 of its type, each correction receipt its sum to its correction counter.

#include "common/kelvane_types.h"

#include <array>

namespace emu {

class EmulatedDevice;

struct NonClearableState {
    static constexpr int kTypes = 4;
    static constexpr int kCounters = 16;
    using Counters = std::array<kelvane::Currency, kCounters>;

    std::array<Counters, kTypes> before{};
    std::array<kelvane::Currency, kTypes> correctionsBefore{};
};

NonClearableState& nonClearable(EmulatedDevice& device);

// The sums as the storage reports them now: the kept ones and the archive's receipts.
std::array<NonClearableState::Counters, NonClearableState::kTypes> nonClearableSums(EmulatedDevice& device);
std::array<kelvane::Currency, NonClearableState::kTypes> nonClearableCorrections(EmulatedDevice& device);

} // namespace emu
