#pragma once
// Method dispatch of the emulated component: a table indexed by kelvane::Method whose default is
// "not supported", and the context a handler gets (the instance's properties, the register, the
// bytes shown as ECRInput/ECROutput). Area files fill the table (areas.h).

#include "common/kelvane_types.h"
#include "driver/kelvane_meta.h"
#include "platform/emulator/emulated_device.h"
#include "platform/emulator/property_store.h"

#include <QByteArray>
#include <QString>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstring>
#include <functional>
#include <initializer_list>
#include <optional>
#include <utility>
#include <vector>

namespace emu {

class CallContext;
class EmulatedKelvane;

// A handler returns the result code; it reads and writes properties and the register through ctx.
using Handler = int32_t (*)(CallContext& ctx);
// A test's scripted answer; ctx.runDefault() runs the modelled handler when the script wants it.
using Script = std::function<int32_t(CallContext& ctx)>;

struct MethodOptions {
    bool needsDevice = true;   // links to the register first (a failed link answers "no connection")
    bool sendsPassword = true; // the command carries Password; a password the register does not know fails
    // Why the method sends the command of another method (each method sends its own command
    // otherwise): a poll with the short status query, one command for two forms of a tag.
    const char* sharedCommand = nullptr;
    // A driver-side release (the port lock) that leaves the last call's result, its bytes and
    // its operator as they stand when it succeeds, so that the failure that ended a run stays shown.
    bool keepsResult = false;
    // The command prints (lines, feeds, cuts, pictures, reports, document copies, receipts): while
    // the printer will not be free within the caller's wait (kLongestPrinterWait) the register
    // answers 80, still printing the previous command, and does nothing else. Every command that
    // prints says so: the emulator checks it.
    bool prints = false;
};

// The options of a command that prints (MethodOptions::prints).
constexpr MethodOptions printing(MethodOptions options = {})
{
    options.prints = true;
    return options;
}

struct MethodEntry {
    Handler handler = nullptr; // nullptr: not supported
    uint16_t command = 0;      // protocol command (0xFFxx: two bytes); 0 when nothing is sent
    MethodOptions options;
};

class MethodTable {
public:
    // Registers a handler; a second registration of the same method is a programming error and
    // throws std::logic_error naming the method.
    void add(kelvane::Method m, Handler handler, uint16_t command, MethodOptions options = {});
    const MethodEntry& operator[](kelvane::Method m) const { return entries_[size_t(m)]; }
    bool supported(kelvane::Method m) const { return entries_[size_t(m)].handler != nullptr; }
    int supportedCount() const;

private:
    std::array<MethodEntry, kelvane::kMethodCount> entries_{};
};

// The table with every area registered, built once.
const MethodTable& methodTable();

// The bytes of a frame's body, kept in place: at most 255 bytes (the length byte); what lies
// beyond is cut, as the frame that goes out cuts it.
class FrameBody {
public:
    static constexpr qsizetype kMax = 255;

    void append(char c)
    {
        if (size_ < kMax)
            bytes_[size_++] = c;
    }
    void append(const char* data, qsizetype n)
    {
        const qsizetype take = std::min(n, kMax - size_);
        if (take > 0) {
            std::memcpy(bytes_.data() + size_, data, size_t(take));
            size_ += take;
        }
    }
    void append(const QByteArray& b) { append(b.constData(), b.size()); }
    void append(const FrameBody& b) { append(b.data(), b.size()); }
    void append(std::initializer_list<uint8_t> bytes)
    {
        append(reinterpret_cast<const char*>(bytes.begin()), qsizetype(bytes.size()));
    }
    void appendCommand(uint16_t command)
    {
        if (command > 0xFF)
            append(char(command >> 8));
        append(char(command & 0xFF));
    }
    void appendLe32(uint32_t v)
    {
        for (int i = 0; i < 4; ++i)
            append(char((v >> (8 * i)) & 0xFF));
    }
    qsizetype size() const { return size_; }
    const char* data() const { return bytes_.data(); }

private:
    std::array<char, kMax> bytes_;
    qsizetype size_ = 0;
};

class CallContext {
public:
    using Prop = kelvane::Prop;

    CallContext(EmulatedKelvane& instance, kelvane::Method method, const MethodEntry& entry);

    kelvane::Method method() const { return method_; }
    const MethodEntry& entry() const { return entry_; }
    EmulatedKelvane& instance() { return instance_; }

