/*
 * Writes log lines to one file, guarded by a single lock. LogValue turns a call's parameters of
 * many types into text. TLogFile puts a timestamp and the thread number in front of each line,
 * encodes the line with cp1251, appends it, flushes it, and rolls the file over once it passes the
 * size limit. The file opens on the first write after it was closed; changing the name or turning
 * logging on or off closes it, so the next write opens it again. GlobalLogger creates a
 * process-wide instance on first use, and FreeLogFile destroys it, so a reference taken from
 * GlobalLogger is invalid after that call.
 */
#include "common/log_file.h"

#include "common/code_pages.h"
#include "common/errors.h"

#include <QDir>
#include <QFileInfo>
#include <QThread>

#include <memory>

#if defined(Q_OS_LINUX)
#include <unistd.h>
#elif defined(Q_OS_WIN)
#include <windows.h>
#endif

namespace {

QString dateTimeText(const QDateTime& dt) { return dt.toString(QStringLiteral("dd.MM.yyyy hh:mm:ss")); }

// The system's thread id on Linux and Windows, otherwise Qt's thread handle read as an integer;
// the line header pads it to eight digits, so 1234 shows as 00001234.
qint64 currentThreadNumber()
{
#if defined(Q_OS_LINUX)
    return qint64(::gettid());
#elif defined(Q_OS_WIN)
    return qint64(::GetCurrentThreadId());
#else
    return qint64(reinterpret_cast<quintptr>(QThread::currentThreadId()));
#endif
}

// Money without trailing zeros in the fraction: 12.5, 3, -0.0001.
QString moneyText(int64_t raw)
{
    QString s = kelvane::Currency::fromRaw(raw).toString();
    while (s.endsWith(QLatin1Char('0')))
        s.chop(1);
    if (s.endsWith(QLatin1Char('.')))
        s.chop(1);
    return s;
}

// Every prefix is eight characters wide, so the messages after it line up whatever the level.
const QString kTrace = QStringLiteral("[TRACE] ");
const QString kInfo = QStringLiteral("[ INFO] ");
const QString kError = QStringLiteral("[ERROR] ");
const QString kDebug = QStringLiteral("[DEBUG] ");

} // namespace

// ---- LogValue ----

LogValue::LogValue(kelvane::OleDateTime d) : kind_(Kind::Other), text_(dateTimeText(d.toQDateTime())) {}

LogValue::LogValue(const QDateTime& dt) : kind_(Kind::Other), text_(dateTimeText(dt)) {}

// A null pointer leaves the value as it was default-constructed, which is logged as NULL rather
// than as an empty string.
LogValue::LogValue(const char* s)
{
    if (s) {
        kind_ = Kind::Text;
        text_ = QString::fromUtf8(s);
    }
}

// Byte strings are taken as cp1251, the same encoding the file is written in.
LogValue::LogValue(const QByteArray& s) : kind_(Kind::Text), text_(cp1251::toUnicode(s)) {}

// A null or invalid variant stays default. Each known type is passed on to the typed constructor.
// Unsigned long types go through toULongLong so that values above the signed 64-bit maximum keep
// their value. Any other type becomes Other with its toString text and is printed without quotes.
LogValue::LogValue(const QVariant& v)
{
    if (v.isNull() || !v.isValid())
        return;
    switch (v.typeId()) {
    case QMetaType::Bool: *this = LogValue(v.toBool()); break;
    case QMetaType::Int:
    case QMetaType::Short:
    case QMetaType::SChar:
    case QMetaType::Long:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::UShort:
    case QMetaType::UChar: *this = LogValue(v.toLongLong()); break;
    case QMetaType::ULong:
    case QMetaType::ULongLong: *this = LogValue(v.toULongLong()); break;
    case QMetaType::Double:
    case QMetaType::Float: *this = LogValue(v.toDouble()); break;
    case QMetaType::QString:
    case QMetaType::QChar: *this = LogValue(v.toString()); break;
    case QMetaType::QByteArray: *this = LogValue(v.toByteArray()); break;
    case QMetaType::QDateTime: *this = LogValue(v.toDateTime()); break;
    default:
        kind_ = Kind::Other;
        text_ = v.toString();
        break;
    }
}

LogValue::LogValue(const kelvane::DriverVariant& v)
{
    struct Visitor {
        LogValue operator()(std::monostate) const { return LogValue(); }
        LogValue operator()(int32_t i) const { return LogValue(i); }
        LogValue operator()(bool b) const { return LogValue(b); }
        LogValue operator()(double d) const { return LogValue(d); }
        LogValue operator()(kelvane::Currency c) const { return LogValue(c); }
        LogValue operator()(kelvane::OleDateTime d) const { return LogValue(d); }
        LogValue operator()(const QString& s) const { return LogValue(s); }
    };
    *this = std::visit(Visitor{}, v);
}

