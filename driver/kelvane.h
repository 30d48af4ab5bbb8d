#pragma once
// Kelvane: the typed wrapper of the driver component. One getter per property with the exact
// property name, a setter setName(v) for the read-write ones only (writing a read-only property
// does not compile), and one member per method with the exact method name.

#include "common/request_hooks.h"
#include "driver/kelvane_backend.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <utility>

namespace kelvane {

namespace detail {
inline std::atomic<uint64_t> answeredCalls{0};
inline thread_local uint64_t threadAnsweredCalls = 0;
inline std::atomic<uint64_t> exchangedCalls{0};
} // namespace detail

// The number of method calls answered so far through every driver object of the program, on any
// thread (a call that failed in the component, with an exception, is not counted): whether an
// operation called the driver at all.
inline uint64_t AnsweredCalls() { return detail::answeredCalls.load(std::memory_order_relaxed); }
// The same count of the calls made on the calling thread alone: whether a handler called the
// driver itself, whatever a worker thread calls meanwhile.
inline uint64_t ThreadAnsweredCalls() { return detail::threadAnsweredCalls; }
// The number of the answered calls that exchanged bytes with the device
// (KelvaneBackend::lastCallExchanged), through every driver object on any thread: whether the
// driver's ECRInput and ECROutput are an operation's own.
inline uint64_t ExchangedCalls() { return detail::exchangedCalls.load(std::memory_order_relaxed); }

class Kelvane {
public:
    // Creates the component through the installed factory; throws DriverCreationError.
    Kelvane();
    explicit Kelvane(std::unique_ptr<KelvaneBackend> backend);
    virtual ~Kelvane();
    Kelvane(const Kelvane&) = delete;
    Kelvane& operator=(const Kelvane&) = delete;

    KelvaneBackend& backend() { return *backend_; }

    // Table-driven access. set() refuses read-only properties and values of another type with
    // DriverComError, as the component does.
    DriverVariant get(Prop p);
    void set(Prop p, const DriverVariant& value);

    // The generated accessors: one line a kind, kept as written.
    // clang-format off
#define KV_GET_Integer(N) int32_t N() { return backend_->getInteger(Prop::N); }
#define KV_SET_Integer(N) void set##N(int32_t v) { inputgate::BeforeRequest(); backend_->setInteger(Prop::N, v); }
#define KV_GET_WideString(N) QString N() { return backend_->getString(Prop::N); }
#define KV_SET_WideString(N) void set##N(const QString& v) { inputgate::BeforeRequest(); backend_->setString(Prop::N, v); }
#define KV_GET_WordBool(N) bool N() { return backend_->getBool(Prop::N); }
#define KV_SET_WordBool(N) void set##N(bool v) { inputgate::BeforeRequest(); backend_->setBool(Prop::N, v); }
#define KV_GET_Currency(N) Currency N() { return backend_->getCurrency(Prop::N); }
#define KV_SET_Currency(N) void set##N(Currency v) { inputgate::BeforeRequest(); backend_->setCurrency(Prop::N, v); }
#define KV_GET_DateTime(N) OleDateTime N() { return backend_->getDate(Prop::N); }
#define KV_SET_DateTime(N) void set##N(OleDateTime v) { inputgate::BeforeRequest(); backend_->setDate(Prop::N, v); }
#define KV_GET_Double(N) double N() { return backend_->getDouble(Prop::N); }
#define KV_SET_Double(N) void set##N(double v) { inputgate::BeforeRequest(); backend_->setDouble(Prop::N, v); }
#define KV_GET_OleEnum(N) int32_t N() { return backend_->getEnum(Prop::N); }
#define KV_SET_OleEnum(N) void set##N(int32_t v) { inputgate::BeforeRequest(); backend_->setEnum(Prop::N, v); }
#define KV_GET_Variant(N) DriverVariant N() { return backend_->getVariant(Prop::N); }
#define KV_ACCESS_RO(T, N) KV_GET_##T(N)
#define KV_ACCESS_RW(T, N) KV_GET_##T(N) KV_SET_##T(N)
#define KELVANE_PROP(Type, Acc, Name, DispId) KV_ACCESS_##Acc(Type, Name)
#include "driver/kelvane_props.inc"
#undef KELVANE_PROP
#undef KV_ACCESS_RO
#undef KV_ACCESS_RW
#undef KV_GET_Integer
#undef KV_SET_Integer
#undef KV_GET_WideString
#undef KV_SET_WideString
#undef KV_GET_WordBool
#undef KV_SET_WordBool
#undef KV_GET_Currency
#undef KV_SET_Currency
#undef KV_GET_DateTime
#undef KV_SET_DateTime
#undef KV_GET_Double
#undef KV_SET_Double
#undef KV_GET_OleEnum
#undef KV_SET_OleEnum
#undef KV_GET_Variant

#define KV_METHOD_Result(N) int32_t N() { inputgate::BeforeRequest(); return answered(backend_->call(Method::N)); }
#define KV_METHOD_ArgBool(N) void N(bool v) { inputgate::BeforeRequest(); backend_->callArg(Method::N, v); answered(); }
#define KV_METHOD_ArgInt(N) void N(int32_t v) { inputgate::BeforeRequest(); backend_->callArg(Method::N, v); answered(); }
#define KV_METHOD_RetBool(N) bool N() { inputgate::BeforeRequest(); return answered(backend_->callBool(Method::N)); }
#define KV_METHOD_RetString(N) QString N() { inputgate::BeforeRequest(); return answered(backend_->callString(Method::N)); }
#define KELVANE_METHOD(Iface, Kind, Name) KV_METHOD_##Kind(Name)
#include "driver/kelvane_methods.inc"
#undef KELVANE_METHOD
#undef KV_METHOD_Result
#undef KV_METHOD_ArgBool
#undef KV_METHOD_ArgInt
#undef KV_METHOD_RetBool
#undef KV_METHOD_RetString
    // clang-format on

private:
    // Counts a call answered (AnsweredCalls, ThreadAnsweredCalls, ExchangedCalls) and passes its
    // result on. On the main thread the window stays live between an operation's requests: a
    // request (a write or a call) after an answered call begins the next one, and the window's
    // messages are processed there (inputgate::BeforeRequest, AfterCall), never between a call and
    // the reading of its answer.
    void answered()
    {
        detail::answeredCalls.fetch_add(1, std::memory_order_relaxed);
        ++detail::threadAnsweredCalls;
        if (backend_->lastCallExchanged())
            detail::exchangedCalls.fetch_add(1, std::memory_order_relaxed);
        inputgate::AfterCall();
    }
    template <class T>
    T answered(T&& result)
    {
        answered();
        return std::forward<T>(result);
    }

    std::unique_ptr<KelvaneBackend> backend_;
};

} // namespace kelvane
