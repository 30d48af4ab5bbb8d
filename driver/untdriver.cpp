/*
 * Implements the program's single driver object and the helpers built on the component wrapper.
 * Most helpers follow the same pattern: they write the input properties, call a method, pass its
 * result code to Check (which ends the caller on a non-zero code) and then read the output
 * properties. Driver() creates the object lazily under a mutex that also guards the created hook,
 * and FreeDriver() takes the object out under the same mutex. A separate recursive hold with a
 * known owner and depth lets one thread keep the object across several calls and drop all its
 * levels for a while.
 */
#include "driver/untdriver.h"

#include "common/bin_utils.h"
#include "common/code_pages.h"
#include "common/errors.h"
#include "common/format_settings.h"
#include "common/util.h"
#include "driver/busy_retry.h"

#include <QThread>

#include <condition_variable>
#include <mutex>
#include <thread>
#include <utility>

using kelvane::Currency;
using kelvane::DriverComError;
using kelvane::DriverCreationError;
using kelvane::OleDateTime;

namespace {

// Number of tries PrintText makes for one chunk while the printer answers busy.
constexpr int kPrintAttempts = 5;
// Fallback line width, used when the font reports a character width of zero or the computed width
// is below one.
constexpr int kDefaultLineWidth = 40;

// The platform's text-to-integer conversion: optional sign and decimal digits within 32 bits.
int32_t strToInt(const QString& text)
{
    bool ok = false;
    int32_t value = 0;
    // The sign may be skipped only when digits follow it, so "-" or "+" alone fails the check.
    // Spaces, an empty text and any other character also fail: "007" gives 7, but " 7" throws.
    const bool digitsOnly = !text.isEmpty() && [&] {
        for (qsizetype i = 0; i < text.size(); ++i) {
            const QChar c = text[i];
            if (i == 0 && (c == QLatin1Char('-') || c == QLatin1Char('+')) && text.size() > 1)
                continue;
            if (c < QLatin1Char('0') || c > QLatin1Char('9'))
                return false;
        }
        return true;
    }();
    if (digitsOnly)
        value = text.toInt(&ok, 10);
    if (!ok)
        throw NumberError(text, {}, true);
    return value;
}

// Lines of a text split at CR LF, CR or LF; a final line break does not start another line.
QStringList splitLines(const QString& text)
{
    QStringList lines;
    QString current;
    bool open = false; // a line has been started and not yet ended
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == QLatin1Char('\r') || c == QLatin1Char('\n')) {
            lines << current;
            current.clear();
            open = false;
            // A CR directly followed by LF counts as one break. "a\r\nb\n" gives ["a","b"], while
            // "a\n\nb" keeps the empty middle line: ["a","","b"].
            if (c == QLatin1Char('\r') && i + 1 < text.size() && text[i + 1] == QLatin1Char('\n'))
                ++i;
        } else {
            current += c;
            open = true;
        }
    }
    // An empty text gives no lines, and "\n" alone gives one empty line.
    if (open)
        lines << current;
    return lines;
}

// Guards both the driver slot and the created hook. It is not recursive, so nothing that runs
// while it is held may call Driver().
std::mutex& driverMutex()
{
    static std::mutex m;
    return m;
}

std::unique_ptr<TDriver>& driverSlot()
{
    static std::unique_ptr<TDriver> d;
    return d;
}

DriverCreatedHook& createdHook()
{
    static DriverCreatedHook hook;
    return hook;
}

} // namespace

DriverCreatedHook setDriverCreatedHook(DriverCreatedHook hook)
{
    std::lock_guard lock(driverMutex());
    // Swaps the hook under the mutex, so Driver() never sees a half-replaced hook.
    return std::exchange(createdHook(), std::move(hook));
}

TDriver::TDriver() = default;

TDriver::TDriver(std::unique_ptr<kelvane::KelvaneBackend> backend) : Kelvane(std::move(backend)) {}

TDriver::~TDriver() = default;

int32_t TDriver::ReadIntParam(int32_t number)
{
    setModelParamNumber(number);
    Check(ReadModelParamValue());
    // The parameter value is read as text and must be a plain decimal integer. Otherwise strToInt
    // throws NumberError.
    return strToInt(kelvane::variantText(ModelParamValue()));
}

