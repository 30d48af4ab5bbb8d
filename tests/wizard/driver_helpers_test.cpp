// The wizard's driver helpers against the emulated register: result check, layouts and logical
// tables, table reads and writes, FFD version, retries and the registration itself.
#include "wizard_test_support.h"

#include "common/errors.h"
#include "platform/emulator/area_fiscal_status.h"
#include "platform/emulator/emulator_codes.h"
#include "tests/support/storage_phase_cases.h"
#include "wizard/wizard_driver.h"

#include <gtest/gtest.h>

using namespace wizard;
using namespace wizardtest;
using emu::EmulatorControl;
using kelvane::DriverVariant;
using kelvane::Method;
using kelvane::Prop;

namespace {

// Runs f and returns the text of any std::exception it throws, so an empty result means the call
// went through; other exception types pass straight out to the test.
QString errorOf(const std::function<void()>& f)
{
    try {
        f();
    } catch (const std::exception& e) {
        return exceptionText(e);
    }
    return {};
}

// Each test gets its own WizardEmulator, and d() returns the same driver instance that the
// wizard's helpers use. Calls made through d() and calls made through the helpers therefore act on
// one device.
class DriverHelpersTest : public ::testing::Test {
protected:
    WizardEmulator emulator;
    kelvane::Kelvane& d() { return WizardDriver(); }
};

// CheckResult passes code 0 silently. For any other code it raises "Ошибка N, " followed by the
// emulator's description of N, here traced with a Beep forced to return 115.
TEST_F(DriverHelpersTest, CreateSuspendsTheOperatorExchangeOnceAndCheckResultRaisesTheDescription)
{
    EXPECT_TRUE(d().OFDExchangeSuspended());
    kelvane::Kelvane* first = &d();
    // A second CreateDriver must keep the existing instance; the address taken before the call is
    // compared after it.
    CreateDriver();
    EXPECT_EQ(&d(), first);
    EXPECT_NO_THROW(CheckResult(0));
    EmulatorControl::forceResult(Method::Beep, 115);
    const int32_t code = d().Beep();
    EXPECT_EQ(errorOf([code] { CheckResult(code); }), QStringLiteral("Ошибка 115, ") + emu::codes::describe(115));
}

// This suite has no fixture, so no emulator exists. Once the driver is freed, asking for it raises
// a UserError, and disconnecting with no instance is a no-op.
TEST(DriverInstanceTest, MissingDriverRaisesInsteadOfCrashing)
{
    FreeDriver();
    EXPECT_FALSE(DriverCreated());
    EXPECT_THROW(WizardDriver(), UserError);
    EXPECT_NO_THROW(DisconnectDriver());
}

// A failed creation must leave DriverCreated false, so the next WizardDriver call raises instead
// of handing out a half-built instance.
TEST(DriverInstanceTest, CreationFailureLeavesNoInstance)
{
    emu::EmulatorScope scope;
    FreeDriver();
    EmulatorControl::failNextCreation();
    EXPECT_THROW(CreateDriver(), kelvane::DriverCreationError);
    EXPECT_FALSE(DriverCreated());
}

TEST_F(DriverHelpersTest, NoSuchFieldGivesEmptyValuesOnlyInTheOrEmptyHelpers)
{
    // The forced code 93 covers two ReadTable calls, one for each OrEmpty helper below. Those
    // helpers turn it into an empty string and zero.
    EmulatorControl::forceResult(Method::ReadTable, 93, 2);
    EXPECT_EQ(ReadTableStrOrEmpty(18, 1, 7), QString());
    EXPECT_EQ(ReadTableIntOrZero(18, 1, 5), 0);
    // The code is forced again because the two calls above consumed it; the strict helpers raise
    // it as an error.
    EmulatorControl::forceResult(Method::ReadTable, 93, 2);
    EXPECT_EQ(errorOf([] { ReadTableStr(18, 1, 7); }), QStringLiteral("Ошибка 93, Таблица не определена"));
    EXPECT_TRUE(errorOf([] { ReadTableInt(18, 1, 5); }).startsWith(QStringLiteral("Ошибка 93, ")));
    // Any other failure is raised by the OrEmpty helpers too.
    EmulatorControl::forceResult(Method::ReadTable, 114);
    EXPECT_TRUE(errorOf([] { ReadTableStrOrEmpty(18, 1, 7); }).startsWith(QStringLiteral("Ошибка 114, ")));
    // And a cell that exists reads normally.
    EXPECT_EQ(ReadTableStr(18, 1, 12), QStringLiteral("7709364346"));
}

// CorrectTableNumber looks up logical tables 18 and 24 through model parameters. With parameter 72
// set to 30, logical 18 becomes physical 30. Table 19 is returned unchanged, and table 17 is
// returned without reading any parameter.
TEST_F(DriverHelpersTest, LogicalTablesMapThroughModelParameters)
{
    EmulatorControl::presetModelParam(72, int32_t(30));
    EmulatorControl::presetModelParam(75, int32_t(24));
    EXPECT_EQ(CorrectTableNumber(18), 30);
    EXPECT_EQ(CorrectTableNumber(19), 19);
    EXPECT_EQ(CorrectTableNumber(24), 24);
    EmulatorControl::clearJournal();
    EXPECT_EQ(CorrectTableNumber(17), 17);
    EXPECT_EQ(callCount(Method::ReadModelParamValue), 0); // other tables ask nothing

    // Mapping 18 back to itself makes the write land in physical table 18. The journal then shows
    // exactly one write at (18,1,7), and reading the cell back returns the written text.
    EmulatorControl::presetModelParam(72, int32_t(18));
    EmulatorControl::clearJournal();
    WriteTableStr(18, 1, 7, QStringLiteral("ИП Иванов"));
    const auto writes = tableWrites();
    ASSERT_EQ(writes.size(), 1u);
    EXPECT_EQ(writes[0], std::make_tuple(18, 1, 7));
    EXPECT_EQ(ReadTableStr(18, 1, 7), QStringLiteral("ИП Иванов"));
}

// When the parameter lookup behind table 24 fails, the error is raised; the helper does not fall
// back to the logical number.
TEST_F(DriverHelpersTest, UnknownLogicalTableRaises)
{
    EmulatorControl::forceResult(Method::ReadModelParamValue, 114);
    EXPECT_TRUE(errorOf([] { CorrectTableNumber(24); }).startsWith(QStringLiteral("Ошибка 114, ")));
}

// IsNewTableModel follows the boolean in model parameter 28.
TEST_F(DriverHelpersTest, NewLayoutFollowsParameter28AndAFailedReadMeansOld)
{
    EmulatorControl::presetModelParam(28, true);
    EXPECT_TRUE(IsNewTableModel());
    EmulatorControl::presetModelParam(28, false);
    EXPECT_FALSE(IsNewTableModel());
    // The last value read was true (the cutter); a failed read of 28 must not reuse it.
    d().setModelParamNumber(35);
    ASSERT_EQ(d().ReadModelParamValue(), 0);
    ASSERT_TRUE(kelvane::variantIsTrue(d().ModelParamValue()));
    EmulatorControl::forceResult(Method::ReadModelParamValue, 114);
    EXPECT_FALSE(IsNewTableModel());
    // A failed device-metrics read is raised.
    EmulatorControl::forceResult(Method::GetDeviceMetrics, 114);
    EXPECT_THROW(IsNewTableModel(), UserError);
}

TEST_F(DriverHelpersTest, IsModel19ReadsTheModel)
{
    // The default profile's model makes IsModel19 true.
    EXPECT_TRUE(IsModel19()); // the profile's model
    emu::EmulatorProfile p;
    p.modelId = 152;
    // Constructing a second emulator with model 152 changes what the driver reports, so the same
    // call now answers false.
    WizardEmulator other(p);
    EXPECT_FALSE(IsModel19());
}

// WriteTableValue picks the property by the field's kind. Text field 7 receives the decimal text
// "42" with the integer property left unset, while number field 16 receives the integer 5. Both
// values read back.
TEST_F(DriverHelpersTest, WriteTableValueWritesDecimalTextIntoTextFields)
{
    EmulatorControl::clearJournal();
    WriteTableValue(18, 1, 7, 42); // a text field
    WriteTableValue(18, 1, 16, 5); // a number field
    const auto writes = tableWrites();
    ASSERT_EQ(writes.size(), 2u);
    EXPECT_EQ(writes[0].text, DriverVariant(QStringLiteral("42")));
    EXPECT_EQ(writes[0].integer, DriverVariant());
    EXPECT_EQ(writes[1].integer, DriverVariant(int32_t(5)));
    EXPECT_EQ(ReadTableStr(18, 1, 7), QStringLiteral("42"));
    EXPECT_EQ(ReadTableInt(18, 1, 16), 5);
}

// On the old layout the version lives in (17,1,17), preset here to 2. Code 0 leaves (17,1,3) at 0,
// while code 4 also writes 2 into (17,1,3).
TEST_F(DriverHelpersTest, FfdVersionOnTheOldLayout)
{
    presetOldLayout();
    EXPECT_EQ(GetFFDVersion(), 2);
    SetFFDVersion(0);
    EXPECT_EQ(ReadTableInt(17, 1, 17), 0);
    EXPECT_EQ(ReadTableInt(17, 1, 3), 0); // untouched for code 0
    SetFFDVersion(4);
    EXPECT_EQ(ReadTableInt(17, 1, 17), 4);
    EXPECT_EQ(ReadTableInt(17, 1, 3), 2);
    EXPECT_EQ(GetFFDVersion(), 4);
}

// On the new layout the version is written to (10,1,29), with code 1 stored as 0. GetFFDVersion
// reads (10,1,4) instead, so presetting that cell to 3 changes the answer without any write.
TEST_F(DriverHelpersTest, FfdVersionOnTheNewLayout)
{
    presetNewLayout();
    SetFFDVersion(1);
    EXPECT_EQ(ReadTableInt(10, 1, 29), 0); // code 1 is written as 0
    SetFFDVersion(4);
    EXPECT_EQ(ReadTableInt(10, 1, 29), 4);
    EmulatorControl::presetTableValue(10, 1, 4, int32_t(3));
    EXPECT_EQ(GetFFDVersion(), 3);
}

TEST_F(DriverHelpersTest, BusyAnswersAreRetriedFiveCallsAtMost)
{
    d().setReportTypeInt(2); // a re-registration: the shipped storage is in fiscal mode
    // Busy answers (80 and 75) are retried. Four busy answers and then success make 5 calls with 4
    // pauses, one between each pair of tries.
    EmulatorControl::forceResults(Method::FNBeginRegistrationReport, {80, 75, 80, 80});
    EXPECT_NO_THROW(RetryBeginRegistrationReport());
    EXPECT_EQ(callCount(Method::FNBeginRegistrationReport), 5);
    EXPECT_EQ(emulator.pauses, 4);

    // The successful begin above left a document open, so it is cancelled before the next begin.
    d().FNCancelDocument();
    EmulatorControl::clearJournal();
    emulator.pauses = 0;
    // Five busy answers in a row use up every try. The last busy code is raised after 5 calls,
    // still with only 4 pauses, since none follows the final try.
    EmulatorControl::forceResult(Method::FNBeginRegistrationReport, 80, 5);
    EXPECT_TRUE(errorOf([] { RetryBeginRegistrationReport(); }).startsWith(QStringLiteral("Ошибка 80, ")));
    EXPECT_EQ(callCount(Method::FNBeginRegistrationReport), 5);
    EXPECT_EQ(emulator.pauses, 4);

    // Other failures are not retried.
    EmulatorControl::clearJournal();
    // A non-busy failure is raised on the first call with no retry.
    EmulatorControl::forceResult(Method::FNBeginRegistrationReport, 115);
    EXPECT_THROW(RetryBeginRegistrationReport(), UserError);
    EXPECT_EQ(callCount(Method::FNBeginRegistrationReport), 1);
}

// The tags are sent into the report opened by the begin. The third argument of writtenBefore picks
// the nth FNSendTag call: the string tag goes with TagType 7, and the byte tag goes with TagType 0
// and its value in TagValueInt.
TEST_F(DriverHelpersTest, TagsGoIntoTheOpenDocument)
{
    d().setReportTypeInt(2); // a re-registration: the shipped storage is in fiscal mode
    RetryBeginRegistrationReport();
    SendTagString(1203, QStringLiteral("500100732259"));
    SendTagByte(1057, 4);
    EXPECT_EQ(writtenBefore(Method::FNSendTag, Prop::TagType, 0), DriverVariant(int32_t(7)));
    EXPECT_EQ(writtenBefore(Method::FNSendTag, Prop::TagType, 1), DriverVariant(int32_t(0)));
    EXPECT_EQ(writtenBefore(Method::FNSendTag, Prop::TagValueInt, 1), DriverVariant(int32_t(4)));
}

// --- RegisterKKT -----------------------------------------------------------------------

TRegParams sampleParams()
{
    TRegParams p;
    p.FirstTime = true;
    p.OFDEnabled = true;
    p.NewFN = false;
    p.INN = QStringLiteral("7707083893");
    p.RNM = QStringLiteral("0000000001012345");
    p.User = QStringLiteral("ООО \"Ромашка\"");
    p.Cashier = QStringLiteral("Иванов");
    p.Address = QStringLiteral("Москва");
    p.OFDName = QStringLiteral("ОФД");
    p.OFDUrl = QStringLiteral("ofd.ru");
    p.OFDINN = QStringLiteral("7709364346");
    p.TaxOfficeURL = QStringLiteral("www.nalog.gov.ru");
    p.PayPlace = QStringLiteral("Магазин");
    p.SenderEmail = QStringLiteral("kkt@example.org");
    p.OFDServer = QStringLiteral("k-server.ofd.ru");
    p.OFDPort = 7777;
    p.TaxSystem = 1;
    p.WorkMode = 0;
    p.WorkModeEx = 0;
    p.Agent = 0;
    p.ReasonCode = 3;
    p.FFD = 2;
    p.ServerKM = QStringLiteral("km.ofd.ru");
    p.PortKM = 7790;
    return p;
}

// Reduces journal writes to (table,row,field) triples so that the order of writes can be compared
// as a whole.
std::vector<std::tuple<int, int, int>> cells(const std::vector<TableWrite>& writes)
{
    std::vector<std::tuple<int, int, int>> out;
    for (const auto& w : writes)
        out.emplace_back(w.table, w.row, w.field);
    return out;
}

// Reports whether any write in the list hit the given cell, in any position.
bool wrote(const std::vector<TableWrite>& writes, int t, int r, int f)
{
    for (const auto& w : writes)
        if (w == std::make_tuple(t, r, f))
            return true;
    return false;
}

// Collects the TagNumber written before each FNSendTag call, in call order. A call with no
// TagNumber written is skipped.
QList<int> sentTags()
{
    QList<int> tags;
    for (const auto& e : EmulatorControl::journal())
        if (e.method == Method::FNSendTag)
            if (auto v = e.written(Prop::TagNumber))
                tags << std::get<int32_t>(*v);
    return tags;
}

// A storage ready for its first registration (a registered one takes only a re-registration).
void storagePhase(int lifeState)
{
    // Sets the emulated storage's life state directly. These tests use 1 for a storage awaiting
    // its first registration, and expect 3 once a registration succeeds.
    EmulatorControl::withDevice([lifeState](emu::EmulatedDevice& d) { d.fsLifeState = lifeState; });
}

// Every RegisterKKT test starts with an empty journal and a storage ready for its first
// registration.
class RegisterKktTest : public DriverHelpersTest {
protected:
    void SetUp() override
    {
        EmulatorControl::clearJournal();
        storagePhase(1);
    }
};

TEST_F(RegisterKktTest, FirstRegistrationOnTheOldLayout)
{
    presetOldLayout();
    // The journal is cleared after the preset so that only the calls made by RegisterKKT are
    // checked.
    EmulatorControl::clearJournal();
    TRegParams p = sampleParams();
    p.CashierINN = QStringLiteral("500100732259");
    p.Agent = 4;
    p.WorkMode = 4; // automatic device
    p.AutomatNumber = QStringLiteral("A-17");
    RegisterKKT(p);

    const auto writes = tableWrites();
    // The order is exact: the version cells first, then the table-18 fields, the automat number in
    // (24,1,1), and table 19 last. Port 7777 is read back from (19,1,2).
    const std::vector<std::tuple<int, int, int>> expected = {
        {17, 1, 17}, {17, 1, 3},  {18, 1, 7},  {18, 1, 8},  {18, 1, 9},  {18, 1, 10}, {18, 1, 11}, {18, 1, 12},
        {18, 1, 13}, {18, 1, 14}, {18, 1, 15}, {18, 1, 16}, {18, 1, 21}, {24, 1, 1},  {19, 1, 1},  {19, 1, 2}};
    EXPECT_EQ(cells(writes), expected);
    EXPECT_EQ(ReadTableStr(18, 1, 7), p.User);
    EXPECT_EQ(ReadTableStr(24, 1, 1), QStringLiteral("A-17"));
    EXPECT_EQ(ReadTableInt(19, 1, 2), 7777);
    EXPECT_EQ(d().Timeout(), 10000);

    // A first registration begins with report type 0, the same value the phase test expects as
    // c.work for work 0.
    EXPECT_EQ(writtenBefore(Method::FNBeginRegistrationReport, Prop::ReportTypeInt), DriverVariant(int32_t(0)));
    EXPECT_EQ(sentTags(), QList<int>{1203}); // 1057 only on the new layout
    EXPECT_EQ(callCount(Method::FNBuildRegistrationReport), 1);
    EXPECT_EQ(callCount(Method::FNBuildReregistrationReport), 0);
    EXPECT_EQ(callCount(Method::FNCancelDocument), 0);
    EmulatorControl::withDevice([&](emu::EmulatedDevice& dev) {
        const auto& st = dev.state<emu::FiscalStatusState>();
        EXPECT_EQ(st.registeredInn, p.INN);
        EXPECT_EQ(st.registeredRnm, p.RNM);
        EXPECT_EQ(st.registeredTaxType, 1);
        EXPECT_EQ(st.registeredWorkMode, 4);
        EXPECT_EQ(st.registeredReasonCode, 3);
        // A current document of 0 means the registration report was closed.
        EXPECT_EQ(st.currentDocument, 0);
    });
}

// On the new layout the version goes to (10,1,29) after (10,1,32). The counterparts of (18,1,21)
// and (24,1,1) are (13,1,21) and (16,1,1). With OFD off, no table-19 cell is written.
TEST_F(RegisterKktTest, NewLayoutWritesItsOwnCellsAndTheAgentTag)
{
    presetNewLayout();
    EmulatorControl::clearJournal();
    TRegParams p = sampleParams();
    p.Agent = 4;
    p.WorkMode = 4;
    p.AutomatNumber = QStringLiteral("A-17");
    p.OFDEnabled = false;
    RegisterKKT(p);
    const auto writes = tableWrites();
    const std::vector<std::tuple<int, int, int>> expected = {
        {10, 1, 32}, {10, 1, 29}, {18, 1, 7},  {18, 1, 8},  {18, 1, 9},  {18, 1, 10}, {18, 1, 11},
        {18, 1, 12}, {18, 1, 13}, {18, 1, 14}, {18, 1, 15}, {13, 1, 21}, {16, 1, 1}};
    EXPECT_EQ(cells(writes), expected);
    EXPECT_EQ(sentTags(), QList<int>{1057}); // no cashier number: no 1203
}

// With FFD code 4 the agent cell (18,1,16) is skipped and (19,1,5) and (19,1,6) are written, the
// first holding ServerKM. No tag is sent, because the old layout sends no 1057 and no cashier INN
// is set.
TEST_F(RegisterKktTest, Ffd12SkipsAgentAndWritesTheMarkingServer)
{
    presetOldLayout();
    EmulatorControl::clearJournal();
    TRegParams p = sampleParams();
    p.FFD = 4;
    p.Agent = 4;
    RegisterKKT(p);
    const auto writes = tableWrites();
    EXPECT_FALSE(wrote(writes, 18, 1, 16));
    EXPECT_TRUE(wrote(writes, 19, 1, 5));
    EXPECT_TRUE(wrote(writes, 19, 1, 6));
    EXPECT_TRUE(sentTags().isEmpty());
    EXPECT_EQ(ReadTableStr(19, 1, 5), QStringLiteral("km.ofd.ru"));
}

// One re-registration case. build names the report expected ("reg" or "rereg"), reasonCode is the
// reason the emulator records, and reportType is the ReportTypeInt written before the begin.
struct ReregCase {
    bool newLayout;
    bool newFN;
    int ffd;
    const char* build;   // the report built
    bool reasonsWritten; // extended reasons written
    int reasonCode;      // RegistrationReasonCode sent
    int reportType;
};

class RegisterKktReregTest : public RegisterKktTest, public ::testing::WithParamInterface<ReregCase> {};

// ReasonCode is always 3, so a recorded 1 shows that the replacement path overrides it. The
// extended reasons carry the high bit, which checks that all 32 bits survive the integer
// read-back.
TEST_P(RegisterKktReregTest, ReportKindReasonsAndCode)
{
    const auto& c = GetParam();
    c.newLayout ? presetNewLayout() : presetOldLayout();
    EmulatorControl::clearJournal();
    storagePhase(c.newFN ? 1 : 3); // a replacement registers the new storage
    TRegParams p = sampleParams();
    p.FirstTime = false;
    p.NewFN = c.newFN;
    p.FFD = c.ffd;
    p.ReasonCode = 3;
    p.ReasonCodesEx = 0x80000005u;
    RegisterKKT(p);
    // Exactly one build call occurs, and it is of the expected kind.
    EXPECT_EQ(callCount(c.build == std::string("reg") ? Method::FNBuildRegistrationReport
                                                      : Method::FNBuildReregistrationReport),
              1);
    EXPECT_EQ(callCount(Method::FNBuildRegistrationReport) + callCount(Method::FNBuildReregistrationReport), 1);
    const auto writes = tableWrites();
    // The extended reasons go to field 22 of table 13 on the new layout and of table 18 on the old
    // one.
    const int reasonTable = c.newLayout ? 13 : 18;
    EXPECT_EQ(wrote(writes, reasonTable, 1, 22), c.reasonsWritten);
    if (c.reasonsWritten) {
        EXPECT_EQ(uint32_t(ReadTableInt(reasonTable, 1, 22)), 0x80000005u);
    }
    EXPECT_EQ(writtenBefore(Method::FNBeginRegistrationReport, Prop::ReportTypeInt),
              DriverVariant(int32_t(c.reportType)));
    EmulatorControl::withDevice([&](emu::EmulatedDevice& dev) {
        EXPECT_EQ(dev.state<emu::FiscalStatusState>().registeredReasonCode, c.reasonCode);
    });
}

// FFD code 2 on the old layout writes no extended reasons, while codes 3 and 4 do. A replacement
// records reason 1 with report type 1, but it builds a registration report on the old layout and a
// re-registration report on the new one.
INSTANTIATE_TEST_SUITE_P(Cases, RegisterKktReregTest,
                         ::testing::Values(ReregCase{false, false, 2, "rereg", false, 3, 2},
                                           ReregCase{false, false, 4, "rereg", true, 3, 2},
                                           ReregCase{false, true, 4, "reg", true, 1, 1},  // replacement, old layout
                                           ReregCase{true, true, 4, "rereg", true, 1, 1}, // replacement, new layout
                                           ReregCase{true, false, 3, "rereg", true, 3, 2}));

// The storage phase each work needs, on either layout: a refused work is refused before the
// first write, so the register's tables keep the old registration's data and no report is
// begun; a work the storage takes builds the report of its road and registers the storage.
class RegisterKktPhaseTest : public RegisterKktTest,
                             public ::testing::WithParamInterface<testsupport::StoragePhaseCase> {};

TEST_P(RegisterKktPhaseTest, TheStoragePhaseDecidesBeforeAnyWrite)
{
    using testsupport::BuiltReport;
    // In each case, work 0 sets FirstTime and work 1 sets NewFN; the work value itself is expected
    // as ReportTypeInt.
    const auto& c = GetParam();
    SCOPED_TRACE(c.name);
    c.newLayout ? presetNewLayout() : presetOldLayout();
    storagePhase(c.lifeState);
    // The old user, address and version are read before the attempt, so that a refusal can be
    // shown to have left them untouched.
    const QString user = ReadTableStr(18, 1, 7);
    const QString address = ReadTableStr(18, 1, 9);
    const int ffd = c.newLayout ? ReadTableInt(10, 1, 29) : ReadTableInt(17, 1, 17);
    EmulatorControl::clearJournal();
    TRegParams p = sampleParams();
    p.FirstTime = c.work == 0;
    p.NewFN = c.work == 1;
    p.FFD = 4;
    p.ReasonCodesEx = 1;
    p.User = QStringLiteral("ООО \"Новое имя\"");

    const QString error = errorOf([&] { RegisterKKT(p); });
    if (c.report == BuiltReport::Refused) {
        EXPECT_EQ(error, QStringLiteral("Ошибка 2, Данная команда требует другого состояния ФН"));
        // On failure, the list of calls is printed to show which write slipped through.
        EXPECT_EQ(callCount(Method::WriteTable), 0) << calls().join(u',').toStdString();
        EXPECT_EQ(callCount(Method::FNBeginRegistrationReport), 0);
        EXPECT_EQ(ReadTableStr(18, 1, 7), user);
        EXPECT_EQ(ReadTableStr(18, 1, 9), address);
        EXPECT_EQ(c.newLayout ? ReadTableInt(10, 1, 29) : ReadTableInt(17, 1, 17), ffd);
        EmulatorControl::withDevice([&](emu::EmulatedDevice& dev) {
            EXPECT_EQ(dev.fsLifeState, c.lifeState);
            EXPECT_EQ(dev.state<emu::FiscalStatusState>().currentDocument, 0);
        });
        return;
    }
    EXPECT_EQ(error, QString());
    EXPECT_EQ(writtenBefore(Method::FNBeginRegistrationReport, Prop::ReportTypeInt), DriverVariant(int32_t(c.work)));
    const bool rereg = c.report == BuiltReport::Reregistration;
    EXPECT_EQ(callCount(Method::FNBuildRegistrationReport), rereg ? 0 : 1);
    EXPECT_EQ(callCount(Method::FNBuildReregistrationReport), rereg ? 1 : 0);
    EXPECT_EQ(callCount(Method::FNCancelDocument), 0);
    EXPECT_EQ(ReadTableStr(18, 1, 7), p.User);
    EmulatorControl::withDevice([&](emu::EmulatedDevice& dev) {
        // Whichever report was built, the storage ends in state 3, and the archive's newest
        // document has the matching type.
        EXPECT_EQ(dev.fsLifeState, 3) << "registered";
        EXPECT_EQ(dev.archive().documents().rbegin()->second.type,
                  rereg ? emu::doctype::kReregistration : emu::doctype::kRegistration);
        EXPECT_EQ(dev.state<emu::FiscalStatusState>().registeredRnm, p.RNM);
    });
}

INSTANTIATE_TEST_SUITE_P(Cases, RegisterKktPhaseTest, ::testing::ValuesIn(testsupport::kStoragePhaseCases));

// What the storage would refuse for want of data in the record is refused before the first write
// too, in the storage's words.
TEST_F(RegisterKktTest, ARecordWithoutNumberOrTaxSystemIsRefusedBeforeAnyWrite)
{
    // Each case breaks one field of the record: a missing or blank RNM, or a tax-system byte of 0
    // or 0xC0, which has only bits outside the tax systems. All of them must fail with the
    // storage's 114 text before any write.
    struct Case {
        const char* name;
        QString rnm;
        uint8_t tax;
        QString error;
    };
    const Case cases[] = {
        {"no registration number", QString(), 1, QStringLiteral("Ошибка 114, Не задан регистрационный номер ККТ")},
        {"blanks for the number", QStringLiteral("   "), 1,
         QStringLiteral("Ошибка 114, Не задан регистрационный номер ККТ")},
        {"no tax system", QStringLiteral("0000000001012345"), 0,
         QStringLiteral("Ошибка 114, Не задана система налогообложения")},
        {"only bits beyond the tax systems", QStringLiteral("0000000001012345"), 0xC0,
         QStringLiteral("Ошибка 114, Не задана система налогообложения")},
    };
    presetOldLayout();
    // A registered storage with FirstTime false makes each attempt a re-registration.
    storagePhase(3);
    const QString user = ReadTableStr(18, 1, 7);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EmulatorControl::clearJournal();
        TRegParams p = sampleParams();
        p.FirstTime = false;
        p.User = QStringLiteral("ООО \"Новое имя\"");
        p.RNM = c.rnm;
        p.TaxSystem = c.tax;
        EXPECT_EQ(errorOf([&] { RegisterKKT(p); }), c.error);
        EXPECT_EQ(callCount(Method::WriteTable), 0) << calls().join(u',').toStdString();
        EXPECT_EQ(callCount(Method::FNBeginRegistrationReport), 0);
        EXPECT_EQ(ReadTableStr(18, 1, 7), user);
    }
}

