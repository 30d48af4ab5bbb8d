#pragma once
// Objects of any default-constructible type, one per type, made on first use. Each type gets its
// place once for the run, so finding its object is an index into a vector rather than a hash of
// the type's name (area states are looked up on every call).

#include <cstddef>
#include <memory>
#include <vector>

namespace emu {

class StateSlots {
public:
    template <typename T>
    T& get()
    {
        const size_t i = slotOf<T>();
        if (i >= slots_.size())
            slots_.resize(i + 1);
        std::shared_ptr<void>& slot = slots_[i];
        if (!slot)
            slot = std::make_shared<T>();
        return *static_cast<T*>(slot.get());
    }

    void clear() { slots_.clear(); }

private:
    static size_t nextSlot();
    template <typename T>
    static size_t slotOf()
    {
        static const size_t slot = nextSlot();
        return slot;
    }

    std::vector<std::shared_ptr<void>> slots_;
};

} // namespace emu
