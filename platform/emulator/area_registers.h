#pragma once
// The register's money and operation registers: numbered 0 to kCount - 1, each with a name and
// contents. Areas that run operations add to the contents (device.state<RegistersState>()); tests
// preset them the same way through EmulatorControl::withDevice.

#include "common/kelvane_types.h"

#include <QString>

#include <array>
#include <cstdint>

namespace emu {

struct RegistersState {
    // Numbers at or above the count answer kEndOfRange: the end of the register's range.
    static constexpr int kCount = 256;
    static constexpr int32_t kEndOfRange = 51;
    // The operation register that holds the register's number of its last document
    // (EmulatedDevice::documentNumber, DocumentCounter).
    static constexpr int kDocumentNumber = 152;

    int cashCount = kCount;      // how many money registers the model has (at most kCount)
    int operationCount = kCount; // how many operation registers the model has (at most kCount)
    std::array<kelvane::Currency, kCount> cash{};
    std::array<int32_t, kCount> operations{};

    // The extended money registers, numbered kExFirst to kExLast; some of them hold counts
    // (kept as whole amounts).
    static constexpr int kExFirst = 4096;
    static constexpr int kExLast = 4522;
    std::array<kelvane::Currency, kExLast - kExFirst + 1> cashEx{};

    // The extended registers receipts and sessions move: per receipt type (0 sale, 1 buy, 2 and
    // 3 their returns) the session's receipt totals from kExSessionTotals (money) and the receipt
    // counts in kExSessionCounts, and the sessions closed at kExSessionsClosed. The counts sit in
    // registers the register keeps for counts, never among the money registers.
    static constexpr int kExSessionTotals = 4096;
    static constexpr std::array<int, 4> kExSessionCounts = {4230, 4243, 4256, 4269};
    static constexpr int kExSessionsClosed = 4228;
    kelvane::Currency& ex(int number) { return cashEx[size_t(number - kExFirst)]; }

    // The names the register reports.
    static QString cashName(int number);
    static QString operationName(int number);
    static QString cashExName(int number);
};

class EmulatedDevice;

// A session opened: the non-clearable sum at its start (244) takes the storage's non-clearable
// sum of sales (area_non_clearable.h).
void countSessionOpened(EmulatedDevice& device);
// A session closed: the session's registers (the money and operation registers of the session,
// the extended session totals and counts, the goods' session registers) start anew, and the
// closed sessions count one more.
void countSessionClosed(EmulatedDevice& device);

// "12,34": an amount with two decimals, as the register prints it.
QString amountText(kelvane::Currency amount);
// A label followed by the amount: amountLine(u"ИТОГ =", total).
QString amountLine(QStringView label, kelvane::Currency amount);

} // namespace emu
