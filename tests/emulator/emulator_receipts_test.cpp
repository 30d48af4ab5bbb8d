// The register's receipts: opening in each type (a closed session opened first), items with
// their calculation attributes, the older protocol's item operations, discounts and charges,
// every closing with its payments, change, rounding and taxes, cancelling, cash in and out, the
// money registers and non-clearable sums they move, and the codes of a receipt refused in a
// wrong state or with a wrong input. The closed receipt is the archive's document.
#include "driver/kelvane.h"
#include "platform/emulator/area_non_clearable.h"
#include "platform/emulator/area_registers.h"
#include "platform/emulator/area_tags.h"
#include "platform/emulator/emulator_codes.h"
#include "platform/emulator/emulator_control.h"
#include "platform/emulator/fiscal_model.h"
#include "tests/support/receipt_inputs.h"

#include <gtest/gtest.h>

#include <functional>

using emu::EmulatorControl;
using kelvane::Currency;
using kelvane::Kelvane;
using kelvane::Method;
namespace codes = emu::codes;
namespace doctype = emu::doctype;

namespace {

// Currency's raw unit is a ten-thousandth of a rouble, so a kopeck is 100 raw. For example
// rub(100, 50) is 1005000 and rub(33, 33) is 333300.
Currency rub(int64_t units, int64_t kopecks = 0) { return Currency::fromRaw(units * 10000 + kopecks * 100); }

class EmulatorReceipts : public ::testing::Test {
protected:
    emu::EmulatorScope scope;
    Kelvane k;

    // Runs fn on the emulated device through EmulatorControl; the helpers below copy state out of
    // the device this way rather than keep references to it.
    static void device(const std::function<void(emu::EmulatedDevice&)>& fn) { EmulatorControl::withDevice(fn); }
    static emu::RegistersState registers()
    {
        emu::RegistersState r;
        device([&r](emu::EmulatedDevice& d) { r = d.state<emu::RegistersState>(); });
        return r;
    }
    // Takes the archive entry with the highest key. The archive must not be empty, since rbegin of
    // an empty map cannot be dereferenced.
    static emu::FiscalDocument lastDocument()
    {
        emu::FiscalDocument doc;
        device([&doc](emu::EmulatedDevice& d) { doc = d.archive().documents().rbegin()->second; });
        return doc;
    }
    // The lines of the receipt being built, which stay empty until an item is taken.
    static std::vector<emu::ReceiptLine> openLines()
    {
        std::vector<emu::ReceiptLine> lines;
        device([&lines](emu::EmulatedDevice& d) { lines = d.document.lines(); });
        return lines;
    }
    // Sets register 241, the drawer cash that buys and cash-outs draw on and that a cash payment
    // raises.
    static void setCash(Currency amount)
    {
        device([amount](emu::EmulatedDevice& d) { d.state<emu::RegistersState>().cash[241] = amount; });
    }

