#pragma once
// The program's own exception types.

#include <QString>

#include <cstdint>
#include <stdexcept>

// Ends a handler silently: the slot guard swallows it (a page's Check on a non-zero code).
class SilentAbort : public std::exception {
public:
    const char* what() const noexcept override { return "Operation aborted"; }
};

// Ends the running handler silently (SilentAbort) when the driver's result code is not 0.
inline void Check(int32_t resultCode)
{
    if (resultCode != 0)
        throw SilentAbort();
}

// A failure of the program's own checks, with a message for the user (bad input, a file
// that cannot be read, a conversion error). Shown by the slot guard in a message box.
class UserError : public std::runtime_error {
public:
    explicit UserError(const QString& message) : std::runtime_error(message.toStdString()), message_(message) {}
    const QString& message() const { return message_; }

private:
    QString message_;
};

// The text of any exception for a message box.
inline QString exceptionText(const std::exception& e)
{
    if (const auto* u = dynamic_cast<const UserError*>(&e))
        return u->message();
    return QString::fromUtf8(e.what());
}
