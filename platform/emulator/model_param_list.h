#pragma once
// The model parameters a register reports, in index order: the model's own list, then any preset
// number the list lacks. GetDeviceMetrics gives their count (ModelParamCount) and ReadModelParam
// reads one by its index (ModelParamIndex).

#include "common/kelvane_types.h"

#include <optional>

namespace emu {

class EmulatedDevice;

// The value of a model parameter on this register (a preset first), or none for a number the
// model does not know.
std::optional<kelvane::DriverVariant> modelParamValue(EmulatedDevice& device, int number);

int modelParamCount(EmulatedDevice& device);

// The table layout a register uses, from model parameter 28 (preset or default): true for the
// new layout (settings in tables 10, 13 and 16), false for the old one (tables 16, 17 and 24).
bool newTableLayout(EmulatedDevice& device);

} // namespace emu