// Bool and Money are stored in int_. Doubles get 15 significant digits, the same as variantText.
QString LogValue::plainText() const
{
    switch (kind_) {
    case Kind::Null: return {};
    case Kind::Int: return QString::number(int_);
    case Kind::UInt: return QString::number(uint_);
    case Kind::Float: return QString::number(float_, 'g', 15);
    case Kind::Bool: return int_ ? QStringLiteral("True") : QStringLiteral("False");
    case Kind::Money: return moneyText(int_);
    case Kind::Text:
    case Kind::Other: return text_;
    }
    return {};
}

// ---- TLogFile ----

TLogFile::TLogFile() = default;

TLogFile::~TLogFile()
{
    std::lock_guard guard(lock_);
    closeLocked();
}

bool TLogFile::Enabled() const
{
    std::lock_guard guard(lock_);
    return enabled_;
}

// Any change closes the file; it is opened again by the next Write only if logging is on.
void TLogFile::SetEnabled(bool enabled)
{
    std::lock_guard guard(lock_);
    if (enabled == enabled_)
        return;
    enabled_ = enabled;
    closeLocked();
}

QString TLogFile::FileName() const
{
    std::lock_guard guard(lock_);
    return fileName_;
}

// The old file is closed before the name changes, so each file is closed under the name it was
// opened with.
void TLogFile::SetFileName(const QString& name)
{
    std::lock_guard guard(lock_);
    if (name == fileName_)
        return;
    closeLocked();
    fileName_ = name;
}

int32_t TLogFile::MaxFileSize() const
{
    std::lock_guard guard(lock_);
    return maxFileSize_;
}

void TLogFile::SetMaxFileSize(int32_t size)
{
    std::lock_guard guard(lock_);
    maxFileSize_ = size;
}

int32_t TLogFile::MaxFileCount() const
{
    std::lock_guard guard(lock_);
    return maxFileCount_;
}

void TLogFile::SetMaxFileCount(int32_t count)
{
    std::lock_guard guard(lock_);
    maxFileCount_ = count;
}

bool TLogFile::GetOpened() const
{
    std::lock_guard guard(lock_);
    return file_.isOpen();
}

void TLogFile::setClock(std::function<QDateTime()> clock)
{
    std::lock_guard guard(lock_);
    clock_ = std::move(clock);
}

// A non-positive unit falls back to 1 MiB. The limit Write checks is maxFileSize_ times this unit,
// so a size of 5 means 5242880 bytes.
void TLogFile::setSizeUnit(qint64 bytes)
{
    std::lock_guard guard(lock_);
    sizeUnit_ = bytes > 0 ? bytes : 1048576;
}

qint64 TLogFile::SizeUnit() const
{
    std::lock_guard guard(lock_);
    return sizeUnit_;
}

void TLogFile::Trace(const QString& text) { AddLine(kTrace + text); }
void TLogFile::Info(const QString& text) { AddLine(kInfo + text); }
void TLogFile::Error(const QString& text) { AddLine(kError + text); }
void TLogFile::Debug(const QString& text) { AddLine(kDebug + text); }

void TLogFile::Error(const QString& text, const std::exception& e)
{
    Error(text + QLatin1Char(' ') + exceptionText(e));
}

void TLogFile::Trace(const QString& text, std::initializer_list<LogValue> params) { Trace(text + ParamsToStr(params)); }
void TLogFile::Info(const QString& text, std::initializer_list<LogValue> params) { Info(text + ParamsToStr(params)); }
void TLogFile::Error(const QString& text, std::initializer_list<LogValue> params) { Error(text + ParamsToStr(params)); }
void TLogFile::Debug(const QString& text, std::initializer_list<LogValue> params) { Debug(text + ParamsToStr(params)); }

void TLogFile::Debug(const QString& text, std::initializer_list<LogValue> params, const LogValue& result)
{
    Debug(text + ParamsToStr(params) + QLatin1Char('=') + VariantToStr(result));
}

void TLogFile::Debug(const QString& text, const LogValue& value)
{
    Debug(text + QLatin1Char('=') + VariantToStr(value));
}

// Every line ends with CRLF, whatever the platform.
void TLogFile::AddLine(const QString& text)
{
    // The header is made before the lock is taken.
    Write(GetLineHeader() + text + QStringLiteral("\r\n"));
}

QString TLogFile::GetTimeStamp(const QDateTime& time)
{
    return time.toString(QStringLiteral("dd.MM.yyyy hh:mm:ss.zzz"));
}

// The clock is copied under the lock but called outside it, so a slow clock, or one set by a test,
// does not hold up other threads.
QString TLogFile::GetLineHeader() const
{
    std::function<QDateTime()> clock;
    {
        std::lock_guard guard(lock_);
        clock = clock_;
    }
    // One clock read for the date and the time.
    const QDateTime now = clock ? clock() : QDateTime::currentDateTime();
    return QLatin1Char('[') + GetTimeStamp(now) + QStringLiteral("] [") +
           QStringLiteral("%1").arg(currentThreadNumber(), 8, 10, QLatin1Char('0')) + QStringLiteral("] ");
}

