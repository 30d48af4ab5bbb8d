// Area: the raw commands of the byte exchange that the exchange area hands on (see
// area_raw_commands.h), and the network check of a URL (Ping).
//
// A single-byte command is supported when the register has a modelled method of that protocol
// code. It answers 0, with the operator's number for a command that carries a password (the
// four bytes after the code, little-endian); a password command without its four bytes answers
// kInvalidValue and an unknown password kWrongPassword. Any other code answers 55.
#include "platform/emulator/area_raw_commands.h"

#include "common/code_pages.h"
#include "platform/emulator/area_tables.h"
#include "platform/emulator/areas.h"
#include "platform/emulator/emulator_codes.h"
#include "platform/emulator/method_table.h"

#include <array>

namespace emu {

using kelvane::Method;
using kelvane::Prop;

namespace {

constexpr int32_t kUnsupported = 0x37; // 55

enum class Support : uint8_t { None, NoPassword, Password };

// What each single-byte protocol code is on this register, from the method table.
const std::array<Support, 256>& singleByteCommands()
{
    static const std::array<Support, 256> table = [] {
        std::array<Support, 256> t{};
        const MethodTable& methods = methodTable();
        for (int m = 0; m < kelvane::kMethodCount; ++m) {
            const MethodEntry& e = methods[kelvane::Method(m)];
            if (!e.handler || e.command == 0 || e.command > 0xFF)
                continue;
            Support& s = t[e.command];
            if (e.options.sendsPassword)
                s = Support::Password;
            else if (s == Support::None)
                s = Support::NoPassword;
        }
        return t;
    }();
    return table;
}

uint32_t le32At(const QByteArray& data)
{
    uint32_t v = 0;
    for (int i = 3; i >= 0; --i)
        v = (v << 8) | uint8_t(data[i]);
    return v;
}

int32_t answerSingleByte(CallContext& ctx, uint8_t command, const QByteArray& data, QByteArray& answer)
{
    const Support s = singleByteCommands()[command];
    if (s == Support::None)
        return kUnsupported;
    if (s == Support::NoPassword)
        return codes::kOk;
    if (data.size() < 4)
        return ctx.fail(codes::kInvalidValue, QStringLiteral("Неверная длина команды"));
    const int op = ctx.device().operatorForPassword(int32_t(le32At(data)));
    if (op == 0)
        return codes::kWrongPassword;
    answer = QByteArray(1, char(op));
    return codes::kOk;
}

int32_t answerService(CallContext& ctx, uint8_t sub, const QByteArray& data, QByteArray& answer)
{
    EmulatedDevice& d = ctx.device();
    RawCommandsState& st = d.state<RawCommandsState>();
    switch (sub) {
    case 0xED: // restart in DFU mode
        st.dfuRequested = true;
        return codes::kOk;
    case 0x0E: // 100 Mbit Ethernet: 01, then 01 on or 00 off
        if (data.size() < 2 || data[0] != 1 || uint8_t(data[1]) > 1)
            return codes::kInvalidValue;
        st.ethernet100Mbit = data[1] == 1;
        return codes::kOk;
    case 0xEB: // the modernisation board's firmware version
        if (st.boardFirmwareAnswer.isEmpty())
            return kUnsupported;
        answer = st.boardFirmwareAnswer;
        return codes::kOk;
    case 0xE2: // the date of the last fiscal document: the service password
        if (data.size() < 4)
            return codes::kInvalidValue;
        if (le32At(data) != d.servicePassword)
            return codes::kWrongPassword;
        ++st.lastFDDateSets;
        return codes::kOk;
    default: return kUnsupported;
    }
}

// The host of a URL as the register resolves it: without a scheme, a path or a port.
QString hostOf(const QString& url)
{
    QString host = url.trimmed().toLower();
    if (const qsizetype scheme = host.indexOf(QLatin1String("://")); scheme >= 0)
        host = host.mid(scheme + 3);
    host = host.section(QLatin1Char('/'), 0, 0);
    return host.section(QLatin1Char(':'), 0, 0);
}

// The hosts the register reaches over its own network: its own loopback, the operator's server
// and the marking server it is set up for (table 19, fields 1 and 5).
bool reachable(EmulatedDevice& d, const QString& host)
{
    if (host == QLatin1String("localhost") || host.startsWith(QLatin1String("127.")))
        return true;
    for (int field : {1, 5}) {
        const kelvane::DriverVariant v = tableCellValue(d, 19, 1, field);
        if (std::holds_alternative<QString>(v) && hostOf(std::get<QString>(v)) == host && !host.isEmpty())
            return true;
    }
    return false;
}

// The register pings the URL over its own network; the time follows from the address so that
// the answer is repeatable. A host it cannot reach answers kHostUnreachable.
int32_t ping(CallContext& ctx)
{
    const QString url = ctx.getString(Prop::URL).trimmed();
    if (url.isEmpty())
        return ctx.fail(codes::kBadParameter, QStringLiteral("Не задан адрес"));
    const QByteArray bytes = textToBytes(url);
    int time = 0;
    for (char c : bytes)
        time = (time + uint8_t(c)) % 60;
    ctx.addRequest(bytes);
    if (!reachable(ctx.device(), hostOf(url))) {
        ctx.setInt(Prop::PingResult, 1);
        ctx.setInt(Prop::PingTime, 0);
        return codes::kHostUnreachable;
    }
    ctx.setInt(Prop::PingResult, 0);
    ctx.setInt(Prop::PingTime, 5 + time);
    ctx.addAnswer({0});
    ctx.addAnswerLe16(uint16_t(5 + time));
    return codes::kOk;
}

} // namespace

int32_t answerRegisterCommand(CallContext& ctx, uint16_t command, const QByteArray& data, QByteArray& answer)
{
    if (command <= 0xFF) {
        const std::optional<int> lostFrom = ctx.device().state<RawCommandsState>().linkLostFromCode;
        if (lostFrom && command >= *lostFrom)
            return codes::kNoConnection;
        return answerSingleByte(ctx, uint8_t(command), data, answer);
    }
    if ((command >> 8) == 0xFE)
        return answerService(ctx, uint8_t(command & 0xFF), data, answer);
    return kUnsupported;
}

void registerRawCommandsArea(MethodTable& t) { t.add(Method::Ping, ping, 0xFE5B, {true, false}); }

} // namespace emu
