// The register under the load of long receipt runs: a busy printer refuses the operations that
// wait for it, and a refused operation changes nothing; the wait for printing ends the print; a
// busy storage refuses the extended closing; no load on a new register. The port's unlock leaves
// the result of the call before it.
#include "driver/kelvane.h"
#include "platform/emulator/area_receipt_runs.h"
#include "platform/emulator/emulator_codes.h"
#include "platform/emulator/emulator_control.h"

#include <gtest/gtest.h>

using emu::EmulatorControl;
using kelvane::Currency;
using kelvane::Kelvane;
namespace codes = emu::codes;

namespace {

class EmulatorReceiptRuns : public ::testing::Test {
protected:
    emu::EmulatorScope scope;
    Kelvane k;

    static void load(int printCalls, int storageCalls)
    {
        EmulatorControl::withDevice([=](emu::EmulatedDevice& d) {
            d.state<emu::RegisterLoadState>().printCalls = printCalls;
            d.state<emu::RegisterLoadState>().storageCalls = storageCalls;
        });
    }
    static size_t openLines()
    {
        size_t lines = 0;
        EmulatorControl::withDevice([&lines](emu::EmulatedDevice& d) { lines = d.document.lines().size(); });
        return lines;
    }
    int32_t open()
    {
        k.setCheckType(0);
        return k.OpenCheck();
    }
    int32_t item()
    {
        k.setCheckType(1);
        k.setPrice(Currency::fromRaw(1000000));
        k.setQuantity(1);
        k.setTax1(1);
        k.setPaymentTypeSign(4);
        k.setPaymentItemSign(1);
        return k.FNOperation();
    }
    int32_t close()
    {
        k.setSumm1(Currency::fromRaw(10000000));
        k.setTaxType(1);
        return k.FNCloseCheckEx();
    }
};

TEST_F(EmulatorReceiptRuns, BusyPrinterAndStorageRefuseTheWaitingOperations)
{
    // A new register is never busy.
    ASSERT_EQ(open(), 0);
    EXPECT_EQ(item(), 0);
    EXPECT_EQ(item(), 0);
    EXPECT_EQ(close(), 0);

    load(2, 1);
    ASSERT_EQ(open(), 0); // prints its heading: the printer is busy for two operations
    EXPECT_EQ(item(), codes::kPrinterBusy);
    EXPECT_EQ(k.ResultCodeDescription(), QStringLiteral("Идет печать предыдущей команды"));
    EXPECT_EQ(openLines(), 0u) << "a refused operation does nothing";
    EXPECT_EQ(item(), codes::kPrinterBusy);
    EXPECT_EQ(item(), 0);
    EXPECT_EQ(openLines(), 1u);
    // The wait for printing ends the print at once.
    EXPECT_EQ(k.WaitForPrinting(), 0);
    EXPECT_EQ(item(), 0);
    EXPECT_EQ(k.WaitForPrinting(), 0);
    EXPECT_EQ(close(), 0); // a document: the storage writes it while the next receipt begins
    EXPECT_EQ(k.WaitForPrinting(), 0);
    ASSERT_EQ(open(), 0);
    EXPECT_EQ(k.WaitForPrinting(), 0);
    EXPECT_EQ(item(), 0);
    EXPECT_EQ(k.WaitForPrinting(), 0);
    EXPECT_EQ(close(), codes::kStorageBusy);
    EXPECT_EQ(k.ResultCode(), 50);
    EXPECT_EQ(openLines(), 1u);
    EXPECT_EQ(close(), 0);
    EXPECT_EQ(openLines(), 0u);

    // Printing of a plain line is not refused, and it keeps the printer busy.
    k.setStringForPrinting(QStringLiteral("строка"));
    EXPECT_EQ(k.PrintString(), 0);
    EXPECT_EQ(k.PrintReportWithCleaning(), codes::kPrinterBusy);
}

TEST_F(EmulatorReceiptRuns, UnlockingThePortLeavesTheLastResult)
{
    ASSERT_EQ(k.LockPort(), 0);
    EXPECT_EQ(k.FNOperation(), codes::kNotInThisMode);
    const QString description = k.ResultCodeDescription();
    const QString input = k.ECRInput();
    EXPECT_EQ(k.UnlockPort(), 0);
    EXPECT_EQ(k.ResultCode(), codes::kNotInThisMode);
    EXPECT_EQ(k.ResultCodeDescription(), description);
    EXPECT_EQ(k.ECRInput(), input);
    // The port is free again: another instance takes it.
    Kelvane other;
    EXPECT_EQ(other.LockPort(), 0);
    EXPECT_EQ(other.UnlockPort(), 0);
}

} // namespace