    int32_t open(int type)
    {
        k.setCheckType(type);
        return k.OpenCheck();
    }
    // An item of the fiscal-data formats: one piece at the price, income, VAT 22%, full payment.
    void itemInputs(int checkType, Currency price, double quantity = 1.0)
    {
        testsupport::itemInputs(k, checkType, price, quantity, QStringLiteral("Товар"));
    }
    // The first argument is passed on as the item's calculation sign, 1 to 4 in these tests, not
    // as the receipt type.
    int32_t item(int checkType, Currency price, double quantity = 1.0)
    {
        itemInputs(checkType, price, quantity);
        return k.FNOperation();
    }
    // FNCloseCheckEx with cash and cashless payments, the rest 0, ОСН.
    int32_t closeEx(Currency cash, Currency cashless = {}, int rounding = 0, int taxType = 1)
    {
        k.setSumm1(cash);
        k.setSumm2(cashless);
        // Summ3 to Summ16 are zeroed so that payments set by an earlier call or test step do not
        // carry over into this closing.
        for (auto set :
             {&Kelvane::setSumm3, &Kelvane::setSumm4, &Kelvane::setSumm5, &Kelvane::setSumm6, &Kelvane::setSumm7,
              &Kelvane::setSumm8, &Kelvane::setSumm9, &Kelvane::setSumm10, &Kelvane::setSumm11, &Kelvane::setSumm12,
              &Kelvane::setSumm13, &Kelvane::setSumm14, &Kelvane::setSumm15, &Kelvane::setSumm16})
            (k.*set)(Currency{});
        // The tax values are zeroed for the same reason, leaving the register to compute the
        // taxes.
        for (auto set : {&Kelvane::setTaxValue1, &Kelvane::setTaxValue2, &Kelvane::setTaxValue3, &Kelvane::setTaxValue4,
                         &Kelvane::setTaxValue5, &Kelvane::setTaxValue6, &Kelvane::setTaxValue7, &Kelvane::setTaxValue8,
                         &Kelvane::setTaxValue9, &Kelvane::setTaxValue10})
            (k.*set)(Currency{});
        k.setRoundingSumm(rounding);
        k.setTaxType(taxType);
        return k.FNCloseCheckEx();
    }
    // A receipt of a sale of 25 and one of a return of sale of 5, both paid in cash.
    void saleAndReturn()
    {
        ASSERT_EQ(open(0), 0);
        ASSERT_EQ(item(1, rub(25)), 0);
        ASSERT_EQ(closeEx(rub(25)), 0);
        ASSERT_EQ(open(2), 0);
        ASSERT_EQ(item(2, rub(5)), 0);
        ASSERT_EQ(closeEx(rub(5)), 0);
    }
    // In these tests the mode reads 2 with a session open and no receipt, and 8 while a receipt is
    // open.
    int32_t ecrMode()
    {
        EXPECT_EQ(k.GetECRStatus(), 0);
        return k.ECRMode();
    }
};

// Each way of opening gives its receipt type; an item takes the calculation sign of that type
// (0 and 1, 2 and 2, 1 and 3, 3 and 4) and the closed receipt is a receipt or a correction
// receipt of that sign. A closed session is opened first, with its own report.
TEST_F(EmulatorReceipts, EachOpeningMakesItsReceiptType)
{
    struct Case {
        const char* name;
        int32_t (Kelvane::*open)();
        int type;
        int sign;
        int docType;
        bool vat20;
    };
    const Case cases[] = {
        {"sale", &Kelvane::OpenCheck, 0, 1, doctype::kReceipt, false},
        {"return of sale", &Kelvane::OpenCheck, 2, 2, doctype::kReceipt, false},
        {"buy", &Kelvane::OpenCheck, 1, 3, doctype::kReceipt, false},
        {"return of buy", &Kelvane::OpenCheck, 3, 4, doctype::kReceipt, false},
        {"with VAT 20", &Kelvane::OpenCheckNDS20, 0, 1, doctype::kReceipt, true},
        {"correction", &Kelvane::FNOpenCheckCorrection, 1, 3, doctype::kCorrectionReceipt, false},
        {"correction with VAT 20", &Kelvane::FNOpenCheckCorrectionNDS20, 2, 2, doctype::kCorrectionReceipt, true},
    };
    // Each case starts from a reset, with 1000 in the drawer so that receipts paying cash out,
    // such as a buy, can close.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EmulatorControl::reset();
        setCash(rub(1000));
        k.setCheckType(c.type);
        ASSERT_EQ((k.*c.open)(), 0);
        // Opening with the session closed first archives the opening of the session, which is the
        // newest document at this point.
        EXPECT_EQ(lastDocument().type, doctype::kOpenSession) << "the session opened first";
        EXPECT_EQ(ecrMode(), 8);
        // ECRModeStatus reports the receipt type the opening was given.
        EXPECT_EQ(k.ECRModeStatus(), c.type);
        // Every calculation sign other than the receipt's own is refused with kInvalidValue, and
        // the right one is then still taken.
        for (int sign = 1; sign <= 4; ++sign) {
            if (sign != c.sign) {
                EXPECT_EQ(item(sign, rub(10)), codes::kInvalidValue) << "sign " << sign;
            }
        }
        ASSERT_EQ(item(c.sign, rub(10)), 0);
        ASSERT_EQ(closeEx(rub(10)), 0);
        const emu::FiscalDocument doc = lastDocument();
        EXPECT_EQ(doc.type, c.docType);
        EXPECT_EQ(doc.operationType, c.sign);
        EXPECT_EQ(doc.vat20, c.vat20);
        EXPECT_EQ(doc.summ, rub(10));
        ASSERT_EQ(doc.lines.size(), 1u);
        EXPECT_EQ(doc.lines[0].operation, c.sign);
        EXPECT_EQ(ecrMode(), 2) << "the session stays open";
    }
}