TEST_F(RegisterKktTest, FailureAfterTheBeginCancelsTheDocument)
{
    presetOldLayout();
    EmulatorControl::clearJournal();
    TRegParams p = sampleParams();
    p.CashierINN = QStringLiteral("500100732259");
    // Setting CashierINN makes the 1203 tag be sent after the begin, so the forced FNSendTag
    // failure hits while the report is open.
    EmulatorControl::forceResult(Method::FNSendTag, 115);
    EXPECT_TRUE(errorOf([&] { RegisterKKT(p); }).startsWith(QStringLiteral("Ошибка 115, ")));
    const QStringList c = calls();
    ASSERT_FALSE(c.isEmpty());
    EXPECT_EQ(c.last(), QStringLiteral("FNCancelDocument"));
    EXPECT_EQ(callCount(Method::FNBuildRegistrationReport), 0);
    EmulatorControl::withDevice(
        [](emu::EmulatedDevice& dev) { EXPECT_EQ(dev.state<emu::FiscalStatusState>().currentDocument, 0); });

    EmulatorControl::clearJournal();
    // A failure in the build step also ends with a cancel, using the same parameters.
    EmulatorControl::forceResult(Method::FNBuildRegistrationReport, 114);
    EXPECT_THROW(RegisterKKT(p), UserError);
    EXPECT_EQ(calls().last(), QStringLiteral("FNCancelDocument"));
}

