#pragma once
// The program's driver object on a fresh emulated register, with every property access and call
// recorded in order.

#include "driver/busy_retry.h"
#include "driver/recording_backend.h"
#include "driver/untdriver.h"
#include "platform/emulator/emulator_control.h"

#include <QStringList>

#include <memory>
#include <vector>

#include <gtest/gtest.h>

class TDriverFixture : public ::testing::Test {
protected:
    TDriverFixture()
        : recording_(std::make_shared<kelvane::Recording>()), factory_([rec = recording_] {
              return std::make_unique<kelvane::RecordingBackend>(emu::EmulatorControl::factory()(), rec);
          })
    {
    }
    ~TDriverFixture() override { FreeDriver(); }

    TDriver& drv() { return Driver(); }
    kelvane::Recording& recording() { return *recording_; }

    // Writes and calls (no reads) as "set Name = value" / "call Name", in order.
    QStringList writesAndCalls() const
    {
        QStringList out;
        for (const kelvane::RecordEntry& e : recording_->entries()) {
            if (e.kind == kelvane::RecordEntry::Kind::Set)
                out << QStringLiteral("set %1 = %2").arg(QLatin1String(e.name()), kelvane::variantText(e.value));
            else if (e.kind == kelvane::RecordEntry::Kind::Call)
                out << QStringLiteral("call %1").arg(QLatin1String(e.name()));
        }
        return out;
    }

public:
    // The journal entries of one method, oldest first.
    static std::vector<emu::JournalEntry> callsOf(kelvane::Method m)
    {
        std::vector<emu::JournalEntry> out;
        for (emu::JournalEntry& e : emu::EmulatorControl::journal())
            if (e.method == m)
                out.push_back(std::move(e));
        return out;
    }

    static int32_t writtenInt(const emu::JournalEntry& e, kelvane::Prop p)
    {
        const auto v = e.written(p);
        return v && std::holds_alternative<int32_t>(*v) ? std::get<int32_t>(*v) : INT32_MIN;
    }

protected:
    emu::EmulatorScope emulator_;
    std::shared_ptr<kelvane::Recording> recording_;
    kelvane::ScopedKelvaneFactory factory_;
};

// Counts the pauses PrintText takes instead of sleeping.
class SleepCounter {
public:
    SleepCounter() : scope_([this](int ms) { pauses.push_back(ms); }) {}
    std::vector<int> pauses;

private:
    busyretry::ScopedPause scope_;
};
