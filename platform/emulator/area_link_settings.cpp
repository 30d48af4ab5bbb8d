// Area: exchange parameters, waits, logical devices, the device search and the print server.
#include "platform/emulator/area_link_settings.h"

#include "common/util.h"
#include "platform/emulator/areas.h"
#include "platform/emulator/emulated_kelvane.h"
#include "platform/emulator/emulated_serial_ports.h"
#include "platform/emulator/emulator_codes.h"
#include "platform/emulator/emulator_core.h"
#include "platform/emulator/method_table.h"

#include <QSysInfo>

#include <algorithm>

namespace emu {

using kelvane::Method;
using kelvane::Prop;

namespace {

// Passed, with 0 as the command argument, for every method registered here that the component
// answers without the register.
constexpr MethodOptions kDriverOnly{false, false};

// exchangeParams seeds these interface numbers, and a PortNumber outside them is refused.
constexpr int kInterfaces[] = {0, 1, 2, 3, 128};
constexpr int kMaxExchangeTimeout = 105000; // the longest the register's time-out byte can say
constexpr int kTcpConnection = 6;           // ConnectionType of a TCP link

// Baud-rate codes are indexes 0 to 9, not rates in bits per second.
bool validBaudRate(int code) { return code >= 0 && code <= 9; }

// ---- Exchange parameters (register commands) ----

int32_t getExchangeParam(CallContext& ctx)
{
    const int port = ctx.getInt(Prop::PortNumber);
    ExchangeParamsState& s = exchangeParams(ctx.device());
    // The port byte is added to the request before the port is looked up, so an unknown port still
    // records it and then fails with kInvalidValue.
    ctx.addRequest({uint8_t(port)});
    const auto it = s.ports.find(port);
    if (it == s.ports.end())
        return codes::kInvalidValue;
    const ExchangeParams& p = it->second;
    ctx.setInt(Prop::BaudRate, p.baudRate);
    ctx.setInt(Prop::Timeout, p.timeout);
    ctx.setInt(Prop::TCPPort, DecodeTCPPort(p.tcpPortCode));
    // The answer's time-out byte is capped at 255, while Timeout reports the kept value. For
    // example, 1000 is answered as 255 but read back as 1000. TCPPort is decoded from the stored
    // code, so it may differ from the port that was set.
    ctx.addAnswer({uint8_t(p.baudRate), uint8_t(std::min(p.timeout, 255)), p.tcpPortCode});
    return codes::kOk;
}

int32_t setExchangeParam(CallContext& ctx)
{
    const int port = ctx.getInt(Prop::PortNumber);
    const int baud = ctx.getInt(Prop::BaudRate);
    const int timeout = ctx.getInt(Prop::Timeout);
    const int tcpPort = ctx.getInt(Prop::TCPPort);
    // An impossible TCP port is refused before any request is made.
    if (tcpPort < 0 || tcpPort > 0xFFFF)
        return codes::kBadParameter;
    // The port travels as its code: bits 4-11 are not sent.
    const uint8_t code = EncodeTCPPort(uint16_t(tcpPort));
    // The request's time-out byte is clamped, so 300 is sent as 255 but kept as 300 below.
    ctx.addRequest({uint8_t(port), uint8_t(baud), uint8_t(std::clamp(timeout, 0, 255)), code});
    ExchangeParamsState& s = exchangeParams(ctx.device());
    const auto it = s.ports.find(port);
    // Every check here runs after the request is built, and a failure leaves the kept parameters
    // unchanged.
    if (it == s.ports.end() || !validBaudRate(baud) || timeout < 0 || timeout > kMaxExchangeTimeout)
        return codes::kInvalidValue;
    // Kept for the interface; the register takes them up when it next opens it.
    it->second = ExchangeParams{baud, timeout, code};
    return codes::kOk;
}

// ---- Waits ----

int32_t waitConnection(CallContext& ctx) { return ctx.link() == codes::kOk ? codes::kOk : codes::kWaitTimedOut; }

int32_t waitForCheckClose(CallContext& ctx)
{
    // The document is checked once, with no polling: a receipt still open answers kWaitTimedOut at
    // once.
    return ctx.device().document.isOpen() ? codes::kWaitTimedOut : codes::kOk;
}

// ---- Logical devices (the component's own store) ----

// The device's values into the instance's LD properties; LDIndex is its place in the store.
void showDevice(CallContext& ctx, const LogicalDevice& ld, int index)
{
    ctx.setInt(Prop::LDNumber, ld.number);
    ctx.setString(Prop::LDName, ld.name);
    ctx.setInt(Prop::LDComNumber, ld.comNumber);
    ctx.setInt(Prop::LDBaudrate, ld.baudRate);
    ctx.setString(Prop::LDComputerName, ld.computerName);
    ctx.setInt(Prop::LDTimeout, ld.timeout);
    ctx.setInt(Prop::LDIndex, index);
}

int indexOf(const LogicalDeviceStore& store, int number)
{
    // Finds the first device with that number. Numbers are unique as long as addLD is the only
    // method that assigns them.
    const auto it = std::find_if(store.devices.begin(), store.devices.end(),
                                 [number](const LogicalDevice& d) { return d.number == number; });
    return it == store.devices.end() ? -1 : int(it - store.devices.begin());
}

// The LD properties as a device of that number; false when a value is out of range.
bool deviceFromProperties(CallContext& ctx, int number, LogicalDevice& out)
{
    out.number = number;
    out.name = ctx.getString(Prop::LDName);
    out.comNumber = ctx.getInt(Prop::LDComNumber);
    out.baudRate = ctx.getInt(Prop::LDBaudrate);
    out.computerName = ctx.getString(Prop::LDComputerName);
    out.timeout = ctx.getInt(Prop::LDTimeout);
    // Only the port (1-256), the baud-rate code and a non-negative time-out are checked; both
    // names are taken as given. The out record is filled even when the values are refused.
    return out.comNumber >= 1 && out.comNumber <= 256 && validBaudRate(out.baudRate) && out.timeout >= 0;
}

// Every logical-device method ends by telling the count.
int32_t withCount(CallContext& ctx, int32_t code)
{
    // LDCount is written to the store directly, so it is set on success and failure alike.
    ctx.props().setInteger(Prop::LDCount, int(logicalDevices().devices.size()));
    return code;
}

int32_t addLD(CallContext& ctx)
{
    LogicalDeviceStore& store = logicalDevices();
    // The new number is one above the highest in the store, or 1 for an empty store. Example: with
    // devices 1 and 4, the next is 5. Gaps are never filled, but deleting the highest device frees
    // its number again.
    int number = 1;
    for (const LogicalDevice& d : store.devices)
        number = std::max(number, d.number + 1);
    LogicalDevice ld;
    // A refused device is not stored, and no LD properties are shown for it.
    if (!deviceFromProperties(ctx, number, ld))
        return withCount(ctx, codes::kBadParameter);
    store.devices.push_back(ld);
    showDevice(ctx, ld, int(store.devices.size()) - 1);
    return withCount(ctx, codes::kOk);
}

int32_t deleteLD(CallContext& ctx)
{
    LogicalDeviceStore& store = logicalDevices();
    const int number = ctx.getInt(Prop::LDNumber);
    const int index = indexOf(store, number);
    if (index < 0)
        return withCount(ctx, codes::kNoLogicalDevice);
    store.devices.erase(store.devices.begin() + index);
    // Number 0 never names a device, because numbers start at 1. After this, getActiveLD finds no
    // active device.
    if (store.active == number)
        store.active = 0;
    return withCount(ctx, codes::kOk);
}

int32_t getCountLD(CallContext& ctx) { return withCount(ctx, codes::kOk); }

int32_t enumLD(CallContext& ctx)
{
    const LogicalDeviceStore& store = logicalDevices();
    const int index = ctx.getInt(Prop::LDIndex);
    // LDIndex counts places in the store from 0, not device numbers.
    if (index < 0 || index >= int(store.devices.size()))
        return withCount(ctx, codes::kNoLogicalDevice);
    showDevice(ctx, store.devices[size_t(index)], index);
    return withCount(ctx, codes::kOk);
}

int32_t setParamLD(CallContext& ctx)
{
    LogicalDeviceStore& store = logicalDevices();
    const int number = ctx.getInt(Prop::LDNumber);
    const int index = indexOf(store, number);
    if (index < 0)
        return withCount(ctx, codes::kNoLogicalDevice);
    LogicalDevice ld;
    if (!deviceFromProperties(ctx, number, ld))
        return withCount(ctx, codes::kBadParameter);
    // The whole record is replaced and keeps its number. The instance's connection settings are
    // not updated, even when this device is the active one.
    store.devices[size_t(index)] = ld;
    return withCount(ctx, codes::kOk);
}

int32_t getParamLD(CallContext& ctx)
{
    const LogicalDeviceStore& store = logicalDevices();
    const int index = indexOf(store, ctx.getInt(Prop::LDNumber));
    if (index < 0)
        return withCount(ctx, codes::kNoLogicalDevice);
    showDevice(ctx, store.devices[size_t(index)], index);
    return withCount(ctx, codes::kOk);
}

// The instance's connection settings from the device.
void useDevice(PropertyStore& props, const LogicalDevice& ld)
{
    props.setInteger(Prop::ComNumber, ld.comNumber);
    props.setInteger(Prop::BaudRate, ld.baudRate);
    props.setInteger(Prop::Timeout, ld.timeout);
    props.setString(Prop::ComputerName, ld.computerName);
}

int32_t setActiveLD(CallContext& ctx)
{
    LogicalDeviceStore& store = logicalDevices();
    const int index = indexOf(store, ctx.getInt(Prop::LDNumber));
    if (index < 0)
        return withCount(ctx, codes::kNoLogicalDevice);
    const LogicalDevice& ld = store.devices[size_t(index)];
    // The device becomes the active one for the whole store, and its connection settings are
    // copied into this instance's properties.
    store.active = ld.number;
    useDevice(ctx.props(), ld);
    ctx.unlink(); // the next call links by the device's settings
    showDevice(ctx, ld, index);
    return withCount(ctx, codes::kOk);
}

int32_t getActiveLD(CallContext& ctx)
{
    const LogicalDeviceStore& store = logicalDevices();
    const int index = indexOf(store, store.active);
    // Fails while no device is active, including after the active device is deleted.
    if (index < 0)
        return withCount(ctx, codes::kNoLogicalDevice);
    showDevice(ctx, store.devices[size_t(index)], index);
    return withCount(ctx, codes::kOk);
}

// ---- Device search ----

// The computer's serial ports in ascending order, each at the rate the register on it sits on;
// a port another instance holds locked cannot be opened. A TCP link is looked for at its
// address instead. Found: ComNumber and BaudRate tell where (the link is made on the next call).
int32_t findDevice(CallContext& ctx)
{
    if (ctx.getInt(Prop::ConnectionType) == kTcpConnection) {
        ctx.unlink(); // looked for afresh at the address
        // The link is attempted right away. Any failure is reported as kNoConnection.
        return ctx.link() == codes::kOk ? codes::kOk : codes::kNoConnection;
    }
    const uint64_t self = ctx.instance().id();
    for (int com : emulatedPortNumbers()) {
        const std::shared_ptr<EmulatedDevice> d = core().deviceOnSerial(com);
        // A port locked by this same instance still counts as found; only another instance's lock
        // skips it.
        if (!d || (d->portLocked && d->portLockOwner != self))
            continue;
        ctx.unlink();
        ctx.setInt(Prop::ComNumber, com);
        // BaudRate gets the profile's baud-rate code, the rate the found register listens at.
        ctx.setInt(Prop::BaudRate, d->profile().baudIndex);
        return codes::kOk;
    }
    // Reached when no port has a register, or every register is locked by another instance.
    return codes::kNoConnection;
}

// ---- Print server ----

bool isThisComputer(const QString& name)
{
    const QString n = name.trimmed();
    return n.isEmpty() || n == QLatin1String(".") || n.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0 ||
           n == QLatin1String("127.0.0.1") || n.compare(QSysInfo::machineHostName(), Qt::CaseInsensitive) == 0;
}

// The emulated server runs on this computer only.
int32_t serverConnect(CallContext& ctx)
{
    const QString name = ctx.getString(Prop::ComputerName);
    if (!isThisComputer(name))
        return codes::kNoConnection;
    // Connecting again from the same instance just overwrites its entry.
    printServer().links[ctx.instance().id()] = name.trimmed();
    return codes::kOk;
}

int32_t serverDisconnect(CallContext& ctx)
{
    // Disconnecting an instance that never connected changes nothing and still succeeds.
    printServer().links.erase(ctx.instance().id());
    return codes::kOk;
}

// The administrator's unlocks free a port whoever holds it.
int32_t adminUnlockPort(CallContext& ctx)
{
    // A port with no register does nothing, and the call succeeds either way. Only the lock flag
    // is cleared, not its owner.
    if (const std::shared_ptr<EmulatedDevice> d = core().deviceOnSerial(ctx.getInt(Prop::ComNumber)))
        d->portLocked = false;
    return codes::kOk;
}

int32_t adminUnlockPorts(CallContext&)
{
    for (const auto& d : core().devices)
        d->portLocked = false;
    return codes::kOk;
}

} // namespace

ExchangeParamsState& exchangeParams(EmulatedDevice& device)
{
    ExchangeParamsState& s = device.state<ExchangeParamsState>();
    // The table is filled the first time it is asked for while empty. Each interface starts at the
    // profile's baud-rate code, a time-out of 150 and the profile's TCP port code.
    if (s.ports.empty()) {
        const EmulatorProfile& p = device.profile();
        for (int port : kInterfaces)
            s.ports[port] = ExchangeParams{p.baudIndex, 150, EncodeTCPPort(uint16_t(p.tcpPort))};
    }
    return s;
}

// These stores are kept by the core rather than by one register, so every instance works on the
// same logical devices and print-server links.
LogicalDeviceStore& logicalDevices() { return core().componentState<LogicalDeviceStore>(); }

PrintServerState& printServer() { return core().componentState<PrintServerState>(); }

void applyLogicalDevices(PropertyStore& props)
{
    const LogicalDeviceStore& store = logicalDevices();
    props.setInteger(Prop::LDCount, int(store.devices.size()));
    const int index = indexOf(store, store.active);
    // With no active device, only LDCount is set, and the instance's connection settings stay as
    // they are.
    if (index >= 0)
        useDevice(props, store.devices[size_t(index)]);
}

void registerLinkSettingsArea(MethodTable& t)
{
    t.add(Method::GetExchangeParam, getExchangeParam, 0x2A);
    t.add(Method::SetExchangeParam, setExchangeParam, 0x2C);
    t.add(Method::WaitConnection, waitConnection, 0, kDriverOnly);
    // This entry has a real command code, unlike the other methods registered here, and its note
    // gives the command it polls with.
    t.add(Method::WaitForCheckClose, waitForCheckClose, 0x10,
          {.sharedCommand = "polls the short status (GetShortECRStatus) until the receipt is closed"});
    t.add(Method::AddLD, addLD, 0, kDriverOnly);
    t.add(Method::DeleteLD, deleteLD, 0, kDriverOnly);
    t.add(Method::GetCountLD, getCountLD, 0, kDriverOnly);
    t.add(Method::EnumLD, enumLD, 0, kDriverOnly);
    t.add(Method::SetParamLD, setParamLD, 0, kDriverOnly);
    t.add(Method::GetParamLD, getParamLD, 0, kDriverOnly);
    t.add(Method::SetActiveLD, setActiveLD, 0, kDriverOnly);
    t.add(Method::GetActiveLD, getActiveLD, 0, kDriverOnly);
    t.add(Method::FindDevice, findDevice, 0, kDriverOnly);
    t.add(Method::ServerConnect, serverConnect, 0, kDriverOnly);
    t.add(Method::ServerDisconnect, serverDisconnect, 0, kDriverOnly);
    t.add(Method::AdminUnlockPort, adminUnlockPort, 0, kDriverOnly);
    t.add(Method::AdminUnlockPorts, adminUnlockPorts, 0, kDriverOnly);
}

} // namespace emu
