/*
 * Fills and serves the method table, and carries one call through its handler. add keeps at most
 * one handler per method in a fixed array indexed by the method, and methodTable builds that table
 * from every area on first use. CallContext binds an instance's properties and reaches the
 * register only while the instance is linked. Request and answer bytes collect in fixed frame
 * bodies, and secret spans are recorded by offset so they can be masked. The hexadecimal and
 * little-endian helpers format frame bytes.
 */
#include "platform/emulator/method_table.h"

#include "platform/emulator/areas.h"
#include "platform/emulator/emulated_kelvane.h"
#include "platform/emulator/emulator_core.h"

#include <algorithm>
#include <charconv>
#include <stdexcept>

namespace emu {

void MethodTable::add(kelvane::Method m, Handler handler, uint16_t command, MethodOptions options)
{
    MethodEntry& e = entries_[size_t(m)];
    if (e.handler)
        throw std::logic_error(std::string("emulator: method registered twice: ") + kelvane::info(m).name);
    e.handler = handler;
    e.command = command;
    e.options = options;
}

int MethodTable::supportedCount() const
{
    int n = 0;
    for (const MethodEntry& e : entries_)
        n += e.handler ? 1 : 0;
    return n;
}

const MethodTable& methodTable()
{
    // A function-local static is initialised once, thread-safely by the language, so
    // registerAllAreas runs a single time; a duplicate registration throws out of that first call.
    static const MethodTable table = [] {
        MethodTable t;
        registerAllAreas(t);
        return t;
    }();
    return table;
}

CallContext::CallContext(EmulatedKelvane& instance, kelvane::Method method, const MethodEntry& entry)
    : instance_(instance), props_(instance.props_), method_(method), entry_(entry)
{
}

void CallContext::fiscalSignAsText(int32_t v)
{
    // Written into the stored text, reusing its buffer: every closing answers a fiscal sign.
    char text[12];
    // The cast shows a negative sign unsigned: -1 gives "4294967295", ten digits, which fit in the
    // twelve chars. to_chars writes no terminator, so the length n is passed on.
    const qsizetype n = std::to_chars(text, text + sizeof text, uint32_t(v)).ptr - text;
    props_.stringRef(Prop::FiscalSignAsString) = QLatin1String(text, n);
}
void CallContext::setVariant(Prop p, const kelvane::DriverVariant& v) { props().set(p, v); }

bool CallContext::hasDevice() const { return instance_.linked(); }

EmulatedDevice& CallContext::device()
{
    if (!instance_.linked())
        throw std::logic_error("emulator: handler reached the register without a link");
    return *instance_.device_;
}

const EmulatorProfile& CallContext::profile() const
{
    // Without a link the core's profile answers, so handlers that need no device still get one.
    return instance_.linked() ? instance_.device_->profile() : core().profile;
}

int32_t CallContext::link() { return instance_.link(); }
void CallContext::unlink() { instance_.unlink(); }
int32_t CallContext::runDefault() { return instance_.runDefault(*this); }

void CallContext::addRequest(const QByteArray& bytes) { request_.append(bytes); }
void CallContext::addRequest(std::initializer_list<uint8_t> bytes) { request_.append(bytes); }

void CallContext::addSecretRequest(const QByteArray& bytes)
{
    // The offset is taken before the append, so it marks where the secret bytes start in the
    // request.
    secret_.emplace_back(request_.size(), bytes.size());
    request_.append(bytes);
}

void CallContext::addAnswer(const QByteArray& bytes) { answer_.append(bytes); }
void CallContext::addAnswer(std::initializer_list<uint8_t> bytes) { answer_.append(bytes); }

int32_t CallContext::fail(int32_t code, const QString& description)
{
    description_ = description;
    return code;
}

int32_t CallContext::refuseUnsent(int32_t code, const QString& description)
{
    sent = false;
    return fail(code, description);
}

QString bytesToHex(const QByteArray& bytes)
{
    static const char digits[] = "0123456789ABCDEF";
    if (bytes.isEmpty())
        return {};
    // Written in place: every call's frames pass through here.
    QString out(bytes.size() * 3 - 1, QLatin1Char(' '));
    QChar* p = out.data();
    for (qsizetype i = 0; i < bytes.size(); ++i, p += 3) {
        const auto b = uint8_t(bytes[i]);
        p[0] = QLatin1Char(digits[b >> 4]);
        p[1] = QLatin1Char(digits[b & 15]);
    }
    return out;
}

QByteArray le32(uint32_t v)
{
    QByteArray b;
    // Least significant byte first: 0x01020304 gives 04 03 02 01.
    for (int i = 0; i < 4; ++i)
        b.append(char((v >> (8 * i)) & 0xFF));
    return b;
}

QByteArray le16(uint16_t v)
{
    QByteArray b;
    b.append(char(v & 0xFF));
    b.append(char(v >> 8));
    return b;
}

} // namespace emu
