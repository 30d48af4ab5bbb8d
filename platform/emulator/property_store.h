#pragma once
// Typed storage of one instance's properties, indexed by kelvane::Prop through a slot table built
// at compile time: one array per value type, no name lookups on access.

#include "driver/kelvane_meta.h"
#include "driver/kelvane_types.h"

#include <QString>

#include <array>
#include <cstdint>

namespace emu {

namespace detail {
struct SlotTable {
    std::array<uint16_t, kelvane::kPropCount> slot{};
    std::array<uint16_t, 8> count{};
};

constexpr SlotTable makeSlotTable()
{
    SlotTable t{};
    for (size_t i = 0; i < kelvane::kProps.size(); ++i) {
        const auto type = size_t(kelvane::kProps[i].type);
        t.slot[i] = t.count[type]++;
    }
    return t;
}

inline constexpr SlotTable kSlots = makeSlotTable();

constexpr size_t countOf(kelvane::PropType t) { return kSlots.count[size_t(t)]; }
} // namespace detail

class PropertyStore {
public:
    using Prop = kelvane::Prop;
    using PropType = kelvane::PropType;

    static constexpr uint16_t slot(Prop p) { return detail::kSlots.slot[size_t(p)]; }
    static constexpr PropType type(Prop p) { return kelvane::info(p).type; }

    // Typed access; the caller has checked the type (see EmulatedKelvane).
    int32_t integer(Prop p) const { return ints_[slot(p)]; }
    void setInteger(Prop p, int32_t v) { ints_[slot(p)] = v; }
    const QString& string(Prop p) const { return strings_[slot(p)]; }
    void setString(Prop p, const QString& v) { strings_[slot(p)] = v; }
    bool boolean(Prop p) const { return bools_[slot(p)]; }
    void setBoolean(Prop p, bool v) { bools_[slot(p)] = v; }
    kelvane::Currency currency(Prop p) const { return currencies_[slot(p)]; }
    void setCurrency(Prop p, kelvane::Currency v) { currencies_[slot(p)] = v; }
    kelvane::OleDateTime date(Prop p) const { return dates_[slot(p)]; }
    void setDate(Prop p, kelvane::OleDateTime v) { dates_[slot(p)] = v; }
    double dbl(Prop p) const { return doubles_[slot(p)]; }
    void setDbl(Prop p, double v) { doubles_[slot(p)] = v; }
    int32_t enumeration(Prop p) const { return enums_[slot(p)]; }
    void setEnumeration(Prop p, int32_t v) { enums_[slot(p)] = v; }
    const kelvane::DriverVariant& variant(Prop p) const { return variants_[slot(p)]; }
    void setVariant(Prop p, const kelvane::DriverVariant& v) { variants_[slot(p)] = v; }

    // Any property as a variant (the type of the property decides the alternative).
    kelvane::DriverVariant get(Prop p) const;
    // Writes a value of the property's own type; returns false (and writes nothing) on another type.
    bool set(Prop p, const kelvane::DriverVariant& v);

private:
    std::array<int32_t, detail::countOf(PropType::Integer)> ints_{};
    std::array<QString, detail::countOf(PropType::WideString)> strings_{};
    std::array<bool, detail::countOf(PropType::WordBool)> bools_{};
    std::array<kelvane::Currency, detail::countOf(PropType::Currency)> currencies_{};
    std::array<kelvane::OleDateTime, detail::countOf(PropType::DateTime)> dates_{};
    std::array<double, detail::countOf(PropType::Double)> doubles_{};
    std::array<int32_t, detail::countOf(PropType::OleEnum)> enums_{};
    std::array<kelvane::DriverVariant, detail::countOf(PropType::Variant)> variants_{};
};

} // namespace emu
