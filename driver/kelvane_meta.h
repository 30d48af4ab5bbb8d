#pragma once
// Metadata of the driver component: every property and method, generated from the tables.

#include <QStringView>

#include <array>
#include <cstdint>
#include <optional>

namespace kelvane {

enum class PropType : uint8_t { Integer, WideString, WordBool, Currency, DateTime, Double, OleEnum, Variant };
enum class Access : uint8_t { RW, RO };
enum class MethodKind : uint8_t { Result, ArgBool, ArgInt, RetBool, RetString };

// The interface chain, in order; IKelvane51 is the default interface.
enum class Interface : uint8_t {
    IKelvane,
    IKelvane2,
    IKelvane3,
    IKelvane4,
    IKelvane6,
    IKelvane7,
    IKelvane8,
    IKelvane9,
    IKelvane10,
    IKelvane11,
    IKelvane12,
    IKelvane13,
    IKelvane14,
    IKelvane44,
    IKelvane45,
    IKelvane46,
    IKelvane47,
    IKelvane48,
    IKelvane49,
    IKelvane50,
    IKelvane51
};
inline constexpr int kInterfaceCount = 21;

enum class Prop : uint16_t {
#define KELVANE_PROP(Type, Acc, Name, DispId) Name,
#include "driver/kelvane_props.inc"
#undef KELVANE_PROP
};

enum class Method : uint16_t {
#define KELVANE_METHOD(Iface, Kind, Name) Name,
#include "driver/kelvane_methods.inc"
#undef KELVANE_METHOD
};

struct PropInfo {
    const char* name;
    PropType type;
    Access access;
    int32_t dispId; // the fixed binding identifier, 0 where it is the component's own
};

struct MethodInfo {
    const char* name;
    Interface iface;
    MethodKind kind;
};

inline constexpr std::array kProps = {
#define KELVANE_PROP(Type, Acc, Name, DispId) PropInfo{#Name, PropType::Type, Access::Acc, DispId},
#include "driver/kelvane_props.inc"
#undef KELVANE_PROP
};

inline constexpr std::array kMethods = {
#define KELVANE_METHOD(Iface, Kind, Name) MethodInfo{#Name, Interface::Iface, MethodKind::Kind},
#include "driver/kelvane_methods.inc"
#undef KELVANE_METHOD
};

inline constexpr int kPropCount = int(kProps.size());
inline constexpr int kMethodCount = int(kMethods.size());

constexpr const PropInfo& info(Prop p) { return kProps[size_t(p)]; }
constexpr const MethodInfo& info(Method m) { return kMethods[size_t(m)]; }
const char* interfaceName(Interface i);

// Case-insensitive lookups by name.
std::optional<Prop> findProp(QStringView name);
std::optional<Method> findMethod(QStringView name);
// The property with a fixed dispatch identifier, if any.
std::optional<Prop> propByDispId(int32_t dispId);

// Secret-bearing properties: their values never reach a log in clear.
bool isSecret(Prop p);

} // namespace kelvane
