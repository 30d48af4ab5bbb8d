#pragma once
// What other areas read of the register's device tables.

#include "common/kelvane_types.h"

namespace emu {

class EmulatedDevice;

// The value a cell shows now: written or preset, else its default; an integer 0 for a cell the
// register does not have.
kelvane::DriverVariant tableCellValue(EmulatedDevice& device, int table, int row, int field);

} // namespace emu
