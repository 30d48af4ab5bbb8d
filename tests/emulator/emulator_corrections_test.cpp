// Correction receipts made in the fiscal storage: begun in an open session, given the basis as
// tags, built in the old or the full form into the archive with their sums, and the inputs and
// states the storage refuses.
#include "driver/kelvane.h"
#include "platform/emulator/emulator_codes.h"
#include "platform/emulator/emulator_control.h"
#include "platform/emulator/fiscal_model.h"

#include <gtest/gtest.h>

#include <functional>

using emu::EmulatorControl;
using kelvane::Currency;
using kelvane::Kelvane;
using kelvane::OleDateTime;
namespace codes = emu::codes;
namespace doctype = emu::doctype;

namespace {

// Shorthand for a Currency built by Currency::fromUnits.
Currency rub(int64_t units) { return Currency::fromUnits(units); }

class EmulatorCorrections : public ::testing::Test {
protected:
    // Each helper reads the register inside EmulatorControl::withDevice and copies the value out,
    // so checks run on a copy after the call returns.
    static void device(const std::function<void(emu::EmulatedDevice&)>& fn) { EmulatorControl::withDevice(fn); }
    static emu::FiscalDocument lastDocument()
    {
        emu::FiscalDocument doc;
        // Takes the entry with the highest key of the archive's documents, which the tests treat
        // as the one just built; call only once the archive holds a document.
        device([&doc](emu::EmulatedDevice& d) { doc = d.archive().documents().rbegin()->second; });
        return doc;
    }
    static uint32_t lastNumber()
    {
        uint32_t n = 0;
        device([&n](emu::EmulatedDevice& d) { n = d.archive().lastNumber(); });
        return n;
    }
    static int storageKind()
    {
        int kind = -1;
        // The kind of document the fiscal storage has begun, compared with the emu::fncurrent
        // constants.
        device([&kind](emu::EmulatedDevice& d) { kind = d.storageDocument.kind(); });
        return kind;
    }
    // Sets the three inputs that the full form FNBuildCorrectionReceipt2 reads.
    void fullForm(int correctionType, int sign, int taxType)
    {
        k.setCorrectionType(correctionType);
        k.setCalculationSign(sign);
        k.setTaxType(taxType);
    }

