/*
 * Passes each named message to a log, prefixed with the name and a blank. The log is the given
 * target, or the process-wide log when none was given.
 */
#include "common/logger.h"

#include "common/bin_utils.h"
#include "common/errors.h"

TLogger::TLogger(const QString& name, TLogFile* target) : name_(name), target_(target) {}

// Looked up at every call, so a process-wide log that was freed and made anew is still the one
// written to.
TLogFile& TLogger::log() const { return target_ ? *target_ : GlobalLogger(); }

void TLogger::Info(const QString& message) { log().Info(name_ + QLatin1Char(' ') + message); }

bool TLogger::Enabled() const { return log().Enabled(); }

void TLogger::Debug(const QString& message) { log().Debug(name_ + QLatin1Char(' ') + message); }

void TLogger::Error(const QString& message, const std::exception* e)
{
    if (e)
        log().Error(name_ + QLatin1Char(' ') + message + QStringLiteral(" (") + exceptionText(*e) + QLatin1Char(')'));
    else
        log().Error(name_ + QLatin1Char(' ') + message);
}

void TLogger::WriteMethodName(const QString& name) { Debug(name); }

void TLogger::WriteMethodValue(const QString& name, const LogValue& value)
{
    Debug(name + QStringLiteral(": ") + value.plainText());
}

void TLogger::WriteSeparator() { Info(QString(60, QLatin1Char('-'))); }

void TLogger::WriteTxData(const QByteArray& data) { WriteData(QStringLiteral("-> "), data); }

void TLogger::WriteRxData(const QByteArray& data) { WriteData(QStringLiteral("<- "), data); }

void TLogger::WriteData(const QString& prefix, const QByteArray& data)
{
    constexpr qsizetype kChunk = 20;
    qsizetype pos = 0;
    // A do-while, so empty data still gives one Debug line. 45 bytes give three lines of 20, 20
    // and 5 bytes.
    do {
        const QByteArray chunk = data.mid(pos, kChunk);
        Debug(prefix + QString::fromLatin1(BinUtils::StrToHex(chunk)));
        pos += kChunk;
    } while (pos < data.size());
}
