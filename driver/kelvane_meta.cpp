/*
 * Looks up properties and methods by name, by dispatch identifier and by interface. The name
 * indexes are hashes with lowercase keys, built once on first use, that map a name to its table
 * position cast to the enum. This works because the enums and the tables are generated from the
 * same .inc files in the same order.
 */
#include "driver/kelvane_meta.h"

#include <QHash>
#include <QString>

namespace kelvane {

const char* interfaceName(Interface i)
{
    static constexpr const char* names[kInterfaceCount] = {
        "IKelvane",   "IKelvane2",  "IKelvane3",  "IKelvane4",  "IKelvane6",  "IKelvane7",  "IKelvane8",
        "IKelvane9",  "IKelvane10", "IKelvane11", "IKelvane12", "IKelvane13", "IKelvane14", "IKelvane44",
        "IKelvane45", "IKelvane46", "IKelvane47", "IKelvane48", "IKelvane49", "IKelvane50", "IKelvane51"};
    // The array is indexed by the enum value, so its order must follow Interface.
    return names[size_t(i)];
}

namespace {
template <typename E, size_t N, typename Info>
QHash<QString, E> buildIndex(const std::array<Info, N>& table)
{
    QHash<QString, E> h;
    h.reserve(int(N));
    for (size_t i = 0; i < N; ++i)
        h.insert(QString::fromLatin1(table[i].name).toLower(), E(i));
    return h;
}
} // namespace

std::optional<Prop> findProp(QStringView name)
{
    static const QHash<QString, Prop> index = buildIndex<Prop>(kProps);
    // The query is lowercased as well, so "password" and "PASSWORD" find the same property.
    const auto it = index.constFind(name.toString().toLower());
    if (it == index.constEnd())
        return std::nullopt;
    return *it;
}

std::optional<Method> findMethod(QStringView name)
{
    static const QHash<QString, Method> index = buildIndex<Method>(kMethods);
    const auto it = index.constFind(name.toString().toLower());
    if (it == index.constEnd())
        return std::nullopt;
    return *it;
}

std::optional<Prop> propByDispId(int32_t dispId)
{
    // 0 marks a property without a fixed identifier, so it never matches; otherwise the first
    // property in table order with that identifier is returned.
    if (dispId == 0)
        return std::nullopt;
    for (size_t i = 0; i < kProps.size(); ++i)
        if (kProps[i].dispId == dispId)
            return Prop(i);
    return std::nullopt;
}

bool isSecret(Prop p)
{
    // RecordEntry::toLogText masks exactly the listed properties.
    switch (p) {
    case Prop::Password:
    case Prop::SysAdminPassword:
    case Prop::AuthKey:
    case Prop::NewAuthKey:
    case Prop::Token:
    case Prop::CrptToken:
    case Prop::SCPassword:
    case Prop::NewSCPassword:
    case Prop::CashControlPassword:
    case Prop::LDSysAdminPassword:
    case Prop::NewPasswordTI: return true;
    default: return false;
    }
}

} // namespace kelvane
