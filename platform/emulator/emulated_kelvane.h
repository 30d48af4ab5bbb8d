#pragma once
// EmulatedKelvane: one instance of the emulated driver component. It keeps its own properties,
// reaches a shared register through its connection settings, serialises every access inside
// the emulator, and ends every method call in finish(), which alone sets ResultCode,
// ResultCodeDescription, ECRInput, ECROutput and OperatorNumber.

#include "driver/kelvane_backend.h"
#include "platform/emulator/emulated_device.h"
#include "platform/emulator/method_table.h"
#include "platform/emulator/property_store.h"

#include <chrono>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace emu {

class EmulatedKelvane : public kelvane::KelvaneBackend {
public:
    EmulatedKelvane();
    ~EmulatedKelvane() override;

    uint64_t id() const { return id_; }

    int32_t getInteger(kelvane::Prop p) override;
    void setInteger(kelvane::Prop p, int32_t v) override;
    QString getString(kelvane::Prop p) override;
    void setString(kelvane::Prop p, const QString& v) override;
    bool getBool(kelvane::Prop p) override;
    void setBool(kelvane::Prop p, bool v) override;
    kelvane::Currency getCurrency(kelvane::Prop p) override;
    void setCurrency(kelvane::Prop p, kelvane::Currency v) override;
    kelvane::OleDateTime getDate(kelvane::Prop p) override;
    void setDate(kelvane::Prop p, kelvane::OleDateTime v) override;
    double getDouble(kelvane::Prop p) override;
    void setDouble(kelvane::Prop p, double v) override;
    int32_t getEnum(kelvane::Prop p) override;
    void setEnum(kelvane::Prop p, int32_t v) override;
    kelvane::DriverVariant getVariant(kelvane::Prop p) override;

    int32_t call(kelvane::Method m) override;
    void callArg(kelvane::Method m, bool arg) override;
    void callArg(kelvane::Method m, int32_t arg) override;
    bool callBool(kelvane::Method m) override;
    QString callString(kelvane::Method m) override;
    // Whether the last call's frames are its own: a command that went out (finish).
    bool lastCallExchanged() override;

    // The default value of every property for a new instance.
    static void applyDefaults(PropertyStore& store, const EmulatorProfile& profile);

private:
    friend class CallContext;

    void beforeAccess(kelvane::Prop p, kelvane::PropType expected, bool write);
    // Properties whose value the component finds anew when they are read (a running update's
    // status).
    void liveRead(kelvane::Prop p);
    template <typename T>
    void recordWrite(kelvane::Prop p, const T& v);
    int32_t dispatch(kelvane::Method m, CallContext& ctx);
    int32_t runDefault(CallContext& ctx);
    void finish(CallContext& ctx, int32_t code);
    // The wait the register's pace adds to a call that exchanged with it.
    std::chrono::microseconds paceOf(const CallContext& ctx, std::optional<uint64_t> printedBefore) const;
    // Runs a call under the lock, then waits its pace outside it.
    template <typename Run>
    auto paced(kelvane::Method m, Run run);
    bool linked() const;
    int32_t link();
    int32_t linkByConnectionSettings();
    void unlink();
    int operatorForPassword(int32_t password) const;

    uint64_t id_ = 0;
    PropertyStore props_;
    std::shared_ptr<EmulatedDevice> device_;
    std::vector<std::pair<kelvane::Prop, kelvane::DriverVariant>> pendingWrites_;
    std::chrono::microseconds paceWait_{0};
    bool exchanged_ = false; // the last call's (lastCallExchanged)
};

} // namespace emu