bool TDriver::ReadBoolParam(int32_t number)
{
    setModelParamNumber(number);
    Check(ReadModelParamValue());
    return kelvane::variantIsTrue(ModelParamValue());
}

bool TDriver::isModelType2Id(int32_t modelId)
{
    switch (modelId) {
    case 16:
    case 19:
    case 20:
    case 21:
    case 27:
    case 28:
    case 29:
    case 30:
    case 32:
    case 33:
    case 34:
    case 35:
    case 36:
    case 38:
    case 39:
    case 40:
    case 41:
    case 42:
    case 45:
    case 46: return true;
    default: return false;
    }
}

bool TDriver::IsModelType2() { return isModelType2Id(GetModelID()); }

int32_t TDriver::CorrectTableNumber(int32_t number)
{
    switch (number) {
    // Each correction costs an extra parameter read. On a model that does not know the parameter,
    // Check ends the caller before the table is read.
    case 18: return ReadIntParam(72);
    case 19: return ReadIntParam(73);
    default: return number;
    }
}

int32_t TDriver::ReadTableDef(int32_t table, int32_t row, int32_t field, int32_t defaultValue)
{
    setRowNumber(row);
    setTableNumber(table);
    setFieldNumber(field);
    // No Check here: any non-zero code, whatever its cause, yields the default value.
    if (ReadTable() == 0)
        return ValueOfFieldInteger();
    return defaultValue;
}

int32_t TDriver::ReadTableInt(int32_t table, int32_t row, int32_t field)
{
    setRowNumber(row);
    setTableNumber(CorrectTableNumber(table));
    setFieldNumber(field);
    Check(ReadTable());
    return ValueOfFieldInteger();
}

QByteArray TDriver::ReadTableStr(int32_t table, int32_t row, int32_t field)
{
    setRowNumber(row);
    setTableNumber(CorrectTableNumber(table));
    setFieldNumber(field);
    Check(ReadTable());
    return cp1251::fromUnicode(ValueOfFieldString());
}

void TDriver::WriteTableInt(uint32_t table, uint32_t row, uint32_t field, uint32_t value)
{
    // The unsigned arguments are passed on as their signed 32-bit bit patterns; for example, a
    // value of 4294967295 is written as -1.
    setTableNumber(int32_t(table));
    setRowNumber(int32_t(row));
    setFieldNumber(int32_t(field));
    setValueOfFieldInteger(int32_t(value));
    Check(WriteTable());
}

void TDriver::writeTag(int32_t tag, int32_t type)
{
    // Callers set the tag value after this and then call the method, so the component sees number,
    // type and value before the call.
    setTagNumber(tag);
    setTagType(type);
}

void TDriver::AddTagByte(int32_t tag, uint8_t value)
{
    writeTag(tag, kTagTypeByte);
    setTagValueInt(value);
    Check(FNAddTag());
}

void TDriver::AddTagStr(int32_t tag, const QString& value)
{
    writeTag(tag, kTagTypeString);
    setTagValueStr(value);
    Check(FNAddTag());
}

void TDriver::AddTagUnixTime(int32_t tag, OleDateTime value)
{
    writeTag(tag, kTagTypeUnixTime);
    setTagValueDateTime(value);
    Check(FNAddTag());
}

void TDriver::AddTagVLN(int32_t tag, const QString& value)
{
    writeTag(tag, kTagTypeVLN);
    setTagValueVLN(value);
    Check(FNAddTag());
}

void TDriver::SendTagByte(int32_t tag, uint8_t value)
{
    writeTag(tag, kTagTypeByte);
    setTagValueInt(value);
    Check(FNSendTag());
}

void TDriver::SendTagByteOperation(int32_t tag, uint8_t value)
{
    writeTag(tag, kTagTypeByte);
    setTagValueInt(value);
    Check(FNSendTagOperation());
}

void TDriver::SendTagStr(int32_t tag, const QString& value)
{
    writeTag(tag, kTagTypeString);
    setTagValueStr(value);
    Check(FNSendTag());
}

void TDriver::SendTagStrOperation(int32_t tag, const QString& value)
{
    writeTag(tag, kTagTypeString);
    setTagValueStr(value);
    Check(FNSendTagOperation());
}