// When logging is off, or the file cannot be opened, the line is dropped without a report. Each
// line is flushed at once. The size is checked after the write, so the file can pass the limit by
// one line before it rolls. A maxFileSize_ of zero or less turns rolling off.
void TLogFile::Write(const QString& text)
{
    std::lock_guard guard(lock_);
    if (!enabled_)
        return;
    const QByteArray bytes = cp1251::fromUnicode(text);
    if (!file_.isOpen())
        openLocked();
    if (!file_.isOpen())
        return;
    file_.write(bytes);
    file_.flush();
    if (maxFileSize_ > 0 && file_.size() > qint64(maxFileSize_) * sizeUnit_)
        rollOverLocked();
}

void TLogFile::OpenFile()
{
    std::lock_guard guard(lock_);
    openLocked();
}

void TLogFile::CloseFile()
{
    std::lock_guard guard(lock_);
    closeLocked();
}

qint64 TLogFile::GetFileSize() const
{
    std::lock_guard guard(lock_);
    return file_.isOpen() ? file_.size() : 0;
}

void TLogFile::RollOver()
{
    std::lock_guard guard(lock_);
    rollOverLocked();
}

// ReadWrite creates a missing file and keeps the contents of an existing one, and the seek to its
// end makes writes append. If that seek fails, the file is closed so that nothing is written over
// its start.
void TLogFile::openLocked()
{
    if (file_.isOpen() || fileName_.isEmpty())
        return;
    const QString folder = QFileInfo(fileName_).absolutePath();
    if (!QFileInfo(folder).isDir())
        QDir().mkdir(folder); // one level only
    file_.setFileName(fileName_);
    if (!file_.open(QIODevice::ReadWrite))
        return;
    if (!file_.seek(file_.size()))
        file_.close();
}

void TLogFile::closeLocked()
{
    if (file_.isOpen())
        file_.close();
}

// With count 3 and name "app.log": app.log.3.log is removed, .2 is renamed to .3 and .1 to .2,
// then the closed file becomes app.log.1.log, and a fresh app.log is opened. If that last rename
// fails, openLocked reopens the same file and appends to it. A count of zero or less keeps a
// single growing file.
void TLogFile::rollOverLocked()
{
    if (maxFileCount_ <= 0)
        return;
    auto rolled = [this](int i) { return fileName_ + QLatin1Char('.') + QString::number(i) + QStringLiteral(".log"); };
    QFile::remove(rolled(maxFileCount_));
    for (int i = maxFileCount_ - 1; i >= 1; --i)
        if (QFile::exists(rolled(i)))
            QFile::rename(rolled(i), rolled(i + 1));
    closeLocked();
    QFile::rename(fileName_, rolled(1));
    openLocked();
}

// The initializer list is copied into a QList, so both overloads share the same formatting.
QString TLogFile::ParamsToStr(std::initializer_list<LogValue> params) { return ParamsToStr(QList<LogValue>(params)); }

QString TLogFile::ParamsToStr(const QList<LogValue>& params)
{
    QStringList parts;
    for (const LogValue& v : params)
        parts << VariantToStr(v);
    return QLatin1Char('(') + parts.join(QStringLiteral(", ")) + QLatin1Char(')');
}

// NULL for no value, quoted text for strings, bare text for everything else.
QString TLogFile::VariantToStr(const LogValue& value)
{
    if (value.isNull())
        return QStringLiteral("NULL");
    if (value.isText())
        return StrToText(value.plainText());
    return value.plainText();
}

// Printable runs are put in single quotes, and each control character is written as #$ with two
// upper-case hex digits outside the quotes: "a\tb" gives 'a'#$09'b', and an empty text gives ''.
QString TLogFile::StrToText(const QString& text)
{
    if (text.isEmpty())
        return QStringLiteral("''");
    QString out;
    bool inQuotes = false;
    for (const QChar c : text) {
        if (c.unicode() < 32) {
            if (inQuotes) {
                out += QLatin1Char('\'');
                inQuotes = false;
            }
            out += QStringLiteral("#$%1").arg(c.unicode(), 2, 16, QLatin1Char('0')).toUpper();
        } else {
            if (!inQuotes) {
                out += QLatin1Char('\'');
                inQuotes = true;
            }
            out += c;
        }
    }
    if (inQuotes)
        out += QLatin1Char('\'');
    return out;
}

// ---- the process-wide log ----

namespace {
std::mutex g_logMutex;
std::unique_ptr<TLogFile> g_log;
} // namespace

// Created under its own mutex on first call. After FreeLogFile, the next call builds a fresh
// logger with default settings.
TLogFile& GlobalLogger()
{
    std::lock_guard guard(g_logMutex);
    if (!g_log)
        g_log = std::make_unique<TLogFile>();
    return *g_log;
}

// Destroying the logger closes its file.
void FreeLogFile()
{
    std::lock_guard guard(g_logMutex);
    g_log.reset();
}
