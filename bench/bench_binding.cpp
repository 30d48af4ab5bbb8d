// Speed of the binding on the emulated component through kelvane::Kelvane: one property write,
// one property read, the empty call (Beep), and a row per family of methods the pages call:
// status, tables, registers, receipts, fiscal storage; then the calls of a whole receipt. Each call checks its result code: a failed call ends its
// benchmark with an error rather than timing a refusal. The receipt steps that need a receipt in
// a given state (opening, closing, cancelling) time that one call alone: their first column is
// the call's own time, their CPU column includes the preparation.
#include "driver/kelvane.h"
#include "platform/emulator/emulator_control.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <string>

namespace {

struct Fixture {
    Fixture()
    {
        emu::EmulatorControl::reset();
        emu::EmulatorControl::install();
    }
};

void BM_PropertyWriteInteger(benchmark::State& state)
{
    Fixture f;
    kelvane::Kelvane k;
    int32_t v = 0;
    for (auto _ : state)
        k.setTableNumber(++v & 0xFF);
}
BENCHMARK(BM_PropertyWriteInteger);

void BM_PropertyWriteString(benchmark::State& state)
{
    Fixture f;
    kelvane::Kelvane k;
    const QString text = QStringLiteral("Строка для печати");
    for (auto _ : state)
        k.setStringForPrinting(text);
}
BENCHMARK(BM_PropertyWriteString);

void BM_PropertyReadInteger(benchmark::State& state)
{
    Fixture f;
    kelvane::Kelvane k;
    for (auto _ : state)
        benchmark::DoNotOptimize(k.ResultCode());
}
BENCHMARK(BM_PropertyReadInteger);

void BM_PropertyReadString(benchmark::State& state)
{
    Fixture f;
    kelvane::Kelvane k;
    for (auto _ : state)
        benchmark::DoNotOptimize(k.DriverVersion());
}
BENCHMARK(BM_PropertyReadString);

// Times one call of the method, checking its code; the journal is emptied now and then so that
// it does not dominate memory.
template <class Call>
void timeCall(benchmark::State& state, Call call)
{
    for (auto _ : state) {
        if (const int32_t code = call(); code != 0) {
            state.SkipWithError(("result code " + std::to_string(code)).c_str());
            break;
        }
        if (state.iterations() % 10000 == 0)
            emu::EmulatorControl::clearJournal();
    }
}

// One method with no inputs, called again and again on a fresh register.
void timeMethod(benchmark::State& state, int32_t (kelvane::Kelvane::*method)())
{
    Fixture f;
    kelvane::Kelvane k;
    timeCall(state, [&k, method] { return (k.*method)(); });
}

// The empty call: what every call costs.
void BM_MethodCallBeep(benchmark::State& state) { timeMethod(state, &kelvane::Kelvane::Beep); }
BENCHMARK(BM_MethodCallBeep);

void BM_MethodCallGetECRStatus(benchmark::State& state) { timeMethod(state, &kelvane::Kelvane::GetECRStatus); }
BENCHMARK(BM_MethodCallGetECRStatus);

void BM_MethodCallGetShortECRStatus(benchmark::State& state) { timeMethod(state, &kelvane::Kelvane::GetShortECRStatus); }
BENCHMARK(BM_MethodCallGetShortECRStatus);

// A text cell (the name of cashier 1) and a number cell (the automatic cash clearing).
void BM_MethodCallReadTable(benchmark::State& state)
{
    Fixture f;
    kelvane::Kelvane k;
    k.setPassword(30);
    int n = 0;
    timeCall(state, [&k, &n] {
        const bool text = (++n & 1) != 0;
        k.setTableNumber(text ? 2 : 1);
        k.setRowNumber(1);
        k.setFieldNumber(text ? 2 : 1);
        return k.ReadTable();
    });
}
BENCHMARK(BM_MethodCallReadTable);

// One read of each register in turn: `count` registers from `first`.
void timeRegisters(benchmark::State& state, int32_t (kelvane::Kelvane::*read)(), int first, int count)
{
    Fixture f;
    kelvane::Kelvane k;
    k.setPassword(30);
    int n = 0;
    timeCall(state, [&] {
        k.setRegisterNumber(first + (++n % count));
        return (k.*read)();
    });
}

void BM_MethodCallGetCashReg(benchmark::State& state) { timeRegisters(state, &kelvane::Kelvane::GetCashReg, 0, 256); }
BENCHMARK(BM_MethodCallGetCashReg);

void BM_MethodCallWriteTable(benchmark::State& state)
{
    Fixture f;
    kelvane::Kelvane k;
    k.setPassword(30);
    int n = 0;
    timeCall(state, [&k, &n] {
        k.setTableNumber(1);
        k.setRowNumber(1);
        k.setFieldNumber(3);
        k.setValueOfFieldInteger(++n & 1);
        return k.WriteTable();
    });
}
BENCHMARK(BM_MethodCallWriteTable);

void BM_MethodCallGetOperationReg(benchmark::State& state)
{
    timeRegisters(state, &kelvane::Kelvane::GetOperationReg, 0, 256);
}
BENCHMARK(BM_MethodCallGetOperationReg);

void BM_MethodCallGetCashRegEx(benchmark::State& state)
{
    timeRegisters(state, &kelvane::Kelvane::GetCashRegEx, 4096, 400);
}
BENCHMARK(BM_MethodCallGetCashRegEx);

// One item of an open receipt (the receipts family); the receipt is cancelled every 100 items
// outside the timing so that it stays small.
void BM_MethodCallSale(benchmark::State& state)
{
    Fixture f;
    kelvane::Kelvane k;
    k.setPassword(30);
    k.setQuantity(1);
    k.setDepartment(1);
    k.setPrice(kelvane::Currency::fromUnits(10));
    k.setStringForPrinting(QStringLiteral("Товар"));
    int64_t items = 0;
    timeCall(state, [&] {
        if (++items % 100 == 0) {
            state.PauseTiming();
            k.CancelCheck();
            emu::EmulatorControl::clearPaper();
            state.ResumeTiming();
        }
        return k.Sale();
    });
}
BENCHMARK(BM_MethodCallSale);

// Times only `call`, once per iteration: `before` brings the register into the state the call
// needs and `after` tidies up, both outside the timing (rows registered with UseManualTime).
// The register is made anew every 500 iterations so that its archive and paper stay small.
template <class Before, class Call, class After>
void timeCallAlone(benchmark::State& state, Before before, Call call, After after)
{
    const auto fail = [&state](const char* step, int32_t code) {
        state.SkipWithError((std::string(step) + ": result code " + std::to_string(code)).c_str());
    };
    for (auto _ : state) {
        if (const int32_t code = before(); code != 0) {
            fail("preparation", code);
            break;
        }
        const auto start = std::chrono::steady_clock::now();
        const int32_t code = call();
        const auto end = std::chrono::steady_clock::now();
        state.SetIterationTime(std::chrono::duration<double>(end - start).count());
        if (code != 0) {
            fail("call", code);
            break;
        }
        if (const int32_t tidy = after(); tidy != 0) {
            fail("tidying", tidy);
            break;
        }
        if (state.iterations() % 500 == 0) {
            emu::EmulatorControl::clearJournal();
            emu::EmulatorControl::clearPaper();
        }
    }
}

// An instance for the receipt steps: the administrator's password, one item of 10 at VAT 20%
// in department 1, paid in cash in full.
std::unique_ptr<kelvane::Kelvane> receiptInstance()
{
    emu::EmulatorControl::reset();
    emu::EmulatorControl::install();
    auto k = std::make_unique<kelvane::Kelvane>();
    k->setPassword(30);
    k->setQuantity(1);
    k->setDepartment(1);
    k->setPrice(kelvane::Currency::fromUnits(10));
    k->setStringForPrinting(QStringLiteral("Товар"));
    k->setSumm1(kelvane::Currency::fromUnits(10));
    k->setTax1(1);
    k->setPaymentTypeSign(4);
    k->setPaymentItemSign(1);
    k->setTaxType(1);
    return k;
}

// Receipts are closed in their thousands: the register is made anew now and then (outside the
// timing) so that its archive stays small.
struct FreshRegister {
    std::unique_ptr<kelvane::Kelvane>& k;
    int64_t receipts = 0;
    void next()
    {
        if (++receipts % 2000 == 0)
            k = receiptInstance();
    }
};

void BM_MethodCallOpenCheck(benchmark::State& state)
{
    auto k = receiptInstance();
    timeCallAlone(
        state, [] { return 0; }, [&k] { return k->OpenCheck(); }, [&k] { return k->CancelCheck(); });
}
BENCHMARK(BM_MethodCallOpenCheck)->UseManualTime();

void BM_MethodCallCancelCheck(benchmark::State& state)
{
    auto k = receiptInstance();
    timeCallAlone(
        state, [&k] { return k->OpenCheck(); }, [&k] { return k->CancelCheck(); }, [] { return 0; });
}
BENCHMARK(BM_MethodCallCancelCheck)->UseManualTime();

// The subtotal of an open receipt of one item.
void BM_MethodCallCheckSubTotal(benchmark::State& state)
{
    auto k = receiptInstance();
    if (const int32_t code = k->Sale(); code != 0) {
        state.SkipWithError(("result code " + std::to_string(code)).c_str());
        return;
    }
    timeCall(state, [&k] { return k->CheckSubTotal(); });
}
BENCHMARK(BM_MethodCallCheckSubTotal);

// The closing with the payment in cash of a receipt of one item.
void BM_MethodCallCloseCheck(benchmark::State& state)
{
    auto k = receiptInstance();
    FreshRegister fresh{k};
    timeCallAlone(
        state, [&k] { return k->Sale(); }, [&k] { return k->CloseCheck(); },
        [&fresh] {
            fresh.next();
            return 0;
        });
}
BENCHMARK(BM_MethodCallCloseCheck)->UseManualTime();

// An item of the fiscal-data formats in an open receipt; the receipt is cancelled every 100
// items outside the timing.
void BM_MethodCallFNOperation(benchmark::State& state)
{
    auto k = receiptInstance();
    k->setCheckType(1); // the calculation sign of a sale
    int64_t items = 0;
    timeCall(state, [&] {
        if (items++ % 100 == 0) {
            state.PauseTiming();
            k->CancelCheck();
            emu::EmulatorControl::clearPaper();
            k->setCheckType(0);
            const int32_t opened = k->OpenCheck();
            k->setCheckType(1);
            state.ResumeTiming();
            if (opened != 0)
                return opened;
        }
        return k->FNOperation();
    });
}
BENCHMARK(BM_MethodCallFNOperation);

// The closing of a receipt of the fiscal-data formats (one item, paid in cash).
void BM_MethodCallFNCloseCheckEx(benchmark::State& state)
{
    auto k = receiptInstance();
    FreshRegister fresh{k};
    timeCallAlone(
        state,
        [&k] {
            k->setCheckType(0);
            if (const int32_t code = k->OpenCheck(); code != 0)
                return code;
            k->setCheckType(1);
            return k->FNOperation();
        },
        [&k] { return k->FNCloseCheckEx(); },
        [&fresh] {
            fresh.next();
            return 0;
        });
}
BENCHMARK(BM_MethodCallFNCloseCheckEx)->UseManualTime();

// The fiscal storage's family: its status, the exchange with the operator, the notifications.
void BM_MethodCallFNGetStatus(benchmark::State& state) { timeMethod(state, &kelvane::Kelvane::FNGetStatus); }
BENCHMARK(BM_MethodCallFNGetStatus);

void BM_MethodCallFNGetInfoExchangeStatus(benchmark::State& state) { timeMethod(state, &kelvane::Kelvane::FNGetInfoExchangeStatus); }
BENCHMARK(BM_MethodCallFNGetInfoExchangeStatus);

void BM_MethodCallFNGetKMServerExchangeStatus(benchmark::State& state) { timeMethod(state, &kelvane::Kelvane::FNGetKMServerExchangeStatus); }
BENCHMARK(BM_MethodCallFNGetKMServerExchangeStatus);

void BM_MethodCallFNGetSerial(benchmark::State& state) { timeMethod(state, &kelvane::Kelvane::FNGetSerial); }
BENCHMARK(BM_MethodCallFNGetSerial);

void BM_MethodCallFNGetCurrentSessionParams(benchmark::State& state) { timeMethod(state, &kelvane::Kelvane::FNGetCurrentSessionParams); }
BENCHMARK(BM_MethodCallFNGetCurrentSessionParams);

// A receipt of five items as a cash-register program makes it: the status first, five sales, the
// subtotal, the closing with cash, and the status again: nine calls. The register is made anew
// (outside the timing) every 500 receipts so that its archive and paper stay small.
void BM_ReceiptSequence(benchmark::State& state)
{
    Fixture f;
    auto k = std::make_unique<kelvane::Kelvane>();
    const auto setUp = [&k] {
        emu::EmulatorControl::reset();
        emu::EmulatorControl::install();
        k = std::make_unique<kelvane::Kelvane>();
        k->setPassword(30);
        k->setQuantity(1);
        k->setDepartment(1);
        k->setTax1(1);
    };
    setUp();
    int64_t receipts = 0;
    for (auto _ : state) {
        if (receipts > 0 && receipts % 500 == 0) {
            state.PauseTiming();
            setUp();
            state.ResumeTiming();
        }
        ++receipts;
        int32_t code = k->GetECRStatus();
        for (int item = 1; item <= 5 && code == 0; ++item) {
            k->setPrice(kelvane::Currency::fromUnits(10 * item));
            k->setStringForPrinting(QStringLiteral("Товар %1").arg(item));
            code = k->Sale();
        }
        if (code == 0)
            code = k->CheckSubTotal();
        if (code == 0) {
            k->setSumm1(kelvane::Currency::fromUnits(200));
            code = k->CloseCheck();
        }
        if (code == 0)
            code = k->GetShortECRStatus();
        if (code != 0) {
            state.SkipWithError(("result code " + std::to_string(code)).c_str());
            break;
        }
    }
    state.counters["calls"] = 9;
}
BENCHMARK(BM_ReceiptSequence);

} // namespace

BENCHMARK_MAIN();
