#pragma once
// A value that may be absent; reading an absent one raises "Optional value is Empty".

#include "common/errors.h"

#include <QString>

#include <utility>

template <typename T>
class TOptional {
public:
    TOptional() = default;
    TOptional(T value) : FValue(std::move(value)), FHasValue(true) {}

    bool HasValue() const { return FHasValue; }
    const T& GetValue() const
    {
        if (!FHasValue)
            throw UserError(QStringLiteral("Optional value is Empty"));
        return FValue;
    }
    const T& Value() const { return GetValue(); }
    void SetValue(T value)
    {
        FValue = std::move(value);
        FHasValue = true;
    }
    void SetEmpty()
    {
        FValue = T();
        FHasValue = false;
    }

private:
    T FValue{};
    bool FHasValue = false;
};
