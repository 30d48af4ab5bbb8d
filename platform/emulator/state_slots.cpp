/*
 * Issues the per-type indices of StateSlots from one counter that every instance shares.
 */
#include "platform/emulator/state_slots.h"

#include <atomic>

namespace emu {

size_t StateSlots::nextSlot()
{
    static std::atomic<size_t> next{0};
    return next++;
}

} // namespace emu
