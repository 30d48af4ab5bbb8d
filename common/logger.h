#pragma once
// A named front end of the process-wide log: every message is prefixed with the name and a blank.

#include "common/log_file.h"

#include <QByteArray>
#include <QString>

#include <exception>

class TLogger {
public:
    // target: the log to write to; null means GlobalLogger() at each call.
    explicit TLogger(const QString& name, TLogFile* target = nullptr);

    const QString& Name() const { return name_; }
    // Whether the log writes: a message that costs work to build is built only then.
    bool Enabled() const;

    void Info(const QString& message);
    void Debug(const QString& message);
    // With an exception: name, message, " (", its message, ")"; without one: name and message.
    void Error(const QString& message, const std::exception* e = nullptr);
    void Error(const QString& message, const std::exception& e) { Error(message, &e); }
    void WriteMethodName(const QString& name);
    // Debug of "<name>: <value as plain text>".
    void WriteMethodValue(const QString& name, const LogValue& value);
    // Info of 60 "-".
    void WriteSeparator();
    void WriteTxData(const QByteArray& data);
    void WriteRxData(const QByteArray& data);
    // The bytes in chunks of 20, one Debug line each: prefix + "01 02 ..."; at least one line.
    void WriteData(const QString& prefix, const QByteArray& data);

private:
    TLogFile& log() const;

    QString name_;
    TLogFile* target_;
};
