#pragma once
// A silent abort that carries a text: a worker that is asked to stop ends with it, and the text
// becomes the worker's final state ("Поиск отменен", "Операция отменена"). In a slot it is
// swallowed like any SilentAbort.

#include "common/errors.h"

#include <QString>

#include <string>

namespace wizard {

class TaskAbort : public SilentAbort {
public:
    explicit TaskAbort(const QString& text) : text_(text), utf8_(text.toStdString()) {}
    const QString& message() const { return text_; }
    const char* what() const noexcept override { return utf8_.c_str(); }

private:
    QString text_;
    std::string utf8_;
};

// The text a worker shows for an exception that ended its run.
inline QString taskErrorText(const std::exception& e)
{
    if (const auto* a = dynamic_cast<const TaskAbort*>(&e))
        return a->message();
    return exceptionText(e);
}

} // namespace wizard
