/*
 * One program-wide slot holds the factory that new driver objects get their backend from.
 * createKelvaneBackend throws DriverCreationError both when no factory is installed and when it
 * returns null. ScopedKelvaneFactory installs a factory and puts the previous one back.
 */
#include "driver/kelvane_backend.h"

#include "common/guarded.h"

namespace kelvane {

namespace {
Guarded<KelvaneFactory>& factorySlot()
{
    static Guarded<KelvaneFactory> slot;
    return slot;
}
} // namespace

void setKelvaneFactory(KelvaneFactory factory) { factorySlot().exchange(std::move(factory)); }

KelvaneFactory kelvaneFactory() { return factorySlot().get(); }

std::unique_ptr<KelvaneBackend> createKelvaneBackend()
{
    // The factory is copied out of the slot before it is called.
    const KelvaneFactory f = kelvaneFactory();
    if (!f)
        throw DriverCreationError(-1, QStringLiteral("Класс не зарегистрирован"));
    std::unique_ptr<KelvaneBackend> b = f();
    if (!b)
        throw DriverCreationError(-1, QStringLiteral("Класс не зарегистрирован"));
    return b;
}

// The previous factory is read before the new one goes in, so nested scopes restore in reverse
// order.
ScopedKelvaneFactory::ScopedKelvaneFactory(KelvaneFactory factory) : previous_(kelvaneFactory())
{
    setKelvaneFactory(std::move(factory));
}

ScopedKelvaneFactory::~ScopedKelvaneFactory() { setKelvaneFactory(std::move(previous_)); }

} // namespace kelvane
