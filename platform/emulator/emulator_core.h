#pragma once
// The emulator's shared state behind one recursive lock: registers, journal, forced codes,
// scripts, injected failures. Internal to platform/emulator; tests use EmulatorControl.

#include "platform/emulator/emulated_device.h"
#include "platform/emulator/emulator_control.h"
#include "platform/emulator/method_table.h"
#include "platform/emulator/state_slots.h"

#include <array>
#include <chrono>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <typeindex>
#include <unordered_map>
#include <vector>

namespace emu {

struct EmulatorCore {
    std::recursive_mutex mutex;
    EmulatorProfile profile;
    std::vector<std::shared_ptr<EmulatedDevice>> devices; // the first is the profile's register

    static constexpr size_t kJournalLimit = 100000;
    std::deque<JournalEntry> journal;

    // Queued result codes, by method; a method without any has no entry, never an empty queue (an
    // empty std::deque still takes about half a kilobyte, and the methods number in the hundreds).
    std::map<kelvane::Method, std::deque<int32_t>> forced;
    std::array<Script, kelvane::kMethodCount> scripts;
    std::optional<int32_t> forcedAll;
    std::map<kelvane::Prop, std::function<void()>> afterWrite;
    // The after-write hook of p, taken out (empty when none).
    std::function<void()> takeAfterWrite(kelvane::Prop p);
    // The after-call hooks: the calls of the method still to come before the hook runs, and it.
    std::map<kelvane::Method, std::pair<int, std::function<void()>>> afterCall;
    // The same for a call of any method.
    std::pair<int, std::function<void()>> afterAnyCall;
    // Counts a call of m; the hooks whose call this is, taken out (empty otherwise).
    std::function<void()> takeAfterCall(kelvane::Method m);

    bool failCreation = false;
    QString creationFailureText;
    bool failAny = false;
    bool failAlways = false;
    std::set<kelvane::Prop> failProps;
    std::set<kelvane::Method> failMethods;

    std::chrono::microseconds latency{0};
    uint64_t nextInstanceId = 1;

    // State of the component itself, kept by the computer rather than by a register (the logical
    // devices, the print-server links): created on first use, dropped on reset. T must be
    // default-constructible; one object per type.
    template <typename T>
    T& componentState()
    {
        return componentStates.get<T>();
    }
    StateSlots componentStates;

    void resetTo(const EmulatorProfile& p);
    std::shared_ptr<EmulatedDevice> deviceOnSerial(int comNumber) const;
    std::shared_ptr<EmulatedDevice> deviceOnTcp(const QString& address, int port) const;
    EmulatedDevice& firstDevice() { return *devices.front(); }
};

// The one emulator, created on first use from the profile named by QV_EMULATOR_PROFILE.
EmulatorCore& core();

} // namespace emu
