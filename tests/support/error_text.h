#pragma once
// The message of the exception a call raises, or "<no exception>".

#include "common/errors.h"

#include <QString>

#include <exception>
#include <functional>

inline QString errorOf(const std::function<void()>& f)
{
    try {
        f();
    } catch (const std::exception& e) {
        return exceptionText(e);
    }
    return QStringLiteral("<no exception>");
}
