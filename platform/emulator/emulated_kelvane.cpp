#include "platform/emulator/emulated_kelvane.h"

#include "platform/emulator/area_firmware.h"
#include "platform/emulator/area_link_settings.h"
#include "platform/emulator/area_marking.h"
#include "platform/emulator/area_receipt_runs.h"
#include "platform/emulator/component_settings.h"
#include "platform/emulator/emulator_clock.h"
#include "platform/emulator/emulator_codes.h"
#include "platform/emulator/emulator_core.h"
#include "platform/emulator/network_link.h"

#include <QCoreApplication>
#include <QThread>

#include <algorithm>
#include <array>

namespace emu {

using kelvane::Method;
using kelvane::Prop;
using kelvane::PropType;

namespace {

constexpr size_t kPendingWriteLimit = 10000;

// The lock of the whole emulator, taken after any latency wait.
std::unique_lock<std::recursive_mutex> lockAfterLatency()
{
    std::chrono::microseconds wait{0};
    {
        std::lock_guard lock(core().mutex);
        wait = core().latency;
    }
    if (wait.count() > 0)
        QThread::usleep(static_cast<unsigned long>(wait.count()));
    return std::unique_lock<std::recursive_mutex>(core().mutex);
}

[[noreturn]] void throwComFailure(const char* name)
{
    throw kelvane::DriverComError(codes::kComFailure,
                                  QStringLiteral("Ошибка вызова %1: сбой компонента").arg(QLatin1String(name)));
}

// Writes the frame of a body (02 LEN body LRC) as hex pairs into `out`, reusing its buffer; the
// bytes of the secret ranges (offsets in the body) and then the check byte show as "**".
void writeFrameHex(QString& out, const FrameBody& body, const std::vector<std::pair<qsizetype, qsizetype>>& secret = {})
{
    static const char digits[] = "0123456789ABCDEF";
    const qsizetype n = body.size();
    const qsizetype frameSize = n + 3;
    out.resize(frameSize * 3 - 1);
    QChar* text = out.data();
    const auto put = [text](qsizetype index, uint8_t b) {
        QChar* at = text + 3 * index;
        at[0] = QLatin1Char(digits[b >> 4]);
        at[1] = QLatin1Char(digits[b & 15]);
        if (index > 0)
            at[-1] = QLatin1Char(' ');
    };
    put(0, 0x02);
    put(1, uint8_t(n));
    uint8_t lrc = uint8_t(n);
    for (qsizetype i = 0; i < n; ++i) {
        const auto b = uint8_t(body.data()[i]);
        put(2 + i, b);
        lrc ^= b;
    }
    put(frameSize - 1, lrc);
    if (secret.empty())
        return;
    const auto mask = [text](qsizetype index) {
        text[3 * index] = QLatin1Char('*');
        text[3 * index + 1] = QLatin1Char('*');
    };
    for (const auto& [from, length] : secret)
        for (qsizetype i = from; i < from + length && i < n; ++i)
            mask(2 + i); // after STX and the length
    mask(frameSize - 1);
}

} // namespace

EmulatedKelvane::EmulatedKelvane()
{
    std::lock_guard lock(core().mutex);
    id_ = core().nextInstanceId++;
    applyDefaults(props_, core().profile);
    applyStoredSettings(props_); // the connection kept from the last run, when the program keeps it
    applyLogicalDevices(props_); // the active logical device's connection, when one is active
}

EmulatedKelvane::~EmulatedKelvane()
{
    std::lock_guard lock(core().mutex);
    for (const auto& d : core().devices)
        if (d->portLocked && d->portLockOwner == id_)
            d->portLocked = false;
}

void EmulatedKelvane::applyDefaults(PropertyStore& s, const EmulatorProfile& p)
{
    s.setInteger(Prop::BaudRate, p.baudIndex);
    s.setInteger(Prop::ComNumber, p.comNumber);
    s.setInteger(Prop::ConnectionType, 0);
    s.setInteger(Prop::Password, 30);
    s.setInteger(Prop::SysAdminPassword, 30);
    s.setInteger(Prop::Timeout, 150);
    s.setInteger(Prop::TCPPort, p.tcpPort);
    s.setString(Prop::IPAddress, p.ipAddress);
    s.setBoolean(Prop::UseIPAddress, true);
    s.setInteger(Prop::TCPConnectionTimeout, 5000);
    s.setInteger(Prop::ConnectionTimeout, 0);
    s.setInteger(Prop::SearchTimeout, 300);
    s.setInteger(Prop::MaxCommandSendCount, 3);
    s.setInteger(Prop::MaxAnswerReadCount, 3);
    s.setInteger(Prop::MaxENQSendCount, 3);
    s.setInteger(Prop::LDCount, 0);
    s.setInteger(Prop::ResultCode, 0);
    s.setString(Prop::ResultCodeDescription, codes::describe(0));
    s.setString(Prop::DriverVersion, p.driverVersionText());
    s.setInteger(Prop::DriverMajorVersion, p.driverMajor);
    s.setInteger(Prop::DriverMinorVersion, p.driverMinor);
    s.setInteger(Prop::DriverRelease, p.driverRelease);
    s.setInteger(Prop::DriverBuild, p.driverBuild);
    s.setInteger(Prop::FileVersionMS, (p.driverMajor << 16) | (p.driverMinor & 0xFFFF));
    s.setInteger(Prop::FileVersionLS, (p.driverRelease << 16) | (p.driverBuild & 0xFFFF));
    s.setBoolean(Prop::UseReceiptRibbon, true);
    s.setBoolean(Prop::UseJournalRibbon, false);
    s.setBoolean(Prop::UseSlipDocument, false);
    s.setBoolean(Prop::PointPosition, true);
    s.setBoolean(Prop::CapGetShortECRStatus, true);
    s.setBoolean(Prop::CapOpenCheck, true);
    s.setInteger(Prop::FontType, 1);
    s.setInteger(Prop::StringQuantity, 1);
    s.setInteger(Prop::WaitForPrintingDelay, 20);
    s.setInteger(Prop::LockTimeout, 0);
    s.setInteger(Prop::LogicalNumber, 1);
    s.setDbl(Prop::Quantity, 1.0);
    s.setInteger(Prop::Department, 1);
    s.setString(Prop::CashControlProtocols, QStringLiteral("Нет"));
}

bool EmulatedKelvane::linked() const { return device_ && !device_->retired; }

int32_t EmulatedKelvane::link()
{
    if (linked())
        return codes::kOk;
    device_.reset();
    const int32_t r = linkByConnectionSettings();
    if (r == codes::kOk) {
        // Opening the link the component asks the register what it is, as it does on a real port.
        const EmulatorProfile& p = device_->profile();
        props_.setInteger(Prop::UModel, p.modelId);
        props_.setString(Prop::UDescription, p.modelName);
    }
    return r;
}

int32_t EmulatedKelvane::linkByConnectionSettings()
{
    EmulatorCore& c = core();
    const int type = props_.integer(Prop::ConnectionType);
    if (type == 0 || type == 1 || type == 2) {
        const int com = props_.integer(Prop::ComNumber);
        std::shared_ptr<EmulatedDevice> d = c.deviceOnSerial(com);
        if (!d)
            return c.profile.portNames.contains(QStringLiteral("COM%1").arg(com), Qt::CaseInsensitive)
                       ? codes::kNoConnection
                       : codes::kPortUnavailable;
        if (!d->answersSerial(com, props_.integer(Prop::BaudRate)))
            return codes::kNoConnection;
        device_ = d;
        return codes::kOk;
    }
    if (type == 6) {
        const int port = props_.integer(Prop::TCPPort);
        // The address is IPAddress, or the computer name when UseIPAddress is off.
        const QString host =
            props_.boolean(Prop::UseIPAddress) ? props_.string(Prop::IPAddress) : props_.string(Prop::ComputerName);
        std::shared_ptr<EmulatedDevice> d = deviceOnNetwork(host, port, props_.integer(Prop::TCPConnectionTimeout));
        if (!d)
            return codes::kNoConnection;
        device_ = d;
        return codes::kOk;
    }
    return codes::kNoConnection;
}

void EmulatedKelvane::unlink() { device_.reset(); }

int EmulatedKelvane::operatorForPassword(int32_t password) const
{
    if (linked())
        return device_->operatorForPassword(password);
    // Before the link: the default system administrator's password and the cashiers'.
    return password == 30 ? 30 : password >= 1 && password <= 29 ? password : 0;
}

void EmulatedKelvane::beforeAccess(Prop p, PropType expected, bool write)
{
    EmulatorCore& c = core();
    if (c.failAny || c.failAlways) {
        c.failAny = false;
        throwComFailure(kelvane::info(p).name);
    }
    if (!c.failProps.empty() && c.failProps.erase(p))
        throwComFailure(kelvane::info(p).name);
    const kelvane::PropInfo& pi = kelvane::info(p);
    if (pi.type != expected)
        throw kelvane::DriverComError(codes::kComTypeMismatch, QStringLiteral("Несоответствие типа"));
    if (write && pi.access == kelvane::Access::RO)
        throw kelvane::DriverComError(
            codes::kComReadOnly, QStringLiteral("Свойство %1 доступно только для чтения").arg(QLatin1String(pi.name)));
}

void EmulatedKelvane::liveRead(Prop p)
{
    // The status of a firmware update the component runs moves on as the caller polls it.
    if (p == Prop::UpdateFirmwareStatus && linked())
        advanceFirmwareUpdate(*device_, id_, props_);
}

template <typename T>
void EmulatedKelvane::recordWrite(Prop p, const T& v)
{
    // Bounded when a caller writes without ever calling: drop the older half at once.
    if (pendingWrites_.size() >= kPendingWriteLimit)
        pendingWrites_.erase(pendingWrites_.begin(), pendingWrites_.begin() + kPendingWriteLimit / 2);
    else if (pendingWrites_.empty())
        pendingWrites_.reserve(8); // a call's inputs at once, rather than growing write by write
    pendingWrites_.emplace_back(p, kelvane::DriverVariant(v));
}

#define EMU_ACCESSORS(GetName, SetName, CppType, ArgType, TypeTag, StoreGet, StoreSet)                                 \
    CppType EmulatedKelvane::GetName(Prop p)                                                                           \
    {                                                                                                                  \
        std::lock_guard lock(core().mutex);                                                                            \
        beforeAccess(p, PropType::TypeTag, false);                                                                     \
        liveRead(p);                                                                                                   \
        return props_.StoreGet(p);                                                                                     \
    }                                                                                                                  \
    void EmulatedKelvane::SetName(Prop p, ArgType v)                                                                   \
    {                                                                                                                  \
        std::function<void()> after;                                                                                   \
        {                                                                                                              \
            std::lock_guard lock(core().mutex);                                                                        \
            beforeAccess(p, PropType::TypeTag, true);                                                                  \
            props_.StoreSet(p, v);                                                                                     \
            recordWrite(p, v);                                                                                         \
            after = core().takeAfterWrite(p);                                                                          \
        }                                                                                                              \
        if (after)                                                                                                     \
            after();                                                                                                   \
    }

EMU_ACCESSORS(getInteger, setInteger, int32_t, int32_t, Integer, integer, setInteger)
EMU_ACCESSORS(getCurrency, setCurrency, kelvane::Currency, kelvane::Currency, Currency, currency, setCurrency)
EMU_ACCESSORS(getDate, setDate, kelvane::OleDateTime, kelvane::OleDateTime, DateTime, date, setDate)
EMU_ACCESSORS(getDouble, setDouble, double, double, Double, dbl, setDbl)
EMU_ACCESSORS(getEnum, setEnum, int32_t, int32_t, OleEnum, enumeration, setEnumeration)
#undef EMU_ACCESSORS

QString EmulatedKelvane::getString(Prop p)
{
    std::lock_guard lock(core().mutex);
    beforeAccess(p, PropType::WideString, false);
    liveRead(p);
    // The caller gets a text of its own, as the component hands out a fresh string on every read:
    // a stored text may be rewritten in place by the next call (the exchange's bytes, the fiscal
    // sign), and a buffer shared with a reader on another thread would be reused under it.
    const QString& stored = props_.string(p);
    return stored.isNull() ? QString() : QString(stored.constData(), stored.size());
}

void EmulatedKelvane::setString(Prop p, const QString& v)
{
    std::function<void()> after;
    {
        std::lock_guard lock(core().mutex);
        beforeAccess(p, PropType::WideString, true);
        props_.setString(p, v);
        recordWrite(p, v);
        barcodeViewWritten(props_, p);
        after = core().takeAfterWrite(p);
    }
    if (after)
        after();
}

bool EmulatedKelvane::getBool(Prop p)
{
    std::lock_guard lock(core().mutex);
    beforeAccess(p, PropType::WordBool, false);
    if (p == Prop::Connected)
        return linked();
    return props_.boolean(p);
}

void EmulatedKelvane::setBool(Prop p, bool v)
{
    std::function<void()> after;
    {
        std::lock_guard lock(core().mutex);
        beforeAccess(p, PropType::WordBool, true);
        recordWrite(p, v);
        if (p == Prop::Connected) {
            // Opening or closing the link through the property; the result properties stay as they are.
            if (v)
                link();
            else
                unlink();
        } else {
            props_.setBoolean(p, v);
        }
        after = core().takeAfterWrite(p);
    }
    if (after)
        after();
}

kelvane::DriverVariant EmulatedKelvane::getVariant(Prop p)
{
    std::lock_guard lock(core().mutex);
    beforeAccess(p, PropType::Variant, false);
    return props_.variant(p);
}

int32_t EmulatedKelvane::runDefault(CallContext& ctx)
{
    const MethodEntry& e = ctx.entry();
    if (!e.handler)
        return codes::kNotSupported;
    if (e.options.needsDevice) {
        ctx.sent = e.command != 0;
        // Connect opens the link anew from the settings as they stand now, as the component
        // closes its port and opens the one it is given.
        if (ctx.method() == Method::Connect)
            unlink();
        if (const int32_t r = link(); r != codes::kOk)
            return r;
        if (e.options.sendsPassword && ctx.operatorNumber == 0)
            ctx.operatorNumber = operatorForPassword(props_.integer(Prop::Password));
        if (e.options.sendsPassword && ctx.operatorNumber == 0)
            return codes::kWrongPassword;
    }
    // The register linked now, which the handler may unlink (Disconnect).
    const std::shared_ptr<EmulatedDevice> device = linked() ? device_ : nullptr;
    const uint64_t printedBefore = device ? device->printedCount() : 0;
    const int32_t code = runUnderLoad(ctx, e.handler);
    // A command that prints and does not say so would be taken by a busy printer.
    const bool printedUnsaid = device && device->printedCount() != printedBefore && !e.options.prints;
    Q_ASSERT_X(!printedUnsaid, kelvane::info(ctx.method()).name, "prints without MethodOptions::prints");
    return code;
}

int32_t EmulatedKelvane::dispatch(Method m, CallContext& ctx)
{
    const CallClock clock;
    EmulatorCore& c = core();
    if (c.failAny || c.failAlways) {
        c.failAny = false;
        throwComFailure(kelvane::info(m).name);
    }
    if (!c.failMethods.empty() && c.failMethods.erase(m))
        throwComFailure(kelvane::info(m).name);

    JournalEntry je;
    je.instance = id_;
    je.method = m;
    je.mainThread = !QCoreApplication::instance() || QThread::currentThread() == QCoreApplication::instance()->thread();
    je.writes = std::move(pendingWrites_);
    pendingWrites_.clear();
    ctx.writes = &je.writes;
    if (ctx.intArg)
        je.argument = *ctx.intArg;
    else if (ctx.boolArg)
        je.argument = *ctx.boolArg;

    ctx.operatorNumber = operatorForPassword(props_.integer(Prop::Password));
    // The lines printed before the call, on a register linked before it (a call that links
    // prints nothing of its own before the link).
    const std::optional<uint64_t> printedBefore =
        linked() ? std::optional<uint64_t>(device_->printedCount()) : std::nullopt;
    int32_t code = codes::kOk;
    const auto forced = c.forced.find(m);
    if (forced != c.forced.end()) { // never empty: emptied queues are dropped
        code = forced->second.front();
        forced->second.pop_front();
        if (forced->second.empty())
            c.forced.erase(forced);
        ctx.sent = ctx.entry().command != 0;
    } else if (c.forcedAll) {
        code = *c.forcedAll;
        ctx.sent = ctx.entry().command != 0;
    } else if (c.scripts[size_t(m)]) {
        const Script script = c.scripts[size_t(m)];
        code = script(ctx);
        if (ctx.entry().command != 0 && code != codes::kNotSupported)
            ctx.sent = true;
    } else {
        if (linked())
            device_->noteMode(); // a change made between calls (a clock past 24 hours, a preset)
        code = runDefault(ctx);
    }
    if (linked())
        device_->noteMode();
    finish(ctx, code);
    paceWait_ = paceOf(ctx, printedBefore);

    je.result = code;
    c.journal.push_back(std::move(je));
    while (c.journal.size() > EmulatorCore::kJournalLimit)
        c.journal.pop_front();
    return code;
}

void EmulatedKelvane::finish(CallContext& ctx, int32_t code)
{
    exchanged_ = false;
    if (code == codes::kOk && ctx.entry().options.keepsResult)
        return;
    props_.setInteger(Prop::ResultCode, code);
    props_.setString(Prop::ResultCodeDescription,
                     ctx.description().isEmpty() ? codes::describe(code) : ctx.description());
    const MethodEntry& e = ctx.entry();
    if (ctx.sent && (e.command != 0 || ctx.rawCommand())) {
        exchanged_ = true;
        const bool raw = ctx.rawCommand().has_value();
        FrameBody request;
        qsizetype prefix = 0; // the bytes before the handler's own
        // The register's service password is a secret like the handlers' secret bytes: it shows
        // masked also where it stands as the command's password (a service table's write).
        bool servicePassword = false;
        if (!raw) {
            request.appendCommand(e.command);
            if (e.options.sendsPassword) {
                const auto password = uint32_t(props_.integer(Prop::Password));
                servicePassword = ctx.hasDevice() && password == ctx.device().servicePassword;
                request.appendLe32(password);
            }
            prefix = request.size();
        }
        request.append(ctx.request());
        if (ctx.secretRequest().empty() && !servicePassword) {
            writeFrameHex(props_.stringRef(Prop::ECRInput), request);
        } else {
            std::vector<std::pair<qsizetype, qsizetype>> secret = ctx.secretRequest();
            for (auto& range : secret)
                range.first += prefix;
            if (servicePassword)
                secret.emplace_back(prefix - 4, 4);
            writeFrameHex(props_.stringRef(Prop::ECRInput), request, secret);
        }
        if (code >= 0) {
            FrameBody answer;
            if (raw)
                answer.append(*ctx.rawCommand());
            else
                answer.appendCommand(e.command);
            answer.append(char(code & 0xFF));
            if (code == 0 && e.options.sendsPassword && !raw)
                answer.append(char(ctx.operatorNumber));
            answer.append(ctx.answer());
            writeFrameHex(props_.stringRef(Prop::ECROutput), answer);
        } else {
            props_.setString(Prop::ECROutput, QString());
        }
    } else if (!e.handler || code < 0) {
        // "Not supported", or a failure of the driver's own before anything went out (no file
        // named, a file that cannot be read): no earlier bytes may pass for this call's.
        props_.setString(Prop::ECRInput, QString());
        props_.setString(Prop::ECROutput, QString());
    }
    // A driver-side method (nothing exchanged with the register, such as a model parameter
    // read) leaves the bytes of the last exchange in place, as the component does, and says
    // that they are not its own (lastCallExchanged).
    if (!ctx.sent && e.handler && e.command == 0 && code >= 0)
        return; // driver-side: the operator of the last answer stays too
    const bool answered = ctx.sent && code >= 0 && code != codes::kWrongPassword;
    props_.setInteger(Prop::OperatorNumber, answered ? ctx.operatorNumber : 0);
}

bool EmulatedKelvane::lastCallExchanged()
{
    std::lock_guard lock(core().mutex);
    return exchanged_;
}

std::chrono::microseconds EmulatedKelvane::paceOf(const CallContext& ctx, std::optional<uint64_t> printedBefore) const
{
    if (!ctx.sent || !linked())
        return std::chrono::microseconds{0};
    std::chrono::microseconds wait = std::chrono::milliseconds(core().profile.exchangeMs);
    const bool printed = printedBefore && device_->printedCount() != *printedBefore;
    if (printed || ctx.method() == Method::WaitForPrinting)
        wait += device_->printer().callerWait(ctx.printerWaitLimit);
    return wait;
}

// The register's pace (EmulatorProfile::exchangeMs, printLinesPerSecond): the caller waits
// after the call, with the emulator's lock released, so other threads' calls go on meanwhile.
// A call that printed also waits for the printer, at most kLongestPrinterWait, and the wait for
// printing as long as its caller asks: a long print goes on after the call while the register
// answers others. With the test clock the waits take no time and move the clock on.
// The wait processes no window messages: a call blocks its thread as the component does, and the
// programs process them between their requests on the main thread (common/request_hooks.h).
template <typename Run>
auto EmulatedKelvane::paced(Method m, Run run)
{
    auto lock = lockAfterLatency();
    CallContext ctx(*this, m, methodTable()[m]);
    paceWait_ = std::chrono::microseconds{0};
    auto result = run(ctx);
    const std::chrono::microseconds wait = paceWait_;
    const std::function<void()> after = core().takeAfterCall(m);
    lock.unlock();
    clock::wait(wait);
    if (after)
        after();
    return result;
}

int32_t EmulatedKelvane::call(Method m)
{
    return paced(m, [&](CallContext& ctx) { return dispatch(m, ctx); });
}

void EmulatedKelvane::callArg(Method m, bool arg)
{
    paced(m, [&](CallContext& ctx) {
        ctx.boolArg = arg;
        return dispatch(m, ctx);
    });
}

void EmulatedKelvane::callArg(Method m, int32_t arg)
{
    paced(m, [&](CallContext& ctx) {
        ctx.intArg = arg;
        return dispatch(m, ctx);
    });
}

bool EmulatedKelvane::callBool(Method m)
{
    return paced(m, [&](CallContext& ctx) {
        dispatch(m, ctx);
        return ctx.boolResult;
    });
}

QString EmulatedKelvane::callString(Method m)
{
    return paced(m, [&](CallContext& ctx) {
        dispatch(m, ctx);
        return ctx.stringResult;
    });
}

} // namespace emu
