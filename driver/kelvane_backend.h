#pragma once
// The backend interface behind the binding: typed property access by identifier and method calls,
// as the control container offers them. The emulated component implements it; a COM backend could.

#include "common/kelvane_types.h"
#include "driver/kelvane_meta.h"

#include <QString>

#include <functional>
#include <memory>
#include <stdexcept>

namespace kelvane {

// A failure of the component itself (a failing COM status). A device failure is never this:
// it is the method's integer result code.
class DriverComError : public std::runtime_error {
public:
    DriverComError(int32_t code, const QString& text) : std::runtime_error(text.toStdString()), code_(code), text_(text)
    {
    }
    int32_t code() const { return code_; }
    const QString& text() const { return text_; }

private:
    int32_t code_;
    QString text_;
};

// The component could not be created.
class DriverCreationError : public DriverComError {
public:
    using DriverComError::DriverComError;
};

class KelvaneBackend {
public:
    virtual ~KelvaneBackend() = default;

    virtual int32_t getInteger(Prop p) = 0;
    virtual void setInteger(Prop p, int32_t v) = 0;
    virtual QString getString(Prop p) = 0;
    virtual void setString(Prop p, const QString& v) = 0;
    virtual bool getBool(Prop p) = 0;
    virtual void setBool(Prop p, bool v) = 0;
    virtual Currency getCurrency(Prop p) = 0;
    virtual void setCurrency(Prop p, Currency v) = 0;
    virtual OleDateTime getDate(Prop p) = 0;
    virtual void setDate(Prop p, OleDateTime v) = 0;
    virtual double getDouble(Prop p) = 0;
    virtual void setDouble(Prop p, double v) = 0;
    virtual int32_t getEnum(Prop p) = 0;
    virtual void setEnum(Prop p, int32_t v) = 0;
    virtual DriverVariant getVariant(Prop p) = 0; // no writer: the one variant property is read-only

    // The method family: no arguments, an integer result code (0 success).
    virtual int32_t call(Method m) = 0;
    // The four methods with an argument and no result.
    virtual void callArg(Method m, bool arg) = 0;
    virtual void callArg(Method m, int32_t arg) = 0;
    // The three methods with another result.
    virtual bool callBool(Method m) = 0;
    virtual QString callString(Method m) = 0;

    // Asked right after a method call: whether it exchanged bytes with the device, so that
    // ECRInput and ECROutput are its own (a method of the component's own leaves those of an
    // earlier exchange). A backend that cannot tell answers true.
    virtual bool lastCallExchanged() { return true; }
};

using KelvaneFactory = std::function<std::unique_ptr<KelvaneBackend>()>;

// Which backend new driver objects get. The programs install the emulated component; tests
// install their own. Without a factory, creation fails with DriverCreationError.
void setKelvaneFactory(KelvaneFactory factory);
KelvaneFactory kelvaneFactory();
std::unique_ptr<KelvaneBackend> createKelvaneBackend();

// Installs a factory for the life of a scope and restores the previous one.
class ScopedKelvaneFactory {
public:
    explicit ScopedKelvaneFactory(KelvaneFactory factory);
    ~ScopedKelvaneFactory();
    ScopedKelvaneFactory(const ScopedKelvaneFactory&) = delete;
    ScopedKelvaneFactory& operator=(const ScopedKelvaneFactory&) = delete;

private:
    KelvaneFactory previous_;
};

// Initialises the component's threading on a worker thread for its lifetime; nothing to do
// for the emulated component.
class ComThreadScope {
public:
    ComThreadScope() = default;
    ~ComThreadScope() = default;
    ComThreadScope(const ComThreadScope&) = delete;
    ComThreadScope& operator=(const ComThreadScope&) = delete;
};

} // namespace kelvane