void TDriver::SendTagUnixTime(int32_t tag, OleDateTime value)
{
    writeTag(tag, kTagTypeUnixTime);
    setTagValueDateTime(value);
    Check(FNSendTag());
}

void TDriver::SendTagUnixTimeOperation(int32_t tag, OleDateTime value)
{
    writeTag(tag, kTagTypeUnixTime);
    setTagValueDateTime(value);
    Check(FNSendTagOperation());
}

void TDriver::BeginSTLVTag(int32_t tag)
{
    setTagNumber(tag);
    Check(FNBeginSTLVTag());
}

void TDriver::SendSTLVTag(int32_t tag)
{
    setTagNumber(tag);
    Check(FNSendSTLVTag());
}

void TDriver::SendSTLVTagOperation(int32_t tag)
{
    setTagNumber(tag);
    Check(FNSendSTLVTagOperation());
}

QString TDriver::AmountToStr(Currency amount)
{
    const bool neg = amount.raw < 0;
    // Unsigned magnitude, so that the most negative amount stays exact.
    const uint64_t mag = neg ? uint64_t(0) - uint64_t(amount.raw) : uint64_t(amount.raw);
    // Without decimals the sign is dropped when the whole part is zero. For example, a raw value
    // of -1 prints "0", not "-0".
    if (!PointPosition()) {
        const uint64_t units = mag / uint64_t(Currency::kScale);
        return (neg && units != 0 ? QStringLiteral("-") : QString()) + QString::number(units);
    }
    // Hundredths, halves away from zero.
    const uint64_t cents = mag / 100 + (mag % 100 >= 50 ? 1 : 0);
    const QString text = QString::number(cents / 100) + formatSettings().decimalSeparator +
                         QStringLiteral("%1").arg(cents % 100, 2, 10, QLatin1Char('0'));
    return (neg && cents != 0 ? QStringLiteral("-") : QString()) + text;
}

int TDriver::GetPrintStringWidth(int32_t font)
{
    const int32_t savedPassword = Password();
    int width = 0;
    try {
        // The font query is made with the system administrator's password. The saved password is
        // put back on both the normal and the throwing path.
        setPassword(SysAdminPassword());
        setFontType(font);
        Check(GetFontMetrics());
        const int32_t charWidth = CharWidth();
        // The result is the integer quotient. For example, a print width of 576 with a character
        // width of 12 gives 48.
        width = charWidth == 0 ? kDefaultLineWidth : int(PrintWidth() / charWidth);
    } catch (...) {
        setPassword(savedPassword);
        throw;
    }
    setPassword(savedPassword);
    return width;
}

void TDriver::PrintText(const QString& text, int32_t font)
{
    if (font == 0) {
        setStringForPrinting(text);
        // The component wraps the text itself, so no width query is made.
        Check(PrintStringWithWrap());
        return;
    }
    int width = GetPrintStringWidth(font);
    if (width < 1) // a width the line could never advance by
        width = kDefaultLineWidth;
    // Each line is cut into chunks of the line width: 100 characters at width 48 print as 48, 48
    // and 4. The do-while still prints an empty line once as an empty string.
    for (const QString& line : splitLines(text)) {
        QString rest = line;
        do {
            setStringForPrinting(rest.left(width));
            int32_t code = 0;
            for (int attempt = 1;; ++attempt) {
                // The font is set again before each try, before the print method is called.
                setFontType(font);
                code = PrintStringWithFont();
                if (!busyretry::PrinterBusy(code))
                    break;
                // The pause comes before the attempt-count test, so even the last busy answer is
                // followed by a pause. A code that is still busy then reaches Check and ends the
                // caller.
                busyretry::Pause(busyretry::kPauseMs);
                if (attempt >= kPrintAttempts)
                    break;
            }
            Check(code);
            rest.remove(0, width);
        } while (!rest.isEmpty());
    }
}

int32_t TDriver::SendCommand(const QByteArray& bytes)
{
    // The bytes go to the component as hexadecimal text. The reply comes back in TransferBytes in
    // the same form.
    setBinaryConversion(1);
    setTransferBytes(BinUtils::BytesToHex(bytes));
    return ExchangeBytes();
}

