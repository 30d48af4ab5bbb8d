/*
 * A backend wrapper that passes every property access and method call to the inner backend and
 * appends a RecordEntry to a Recording. The Recording is held by shared_ptr, so a caller that
 * passes one in can read it after the backend is gone. Recording guards its vector with a mutex;
 * the readers work on a copy from entries(). toLogText writes each entry as one line and masks
 * secret properties.
 */
#include "driver/recording_backend.h"

namespace kelvane {

// The entry's stored number is read as a property or a method depending on isProp.
const char* RecordEntry::name() const { return isProp() ? info(prop()).name : info(method()).name; }

QString RecordEntry::toLogText() const
{
    // Only properties are masked, never method results: setting Password logs "set Password =
    // ***".
    const bool secret = isProp() && isSecret(prop());
    const QString v = secret ? QStringLiteral("***") : variantText(value);
    switch (kind) {
    case Kind::Get: return QStringLiteral("get %1 = %2").arg(QLatin1String(name()), v);
    case Kind::Set: return QStringLiteral("set %1 = %2").arg(QLatin1String(name()), v);
    case Kind::Call: return QStringLiteral("call %1 -> %2").arg(QLatin1String(name()), v);
    }
    // Reached only for a kind value outside the enum, and gives an empty line.
    return {};
}

void Recording::add(RecordEntry e)
{
    std::lock_guard lock(mutex_);
    entries_.push_back(std::move(e));
}

std::vector<RecordEntry> Recording::entries() const
{
    std::lock_guard lock(mutex_);
    // Returns a copy taken under the lock, so callers can iterate without holding it while other
    // threads keep adding.
    return entries_;
}

void Recording::clear()
{
    std::lock_guard lock(mutex_);
    entries_.clear();
}

QStringList Recording::logLines() const
{
    QStringList out;
    // The lines follow recording order; Get, Set and Call entries are all included.
    for (const RecordEntry& e : entries())
        out << e.toLogText();
    return out;
}

// Only method names, in call order, with repeats kept.
QStringList Recording::calls() const
{
    QStringList out;
    for (const RecordEntry& e : entries())
        if (e.kind == RecordEntry::Kind::Call)
            out << QLatin1String(e.name());
    return out;
}

// Only property names that were written, in order, with repeats kept.
QStringList Recording::writes() const
{
    QStringList out;
    for (const RecordEntry& e : entries())
        if (e.kind == RecordEntry::Kind::Set)
            out << QLatin1String(e.name());
    return out;
}

// Without a recording, a new one is made here; pass one in to read it from outside.
RecordingBackend::RecordingBackend(std::unique_ptr<KelvaneBackend> inner, std::shared_ptr<Recording> recording)
    : inner_(std::move(inner)), recording_(recording ? std::move(recording) : std::make_shared<Recording>())
{
}

// A read is recorded only after the inner backend answers, so a read that throws leaves no entry.
#define REC_GET(Fn, T)                                                                                                 \
    T RecordingBackend::Fn(Prop p)                                                                                     \
    {                                                                                                                  \
        T v = inner_->Fn(p);                                                                                           \
        recording_->add({RecordEntry::Kind::Get, int(p), DriverVariant(v)});                                           \
        return v;                                                                                                      \
    }
// A write is recorded before it reaches the inner backend, so a write the inner backend refuses by
// throwing still appears.
#define REC_SET(Fn, T)                                                                                                 \
    void RecordingBackend::Fn(Prop p, T v)                                                                             \
    {                                                                                                                  \
        recording_->add({RecordEntry::Kind::Set, int(p), DriverVariant(v)});                                           \
        inner_->Fn(p, v);                                                                                              \
    }
REC_GET(getInteger, int32_t)
REC_SET(setInteger, int32_t)
REC_GET(getString, QString)
REC_SET(setString, const QString&)
REC_GET(getBool, bool)
REC_SET(setBool, bool)
REC_GET(getCurrency, Currency)
REC_SET(setCurrency, Currency)
REC_GET(getDate, OleDateTime)
REC_SET(setDate, OleDateTime)
REC_GET(getDouble, double)
REC_SET(setDouble, double)
REC_GET(getEnum, int32_t)
REC_SET(setEnum, int32_t)
#undef REC_GET
#undef REC_SET

DriverVariant RecordingBackend::getVariant(Prop p)
{
    // Written out apart from REC_GET because the value is already a DriverVariant and needs no
    // wrapping.
    DriverVariant v = inner_->getVariant(p);
    recording_->add({RecordEntry::Kind::Get, int(p), v});
    return v;
}

int32_t RecordingBackend::call(Method m)
{
    // The result code is recorded after the call; a call that throws is not recorded.
    const int32_t r = inner_->call(m);
    recording_->add({RecordEntry::Kind::Call, int(m), r});
    return r;
}

void RecordingBackend::callArg(Method m, bool arg)
{
    // Records the argument in the value field, so the log line reads like "call Name -> true"
    // although the method returns nothing.
    inner_->callArg(m, arg);
    recording_->add({RecordEntry::Kind::Call, int(m), arg});
}

void RecordingBackend::callArg(Method m, int32_t arg)
{
    inner_->callArg(m, arg);
    recording_->add({RecordEntry::Kind::Call, int(m), arg});
}

bool RecordingBackend::callBool(Method m)
{
    // The boolean answer is recorded as the entry's value, after the inner call returns.
    const bool r = inner_->callBool(m);
    recording_->add({RecordEntry::Kind::Call, int(m), r});
    return r;
}

QString RecordingBackend::callString(Method m)
{
    // The string answer is recorded as it stands, with no masking.
    QString r = inner_->callString(m);
    recording_->add({RecordEntry::Kind::Call, int(m), r});
    return r;
}

} // namespace kelvane
