/*
 * Holds the one emulator state that every instance and test shares, along with the static controls
 * that change it. Each control takes core().mutex, changes one piece of that state and returns:
 * forced code queues, scripts, one-shot failure flags, write and call hooks, or presets of the
 * first register. The take helpers hand each hook out once and then drop it. core() builds the
 * state on first use from the environment's profile, and reset() replaces the registers and clears
 * everything else. EmulatorScope pairs a factory swap with a reset on entry and another on exit.
 */
#include "platform/emulator/emulator_core.h"

#include "platform/emulator/component_settings.h"
#include "platform/emulator/emulated_kelvane.h"
#include "platform/emulator/emulator_clock.h"
#include "platform/emulator/emulator_codes.h"

#include <algorithm>
#include <utility>

namespace emu {

using kelvane::Method;
using kelvane::Prop;

void EmulatorCore::resetTo(const EmulatorProfile& p)
{
    // Each old register is marked retired before it is dropped, so instances that still hold its
    // shared pointer can see their link is gone.
    for (const auto& d : devices)
        d->retired = true;
    devices.clear();
    profile = p;
    // A fresh emulator has exactly one register, built from the profile; addRegister() appends
    // more.
    devices.push_back(std::make_shared<EmulatedDevice>(p));
    journal.clear();
    forced.clear();
    // Script slots are indexed by method, so each slot is emptied in place and the container is
    // not cleared.
    for (auto& s : scripts)
        s = nullptr;
    forcedAll.reset();
    afterWrite.clear();
    afterCall.clear();
    afterAnyCall = {};
    failCreation = false;
    creationFailureText.clear();
    failAny = false;
    failAlways = false;
    failProps.clear();
    failMethods.clear();
    latency = std::chrono::microseconds{0};
    componentStates.clear();
}

std::shared_ptr<EmulatedDevice> EmulatorCore::deviceOnSerial(int comNumber) const
{
    // Registers are asked in the order they were added, so when two sit on one port the earlier
    // one wins; nullptr comes back when none does.
    for (const auto& d : devices)
        if (d->sitsOnSerialPort(comNumber))
            return d;
    return nullptr;
}

std::shared_ptr<EmulatedDevice> EmulatorCore::deviceOnTcp(const QString& address, int port) const
{
    // A blank or whitespace-only address matches no register, and no register is asked.
    if (address.trimmed().isEmpty())
        return nullptr;
    for (const auto& d : devices)
        if (d->answersTcp(address, port))
            return d;
    return nullptr;
}

EmulatorCore& core()
{
    // The static local is set up once, safely across threads, so the environment's profile is read
    // at the first touch of core(). This holds even when that first touch is a reset() that then
    // replaces the profile.
    static EmulatorCore* c = [] {
        auto* x = new EmulatorCore; // never destroyed: instances may outlive static destruction order
        x->resetTo(EmulatorProfile::fromEnvironment());
        return x;
    }();
    return *c;
}

// --- JournalEntry

QStringList JournalEntry::writtenNames() const
{
    QStringList out;
    for (const auto& w : writes)
        out << QLatin1String(kelvane::info(w.first).name);
    return out;
}

std::optional<kelvane::DriverVariant> JournalEntry::written(Prop p) const
{
    std::optional<kelvane::DriverVariant> v;
    // The last write of p wins: Password written as 1 and then 30 gives 30, and a property never
    // written gives nullopt.
    for (const auto& w : writes)
        if (w.first == p)
            v = w.second;
    return v;
}

// --- EmulatorControl

kelvane::KelvaneFactory EmulatorControl::factory()
{
    return []() -> std::unique_ptr<kelvane::KelvaneBackend> {
        {
            std::lock_guard lock(core().mutex);
            // The creation failure is one-shot: the flag is cleared before the throw, so the next
            // creation succeeds.
            if (core().failCreation) {
                core().failCreation = false;
                throw kelvane::DriverCreationError(codes::kComClassNotRegistered, core().creationFailureText);
            }
        }
        // The lock covers only the check; the instance is built after the lock is released.
        return std::make_unique<EmulatedKelvane>();
    };
}

void EmulatorControl::install() { kelvane::setKelvaneFactory(factory()); }

void installEmulatedKelvane()
{
    EmulatorControl::reset(EmulatorProfile::programDefaults()); // a register at a real one's pace
    EmulatorControl::install();
    keepComponentSettings(true); // the programs keep the component's settings between runs
    // The profile and the settings file are looked at now: what cannot be read is told at start.
    core();
    setAsideDamagedComponentSettings();
}

void EmulatorControl::reset(const EmulatorProfile& profile)
{
    std::lock_guard lock(core().mutex);
    // A reset also turns the test clock off.
    clock::useTestClock(false);
    core().resetTo(profile);
}

EmulatorProfile EmulatorControl::profile()
{
    std::lock_guard lock(core().mutex);
    return core().profile;
}

std::shared_ptr<EmulatedDevice> EmulatorControl::addRegister(const EmulatorProfile& where)
{
    std::lock_guard lock(core().mutex);
    auto d = std::make_shared<EmulatedDevice>(where);
    core().devices.push_back(d);
    return d;
}

void EmulatorControl::forceResult(Method m, int32_t code, int times)
{
    if (times <= 0)
        return; // no entry: a method's queue is there only while it holds codes
    std::lock_guard lock(core().mutex);
    // New codes go after any already queued: forceResult(m, 79, 2) followed by forceResult(m, 0)
    // answers 79, 79 and then 0.
    std::deque<int32_t>& queue = core().forced[m];
    for (int i = 0; i < times; ++i)
        queue.push_back(code);
}

void EmulatorControl::forceResults(Method m, std::initializer_list<int32_t> codes)
{
    if (codes.size() == 0)
        return;
    std::lock_guard lock(core().mutex);
    std::deque<int32_t>& queue = core().forced[m];
    for (int32_t c : codes)
        queue.push_back(c);
}

void EmulatorControl::forceAll(int32_t code)
{
    std::lock_guard lock(core().mutex);
    core().forcedAll = code;
}

void EmulatorControl::clearForceAll()
{
    std::lock_guard lock(core().mutex);
    core().forcedAll.reset();
}

void EmulatorControl::script(Method m, Script s)
{
    std::lock_guard lock(core().mutex);
    // A new script for m replaces the one before it.
    core().scripts[size_t(m)] = std::move(s);
}

void EmulatorControl::clearScript(Method m)
{
    std::lock_guard lock(core().mutex);
    core().scripts[size_t(m)] = nullptr;
}

void EmulatorControl::afterNextWrite(kelvane::Prop p, std::function<void()> fn)
{
    std::lock_guard lock(core().mutex);
    // Each property holds one hook, so a second registration before the write replaces the first.
    core().afterWrite[p] = std::move(fn);
}

std::function<void()> EmulatorCore::takeAfterWrite(kelvane::Prop p)
{
    if (afterWrite.empty())
        return {};
    const auto it = afterWrite.find(p);
    if (it == afterWrite.end())
        return {};
    // Erasing the entry makes the hook run for one write only; when there is no hook, an empty
    // function comes back.
    std::function<void()> fn = std::move(it->second);
    afterWrite.erase(it);
    return fn;
}

void EmulatorControl::afterCall(kelvane::Method m, int nth, std::function<void()> fn)
{
    std::lock_guard lock(core().mutex);
    // nth is clamped to 1, so 0 or a negative count means the next call; a later registration for
    // m replaces the earlier one.
    core().afterCall[m] = {std::max(nth, 1), std::move(fn)};
}

void EmulatorControl::afterAnyCall(int nth, std::function<void()> fn)
{
    std::lock_guard lock(core().mutex);
    core().afterAnyCall = {std::max(nth, 1), std::move(fn)};
}

std::function<void()> EmulatorCore::takeAfterCall(kelvane::Method m)
{
    std::function<void()> any;
    // Each call counts down by one: with nth 2, the first call leaves 1 and the second reaches 0
    // and takes the hook. The any-call counter moves only while a hook is set.
    if (afterAnyCall.second && --afterAnyCall.first == 0)
        any = std::exchange(afterAnyCall.second, nullptr);
    std::function<void()> own;
    // The method's own counter moves only on calls of m.
    if (const auto it = afterCall.find(m); it != afterCall.end() && --it->second.first == 0) {
        own = std::move(it->second.second);
        afterCall.erase(it);
    }
    if (!any || !own)
        return any ? any : own;
    // When both hooks fall due on the same call, they are joined so that the method's own hook
    // runs before the any-call hook.
    return [any, own] {
        own();
        any();
    };
}

void EmulatorControl::failNextCreation(const QString& text)
{
    std::lock_guard lock(core().mutex);
    core().failCreation = true;
    core().creationFailureText = text;
}

void EmulatorControl::failNextAccess(Prop p)
{
    std::lock_guard lock(core().mutex);
    // failProps is a set, so arming the same property twice before its access still fails only one
    // access.
    core().failProps.insert(p);
}

void EmulatorControl::failNextCall(Method m)
{
    std::lock_guard lock(core().mutex);
    core().failMethods.insert(m);
}

void EmulatorControl::failNextAccess()
{
    std::lock_guard lock(core().mutex);
    core().failAny = true;
}

void EmulatorControl::failAll(bool on)
{
    std::lock_guard lock(core().mutex);
    core().failAlways = on;
}

void EmulatorControl::presetModelParam(int number, const kelvane::DriverVariant& value)
{
    std::lock_guard lock(core().mutex);
    // A preset overwrites any earlier one for the same number, and a table preset does the same
    // for the same table, row and field.
    core().firstDevice().modelParams[number] = value;
}

void EmulatorControl::presetTableValue(int table, int row, int field, const kelvane::DriverVariant& value)
{
    std::lock_guard lock(core().mutex);
    core().firstDevice().tablePresets[{table, row, field}] = value;
}

void EmulatorControl::withDevice(const std::function<void(EmulatedDevice&)>& fn)
{
    std::lock_guard lock(core().mutex);
    // fn runs while the lock is held, so no instance's call can change the register during it.
    fn(core().firstDevice());
}

void EmulatorControl::useTestClock(bool on)
{
    std::lock_guard lock(core().mutex);
    clock::useTestClock(on);
}

void EmulatorControl::holdPrinting(bool on)
{
    std::lock_guard lock(core().mutex);
    core().firstDevice().printer().hold(on);
}

std::vector<JournalEntry> EmulatorControl::journal()
{
    std::lock_guard lock(core().mutex);
    // The journal is copied out, so the caller reads the copy without holding the lock.
    return {core().journal.begin(), core().journal.end()};
}

QStringList EmulatorControl::calledMethods()
{
    std::lock_guard lock(core().mutex);
    QStringList out;
    for (const JournalEntry& e : core().journal)
        out << QLatin1String(e.name());
    return out;
}

void EmulatorControl::clearJournal()
{
    std::lock_guard lock(core().mutex);
    core().journal.clear();
}

std::vector<PaperLine> EmulatorControl::paper()
{
    std::lock_guard lock(core().mutex);
    const auto& p = core().firstDevice().paper();
    return {p.begin(), p.end()};
}

QStringList EmulatorControl::paperLines()
{
    std::lock_guard lock(core().mutex);
    QStringList out;
    for (const PaperLine& l : core().firstDevice().paper())
        if (l.kind == PaperLine::Kind::Text)
            out << l.text;
    return out;
}

void EmulatorControl::clearPaper()
{
    std::lock_guard lock(core().mutex);
    core().firstDevice().clearPaper();
}

void EmulatorControl::setLatency(std::chrono::microseconds latency)
{
    std::lock_guard lock(core().mutex);
    // The latency is only stored here; the calls wait it.
    core().latency = latency;
}

// --- EmulatorScope

EmulatorScope::EmulatorScope(const EmulatorProfile& profile) : factory_(EmulatorControl::factory())
{
    // factory_ is built before the body runs, so the emulator's factory is in place before the
    // reset.
    EmulatorControl::reset(profile);
}

// The body runs before factory_ is destroyed, so the reset happens while the emulator's factory is
// still installed, and the previous factory comes back afterwards.
EmulatorScope::~EmulatorScope() { EmulatorControl::reset(); }

} // namespace emu