TEST_F(EmulatorReceipts, OpeningRefusedInAWrongState)
{
    struct Case {
        const char* name;
        std::function<void(Kelvane&)> setUp;
        int type;
        int32_t code;
    };
    // Each setUp brings about one wrong state: a receipt already open, an archive life state of 7,
    // a storage report begun, a session opened two days ago, or no receipt paper. A null setUp
    // tests only the out-of-range type.
    const Case cases[] = {
        {"a receipt already open",
         [](Kelvane& k) {
             k.setCheckType(0);
             ASSERT_EQ(k.OpenCheck(), 0);
         },
         0, codes::kNotInThisMode},
        {"type out of range", nullptr, 4, codes::kInvalidValue},
        {"archive closed", [](Kelvane&) { device([](emu::EmulatedDevice& d) { d.fsLifeState = 7; }); }, 0,
         codes::kFnWrongState},
        {"storage document begun", [](Kelvane& k) { ASSERT_EQ(k.FNBeginCalculationStateReport(), 0); }, 0,
         codes::kFnWrongState},
        {"session over 24 hours",
         [](Kelvane&) {
             device([](emu::EmulatedDevice& d) {
                 d.sessionOpen = true;
                 d.sessionOpenedAt = d.now().addDays(-2);
             });
         },
         0, codes::kSessionExpired},
        {"no paper", [](Kelvane&) { device([](emu::EmulatedDevice& d) { d.sensors.receiptRibbonPresent = false; }); },
         0, codes::kNoReceiptPaper},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EmulatorControl::reset();
        if (c.setUp)
            c.setUp(k);
        // The document counter must not move, which shows a refused opening neither opens a
        // session nor records a document.
        int32_t counter = 0;
        device([&counter](emu::EmulatedDevice& d) { counter = d.documentCounter.last(); });
        k.setCheckType(c.type);
        EXPECT_EQ(k.OpenCheck(), c.code);
        EXPECT_EQ(k.ResultCode(), c.code);
        device([counter](emu::EmulatedDevice& d) { EXPECT_EQ(d.documentCounter.last(), counter); });
    }
}

// FNOperation refuses what the register cannot take; nothing is added then.
TEST_F(EmulatorReceipts, ItemRefusesBadInputs)
{
    struct Case {
        const char* name;
        std::function<void(Kelvane&)> change;
    };
    const Case cases[] = {
        {"VAT rate 0", [](Kelvane& k) { k.setTax1(0); }},
        {"VAT rate 11", [](Kelvane& k) { k.setTax1(11); }},
        {"payment method 8", [](Kelvane& k) { k.setPaymentTypeSign(8); }},
        {"item sign 28", [](Kelvane& k) { k.setPaymentItemSign(28); }},
        {"department 17", [](Kelvane& k) { k.setDepartment(17); }},
        {"measure 13", [](Kelvane& k) { k.setMeasureUnit(13); }},
        {"status 7", [](Kelvane& k) { k.setProductAssignedStatus(7); }},
        {"quantity 0", [](Kelvane& k) { k.setQuantity(0); }},
        {"negative price", [](Kelvane& k) { k.setPrice(rub(-1)); }},
        {"sum above the register's limit",
         [](Kelvane& k) {
             k.setSumm1Enabled(true);
             k.setSumm1(rub(10000000001));
         }},
        {"denominator 0",
         [](Kelvane& k) {
             k.setDivisionalQuantity(true);
             k.setNumerator(QStringLiteral("1"));
             k.setDenominator(QStringLiteral("0"));
         }},
        {"denominator not a number",
         [](Kelvane& k) {
             k.setDivisionalQuantity(true);
             k.setNumerator(QStringLiteral("1"));
             k.setDenominator(QStringLiteral("3a"));
         }},
        {"numerator above denominator",
         [](Kelvane& k) {
             k.setDivisionalQuantity(true);
             k.setNumerator(QStringLiteral("4"));
             k.setDenominator(QStringLiteral("3"));
         }},
    };
    // One receipt serves all cases. itemInputs resets the inputs on each pass, so every case
    // differs from valid inputs by exactly one change.
    ASSERT_EQ(open(0), 0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        itemInputs(1, rub(10));
        c.change(k);
        EXPECT_EQ(k.FNOperation(), codes::kInvalidValue);
        EXPECT_TRUE(openLines().empty());
    }
    itemInputs(1, rub(10));
    EXPECT_EQ(k.FNOperation(), 0) << "the same inputs, corrected";

    // After the reset no receipt is open, so even valid inputs are refused.
    EmulatorControl::reset();
    EXPECT_EQ(item(1, rub(10)), codes::kNotInThisMode) << "no receipt open";
}

