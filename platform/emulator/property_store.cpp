/*
 * Converts between the store's typed arrays and kelvane::DriverVariant, choosing the accessor from
 * each property's declared type, so a caller can read or write any property without knowing which
 * array holds it.
 */
#include "platform/emulator/property_store.h"

namespace emu {

kelvane::DriverVariant PropertyStore::get(Prop p) const
{
    // A type outside these cases falls through to an empty variant.
    switch (type(p)) {
    case PropType::Integer: return integer(p);
    case PropType::WideString: return string(p);
    case PropType::WordBool: return boolean(p);
    case PropType::Currency: return currency(p);
    case PropType::DateTime: return date(p);
    case PropType::Double: return dbl(p);
    case PropType::OleEnum: return enumeration(p);
    case PropType::Variant: return variant(p);
    }
    return {};
}

bool PropertyStore::set(Prop p, const kelvane::DriverVariant& v)
{
    switch (type(p)) {
    case PropType::Integer:
        // get_if matches only the exact alternative: a double offered for an Integer property is
        // refused, not converted.
        if (auto x = std::get_if<int32_t>(&v)) {
            setInteger(p, *x);
            return true;
        }
        return false;
    case PropType::WideString:
        if (auto x = std::get_if<QString>(&v)) {
            setString(p, *x);
            return true;
        }
        return false;
    case PropType::WordBool:
        if (auto x = std::get_if<bool>(&v)) {
            setBoolean(p, *x);
            return true;
        }
        return false;
    case PropType::Currency:
        if (auto x = std::get_if<kelvane::Currency>(&v)) {
            setCurrency(p, *x);
            return true;
        }
        return false;
    case PropType::DateTime:
        if (auto x = std::get_if<kelvane::OleDateTime>(&v)) {
            setDate(p, *x);
            return true;
        }
        return false;
    case PropType::Double:
        if (auto x = std::get_if<double>(&v)) {
            setDbl(p, *x);
            return true;
        }
        return false;
    case PropType::OleEnum:
        // OleEnum takes the same int32_t alternative as Integer.
        if (auto x = std::get_if<int32_t>(&v)) {
            setEnumeration(p, *x);
            return true;
        }
        return false;
    // A Variant property stores whatever alternative it is given, so this case cannot refuse.
    case PropType::Variant: setVariant(p, v); return true;
    }
    return false;
}

} // namespace emu
