#pragma once
// The model parameters a register reports, in index order: the model's own list, then any preset
// number the list lacks. GetDeviceMetrics gives their count (ModelParamCount) and ReadModelParam
// reads one by its index (ModelParamIndex).

namespace emu {

class EmulatedDevice;

int modelParamCount(EmulatedDevice& device);

} // namespace emu