    // The instance's properties, read-only ones included (handlers fill answers).
    PropertyStore& props() { return props_; }
    int32_t getInt(Prop p) { return props_.integer(p); }
    QString getString(Prop p) { return props_.string(p); }
    bool getBool(Prop p) { return props_.boolean(p); }
    kelvane::Currency getCurrency(Prop p) { return props_.currency(p); }
    kelvane::OleDateTime getDate(Prop p) { return props_.date(p); }
    double getDouble(Prop p) { return props_.dbl(p); }
    int32_t getEnum(Prop p) { return props_.enumeration(p); }
    void setInt(Prop p, int32_t v)
    {
        props_.setInteger(p, v);
        // The component gives the fiscal sign also as text, unsigned.
        if (p == Prop::FiscalSign)
            fiscalSignAsText(v);
    }
    void setString(Prop p, const QString& v) { props_.setString(p, v); }
    void setBool(Prop p, bool v) { props_.setBoolean(p, v); }
    void setCurrency(Prop p, kelvane::Currency v) { props_.setCurrency(p, v); }
    void setDate(Prop p, kelvane::OleDateTime v) { props_.setDate(p, v); }
    void setDouble(Prop p, double v) { props_.setDbl(p, v); }
    void setEnum(Prop p, int32_t v) { props_.setEnumeration(p, v); }
    void setVariant(Prop p, const kelvane::DriverVariant& v);

    // The linked register; valid inside a handler whose entry needs the device.
    bool hasDevice() const;
    EmulatedDevice& device();
    const EmulatorProfile& profile() const;

    // Links to the register by the instance's connection settings; 0 or the failure code.
    int32_t link();
    void unlink();

    // Runs the modelled handler (link and password check included); scripts call it to fall back.
    int32_t runDefault();

    // Bytes of the exchange: the data after the command (and password), the data after the
    // answer's code (and operator).
    void addRequest(const QByteArray& bytes);
    void addRequest(std::initializer_list<uint8_t> bytes);
    // A number's bytes, little-endian.
    void addRequestLe16(uint16_t v) { addRequest({uint8_t(v), uint8_t(v >> 8)}); }
    void addRequestLe32(uint32_t v) { addRequest({uint8_t(v), uint8_t(v >> 8), uint8_t(v >> 16), uint8_t(v >> 24)}); }
    // Secret bytes (a password, a key) go out as they are but show masked at their true length:
    // "**" for each byte, and for the frame's check byte, which would give them away.
    void addSecretRequest(const QByteArray& bytes);
    // Where the secret bytes lie in request(): (offset, length) pairs.
    const std::vector<std::pair<qsizetype, qsizetype>>& secretRequest() const { return secret_; }
    void addAnswer(const QByteArray& bytes);
    void addAnswer(std::initializer_list<uint8_t> bytes);
    void addAnswerLe16(uint16_t v) { addAnswer({uint8_t(v), uint8_t(v >> 8)}); }
    void addAnswerLe32(uint32_t v) { addAnswer({uint8_t(v), uint8_t(v >> 8), uint8_t(v >> 16), uint8_t(v >> 24)}); }
    const FrameBody& request() const { return request_; }
    const FrameBody& answer() const { return answer_; }

    // A description other than the standard text of the code.
    int32_t fail(int32_t code, const QString& description = {});
    // A refusal before anything went out to the register (a file that cannot be read, data that
    // cannot be sent): the call shows no frame, neither its own nor the previous command's.
    int32_t refuseUnsent(int32_t code, const QString& description);
    const QString& description() const { return description_; }

    // A command whose bytes the caller gives whole (the raw exchange): the request already starts
    // with these command bytes, and the answer repeats them. Set by the handler once it has sent.
    void setRawCommand(const QByteArray& commandBytes)
    {
        rawCommand_ = commandBytes;
        sent = true;
    }
    const std::optional<QByteArray>& rawCommand() const { return rawCommand_; }

    int operatorNumber = 0;        // the operator of the answer; preset from Password
    bool sent = false;             // a command reached the link (ECRInput is shown)
    std::optional<int32_t> intArg; // the argument of SetFieldSize and kin
    std::optional<bool> boolArg;   // the argument of SetIsString
    bool boolResult = false;       // the result of MethodSupported, PropertySupported
    // The longest the caller waits for the printer after the call (a call that printed, the wait
    // for printing); the wait for printing sets the one its caller asks for.
    std::chrono::microseconds printerWaitLimit = kLongestPrinterWait;
    QString stringResult;          // the result of GetPortNames
    // The properties written on the instance since its previous call, in order (set before the
    // handler or script runs; nullptr outside a dispatched call).
    const std::vector<std::pair<kelvane::Prop, kelvane::DriverVariant>>* writes = nullptr;

private:
    void fiscalSignAsText(int32_t v);

    EmulatedKelvane& instance_;
    PropertyStore& props_;
    kelvane::Method method_;
    const MethodEntry& entry_;
    FrameBody request_, answer_; // in place: every call fills them
    std::vector<std::pair<qsizetype, qsizetype>> secret_;
    std::optional<QByteArray> rawCommand_;
    QString description_;
};

// Bytes as upper-case hexadecimal pairs separated by blanks: "02 05 10 1E".
QString bytesToHex(const QByteArray& bytes);
// Four bytes little-endian.
QByteArray le32(uint32_t v);
QByteArray le16(uint16_t v);

} // namespace emu