// The item's amount is price times quantity, or the fraction of it, unless a sum is given; its
// VAT is computed at the rate unless given.
TEST_F(EmulatorReceipts, ItemAmountAndTaxFollowTheirFlags)
{
    ASSERT_EQ(open(0), 0);
    // 122 × 1.5 = 183.00, and the VAT at 22/122 of that is 33.00.
    ASSERT_EQ(item(1, rub(122), 1.5), 0); // 183.00, VAT 22/122: 33.00
    itemInputs(1, rub(100));
    k.setDivisionalQuantity(true);
    k.setNumerator(QStringLiteral("1"));
    k.setDenominator(QStringLiteral("3"));
    // One third of 100 is 33.33; its VAT, 33.33 × 22/122 = 6.0104, is kept as 6.01.
    ASSERT_EQ(k.FNOperation(), 0); // 33.33, VAT 6.01
    itemInputs(1, rub(100));
    k.setSumm1Enabled(true);
    k.setSumm1(rub(90));
    // With the sum and tax flags on, the given 90 and 15 are taken as they are instead of being
    // computed from the price. Tax rate 2 puts them in the second tax column.
    k.setTaxValueEnabled(true);
    k.setTaxValue(rub(15));
    k.setTax1(2);
    ASSERT_EQ(k.FNOperation(), 0);

    const auto lines = openLines();
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0].summ, rub(183));
    EXPECT_EQ(lines[0].taxValue, rub(33));
    EXPECT_EQ(lines[1].summ, rub(33, 33));
    EXPECT_EQ(lines[1].taxValue, rub(6, 1));
    EXPECT_TRUE(lines[1].divisional);
    EXPECT_EQ(lines[2].summ, rub(90));
    EXPECT_EQ(lines[2].taxValue, rub(15));

    ASSERT_EQ(k.CheckSubTotal(), 0);
    // The subtotal is 183 + 33.33 + 90 = 306.33.
    EXPECT_EQ(k.Summ1(), rub(306, 33));
    ASSERT_EQ(closeEx(rub(400)), 0);
    const emu::FiscalDocument doc = lastDocument();
    // The first column sums the two computed taxes, 33.00 + 6.01 = 39.01.
    EXPECT_EQ(doc.taxes[0], rub(39, 1)) << "22%";
    EXPECT_EQ(doc.taxes[1], rub(15)) << "10%";
}

