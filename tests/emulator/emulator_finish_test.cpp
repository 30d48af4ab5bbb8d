// Every call ends in one place that sets the five result properties; nothing else changes them.
#include "driver/kelvane.h"
#include "platform/emulator/emulator_codes.h"
#include "platform/emulator/emulator_control.h"
#include "platform/emulator/properties_dialog.h"

#include <gtest/gtest.h>

#include <functional>

using emu::EmulatorControl;
using kelvane::Kelvane;
using kelvane::Method;
namespace codes = emu::codes;

namespace {

// Each test gets its own emulator scope and a fresh driver. `scope` is declared before `k`, so it
// is constructed first and destroyed last, and the driver never outlives the emulator it talks to.
class EmulatorFinish : public ::testing::Test {
protected:
    emu::EmulatorScope scope;
    Kelvane k;

    // A snapshot of the five result properties. The defaulted `==` compares every field
    // memberwise, so one `EXPECT_EQ` shows that none of the five moved.
    struct Result {
        int32_t code;
        QString description, input, output;
        int32_t operatorNumber;
        bool operator==(const Result&) const = default;
    };
    // Reads only through the getters. Test PropertyAccessNeverChangesTheResult relies on these
    // reads themselves leaving the result untouched.
    Result result()
    {
        return {k.ResultCode(), k.ResultCodeDescription(), k.ECRInput(), k.ECROutput(), k.OperatorNumber()};
    }
};

// Only the start of the reply is pinned, as a prefix. The reply's remaining status bytes are not
// fixed by the test.
TEST_F(EmulatorFinish, ShortStatusShowsPlausibleFrames)
{
    ASSERT_EQ(k.GetShortECRStatus(), 0);
    EXPECT_EQ(k.ResultCodeDescription(), QStringLiteral("Ошибок нет"));
    // STX, length, command 10h, password 30 as four bytes, LRC.
    EXPECT_EQ(k.ECRInput(), QStringLiteral("02 05 10 1E 00 00 00 0B"));
    EXPECT_TRUE(k.ECROutput().startsWith(QStringLiteral("02 0F 10 00 1E"))) << k.ECROutput().toStdString();
    // The operator number is 30, the same value as the password the request carried (1E hex = 30).
    EXPECT_EQ(k.OperatorNumber(), 30);
}

// Forcing Beep to fail with 115 gives a snapshot with a non-zero code. A later property access
// that reset the result would then show up as a difference.
TEST_F(EmulatorFinish, PropertyAccessNeverChangesTheResult)
{
    EmulatorControl::forceResult(Method::Beep, 115);
    ASSERT_EQ(k.Beep(), 115);
    const Result before = result();
    // Reads and writes of all kinds, including inputs of the failed call and the link settings.
    k.setPassword(1);
    k.setStringForPrinting(QStringLiteral("x"));
    k.setComNumber(2);
    k.setConnected(false);
    (void)k.ECRMode();
    (void)k.Connected();
    (void)k.DriverVersion();
    EXPECT_EQ(result(), before);
}

// The status query is repeated after its setting changes. The result must follow the latest call,
// not keep the earlier one.
TEST_F(EmulatorFinish, EachCallReplacesTheResultOfThePreviousOne)
{
    ASSERT_EQ(k.GetECRStatus(), 0);
    const Result ok = result();
    // With baud rate 0 and the link dropped, the query fails with kNoConnection. The request frame
    // still matches the earlier one because it was sent, while the reply and operator are cleared.
    k.setBaudRate(0);
    k.setConnected(false);
    EXPECT_EQ(k.GetECRStatus(), codes::kNoConnection);
    EXPECT_EQ(k.ResultCodeDescription(), QStringLiteral("Нет связи"));
    EXPECT_EQ(k.ECRInput(), ok.input) << "the command went out";
    EXPECT_TRUE(k.ECROutput().isEmpty()) << "nothing came back";
    EXPECT_EQ(k.OperatorNumber(), 0);
    // Baud rate 6 alone brings the next query back to success, although Connected was just set
    // false. Its result replaces the failure: code 0 and operator 30 again.
    k.setBaudRate(6);
    EXPECT_EQ(k.GetECRStatus(), 0);
    EXPECT_EQ(k.ResultCode(), 0);
    EXPECT_EQ(k.OperatorNumber(), 30);
}

TEST_F(EmulatorFinish, DriverSideMethodKeepsTheBytesOfTheLastExchange)
{
    ASSERT_EQ(k.GetECRStatus(), 0);
    const QString in = k.ECRInput(), out = k.ECROutput();
    const int32_t op = k.OperatorNumber();
    // The baseline must be non-empty. Otherwise comparing empty frames before and after would pass
    // trivially.
    ASSERT_FALSE(in.isEmpty());
    ASSERT_NE(op, 0);
    // Reading a model parameter is answered inside the driver. The frames and operator must stay
    // those of the preceding status query.
    k.setModelParamNumber(71);
    ASSERT_EQ(k.ReadModelParamValue(), 0); // answered by the driver, nothing sent
    EXPECT_EQ(k.ECRInput(), in);
    EXPECT_EQ(k.ECROutput(), out);
    EXPECT_EQ(k.OperatorNumber(), op);
}

// Whether a call's frames are its own, as the binding counts it (ExchangedCalls): a command that
// went out, refused or not; never a method of the component's own, nor one not modelled.
TEST_F(EmulatorFinish, OnlyACommandThatWentOutCountsAsAnExchange)
{
    // One row per kind of call. `exchanged` says whether ExchangedCalls should rise by exactly
    // one.
    struct Case {
        const char* name;
        std::function<int32_t()> call;
        int32_t code;
        bool exchanged;
    };
    const Case cases[] = {
        {"a status query", [this] { return k.GetShortECRStatus(); }, 0, true},
        {"a command the register refuses",
         [this] {
             // The forced result is set inside the lambda, right before Beep. Earlier rows
             // therefore cannot consume it.
             EmulatorControl::forceResult(Method::Beep, 115);
             return k.Beep();
         },
         115, true},
        {"a model parameter read",
         [this] {
             k.setModelParamNumber(71);
             return k.ReadModelParamValue();
         },
         0, false},
        {"an error's description",
         [this] {
             k.setErrorCode(1);
             return k.ReadErrorDescription();
         },
         0, false},
        {"a method not modelled", [this] { return k.DozeOilCheck(); }, codes::kNotSupported, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The counter is global, so only its difference is checked. For example, if `before` is N,
        // a refused Beep must leave it at N+1, and a driver-answered read must leave it at N.
        const uint64_t before = kelvane::ExchangedCalls();
        EXPECT_EQ(c.call(), c.code);
        EXPECT_EQ(kelvane::ExchangedCalls() - before, c.exchanged ? 1u : 0u);
    }
}

TEST_F(EmulatorFinish, UnmodelledMethodAnswersNotSupported)
{
    // A successful query first fills all five properties. The unmodelled calls must then clear the
    // frames and the operator, not merely leave them.
    ASSERT_EQ(k.GetECRStatus(), 0);
    for (Method m :
         {Method::DozeOilCheck, Method::EKLZDepartmentReportInDatesRange, Method::EKLZJournalOnSessionNumber}) {
        EXPECT_EQ(k.backend().call(m), codes::kNotSupported) << kelvane::info(m).name;
        EXPECT_EQ(k.ResultCode(), codes::kNotSupported);
        EXPECT_EQ(k.ResultCodeDescription(), QStringLiteral("Метод не поддерживается"));
        EXPECT_TRUE(k.ECRInput().isEmpty());
        EXPECT_TRUE(k.ECROutput().isEmpty());
        EXPECT_EQ(k.OperatorNumber(), 0);
    }
    // The argument methods end in the same place.
    k.SetFieldSize(5);
    // SetFieldSize takes an argument but sets the same not-supported result.
    EXPECT_EQ(k.ResultCode(), codes::kNotSupported);
}

// Each emulator code must differ from every value in the inner list and must have a non-empty
// description.
TEST_F(EmulatorFinish, EmulatorCodesAvoidTheCodesThePagesInterpret)
{
    for (int32_t c : {codes::kNoConnection, codes::kPortUnavailable, codes::kBadParameter, codes::kNotSupported,
                      codes::kPortLocked, codes::kWrongPassword, codes::kNoReceiptPaper, codes::kNoJournalPaper,
                      codes::kNoStation, codes::kNotInThisMode, codes::kInvalidValue}) {
        for (int32_t reserved : {0, 8, 51, 75, 80, 93})
            EXPECT_NE(c, reserved);
        EXPECT_FALSE(codes::describe(c).isEmpty());
    }
}

// A wrong password is refused by the register itself. A reply therefore comes back (output
// non-empty), but no operator is reported.
TEST_F(EmulatorFinish, WrongPasswordIsTheRegistersAnswer)
{
    k.setPassword(12345);
    EXPECT_EQ(k.GetECRStatus(), codes::kWrongPassword);
    EXPECT_EQ(k.ResultCodeDescription(), QStringLiteral("Неверный пароль"));
    EXPECT_FALSE(k.ECROutput().isEmpty());
    EXPECT_EQ(k.OperatorNumber(), 0);
    // Password 3 yields operator 3, so the operator number follows the password used.
    k.setPassword(3);
    ASSERT_EQ(k.GetECRStatus(), 0);
    EXPECT_EQ(k.OperatorNumber(), 3);
    // Device metrics carry no password.
    k.setPassword(12345);
    EXPECT_EQ(k.GetDeviceMetrics(), 0);
}

// Name lookups are case-insensitive ("getecrstatus"). DozeOilCheck is known but unsupported, and
// ResultCode is a property, not a method.
TEST_F(EmulatorFinish, SupportQueriesAnswerFromTheTables)
{
    struct Case {
        const char* name;
        bool method, property;
    };
    const Case cases[] = {
        {"GetECRStatus", true, false}, {"getecrstatus", true, false}, {"DozeOilCheck", false, false},
        {"ResultCode", false, true},   {"NoSuchThing", false, false}, {"MethodSupported", true, false},
    };
    // The same name goes to both queries, so each row checks the method table and the property
    // table at once.
    for (const Case& c : cases) {
        k.setMethodName(QLatin1String(c.name));
        k.setPropertyName(QLatin1String(c.name));
        EXPECT_EQ(k.MethodSupported(), c.method) << c.name;
        EXPECT_EQ(k.PropertySupported(), c.property) << c.name;
        // A support query does not disturb the result code, even for an unknown name.
        EXPECT_EQ(k.ResultCode(), 0);
    }
    EXPECT_EQ(k.GetPortNames(), QStringLiteral("COM1,COM2,COM3"));
}

} // namespace

namespace {

// Every method of the interface, called once on a fresh register with default properties:
// none throws, each ends in finish(), and "not supported" comes exactly from the unmodelled ones.
TEST(EmulatorAllMethods, EveryMethodAnswersAndSupportMatchesTheTable)
{
    emu::EmulatorScope scope;
    // Methods that would ask the user answer "cancel" here instead of opening a modal window.
    emu::setPropertiesRunner([](emu::ConnectionSettings&) { return false; });
    // The destructor clears the runner on any exit from the test body, so later tests do not
    // inherit it.
    struct RestoreRunner {
        ~RestoreRunner() { emu::setPropertiesRunner({}); }
    } restore;
    // `probe` answers only the support queries. Each method then runs on its own `k` with default
    // properties.
    Kelvane probe;
    int modelled = 0;
    for (int i = 0; i < kelvane::kMethodCount; ++i) {
        // Every index 0 to kMethodCount-1 is taken as a Method.
        const Method m = Method(i);
        const kelvane::MethodInfo& mi = kelvane::info(m);
        SCOPED_TRACE(mi.name);
        probe.setMethodName(QLatin1String(mi.name));
        const bool supported = probe.MethodSupported();
        modelled += supported ? 1 : 0;

        Kelvane k;
        kelvane::KelvaneBackend& b = k.backend();
        // Argument methods get a fixed `true` or 1. Returned values are discarded, and only "no
        // throw" and the resulting code are checked.
        switch (mi.kind) {
        case kelvane::MethodKind::Result: EXPECT_NO_THROW(b.call(m)); break;
        case kelvane::MethodKind::ArgBool: EXPECT_NO_THROW(b.callArg(m, true)); break;
        case kelvane::MethodKind::ArgInt: EXPECT_NO_THROW(b.callArg(m, int32_t(1))); break;
        case kelvane::MethodKind::RetBool: EXPECT_NO_THROW(b.callBool(m)); break;
        case kelvane::MethodKind::RetString: EXPECT_NO_THROW(b.callString(m)); break;
        }
        // The equivalence holds both ways. An unsupported method must answer kNotSupported, and a
        // supported one must not.
        EXPECT_EQ(k.ResultCode() == codes::kNotSupported, !supported);
        EXPECT_FALSE(k.ResultCodeDescription().isEmpty());
    }
    EXPECT_GE(modelled, 19); // the core's own areas at least
    // The journal must hold two entries per method: the probe's support query and the call itself.
    // With 100 methods that would be 200.
    EXPECT_EQ(EmulatorControl::journal().size(), size_t(2 * kelvane::kMethodCount));
}

} // namespace