int32_t TDriver::SendCommand(const QByteArray& bytes, QByteArray& reply)
{
    const int32_t code = SendCommand(bytes);
    reply = BinUtils::HexToBytes(TransferBytes());
    return code;
}

TDriver& Driver()
{
    // The mutex stays held through creation and the hook call, so two threads cannot both create
    // the object.
    std::lock_guard lock(driverMutex());
    std::unique_ptr<TDriver>& slot = driverSlot();
    if (!slot) {
        const QString prefix = QStringLiteral("Ошибка создания объекта драйвера: ");
        try {
            // Each caught error is rethrown as the same kind with the message prefixed. Exceptions
            // of any other type pass through unchanged. The slot stays empty after a failure.
            slot = std::make_unique<TDriver>();
        } catch (const DriverCreationError& e) {
            throw DriverCreationError(e.code(), prefix + e.text());
        } catch (const DriverComError& e) {
            throw DriverComError(e.code(), prefix + e.text());
        } catch (const UserError& e) {
            throw UserError(prefix + e.message());
        } catch (const std::exception& e) {
            throw UserError(prefix + QString::fromUtf8(e.what()));
        }
        if (const DriverCreatedHook& hook = createdHook())
            hook(*slot);
    }
    return *slot;
}

void FreeDriver()
{
    std::unique_ptr<TDriver> old;
    {
        std::lock_guard lock(driverMutex());
        // The object is moved out under the lock, so a concurrent Driver() already sees an empty
        // slot.
        old = std::move(driverSlot());
    }
    // Destroyed outside the lock: the component may take its time to let go.
}

namespace {

// The hold on the driver object: a recursive lock whose owner and depth are known, so that a
// thread can let go of all its levels around a join and take them back.
struct DriverLock {
    std::mutex mutex;
    std::condition_variable released;
    // Meaningful only while depth is above zero; it is reset when the last level is given back.
    std::thread::id owner;
    int depth = 0;
    // Called, without the mutex held, by a thread that is about to wait for another thread's hold.
    DriverWaitHook waitHook;

    void take(int levels)
    {
        std::unique_lock lock(mutex);
        const std::thread::id self = std::this_thread::get_id();
        // The owning thread only adds levels, which makes the hold recursive. Any other thread
        // waits until the depth reaches zero.
        if (depth > 0 && owner != self) {
            // The hook is copied under the mutex and run unlocked, so the hook itself may call
            // setDriverWaitHook without deadlocking.
            if (const DriverWaitHook hook = waitHook) {
                lock.unlock();
                hook();
                lock.lock();
            }
            released.wait(lock, [this] { return depth == 0; });
        }
        owner = self;
        depth += levels;
    }

    void give(int levels)
    {
        std::lock_guard lock(mutex);
        depth -= levels;
        // Only the release of the last level clears the owner and wakes the waiting threads.
        if (depth == 0) {
            owner = {};
            released.notify_all();
        }
    }

    // The levels the calling thread holds.
    int heldHere()
    {
        std::lock_guard lock(mutex);
        // Other threads, and a lock nobody holds, report 0.
        return depth > 0 && owner == std::this_thread::get_id() ? depth : 0;
    }
};

DriverLock& driverLock()
{
    static DriverLock lock;
    return lock;
}

} // namespace

DriverHold::DriverHold() { driverLock().take(1); }

DriverHold::~DriverHold() { driverLock().give(1); }

// A thread holding, for example, 2 levels gives both back here and takes both again on
// destruction. A thread holding none does nothing on either side.
DriverHoldRelease::DriverHoldRelease() : depth_(driverLock().heldHere())
{
    if (depth_ > 0)
        driverLock().give(depth_);
}

DriverHoldRelease::~DriverHoldRelease()
{
    // Retaking the levels may wait for another thread that took the hold in the meantime.
    if (depth_ > 0)
        driverLock().take(depth_);
}

DriverWaitHook setDriverWaitHook(DriverWaitHook hook)
{
    DriverLock& l = driverLock();
    std::lock_guard lock(l.mutex);
    DriverWaitHook previous = std::move(l.waitHook);
    l.waitHook = std::move(hook);
    return previous;
}

bool DriverExists()
{
    std::lock_guard lock(driverMutex());
    // Only reads the slot; unlike Driver(), it never creates the object.
    return driverSlot() != nullptr;
}