// Every outcome of the extended closing: the change from cash only, rounding off the total,
// a single taxation system, payments covering the total.
TEST_F(EmulatorReceipts, ExtendedClosingPaths)
{
    struct Case {
        const char* name;
        Currency cash;
        Currency cashless;
        int rounding;
        int taxType;
        int32_t code;
        Currency change;
    };
    // Every case closes one item of 100.50. Cash of 200 gives 99.50 change, while 50 cash plus
    // 50.50 cashless is exact. A rounding of 50 makes the total 100.00, so 101 in cash gives 1 in
    // change. Tax types 3 and 0 are refused, as is a cashless part of 101 above the total even
    // though the whole payment would cover it.
    const Case cases[] = {
        {"exact cash", rub(100, 50), {}, 0, 1, 0, {}},
        {"cash with change", rub(200), {}, 0, 2, 0, rub(99, 50)},
        {"cashless exact", {}, rub(100, 50), 0, 4, 0, {}},
        {"mixed with change", rub(50), rub(50, 50), 0, 16, 0, {}},
        {"rounded off", rub(100), {}, 50, 32, 0, {}},
        {"rounding with change", rub(101), {}, 50, 8, 0, rub(1)},
        {"short", rub(100), {}, 0, 1, codes::kPaymentShort, {}},
        {"cashless above the total", rub(1), rub(101), 0, 1, codes::kInvalidValue, {}},
        {"rounding of a rouble", rub(100), {}, 100, 1, codes::kInvalidValue, {}},
        {"two taxation systems", rub(200), {}, 0, 3, codes::kInvalidValue, {}},
        {"no taxation system", rub(200), {}, 0, 0, codes::kInvalidValue, {}},
        {"negative payment", rub(200), rub(-1), 0, 1, codes::kInvalidValue, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EmulatorControl::reset();
        ASSERT_EQ(open(0), 0);
        ASSERT_EQ(item(1, rub(100, 50)), 0);
        const uint32_t before = lastDocument().number;
        ASSERT_EQ(closeEx(c.cash, c.cashless, c.rounding, c.taxType), c.code);
        // A refused closing leaves the receipt open and archives nothing, so the newest document
        // number stays as it was.
        if (c.code != 0) {
            EXPECT_EQ(ecrMode(), 8) << "the receipt stays open";
            EXPECT_EQ(lastDocument().number, before);
            continue;
        }
        EXPECT_EQ(k.Change(), c.change);
        const emu::FiscalDocument doc = lastDocument();
        EXPECT_EQ(doc.number, before + 1);
        // The driver's reported document number and fiscal sign must be those of the archived
        // document.
        EXPECT_EQ(uint32_t(k.DocumentNumber()), doc.number);
        EXPECT_EQ(uint32_t(k.FiscalSign()), doc.fiscalSign);
        EXPECT_EQ(k.FiscalSignAsString(), QString::number(doc.fiscalSign));
        // The receipt ends with its document's number and fiscal sign.
        ASSERT_FALSE(EmulatorControl::paperLines().isEmpty());
        EXPECT_EQ(EmulatorControl::paperLines().constLast(),
                  QStringLiteral("ФД: %1 ФП: %2").arg(doc.number).arg(doc.fiscalSign));
        // For example a rounding of 50 takes 5000 raw, 0.50, off 1005000.
        EXPECT_EQ(doc.summ.raw, rub(100, 50).raw - c.rounding * 100);
        EXPECT_EQ(doc.change, c.change);
        EXPECT_EQ(doc.rounding, c.rounding);
        EXPECT_EQ(doc.taxType, c.taxType);
        EXPECT_EQ(doc.payments[0], c.cash);
        EXPECT_EQ(doc.payments[1], c.cashless);
        EXPECT_EQ(ecrMode(), 2);
    }
}

TEST_F(EmulatorReceipts, ClosingRefusesAReceiptWithoutItemsOrNoneOpen)
{
    // With no receipt open, both closing and the subtotal are refused.
    EXPECT_EQ(closeEx(rub(1)), codes::kNotInThisMode);
    EXPECT_EQ(k.CheckSubTotal(), codes::kNotInThisMode);
    ASSERT_EQ(open(0), 0);
    // An open receipt without items gets the same code, told apart only by its description.
    EXPECT_EQ(closeEx(rub(1)), codes::kNotInThisMode);
    EXPECT_EQ(k.ResultCodeDescription(), QStringLiteral("Чек не содержит позиций"));
}

// A sale brings cash into the drawer and counts in its department, its payment column and the
// count of sale receipts; a buy pays cash out, and cannot pay out more than the drawer holds.
TEST_F(EmulatorReceipts, ReceiptsMoveTheMoneyRegisters)
{
    ASSERT_EQ(open(0), 0);
    itemInputs(1, rub(100));
    k.setDepartment(3);
    ASSERT_EQ(k.FNOperation(), 0);
    // The item's 100 is paid with 70 in cash and 30 cashless, so only the 70 reaches the drawer.
    ASSERT_EQ(closeEx(rub(70), rub(30)), 0);
    emu::RegistersState r = registers();
    // Sales in department 3 are counted at index 2.
    EXPECT_EQ(r.cash[2], rub(100)) << "sales in department 3";
    EXPECT_EQ(r.operations[2], 1);
    EXPECT_EQ(r.cash[64], rub(70)) << "sales paid in cash";
    EXPECT_EQ(r.cash[65], rub(30)) << "sales paid electronically";
    EXPECT_EQ(r.cash[241], rub(70));
    EXPECT_EQ(r.operations[64], 1);

    ASSERT_EQ(open(1), 0);
    ASSERT_EQ(item(3, rub(80)), 0);
    // The buy would pay out 80 in cash, but the drawer holds only 70.
    EXPECT_EQ(closeEx(rub(80)), codes::kNoCash) << "70 in the drawer";
    // Cancelling frees the register for a new buy receipt of 60, which leaves 10 in the drawer.
    ASSERT_EQ(k.SysAdminCancelCheck(), 0);
    ASSERT_EQ(open(1), 0);
    ASSERT_EQ(item(3, rub(60)), 0);
    ASSERT_EQ(closeEx(rub(60)), 0);
    r = registers();
    EXPECT_EQ(r.cash[241], rub(10));
    EXPECT_EQ(r.cash[16], rub(60)) << "buys in department 1";
    EXPECT_EQ(r.operations[65], 1);
}

TEST_F(EmulatorReceipts, CashInAndOutAreDocumentsOfTheRegister)
{
    int32_t counter = 0;
    device([&counter](emu::EmulatedDevice& d) { counter = d.documentCounter.last(); });
    k.setSumm1(rub(500));
    // The drawer goes 0 → 500 after the cash-in; a cash-out of 501 is refused, and one of 200
    // leaves 300. Registers 242 and 243 total the money in and out.
    ASSERT_EQ(k.CashIncome(), 0);
    k.setSumm1(rub(501));
    EXPECT_EQ(k.CashOutcome(), codes::kNoCash);
    k.setSumm1(rub(200));
    ASSERT_EQ(k.CashOutcome(), 0);
    k.setSumm1(rub(0));
    EXPECT_EQ(k.CashIncome(), codes::kInvalidValue);
    const emu::RegistersState r = registers();
    EXPECT_EQ(r.cash[241], rub(300));
    EXPECT_EQ(r.cash[242], rub(500));
    EXPECT_EQ(r.cash[243], rub(200));
    EXPECT_EQ(r.operations[153], 1);
    EXPECT_EQ(r.operations[154], 1);
    // Only the two accepted operations are documents, so the counter moves by 2.
    device([counter](emu::EmulatedDevice& d) { EXPECT_EQ(d.documentCounter.last(), counter + 2); });

    // Inside a receipt, cash in and document repeats are refused while ContinuePrint still answers
    // 0.
    ASSERT_EQ(open(0), 0);
    k.setSumm1(rub(10));
    EXPECT_EQ(k.CashIncome(), codes::kNotInThisMode) << "not inside a receipt";
    EXPECT_EQ(k.RepeatDocument(), codes::kNotInThisMode);
    EXPECT_EQ(k.ContinuePrint(), 0);
}

// The storage's non-clearable sums are the totals of its receipts by calculation sign.
TEST_F(EmulatorReceipts, NonClearableSumsGrowWithReceipts)
{
    // Summ1, Summ2 and Summ3 are read as the sums of sales, returns of sale and buys. The sale and
    // return add 25 and 5, and no buy leaves Summ3 as it was.
    ASSERT_EQ(k.FNGetNonClearableSumm(), 0);
    const Currency income = k.Summ1();
    const Currency incomeReturn = k.Summ2();
    const Currency expense = k.Summ3();
    ASSERT_NO_FATAL_FAILURE(saleAndReturn());
    ASSERT_EQ(k.FNGetNonClearableSumm(), 0);
    EXPECT_EQ(k.Summ1().raw, income.raw + rub(25).raw);
    EXPECT_EQ(k.Summ2().raw, incomeReturn.raw + rub(5).raw);
    EXPECT_EQ(k.Summ3(), expense);

    // Without a storage present the query fails with kFnFailure.
    device([](emu::EmulatedDevice& d) { d.fsPresent = false; });
    EXPECT_EQ(k.FNGetNonClearableSumm(), codes::kFnFailure);
}

// Money register 244 takes the storage's non-clearable sum of sales when a session opens, also
// the one a receipt opens, and keeps it through the session and past its close: the receipts of
// the session move only the storage's sum.
TEST_F(EmulatorReceipts, RegisterOfTheNonClearableSumTakesItAtTheSessionStart)
{
    // Reads money register 244 and checks its name before returning its contents.
    const auto register244 = [this] {
        k.setRegisterNumber(244);
        EXPECT_EQ(k.GetCashReg(), 0);
        EXPECT_EQ(k.NameCashReg(), QStringLiteral("Необнуляемая сумма на начало смены"));
        return k.ContentsOfCashRegister();
    };
    const auto salesSum = [this] {
        EXPECT_EQ(k.FNGetNonClearableSumm(), 0);
        return k.Summ1();
    };
    // The archive's sale of 123,45 on what the storage held before.
    device([](emu::EmulatedDevice& d) { emu::nonClearable(d).before[0][3] = rub(400); });
    // The 400 preset on the storage plus the archive's sale of 123.45 gives 523.45.
    ASSERT_EQ(salesSum(), rub(523, 45));
    // Opening the session copies 523.45 into register 244.
    ASSERT_EQ(k.OpenSession(), 0);
    EXPECT_EQ(register244(), rub(523, 45));
    ASSERT_NO_FATAL_FAILURE(saleAndReturn());
    // The sale of 25 raises the storage's sum to 548.45, while register 244 keeps the value from
    // the session start.
    EXPECT_EQ(salesSum(), rub(548, 45));
    EXPECT_EQ(register244(), rub(523, 45)) << "through the session";
    ASSERT_EQ(k.PrintReportWithCleaning(), 0);
    EXPECT_EQ(register244(), rub(523, 45)) << "past its close";

    // The next session opened by a receipt.
    ASSERT_EQ(open(0), 0);
    // The receipt opens the next session, so register 244 now takes the new 548.45.
    EXPECT_EQ(register244(), rub(548, 45));
}

// The older protocol: an item operation opens a receipt of its type; storno, discounts and
// charges act inside it and cannot take away more than there is; the closing's discount in
// percent comes off the total.
TEST_F(EmulatorReceipts, OlderProtocolBuildsAndClosesAReceipt)
{
    // Department 1, all four tax groups cleared and a fixed text, so only the price, the quantity
    // and the operation differ between calls.
    const auto legacyItem = [this](int32_t (Kelvane::*op)(), Currency price, double quantity = 1) {
        k.setPrice(price);
        k.setQuantity(quantity);
        k.setDepartment(1);
        for (auto set : {&Kelvane::setTax1, &Kelvane::setTax2, &Kelvane::setTax3, &Kelvane::setTax4})
            (k.*set)(0);
        k.setStringForPrinting(QStringLiteral("Булка"));
        return (k.*op)();
    };
    const auto adjustment = [this](int32_t (Kelvane::*op)(), Currency amount) {
        k.setSumm1(amount);
        return (k.*op)();
    };
    EXPECT_EQ(legacyItem(&Kelvane::Storno, rub(1)), codes::kNotInThisMode) << "no receipt";
    // Trace: the sale of 50 × 2 gives 100, SaleEx adds 20 for 120, and a storno of 121 is refused.
    // Storno 20 leaves 100; discount 10 gives 90 and charge 5 gives 95. A storno of a discount of
    // 11 and of a charge of 6 exceed what was given, and storno of the charge of 5 brings the
    // total back to 90.
    ASSERT_EQ(legacyItem(&Kelvane::Sale, rub(50), 2), 0);
    EXPECT_EQ(ecrMode(), 8);
    EXPECT_EQ(k.ECRModeStatus(), 0);
    EXPECT_EQ(legacyItem(&Kelvane::Buy, rub(1)), codes::kNotInThisMode) << "a sale receipt is open";
    ASSERT_EQ(legacyItem(&Kelvane::SaleEx, rub(20)), 0);
    EXPECT_EQ(legacyItem(&Kelvane::Storno, rub(121)), codes::kInvalidValue) << "more than the receipt";
    ASSERT_EQ(legacyItem(&Kelvane::Storno, rub(20)), 0);
    ASSERT_EQ(adjustment(&Kelvane::Discount, rub(10)), 0);
    ASSERT_EQ(adjustment(&Kelvane::Charge, rub(5)), 0);
    EXPECT_EQ(adjustment(&Kelvane::StornoDiscount, rub(11)), codes::kInvalidValue);
    EXPECT_EQ(adjustment(&Kelvane::StornoCharge, rub(6)), codes::kInvalidValue);
    ASSERT_EQ(adjustment(&Kelvane::StornoCharge, rub(5)), 0);
    EXPECT_EQ(adjustment(&Kelvane::Charge, rub(0)), codes::kInvalidValue);
    k.setTax1(7);
    EXPECT_EQ(k.Sale(), codes::kInvalidValue) << "tax group 7";
    ASSERT_EQ(k.CheckSubTotal(), 0);
    EXPECT_EQ(k.Summ1(), rub(90));

    k.setSumm1(rub(100));
    k.setSumm2(Currency{});
    k.setSumm3(Currency{});
    k.setSumm4(Currency{});
    // A 100% discount is refused. The 10% discount takes 9 off the 90, leaving 81, and a payment
    // of 100 gives 19 in change.
    k.setDiscountOnCheck(100);
    EXPECT_EQ(k.CloseCheck(), codes::kInvalidValue);
    k.setDiscountOnCheck(10);
    ASSERT_EQ(k.CloseCheck(), 0);
    EXPECT_EQ(k.Change(), rub(19));
    const emu::FiscalDocument doc = lastDocument();
    EXPECT_EQ(doc.summ, rub(81));
    // The six lines are the sale, the SaleEx, the storno, the discount, the charge and the storno
    // of the charge.
    EXPECT_EQ(doc.lines.size(), 6u);
    // The 10 given as a discount plus the closing's 9 make 19.
    EXPECT_EQ(registers().cash[80], rub(19)) << "discounts on sales";
}

TEST_F(EmulatorReceipts, OlderClosingsAndTheExciseOperation)
{
    const auto sale = [this](Currency price) {
        k.setPrice(price);
        k.setQuantity(1);
        k.setDepartment(1);
        return k.Sale();
    };
    // Summ1 of 100 and no closing discount serve the first two closings below; Sale opens each
    // receipt itself.
    k.setSumm1(rub(100));
    k.setDiscountOnCheck(0);

    ASSERT_EQ(sale(rub(100)), 0);
    ASSERT_EQ(k.CloseCheckWithKPK(), 0);
    EXPECT_EQ(k.KPKNumber(), k.DocumentNumber());
    // KPKStr must begin with the document number padded with zeros to eight digits, followed by "
    // #".
    EXPECT_TRUE(k.KPKStr().startsWith(QStringLiteral("%1 #").arg(k.DocumentNumber(), 8, 10, QLatin1Char('0'))))
        << k.KPKStr().toStdString();

    ASSERT_EQ(sale(rub(100)), 0);
    k.setDiscountValue(rub(30));
    k.setChargeValue(rub(10));
    ASSERT_EQ(k.CloseCheckBel(), 0);
    // 100 less the 30 discount plus the 10 charge is 80, and payment of 100 gives 20 in change.
    EXPECT_EQ(k.Change(), rub(20));

    ASSERT_EQ(sale(rub(50)), 0);
    k.setSumm1(Currency{});
    k.setSumm16(rub(50));
    ASSERT_EQ(k.CloseCheckEx(), 0);
    // Summ16 becomes the sixteenth payment, index 15.
    EXPECT_EQ(lastDocument().payments[15], rub(50));

    k.setOperationType(3);
    k.setExciseCode(1);
    k.setPrice(rub(40));
    // Operation type 3 opens a receipt whose type, read back through ECRModeStatus, is also 3.
    ASSERT_EQ(k.ExcisableOperation(), 0);
    EXPECT_EQ(ecrMode(), 8);
    EXPECT_EQ(k.ECRModeStatus(), 3);
    k.setOperationType(16);
    EXPECT_EQ(k.ExcisableOperation(), codes::kNotInThisMode) << "the storno of a sale in a return of buy";
    k.setOperationType(19);
    ASSERT_EQ(k.ExcisableOperation(), 0);
    k.setOperationType(5);
    EXPECT_EQ(k.ExcisableOperation(), codes::kInvalidValue);
    ASSERT_EQ(k.CancelCheck(), 0);
    EXPECT_EQ(ecrMode(), 2);
    // Once cancelled no receipt is open, so a second cancel is refused.
    EXPECT_EQ(k.CancelCheck(), codes::kNotInThisMode);
}

// The agent's composite is sent under the number it was begun with, whatever TagNumber holds
// then, bound to the last item; the closed receipt keeps it.
TEST_F(EmulatorReceipts, CompositeTagGoesUnderItsBegunNumber)
{
    ASSERT_EQ(open(0), 0);
    k.setTagNumber(1223);
    // Sending is refused while no composite has been begun.
    EXPECT_EQ(k.FNSendSTLVTagOperation(), codes::kNotInThisMode) << "nothing begun";
    ASSERT_EQ(k.FNBeginSTLVTag(), 0);
    // A composite begun before any item cannot be sent, because it has no item to bind to.
    EXPECT_EQ(k.FNSendSTLVTagOperation(), codes::kNotInThisMode) << "no item yet";
    ASSERT_EQ(item(1, rub(10)), 0);
    k.setTagNumber(1224);
    ASSERT_EQ(k.FNBeginSTLVTag(), 0); // replaces the unsent one
    k.setTagNumber(1171);
    k.setTagType(7);
    k.setTagValueStr(QStringLiteral("+7"));
    // Tag 1171 goes into the composite begun under 1224 and is not sent on its own.
    ASSERT_EQ(k.FNAddTag(), 0);
    ASSERT_EQ(k.FNSendSTLVTagOperation(), 0);
    EXPECT_EQ(k.FNAddTag(), codes::kNotInThisMode) << "the composite went";
    ASSERT_EQ(closeEx(rub(10)), 0);
    const emu::FiscalDocument doc = lastDocument();
    ASSERT_EQ(doc.operationTags.size(), 1u);
    // The composite is bound to operation 1, the receipt's only item; its encoded bytes are
    // compared in hex.
    EXPECT_EQ(doc.operationTags[0].operation, 1);
    EXPECT_EQ(emu::fiscalTagBytes(doc.operationTags[0].tag).toHex(' '), QByteArray("c8 04 06 00 93 04 02 00 2b 37"));
}

} // namespace
