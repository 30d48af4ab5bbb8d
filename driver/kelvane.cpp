/*
 * Holds one backend and offers table-driven access beside the generated accessors. get and set
 * choose the backend's typed function from the property's type in kProps. set also refuses
 * read-only properties and values of the wrong type with DriverComError.
 */
#include "driver/kelvane.h"

namespace kelvane {

Kelvane::Kelvane() : backend_(createKelvaneBackend()) {}

Kelvane::Kelvane(std::unique_ptr<KelvaneBackend> backend) : backend_(std::move(backend))
{
    // A null backend fails with the same error as a missing factory.
    if (!backend_)
        throw DriverCreationError(-1, QStringLiteral("Класс не зарегистрирован"));
}

Kelvane::~Kelvane() = default;

DriverVariant Kelvane::get(Prop p)
{
    // The property's type in the table decides which typed getter answers, and the value is
    // wrapped in a DriverVariant.
    switch (info(p).type) {
    case PropType::Integer: return backend_->getInteger(p);
    case PropType::WideString: return backend_->getString(p);
    case PropType::WordBool: return backend_->getBool(p);
    case PropType::Currency: return backend_->getCurrency(p);
    case PropType::DateTime: return backend_->getDate(p);
    case PropType::Double: return backend_->getDouble(p);
    case PropType::OleEnum: return backend_->getEnum(p);
    case PropType::Variant: return backend_->getVariant(p);
    }
    // Reached only for a type value outside the enum.
    return {};
}

namespace {
[[noreturn]] void typeMismatch() { throw DriverComError(-2147352571, QStringLiteral("Несоответствие типа")); }

// Accepts only the exact alternative, with no conversion: an int32_t value for a Double property
// throws.
template <typename T>
T need(const DriverVariant& v)
{
    if (const T* x = std::get_if<T>(&v))
        return *x;
    typeMismatch();
}
} // namespace

void Kelvane::set(Prop p, const DriverVariant& value)
{
    const PropInfo& pi = info(p);
    // This runs before the read-only check, so it happens even for a write that is then refused.
    inputgate::BeforeRequest();
    if (pi.access == Access::RO)
        throw DriverComError(-2147352567,
                             QStringLiteral("Свойство %1 доступно только для чтения").arg(QLatin1String(pi.name)));
    switch (pi.type) {
    case PropType::Integer: backend_->setInteger(p, need<int32_t>(value)); return;
    case PropType::WideString: backend_->setString(p, need<QString>(value)); return;
    case PropType::WordBool: backend_->setBool(p, need<bool>(value)); return;
    case PropType::Currency: backend_->setCurrency(p, need<Currency>(value)); return;
    case PropType::DateTime: backend_->setDate(p, need<OleDateTime>(value)); return;
    case PropType::Double: backend_->setDouble(p, need<double>(value)); return;
    case PropType::OleEnum: backend_->setEnum(p, need<int32_t>(value)); return;
    // The backend has no writer for the variant type, so a Variant property is always refused
    // here.
    case PropType::Variant: typeMismatch();
    }
}

} // namespace kelvane