    // scope is declared before k, so the emulator is set up before the instance is built and torn
    // down after it is destroyed.
    emu::EmulatorScope scope;
    Kelvane k;
};

TEST_F(EmulatorCorrections, TheFullFormIsBuiltWithItsBasisTagsAndSums)
{
    ASSERT_EQ(k.OpenSession(), 0);
    ASSERT_EQ(k.FNBeginCorrectionReceipt(), 0);
    EXPECT_EQ(storageKind(), emu::fncurrent::kCorrectionReceipt);
    k.setTagNumber(1179);
    k.setTagType(7);
    k.setTagValueStr(QStringLiteral("77-1"));
    ASSERT_EQ(k.FNSendTag(), 0);
    k.setTagNumber(1178);
    k.setTagType(6);
    k.setTagValueDateTime(OleDateTime::fromDate(QDate(2024, 5, 17)));
    ASSERT_EQ(k.FNSendTag(), 0);

    const kelvane::Prop sums[] = {
        kelvane::Prop::Summ1,  kelvane::Prop::Summ2,  kelvane::Prop::Summ3,  kelvane::Prop::Summ4,
        kelvane::Prop::Summ5,  kelvane::Prop::Summ6,  kelvane::Prop::Summ7,  kelvane::Prop::Summ8,
        kelvane::Prop::Summ9,  kelvane::Prop::Summ10, kelvane::Prop::Summ11, kelvane::Prop::Summ12,
        kelvane::Prop::Summ17, kelvane::Prop::Summ18, kelvane::Prop::Summ19, kelvane::Prop::Summ20};
    // The sixteen sums get 100 to 115 in list order, so each field below names its property. Summ1
    // (100) is the total, Summ2 to Summ6 (101 to 105) are the payments, Summ7 to Summ12 (106 to
    // 111) are taxes 0 to 5, and Summ17 to Summ20 (112 to 115) are the added taxes.
    int64_t units = 100;
    for (kelvane::Prop p : sums)
        k.set(p, kelvane::DriverVariant(rub(units++)));
    // With added taxes disabled, Summ17 to Summ20 are left out, so taxes[6] stays empty.
    k.setAddTaxesEnabled(false);
    // Correction type 1, calculation sign 3 and taxation system 32 come back as correctionType,
    // operationType and taxType.
    fullForm(1, 3, 32);
    ASSERT_EQ(k.FNBuildCorrectionReceipt2(), 0) << k.ResultCodeDescription().toStdString();

    const emu::FiscalDocument doc = lastDocument();
    EXPECT_EQ(doc.type, doctype::kCorrectionReceipt);
    EXPECT_EQ(doc.correctionType, 1);
    EXPECT_EQ(doc.operationType, 3);
    EXPECT_EQ(doc.taxType, 32);
    EXPECT_EQ(doc.summ, rub(100));
    EXPECT_EQ(doc.payments[0], rub(101));  // cash
    EXPECT_EQ(doc.payments[1], rub(102));  // electronic
    EXPECT_EQ(doc.payments[13], rub(103)); // prepayment
    EXPECT_EQ(doc.payments[14], rub(104)); // credit
    EXPECT_EQ(doc.payments[15], rub(105)); // counter provision
    EXPECT_EQ(doc.taxes[0], rub(106));
    EXPECT_EQ(doc.taxes[5], rub(111));
    EXPECT_EQ(doc.taxes[6], Currency()); // 5 % and the others only when asked to
    // The two FNSendTag calls became the document's tags in the order they were sent.
    ASSERT_EQ(doc.tags.size(), 2u);
    EXPECT_EQ(doc.tags[0].tag, 1179);
    EXPECT_EQ(doc.tags[1].tag, 1178);
    EXPECT_EQ(doc.tags[1].bytes.toHex(' '), QByteArray("00 9e 46 66"));
    // The instance's DocumentNumber and FiscalSign answer the archived document's values.
    EXPECT_EQ(uint32_t(k.DocumentNumber()), doc.number);
    EXPECT_EQ(uint32_t(k.FiscalSign()), doc.fiscalSign);
    EXPECT_EQ(k.ReceiptNumber(), 1); // the first receipt of the session
    // A successful build ends the begun correction, so the storage has no document open.
    EXPECT_EQ(storageKind(), emu::fncurrent::kNone);

    // The next one, with the four added VAT sums, counts as the session's second receipt.
    ASSERT_EQ(k.FNBeginCorrectionReceipt(), 0);
    // The sums set for the first receipt are still on the instance, so enabling added taxes puts
    // Summ20's 115 into taxes[9]. The tags were not carried over.
    k.setAddTaxesEnabled(true);
    fullForm(0, 1, 1);
    ASSERT_EQ(k.FNBuildCorrectionReceipt2(), 0);
    EXPECT_EQ(lastDocument().taxes[9], rub(115));
    EXPECT_TRUE(lastDocument().tags.empty());
    EXPECT_EQ(k.ReceiptNumber(), 2);
}

TEST_F(EmulatorCorrections, TheOldFormTakesOneSumAndTheSignInCheckType)
{
    ASSERT_EQ(k.OpenSession(), 0);
    ASSERT_EQ(k.FNBeginCorrectionReceipt(), 0);
    // The old form takes only Summ1 as the sum and reads the sign from CheckType, which lands in
    // operationType.
    k.setSumm1(rub(12));
    k.setCheckType(3);
    ASSERT_EQ(k.FNBuildCorrectionReceipt(), 0);
    const emu::FiscalDocument doc = lastDocument();
    EXPECT_EQ(doc.type, doctype::kCorrectionReceipt);
    EXPECT_EQ(doc.operationType, 3);
    EXPECT_EQ(doc.summ, rub(12));
    EXPECT_EQ(uint32_t(k.DocumentNumber()), doc.number);
}

// The storage's state: the correction is begun in an open session with nothing else open, and
// built only once begun.
TEST_F(EmulatorCorrections, TheStorageRefusesAStepOutOfItsState)
{
    EXPECT_EQ(k.FNBeginCorrectionReceipt(), codes::kFnWrongState); // session closed
    ASSERT_EQ(k.OpenSession(), 0);
    fullForm(0, 1, 1);
    // The archive's last number is captured so the refused steps can be shown to add no document.
    const uint32_t before = lastNumber();
    EXPECT_EQ(k.FNBuildCorrectionReceipt2(), codes::kFnWrongState); // not begun
    k.setCheckType(1);
    EXPECT_EQ(k.FNBuildCorrectionReceipt(), codes::kFnWrongState);
    ASSERT_EQ(k.FNBeginCorrectionReceipt(), 0);
    EXPECT_EQ(k.FNBeginCorrectionReceipt(), codes::kFnWrongState); // begun already
    k.setCheckType(0);
    // OpenCheck is refused while the correction is begun.
    EXPECT_EQ(k.OpenCheck(), codes::kFnWrongState); // no receipt beside it
    EXPECT_EQ(lastNumber(), before);
    // FNCancelDocument ends the begun correction, leaving the storage with no document.
    ASSERT_EQ(k.FNCancelDocument(), 0);
    EXPECT_EQ(storageKind(), emu::fncurrent::kNone);
}

// A refused input leaves the correction begun: the next build with good inputs makes it.
TEST_F(EmulatorCorrections, RefusedInputsLeaveTheCorrectionBegun)
{
    // Each case sets inputs the storage refuses and calls a build; the name appears in the failure
    // trace.
    struct Case {
        const char* name;
        std::function<int32_t(Kelvane&)> build;
    };
    const Case cases[] = {
        {"calculation sign 2",
         [](Kelvane& x) {
             x.setCorrectionType(0);
             x.setCalculationSign(2);
             x.setTaxType(1);
             return x.FNBuildCorrectionReceipt2();
         }},
        {"correction type 2",
         [](Kelvane& x) {
             x.setCorrectionType(2);
             x.setCalculationSign(1);
             x.setTaxType(1);
             return x.FNBuildCorrectionReceipt2();
         }},
        {"two taxation systems",
         [](Kelvane& x) {
             x.setCorrectionType(0);
             x.setCalculationSign(1);
             x.setTaxType(3);
             return x.FNBuildCorrectionReceipt2();
         }},
        {"taxation system 64",
         [](Kelvane& x) {
             x.setCorrectionType(0);
             x.setCalculationSign(1);
             x.setTaxType(64);
             return x.FNBuildCorrectionReceipt2();
         }},
        {"negative sum",
         [](Kelvane& x) {
             x.setCorrectionType(0);
             x.setCalculationSign(1);
             x.setTaxType(1);
             x.setSumm3(Currency::fromUnits(-1));
             return x.FNBuildCorrectionReceipt2();
         }},
        {"old form with sign 2",
         [](Kelvane& x) {
             x.setCheckType(2);
             return x.FNBuildCorrectionReceipt();
         }},
    };
    ASSERT_EQ(k.OpenSession(), 0);
    ASSERT_EQ(k.FNBeginCorrectionReceipt(), 0);
    const uint32_t before = lastNumber();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Every refusal answers kInvalidValue, adds nothing to the archive and keeps the storage's
        // begun correction.
        EXPECT_EQ(c.build(k), codes::kInvalidValue);
        EXPECT_EQ(lastNumber(), before);
        EXPECT_EQ(storageKind(), emu::fncurrent::kCorrectionReceipt);
        // Summ3 is cleared after each case so the negative sum from one case cannot make a later
        // case or the final build fail.
        k.setSumm3(Currency());
    }
    // After all six refusals one good build succeeds and takes exactly the next number.
    fullForm(0, 1, 1);
    ASSERT_EQ(k.FNBuildCorrectionReceipt2(), 0);
    EXPECT_EQ(lastNumber(), before + 1);
}

} // namespace
