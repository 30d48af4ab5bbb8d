#pragma once
// The emulator's control for tests and for the programs' start-up: installing the component,
// resetting to a fresh register, forced codes, scripted answers, failure injection, presets,
// the journal of calls and the paper log. All members are static: there is one emulator.

#include "driver/kelvane_backend.h"
#include "platform/emulator/emulated_device.h"
#include "platform/emulator/emulator_profile.h"
#include "platform/emulator/method_table.h"

#include <QStringList>

#include <chrono>
#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace emu {

// One method call of any instance: the properties written on that instance since its previous
// call (in order, with values), the argument if any, and the result code.
struct JournalEntry {
    uint64_t instance = 0;
    kelvane::Method method{};
    std::vector<std::pair<kelvane::Prop, kelvane::DriverVariant>> writes;
    std::optional<kelvane::DriverVariant> argument;
    int32_t result = 0;
    // Made on the application's main thread (false: a worker thread's call).
    bool mainThread = true;

    const char* name() const { return kelvane::info(method).name; }
    QStringList writtenNames() const;
    // The value written last to p before this call, if it was written.
    std::optional<kelvane::DriverVariant> written(kelvane::Prop p) const;
};

class EmulatorControl {
public:
    // Makes kelvane::Kelvane() create emulated instances (the programs call it in main()).
    static void install();
    // A factory creating emulated instances, for ScopedKelvaneFactory.
    static kelvane::KelvaneFactory factory();

    // A fresh emulator: new registers from the profile, empty journal, no forced codes, no
    // scripts, no injected failures, no latency. Instances created before lose their link.
    static void reset(const EmulatorProfile& profile = EmulatorProfile::defaults());
    static EmulatorProfile profile();
    // Another register (a second port or address); returns it.
    static std::shared_ptr<EmulatedDevice> addRegister(const EmulatorProfile& where);

    // The next call(s) of m answer these codes, one per call, without running the handler.
    static void forceResult(kelvane::Method m, int32_t code, int times = 1);
    static void forceResults(kelvane::Method m, std::initializer_list<int32_t> codes);
    // Every call of every method answers the code without running its handler (after the
    // method's own forced codes), until clearForceAll() or reset().
    static void forceAll(int32_t code);
    static void clearForceAll();
    // Calls of m run the script in place of the modelled handler until cleared.
    static void script(kelvane::Method m, Script s);
    static void clearScript(kelvane::Method m);

    // The next write of p on any instance runs fn on the writing thread once the value is
    // stored, outside the emulator's lock (a test holds the writer there while another thread
    // acts).
    static void afterNextWrite(kelvane::Prop p, std::function<void()> fn);

    // The nth next call of m (1: the next) on any instance runs fn on the calling thread once it is
    // answered and its pace waited, outside the emulator's lock, before the call returns: a test
    // acts while the call still holds its caller (the user clicks while the register answers).
    static void afterCall(kelvane::Method m, int nth, std::function<void()> fn);
    // The same after the nth next call of any method.
    static void afterAnyCall(int nth, std::function<void()> fn);

    // The next creation of an instance fails with DriverCreationError.
    static void failNextCreation(const QString& text = QStringLiteral("Класс не зарегистрирован"));
    // The next access of p (read or write), or the next call of m, on any instance throws
    // kelvane::DriverComError; failNextAccess() makes the very next access or call throw.
    static void failNextAccess(kelvane::Prop p);
    static void failNextCall(kelvane::Method m);
    static void failNextAccess();
    // Every access and every call on any instance throws kelvane::DriverComError while on
    // (until failAll(false) or reset()).
    static void failAll(bool on = true);

    // Presets of the first register.
    static void presetModelParam(int number, const kelvane::DriverVariant& value);
    static void presetTableValue(int table, int row, int field, const kelvane::DriverVariant& value);
    // The first register's print mechanism stops where it is (true) and prints nothing further
    // until let go (false) or reset(): the register takes a command, answers and shows itself
    // printing (ECRAdvancedMode 5), a printing command meanwhile answers 80, and no caller waits
    // for it.
    static void holdPrinting(bool on = true);
    // The emulator's clock stands still and moves on only by the callers' waits for the register
    // (the pace, the wait for printing), which then take no time (true); the computer's steady
    // clock again (false, and reset()). A test reads a print at the register's speed so.
    static void useTestClock(bool on = true);
    // Runs fn on the first register under the emulator's lock.
    static void withDevice(const std::function<void(EmulatedDevice&)>& fn);

    // The journal of calls, oldest first (bounded to the last 100000 calls).
    static std::vector<JournalEntry> journal();
    static QStringList calledMethods();
    static void clearJournal();

    // The first register's paper, oldest first; paperLines() gives the text lines only.
    static std::vector<PaperLine> paper();
    static QStringList paperLines();
    static void clearPaper();

    // Every call waits this long before it runs (never while holding the emulator's lock).
    static void setLatency(std::chrono::microseconds latency);
};

// Installs the emulated component as the binding's factory and keeps its connection settings
// between runs (component_settings.h); the programs' main() calls it.
void installEmulatedKelvane();

// For tests: a fresh emulator installed as the factory for the life of the scope; on leaving,
// the previous factory comes back and the emulator is reset again.
class EmulatorScope {
public:
    explicit EmulatorScope(const EmulatorProfile& profile = EmulatorProfile::defaults());
    ~EmulatorScope();
    EmulatorScope(const EmulatorScope&) = delete;
    EmulatorScope& operator=(const EmulatorScope&) = delete;

private:
    kelvane::ScopedKelvaneFactory factory_;
};

} // namespace emu
