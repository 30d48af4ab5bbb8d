// The register's fiscal model: every operation that makes a document numbers it once. A fiscal
// document moves the archive's last number and FNGetStatus's DocumentNumber to the same value and
// the register's counter (GetECRStatus's DocumentNumber, operation register 152) by one; a
// document of the register alone moves only the register's counter; anything else moves nothing.
// The archive keeps what the operation answered and the tags sent into the document.
#include "driver/kelvane.h"
#include "platform/emulator/area_registers.h"
#include "platform/emulator/emulator_codes.h"
#include "platform/emulator/emulator_control.h"
#include "platform/emulator/fiscal_model.h"

#include <gtest/gtest.h>

#include <cctype>
#include <functional>
#include <ostream>
#include <string>

using emu::EmulatorControl;
using kelvane::Kelvane;
namespace codes = emu::codes;
namespace doctype = emu::doctype;

namespace {

// Gives the tests direct access to the emulated device, to preset state or read values the
// driver's properties do not expose.
void device(const std::function<void(emu::EmulatedDevice&)>& fn) { EmulatorControl::withDevice(fn); }

// The four numbers the invariant speaks of; -1 where the storage does not answer.
struct Numbers {
    // -1 marks "not read". Only `fnStatus` keeps it in practice, when FNGetStatus fails.
    int64_t archive = -1;
    int64_t fnStatus = -1;
    int64_t ecrStatus = -1;
    int64_t register152 = -1;
};

// Reads in a fixed order: the archive straight from the device, then the storage status only if
// FNGetStatus succeeds, then GetECRStatus and register 152. These calls overwrite DocumentNumber,
// so callers must read what an operation answered before calling this.
Numbers numbers(Kelvane& k)
{
    Numbers n;
    device([&n](emu::EmulatedDevice& d) { n.archive = d.archive().lastNumber(); });
    // The cast through `uint32_t` keeps a number above INT32_MAX positive in the 64-bit field.
    if (k.FNGetStatus() == 0)
        n.fnStatus = uint32_t(k.DocumentNumber());
    EXPECT_EQ(k.GetECRStatus(), 0);
    n.ecrStatus = k.DocumentNumber();
    // The register number comes from RegistersState's constant rather than a literal 152.
    k.setRegisterNumber(emu::RegistersState::kDocumentNumber);
    EXPECT_EQ(k.GetOperationReg(), 0);
    n.register152 = k.ContentsOfOperationRegister();
    return n;
}

// Fiscal moves all four numbers. RegisterOnly moves only GetECRStatus's number and register 152.
// Nothing moves none.
enum class Makes { Fiscal, RegisterOnly, Nothing };

struct Case {
    const char* name;
    // May be null, in which case the test skips it. Failures inside it do not stop the act step.
    std::function<void(Kelvane&)> setUp; // presets and steps before the numbers are read
    std::function<int32_t(Kelvane&)> act;
    Makes makes;
    int type = 0;         // the fiscal document's DocumentType
    bool answers = false; // the call answers the document's DocumentNumber and FiscalSign
    // The expected code of `act`. Non-zero values go with Makes::Nothing rows.
    int32_t result = codes::kOk;
};

// Lets gtest print a failing parameter by its name instead of as raw bytes.
void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

void openSession(Kelvane& k) { ASSERT_EQ(k.OpenSession(), 0); }

void openReceipt(Kelvane& k)
{
    // The session is opened through the driver, which itself makes a document. The receipt is
    // opened and given an operation on the device directly, so no driver call sits between setup
    // and act.
    openSession(k);
    device([](emu::EmulatedDevice& d) {
        ASSERT_EQ(d.document.open(0), 0);
        ASSERT_EQ(d.document.addOperation(), 0);
    });
}

// An operation with the tax inspector's password (0 on a fresh register), then the
// administrator's again for the numbers.
int32_t asInspector(Kelvane& k, int32_t (Kelvane::*operation)())
{
    // The caller's password is put back afterwards. The numbers read next then run with the
    // administrator's password again.
    const int32_t password = k.Password();
    k.setPassword(0);
    const int32_t code = (k.*operation)();
    k.setPassword(password);
    return code;
}

// Closes on the device, bypassing the driver. DocumentNumber and FiscalSign are therefore not
// answered, which is why its rows leave `answers` false. The code stays -1 if the lambda did not
// run.
int32_t closeReceipt(Kelvane&)
{
    int32_t code = -1;
    device([&code](emu::EmulatedDevice& d) {
        emu::FiscalDocument receipt;
        receipt.operationType = 1;
        receipt.summ = kelvane::Currency::fromUnits(25);
        code = d.document.close(receipt).code;
    });
    return code;
}

void noStorage(Kelvane&)
{
    // Without a storage, FNGetStatus fails and `fnStatus` stays -1. Operations that would be
    // fiscal then make register-only documents.
    device([](emu::EmulatedDevice& d) { d.fsPresent = false; });
}

void beginRegistration(Kelvane& k, int lifeState, int reportType)
{
    // The storage's life state is preset before the begin step. The registration inputs are set
    // after it and before the build call the case performs.
    device([lifeState](emu::EmulatedDevice& d) { d.fsLifeState = lifeState; });
    k.setReportTypeInt(reportType);
    ASSERT_EQ(k.FNBeginRegistrationReport(), 0);
    k.setINN(QStringLiteral("7701234567"));
    k.setKKTRegistrationNumber(QStringLiteral("0000000002012345"));
    k.setTaxType(1);
    k.setWorkMode(0);
}

// A receipt of the fiscal-data formats with one item of 10.00 (its session opened with it).
void fnReceipt(Kelvane& k, int32_t (Kelvane::*open)())
{
    // The opening call gets CheckType 0. The operation then gets CheckType 1, with one item at
    // 10.00.
    k.setCheckType(0);
    ASSERT_EQ((k.*open)(), 0);
    k.setCheckType(1);
    k.setPrice(kelvane::Currency::fromUnits(10));
    k.setQuantity(1);
    k.setTax1(1);
    k.setPaymentTypeSign(4);
    k.setPaymentItemSign(1);
    ASSERT_EQ(k.FNOperation(), 0);
}
// A sale receipt opened through OpenCheck.
void saleReceipt(Kelvane& k) { fnReceipt(k, &Kelvane::OpenCheck); }

// A correction receipt begun in the storage in an open session, in the full form's inputs.
void beginCorrection(Kelvane& k)
{
    openSession(k);
    ASSERT_EQ(k.FNBeginCorrectionReceipt(), 0);
    k.setCorrectionType(0);
    k.setCalculationSign(1);
    k.setTaxType(1);
    k.setSumm1(kelvane::Currency::fromUnits(10));
    k.setCheckType(1);
}
// The same receipt body, opened as a correction receipt.
void correctionReceipt(Kelvane& k) { fnReceipt(k, &Kelvane::FNOpenCheckCorrection); }

// Summ1 is the payment. With the 10.00 item, 10 units pays exactly, while 9 leaves the receipt
// short and gives kPaymentShort.
int32_t closeWithCash(Kelvane& k, int64_t units, int32_t (Kelvane::*close)())
{
    k.setSumm1(kelvane::Currency::fromUnits(units));
    k.setTaxType(1);
    return (k.*close)();
}

// A receipt of the older protocol: a sale of 10.00 (its session opened with it).
void legacySale(Kelvane& k)
{
    // The older protocol's sale opens the receipt itself, and the session too if it is closed.
    k.setPrice(kelvane::Currency::fromUnits(10));
    k.setQuantity(1);
    k.setDepartment(1);
    ASSERT_EQ(k.Sale(), 0);
}

// Each row gives: name, setup (or `nullptr`), the act, what it makes, the archive's document type,
// whether the call answers number and sign, and the expected code. Trailing fields left out take
// their defaults.
const Case kCases[] = {
    {"registration report", [](Kelvane& k) { beginRegistration(k, 1, 0); },
     [](Kelvane& k) { return k.FNBuildRegistrationReport(); }, Makes::Fiscal, doctype::kRegistration, true},
    {"re-registration report", [](Kelvane& k) { beginRegistration(k, 3, 2); },
     [](Kelvane& k) { return k.FNBuildReregistrationReport(); }, Makes::Fiscal, doctype::kReregistration, true},
    {"session opened", nullptr, [](Kelvane& k) { return k.OpenSession(); }, Makes::Fiscal, doctype::kOpenSession, true},
    {"session opened after its begin step", [](Kelvane& k) { ASSERT_EQ(k.FNBeginOpenSession(), 0); },
     [](Kelvane& k) { return k.OpenSession(); }, Makes::Fiscal, doctype::kOpenSession, true},
    {"session closed", openSession, [](Kelvane& k) { return k.PrintReportWithCleaning(); }, Makes::Fiscal,
     doctype::kCloseSession, true},
    {"session closed into the buffer", openSession, [](Kelvane& k) { return k.PrintZReportInBuffer(); }, Makes::Fiscal,
     doctype::kCloseSession, true},
    {"calculation-state report", nullptr, [](Kelvane& k) { return k.FNBuildCalculationStateReport(); }, Makes::Fiscal,
     doctype::kCalculationReport, true},
    {"archive closed", nullptr, [](Kelvane& k) { return k.FNCloseFiscalMode(); }, Makes::Fiscal, doctype::kCloseArchive,
     true},
    {"receipt closed", openReceipt, closeReceipt, Makes::Fiscal, doctype::kReceipt},
    {"receipt cancelled", openReceipt,
     [](Kelvane& k) {
         // The cancel is made with password 30 as the system administrator's.
         k.setSysAdminPassword(30);
         return k.SysAdminCancelCheck();
     },
     Makes::RegisterOnly},
    {"session opened without a storage", noStorage, [](Kelvane& k) { return k.OpenSession(); }, Makes::RegisterOnly},
    {"session closed without a storage",
     [](Kelvane& k) {
         noStorage(k);
         openSession(k);
     },
     [](Kelvane& k) { return k.PrintReportWithCleaning(); }, Makes::RegisterOnly},
    {"receipt closed without a storage",
     [](Kelvane& k) {
         noStorage(k);
         openReceipt(k);
     },
     closeReceipt, Makes::RegisterOnly},
    {"report without cleaning", nullptr, [](Kelvane& k) { return k.PrintReportWithoutCleaning(); }, Makes::Nothing},
    {"department report", nullptr, [](Kelvane& k) { return k.PrintDepartmentReport(); }, Makes::Nothing},
    {"report printed from the buffer",
     [](Kelvane& k) {
         openSession(k);
         ASSERT_EQ(k.PrintZReportInBuffer(), 0);
     },
     [](Kelvane& k) { return k.PrintZReportFromBuffer(); }, Makes::Nothing},
    {"begin step", nullptr, [](Kelvane& k) { return k.FNBeginCalculationStateReport(); }, Makes::Nothing},
    {"tax inspector's fiscalisation", nullptr, [](Kelvane& k) { return asInspector(k, &Kelvane::Fiscalization); },
     Makes::Nothing},
    {"fiscal report over sessions", nullptr,
     [](Kelvane& k) {
         k.setFirstSessionNumber(1);
         k.setLastSessionNumber(1);
         return asInspector(k, &Kelvane::FiscalReportForSessionRange);
     },
     Makes::Nothing},
    {"tax inspector's operational report", nullptr,
     [](Kelvane& k) { return asInspector(k, &Kelvane::PrintOperationalTaxReport); }, Makes::Nothing},
    {"document printed again from the receipt database", nullptr,
     [](Kelvane& k) {
         // Reprinting document 3 with an empty serial number reads the archive without making a
         // document.
         k.setDocumentNumber(3);
         k.setSerialNumber(QString()); // the storage of the linked register
         return k.DBPrintDocument();
     },
     Makes::Nothing},
    {"end of a document", nullptr, [](Kelvane& k) { return k.FinishDocument(); }, Makes::Nothing},
    {"begun document cancelled", [](Kelvane& k) { ASSERT_EQ(k.FNBeginCloseFiscalMode(), 0); },
     [](Kelvane& k) { return k.FNCancelDocument(); }, Makes::Nothing},
    {"session opened twice", openSession, [](Kelvane& k) { return k.OpenSession(); }, Makes::Nothing, 0, false,
     codes::kNotInThisMode},
    {"registration outside its report", nullptr, [](Kelvane& k) { return k.FNBuildRegistrationReport(); },
     Makes::Nothing, 0, false, codes::kFnWrongState},
    {"receipt opened with the session closed", nullptr,
     [](Kelvane& k) {
         // Opening a receipt with the session closed opens a session first. That is why the row
         // expects an open-session document, not a receipt.
         k.setCheckType(0);
         return k.OpenCheck();
     },
     Makes::Fiscal, doctype::kOpenSession, true},
    {"sale opening a receipt with the session closed", nullptr,
     [](Kelvane& k) {
         // The older protocol's sale likewise opens the session, making an open-session document.
         k.setPrice(kelvane::Currency::fromUnits(1));
         k.setQuantity(1);
         return k.Sale();
     },
     Makes::Fiscal, doctype::kOpenSession, true},
    {"receipt of the fiscal-data formats closed", saleReceipt,
     [](Kelvane& k) { return closeWithCash(k, 10, &Kelvane::FNCloseCheckEx); }, Makes::Fiscal, doctype::kReceipt, true},
    {"correction receipt closed", correctionReceipt,
     [](Kelvane& k) { return closeWithCash(k, 10, &Kelvane::FNCloseCheckEx); }, Makes::Fiscal,
     doctype::kCorrectionReceipt, true},
    {"correction receipt built in the storage", beginCorrection,
     [](Kelvane& k) { return k.FNBuildCorrectionReceipt2(); }, Makes::Fiscal, doctype::kCorrectionReceipt, true},
    {"correction receipt built in the storage in the old form", beginCorrection,
     [](Kelvane& k) { return k.FNBuildCorrectionReceipt(); }, Makes::Fiscal, doctype::kCorrectionReceipt, true},
    {"correction begun", openSession, [](Kelvane& k) { return k.FNBeginCorrectionReceipt(); }, Makes::Nothing},
    {"correction built without its begin step", openSession, [](Kelvane& k) { return k.FNBuildCorrectionReceipt2(); },
     Makes::Nothing, 0, false, codes::kFnWrongState},
    {"older receipt closed", legacySale, [](Kelvane& k) { return closeWithCash(k, 10, &Kelvane::CloseCheck); },
     Makes::Fiscal, doctype::kReceipt, true},
    {"older receipt closed with the journal's check value", legacySale,
     [](Kelvane& k) { return closeWithCash(k, 10, &Kelvane::CloseCheckWithKPK); }, Makes::Fiscal, doctype::kReceipt,
     true},
    {"older receipt closed with sixteen payments", legacySale,
     [](Kelvane& k) { return closeWithCash(k, 10, &Kelvane::CloseCheckEx); }, Makes::Fiscal, doctype::kReceipt, true},
    {"older receipt closed with absolute discount", legacySale,
     [](Kelvane& k) { return closeWithCash(k, 10, &Kelvane::CloseCheckBel); }, Makes::Fiscal, doctype::kReceipt, true},
    {"receipt cancelled by the operator", legacySale, [](Kelvane& k) { return k.CancelCheck(); }, Makes::RegisterOnly},
    {"cash deposit", nullptr,
     [](Kelvane& k) {
         k.setSumm1(kelvane::Currency::fromUnits(5));
         return k.CashIncome();
     },
     Makes::RegisterOnly},
    {"cash withdrawal",
     [](Kelvane& k) {
         k.setSumm1(kelvane::Currency::fromUnits(5));
         ASSERT_EQ(k.CashIncome(), 0);
     },
     [](Kelvane& k) { return k.CashOutcome(); }, Makes::RegisterOnly},
    {"extended closing without a storage",
     [](Kelvane& k) {
         noStorage(k);
         saleReceipt(k);
     },
     [](Kelvane& k) { return closeWithCash(k, 10, &Kelvane::FNCloseCheckEx); }, Makes::RegisterOnly},
    {"receipt paid short", saleReceipt, [](Kelvane& k) { return closeWithCash(k, 9, &Kelvane::FNCloseCheckEx); },
     Makes::Nothing, 0, false, codes::kPaymentShort},
    {"receipt closed on a closed archive",
     [](Kelvane& k) {
         openReceipt(k);
         device([](emu::EmulatedDevice& d) { d.fsLifeState = 7; });
     },
     closeReceipt, Makes::Nothing, 0, false, codes::kFnWrongState},
};

// Every row runs on its own scope and fresh driver, so rows never see each other's documents.
class FiscalModelInvariant : public ::testing::TestWithParam<Case> {
protected:
    emu::EmulatorScope scope;
    Kelvane k;
};

TEST_P(FiscalModelInvariant, EachDocumentIsNumberedOnce)
{
    const Case& c = GetParam();
    if (c.setUp)
        c.setUp(k);
    const Numbers before = numbers(k);
    // Before acting, the register's two views of its counter must agree. The storage's number is
    // compared with the archive only when the storage answers.
    EXPECT_EQ(before.ecrStatus, before.register152) << "one counter of the register";
    if (before.fnStatus >= 0) {
        EXPECT_EQ(before.fnStatus, before.archive);
    }

    // `ASSERT` stops here on a wrong code. The counters are then not compared for an operation
    // that went a different way.
    ASSERT_EQ(c.act(k), c.result);
    // Read at once, since `numbers()` overwrites DocumentNumber and FiscalSign with its own
    // queries.
    const int64_t answeredNumber = uint32_t(k.DocumentNumber());
    const int64_t answeredSign = uint32_t(k.FiscalSign());
    const Numbers after = numbers(k);

    // For example, with archive 5 and counter 10: Fiscal ends at archive 6, storage 6, counter 11
    // and register 11. RegisterOnly ends at archive 5 and counter 11.
    const int64_t fiscal = c.makes == Makes::Fiscal ? 1 : 0;
    const int64_t anyDocument = c.makes == Makes::Nothing ? 0 : 1;
    EXPECT_EQ(after.archive, before.archive + fiscal);
    // A storage that did not answer before must still not answer (-1 stays -1).
    EXPECT_EQ(after.fnStatus, before.fnStatus < 0 ? before.fnStatus : before.fnStatus + fiscal);
    if (after.fnStatus >= 0) {
        EXPECT_EQ(after.fnStatus, after.archive);
    }
    EXPECT_EQ(after.ecrStatus, before.ecrStatus + anyDocument);
    EXPECT_EQ(after.register152, before.register152 + anyDocument);
    if (c.makes != Makes::Fiscal)
        return;

    // The archive answers the document as the operation made it.
    k.setDocumentNumber(int32_t(after.archive));
    ASSERT_EQ(k.FNFindDocument(), 0);
    EXPECT_EQ(k.DocumentType(), c.type);
    EXPECT_FALSE(k.OFDTicketReceived());
    // Only calls that answer are checked. The number answered must be the archive's newest, and
    // its fiscal sign must match the one the lookup gives.
    if (c.answers) {
        EXPECT_EQ(answeredNumber, after.archive);
        EXPECT_EQ(uint32_t(k.FiscalSign()), answeredSign);
    }
}

// Replaces every non-alphanumeric character with '_' to form the test name. For example, "session
// opened twice" becomes session_opened_twice, so rows need distinct names after this mapping.
INSTANTIATE_TEST_SUITE_P(Operations, FiscalModelInvariant, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case>& info) {
                             std::string name;
                             for (const char* p = info.param.name; *p; ++p)
                                 name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
                             return name;
                         });

