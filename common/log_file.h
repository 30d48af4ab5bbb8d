#pragma once
// The process-wide text log: time-stamped lines with a level tag in one Windows-1251 file,
// rolled over by size and number. Created disabled and without a file name; while disabled a
// call only formats its line. File problems are never reported to the caller.

#include "common/kelvane_types.h"

#include <QByteArray>
#include <QDateTime>
#include <QFile>
#include <QList>
#include <QString>
#include <QVariant>

#include <concepts>
#include <cstdint>
#include <exception>
#include <functional>
#include <initializer_list>
#include <mutex>

// One value of a logged parameter list. Integers, floating-point numbers, money and logical
// values count as themselves; characters and strings of any width as text (QByteArray through
// Windows-1251, const char* as UTF-8); pointers as the low 32 bits of the address; nullptr as
// null; QVariant and the driver's variant as the value they hold.
class LogValue {
public:
    enum class Kind { Null, Int, UInt, Float, Bool, Money, Text, Other };

    LogValue() = default;
    LogValue(std::nullptr_t) {}
    LogValue(bool b) : kind_(Kind::Bool), int_(b ? 1 : 0) {}
    template <std::integral T>
        requires(!std::same_as<T, bool> && !std::same_as<T, char> && !std::same_as<T, char16_t> &&
                 !std::same_as<T, wchar_t> && !std::same_as<T, char8_t> && !std::same_as<T, char32_t>)
    LogValue(T v)
    {
        if constexpr (std::is_unsigned_v<T> && sizeof(T) >= 8) {
            kind_ = Kind::UInt;
            uint_ = uint64_t(v);
        } else {
            kind_ = Kind::Int;
            int_ = int64_t(v);
        }
    }
    LogValue(double d) : kind_(Kind::Float), float_(d) {}
    LogValue(float f) : kind_(Kind::Float), float_(f) {}
    LogValue(kelvane::Currency c) : kind_(Kind::Money), int_(c.raw) {}
    LogValue(kelvane::OleDateTime d);
    LogValue(const QDateTime& dt);
    LogValue(char c) : kind_(Kind::Text), text_(QString(QChar::fromLatin1(c))) {}
    LogValue(QChar c) : kind_(Kind::Text), text_(QString(c)) {}
    LogValue(char16_t c) : kind_(Kind::Text), text_(QString(QChar(c))) {}
    LogValue(const char* s);
    LogValue(const QString& s) : kind_(Kind::Text), text_(s) {}
    LogValue(const QByteArray& s);
    LogValue(const void* p) : kind_(Kind::Int), int_(int64_t(uint32_t(reinterpret_cast<uintptr_t>(p)))) {}
    LogValue(const QVariant& v);
    LogValue(const kelvane::DriverVariant& v);

    Kind kind() const { return kind_; }
    bool isNull() const { return kind_ == Kind::Null; }
    bool isText() const { return kind_ == Kind::Text; }
    // The value's ordinary text form: numbers in decimal, "True"/"False", money without trailing
    // zeros, dates as dd.mm.yyyy hh:mm:ss, texts as they stand, "" for null.
    QString plainText() const;

private:
    Kind kind_ = Kind::Null;
    int64_t int_ = 0;
    uint64_t uint_ = 0;
    double float_ = 0;
    QString text_;
};

class TLogFile {
public:
    TLogFile();
    ~TLogFile();
    TLogFile(const TLogFile&) = delete;
    TLogFile& operator=(const TLogFile&) = delete;

    bool Enabled() const;
    void SetEnabled(bool enabled);
    QString FileName() const;
    void SetFileName(const QString& name);
    // Size limit in units of SizeUnit() bytes (MiB); 0 means no limit.
    int32_t MaxFileSize() const;
    void SetMaxFileSize(int32_t size);
    // Rolled-over files kept; 0 means no roll-over.
    int32_t MaxFileCount() const;
    void SetMaxFileCount(int32_t count);
    bool GetOpened() const;

    void Trace(const QString& text);
    void Info(const QString& text);
    void Error(const QString& text);
    void Debug(const QString& text);
    // Text, a blank and the exception's message.
    void Error(const QString& text, const std::exception& e);

    // The text followed by ParamsToStr of the list.
    void Trace(const QString& text, std::initializer_list<LogValue> params);
    void Info(const QString& text, std::initializer_list<LogValue> params);
    void Error(const QString& text, std::initializer_list<LogValue> params);
    void Debug(const QString& text, std::initializer_list<LogValue> params);
    // Text, ParamsToStr of the list, "=" and VariantToStr of the result.
    void Debug(const QString& text, std::initializer_list<LogValue> params, const LogValue& result);
    // Text, "=" and VariantToStr of the value.
    void Debug(const QString& text, const LogValue& value);

    // One line: header and text.
    void AddLine(const QString& text);
    // The raw write of a whole line under the lock.
    void Write(const QString& text);

    // "(" + VariantToStr of each, separated by ", " + ")".
    static QString ParamsToStr(std::initializer_list<LogValue> params);
    static QString ParamsToStr(const QList<LogValue>& params);
    // "NULL", StrToText of a text, or the ordinary text form.
    static QString VariantToStr(const LogValue& value);
    // Printable runs between apostrophes, control characters as #$XX: 'A'#$09'B'.
    static QString StrToText(const QString& text);

    // "dd.mm.yyyy hh:mm:ss.zzz" and "[stamp] [%.8d thread id] " of one clock read.
    static QString GetTimeStamp(const QDateTime& time);
    QString GetLineHeader() const;

    // Test hooks: the clock (default QDateTime::currentDateTime) and the size unit
    // (default 1,048,576 bytes).
    void setClock(std::function<QDateTime()> clock);
    void setSizeUnit(qint64 bytes);
    qint64 SizeUnit() const;

    void OpenFile();
    void CloseFile();
    qint64 GetFileSize() const;
    void RollOver();

private:
    void openLocked();
    void closeLocked();
    void rollOverLocked();

    mutable std::recursive_mutex lock_;
    QFile file_;
    QString fileName_;
    bool enabled_ = false;
    int32_t maxFileSize_ = 0;
    int32_t maxFileCount_ = 0;
    qint64 sizeUnit_ = 1048576;
    std::function<QDateTime()> clock_;
};

// The process-wide log, created on first use.
TLogFile& GlobalLogger();
// Frees the process-wide log (at program end); the next GlobalLogger() makes a new one.
void FreeLogFile();
