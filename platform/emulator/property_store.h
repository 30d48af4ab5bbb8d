#pragma once
// Typed storage of one instance's properties, indexed by kelvane::Prop through a slot table built
// at compile time: one array per value type, no name lookups on access.

#include "common/kelvane_types.h"
#include "driver/kelvane_meta.h"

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

    // Typed access; the caller has checked the type (see EmulatedKelvane). A property of another
    // type would read or write a slot of a different property: debug builds stop on it.
    int32_t integer(Prop p) const { return ints_[at(p, PropType::Integer)]; }
    void setInteger(Prop p, int32_t v) { ints_[at(p, PropType::Integer)] = v; }
    const QString& string(Prop p) const { return strings_[at(p, PropType::WideString)]; }
    void setString(Prop p, const QString& v) { strings_[at(p, PropType::WideString)] = v; }
    // The stored text itself, for a writer that fills it in place (reusing its buffer).
    QString& stringRef(Prop p) { return strings_[at(p, PropType::WideString)]; }
    bool boolean(Prop p) const { return bools_[at(p, PropType::WordBool)]; }
    void setBoolean(Prop p, bool v) { bools_[at(p, PropType::WordBool)] = v; }
    kelvane::Currency currency(Prop p) const { return currencies_[at(p, PropType::Currency)]; }
    void setCurrency(Prop p, kelvane::Currency v) { currencies_[at(p, PropType::Currency)] = v; }
    kelvane::OleDateTime date(Prop p) const { return dates_[at(p, PropType::DateTime)]; }
    void setDate(Prop p, kelvane::OleDateTime v) { dates_[at(p, PropType::DateTime)] = v; }
    double dbl(Prop p) const { return doubles_[at(p, PropType::Double)]; }
    void setDbl(Prop p, double v) { doubles_[at(p, PropType::Double)] = v; }
    int32_t enumeration(Prop p) const { return enums_[at(p, PropType::OleEnum)]; }
    void setEnumeration(Prop p, int32_t v) { enums_[at(p, PropType::OleEnum)] = v; }
    const kelvane::DriverVariant& variant(Prop p) const { return variants_[at(p, PropType::Variant)]; }
    void setVariant(Prop p, const kelvane::DriverVariant& v) { variants_[at(p, PropType::Variant)] = v; }

    // Any property as a variant (the type of the property decides the alternative).
    kelvane::DriverVariant get(Prop p) const;
    // Writes a value of the property's own type; returns false (and writes nothing) on another type.
    bool set(Prop p, const kelvane::DriverVariant& v);

private:
    static uint16_t at(Prop p, [[maybe_unused]] PropType expected)
    {
        Q_ASSERT_X(type(p) == expected, "PropertyStore", kelvane::info(p).name);
        return slot(p);
    }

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