class FiscalModel : public ::testing::Test {
protected:
    emu::EmulatorScope scope;
    Kelvane k;

    // Takes the entry with the largest key in the archive. It is called only after a document has
    // been made.
    static emu::FiscalDocument last()
    {
        emu::FiscalDocument doc;
        device([&doc](emu::EmulatedDevice& d) { doc = d.archive().documents().rbegin()->second; });
        return doc;
    }
};

// The tags sent into a document stay with it in the archive: a registration report's, and a
// receipt's own and those bound to its operation.
TEST_F(FiscalModel, TheArchiveKeepsTheTagsSentIntoADocument)
{
    // The tag sent between the begin and build steps must land in the registration report. The INN
    // comes from beginRegistration.
    beginRegistration(k, 1, 0);
    k.setTagNumber(1203);
    k.setTagType(7);
    k.setTagValueStr(QStringLiteral("500100732259"));
    ASSERT_EQ(k.FNSendTag(), 0);
    ASSERT_EQ(k.FNBuildRegistrationReport(), 0);
    emu::FiscalDocument reg = last();
    ASSERT_EQ(reg.tags.size(), 1u);
    EXPECT_EQ(reg.tags[0].tag, 1203);
    EXPECT_EQ(reg.tags[0].value, kelvane::DriverVariant(QStringLiteral("500100732259")));
    EXPECT_EQ(reg.inn, QStringLiteral("7701234567"));

    // FNSendTag goes to the receipt's own tags, while FNSendTagOperation is bound to operation 1,
    // the one openReceipt added.
    openReceipt(k);
    k.setTagNumber(1008);
    k.setTagValueStr(QStringLiteral("buyer@example.org"));
    ASSERT_EQ(k.FNSendTag(), 0);
    k.setTagNumber(1191);
    k.setTagValueStr(QStringLiteral("item"));
    ASSERT_EQ(k.FNSendTagOperation(), 0);
    // closeReceipt's sum of 25 units is kept in the archived receipt.
    ASSERT_EQ(closeReceipt(k), 0);
    const emu::FiscalDocument receipt = last();
    EXPECT_EQ(receipt.type, doctype::kReceipt);
    EXPECT_EQ(receipt.summ, kelvane::Currency::fromUnits(25));
    ASSERT_EQ(receipt.tags.size(), 1u);
    EXPECT_EQ(receipt.tags[0].tag, 1008);
    ASSERT_EQ(receipt.operationTags.size(), 1u);
    EXPECT_EQ(receipt.operationTags[0].tag.tag, 1191);
    EXPECT_EQ(receipt.operationTags[0].operation, 1);
    int session = 0;
    // The receipt records the session it was closed in, read from the device for comparison.
    device([&session](emu::EmulatedDevice& d) { session = d.session.current(); });
    EXPECT_EQ(receipt.sessionNumber, session);
}

// The register's counter is its operation register 152: a preset of either is the other, and
// the general clearing starts it again while the archive keeps its numbers.
TEST_F(FiscalModel, TheRegistersCounterIsOperationRegister152)
{
    // Presetting register 152 on the device sets GetECRStatus's number to 40 as well.
    device([](emu::EmulatedDevice& d) { d.state<emu::RegistersState>().operations[152] = 40; });
    Numbers n = numbers(k);
    EXPECT_EQ(n.ecrStatus, 40);
    ASSERT_EQ(k.OpenSession(), 0);
    // Opening and closing the session make two register documents, moving 40 to 42.
    ASSERT_EQ(k.PrintReportWithCleaning(), 0);
    n = numbers(k);
    EXPECT_EQ(n.ecrStatus, 42);
    EXPECT_EQ(n.register152, 42);
    // The general clearing sets the counter back to 0. The archive's last number is unchanged.
    ASSERT_EQ(k.ResetSummary(), 0);
    const Numbers cleared = numbers(k);
    EXPECT_EQ(cleared.ecrStatus, 0);
    EXPECT_EQ(cleared.register152, 0);
    EXPECT_EQ(cleared.archive, n.archive);
}

} // namespace
