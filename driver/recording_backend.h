#pragma once
// A backend decorator that keeps every get, set and call in order, with its value, for tests.
// Where a record is turned into log text, secret properties are masked.

#include "driver/kelvane_backend.h"

#include <QStringList>

#include <memory>
#include <mutex>
#include <vector>

namespace kelvane {

struct RecordEntry {
    enum class Kind { Get, Set, Call };
    Kind kind;
    int index;           // the Prop or Method, by kind
    DriverVariant value; // the value read or written, or the call's result (or argument)

    bool isProp() const { return kind != Kind::Call; }
    Prop prop() const { return Prop(index); }
    Method method() const { return Method(index); }
    const char* name() const;
    // "get ResultCode = 0", "set Password = ***", "call Beep -> 0"; secrets masked.
    QString toLogText() const;
};

class Recording {
public:
    void add(RecordEntry e);
    std::vector<RecordEntry> entries() const;
    void clear();
    // Every entry as log text (secrets masked), one per line.
    QStringList logLines() const;
    // Names of the called methods, in order.
    QStringList calls() const;
    // Names of the written properties, in order.
    QStringList writes() const;

private:
    mutable std::mutex mutex_;
    std::vector<RecordEntry> entries_;
};

class RecordingBackend : public KelvaneBackend {
public:
    RecordingBackend(std::unique_ptr<KelvaneBackend> inner, std::shared_ptr<Recording> recording);

    KelvaneBackend& inner() { return *inner_; }
    const std::shared_ptr<Recording>& recording() const { return recording_; }

    int32_t getInteger(Prop p) override;
    void setInteger(Prop p, int32_t v) override;
    QString getString(Prop p) override;
    void setString(Prop p, const QString& v) override;
    bool getBool(Prop p) override;
    void setBool(Prop p, bool v) override;
    Currency getCurrency(Prop p) override;
    void setCurrency(Prop p, Currency v) override;
    OleDateTime getDate(Prop p) override;
    void setDate(Prop p, OleDateTime v) override;
    double getDouble(Prop p) override;
    void setDouble(Prop p, double v) override;
    int32_t getEnum(Prop p) override;
    void setEnum(Prop p, int32_t v) override;
    DriverVariant getVariant(Prop p) override;
    int32_t call(Method m) override;
    void callArg(Method m, bool arg) override;
    void callArg(Method m, int32_t arg) override;
    bool callBool(Method m) override;
    QString callString(Method m) override;
    // The inner backend's answer, not recorded: no access of the component's.
    bool lastCallExchanged() override { return inner_->lastCallExchanged(); }

private:
    std::unique_ptr<KelvaneBackend> inner_;
    std::shared_ptr<Recording> recording_;
};

} // namespace kelvane
