#include "driver/kelvane_backend.h"

#include <mutex>

namespace kelvane {

namespace {
std::mutex& factoryMutex()
{
    static std::mutex m;
    return m;
}
KelvaneFactory& factorySlot()
{
    static KelvaneFactory f;
    return f;
}
} // namespace

void setKelvaneFactory(KelvaneFactory factory)
{
    std::lock_guard lock(factoryMutex());
    factorySlot() = std::move(factory);
}

KelvaneFactory kelvaneFactory()
{
    std::lock_guard lock(factoryMutex());
    return factorySlot();
}

std::unique_ptr<KelvaneBackend> createKelvaneBackend()
{
    const KelvaneFactory f = kelvaneFactory();
    if (!f)
        throw DriverCreationError(-1, QStringLiteral("Класс не зарегистрирован"));
    std::unique_ptr<KelvaneBackend> b = f();
    if (!b)
        throw DriverCreationError(-1, QStringLiteral("Класс не зарегистрирован"));
    return b;
}

ScopedKelvaneFactory::ScopedKelvaneFactory(KelvaneFactory factory) : previous_(kelvaneFactory())
{
    setKelvaneFactory(std::move(factory));
}

ScopedKelvaneFactory::~ScopedKelvaneFactory() { setKelvaneFactory(std::move(previous_)); }

} // namespace kelvane