// A printer still printing refuses the cancel of the begun document (80): the cancel waits it out
// as the report's commands do; a cancel still refused at the end of the wait is said with the
// failure, and the document stays open.
TEST_F(RegisterKktTest, TheCancelAfterAFailureWaitsForTheBusyPrinter)
{
    struct Case {
        const char* name;
        int busyAnswers; // -1: the printer never frees
    };
    for (const Case c : {Case{"freed during the wait", 3}, Case{"never freed", -1}}) {
        SCOPED_TRACE(c.name);
        presetOldLayout();
        EmulatorControl::clearJournal();
        int cancels = 0;
        EmulatorControl::script(Method::FNCancelDocument, [&cancels, c](emu::CallContext& ctx) {
            ++cancels;
            return c.busyAnswers < 0 || cancels <= c.busyAnswers ? int32_t(80) : ctx.runDefault();
        });
        EmulatorControl::forceResult(Method::FNBuildRegistrationReport, 114);
        const QString error = errorOf([&] { RegisterKKT(sampleParams()); });
        // The forced build failure is the first part of the error text in both cases.
        const QString failure = QStringLiteral("Ошибка 114, ") + emu::codes::describe(114);
        int currentDocument = -1;
        EmulatorControl::withDevice([&](emu::EmulatedDevice& dev) {
            currentDocument = dev.state<emu::FiscalStatusState>().currentDocument;
        });
        if (c.busyAnswers >= 0) {
            // Three busy answers followed by one real cancel make 4 calls. The error then holds
            // only the build failure, and no document stays open.
            EXPECT_EQ(cancels, c.busyAnswers + 1);
            EXPECT_EQ(error, failure);
            EXPECT_EQ(currentDocument, 0);
        } else {
            // A cancel that is never freed is tried many times within its wait. The message then
            // adds the 80 description and the steps to cancel by hand, and the document stays
            // open.
            EXPECT_GT(cancels, 100) << "the wait lasts its 30 s";
            EXPECT_EQ(error, failure + QStringLiteral("\nДокумент в ФН остался открытым: ошибка 80, ") +
                                 emu::codes::describe(80) +
                                 QStringLiteral(". Когда принтер освободится, отмените его кнопкой «Отменить "
                                                "документ в ФН» на странице «Состояние ФН» программы «Тест "
                                                "драйвера кассовой техники», затем повторите шаг"));
            EXPECT_NE(currentDocument, 0);
        }
        // Removing the script restores the default cancel for the next case and the tests that
        // follow.
        EmulatorControl::script(Method::FNCancelDocument, nullptr);
    }
}

TEST_F(RegisterKktTest, FailureBeforeTheBeginCancelsNothing)
{
    presetOldLayout();
    EmulatorControl::clearJournal();
    // A table write fails before any report is begun, so nothing is cancelled.
    EmulatorControl::forceResult(Method::WriteTable, 114);
    EXPECT_THROW(RegisterKKT(sampleParams()), UserError);
    EXPECT_EQ(callCount(Method::FNBeginRegistrationReport), 0);
    EXPECT_EQ(callCount(Method::FNCancelDocument), 0);
}

} // namespace
