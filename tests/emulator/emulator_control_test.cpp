// The test control: forced codes, scripts, injected failures, journal, paper, presets, profile.
#include "driver/kelvane.h"
#include "platform/emulator/emulator_codes.h"
#include "platform/emulator/emulator_control.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using emu::EmulatorControl;
using kelvane::DriverVariant;
using kelvane::Kelvane;
using kelvane::Method;
using kelvane::Prop;
namespace codes = emu::codes;

namespace {

// Each test of this fixture runs with an emu::EmulatorScope member that is built before the test
// body and destroyed after it. The EmulatorProfile tests further down create their own scope
// instead.
class EmulatorControlTest : public ::testing::Test {
protected:
    emu::EmulatorScope scope;
};

TEST_F(EmulatorControlTest, ForcedCodesAreAQueuePerMethod)
{
    Kelvane k;
    // Each method keeps its own queue of forced codes, used up one per call in order. Here
    // PrintStringWithFont answers 80, then 75, then 0, and only the fourth call reaches the
    // modelled handler.
    EmulatorControl::forceResults(Method::PrintStringWithFont, {80, 75, 0});
    // The third argument is how many calls get the code: Beep answers 115 twice, then falls back
    // to its handler's 0.
    EmulatorControl::forceResult(Method::Beep, 115, 2);
    EmulatorControl::forceResult(Method::GetECRStatus, 115, 0); // no code at all
    EmulatorControl::forceResults(Method::GetECRStatus, {});
    EXPECT_EQ(k.GetECRStatus(), 0);
    k.setStringForPrinting(QStringLiteral("line"));
    EXPECT_EQ(k.PrintStringWithFont(), 80);
    EXPECT_EQ(k.ResultCodeDescription(), codes::describe(80));
    EXPECT_EQ(k.Beep(), 115);
    EXPECT_EQ(k.PrintStringWithFont(), 75);
    EXPECT_EQ(k.PrintStringWithFont(), 0); // forced 0: answered without printing
    EXPECT_EQ(k.PrintStringWithFont(), 0); // queue empty: the modelled handler prints
    EXPECT_EQ(k.Beep(), 115);
    EXPECT_EQ(k.Beep(), 0);
    // A single paper line shows that the forced answers 80, 75 and 0 never ran the handler; only
    // the call after the queue emptied printed.
    EXPECT_EQ(EmulatorControl::paperLines(), QStringList{"line"});
}

TEST_F(EmulatorControlTest, ScriptsAnswerInPlaceOfTheHandlerAndCanFallBack)
{
    Kelvane k;
    EmulatorControl::script(Method::GetECRStatus, [](emu::CallContext& ctx) {
        // runDefault runs the modelled handler first, so its property values, such as
        // SerialNumber, are set before the script overwrites ECRMode and its description. The
        // script's return value becomes the call's result.
        const int32_t r = ctx.runDefault();
        ctx.setInt(Prop::ECRMode, 5);
        ctx.setString(Prop::ECRModeDescription, QStringLiteral("scripted"));
        return r;
    });
    EmulatorControl::script(Method::DozeOilCheck, [](emu::CallContext& ctx) {
        ctx.setInt(Prop::LDNumber, 7);
        // ctx.fail gives the code and the description that ResultCodeDescription reads; the
        // LDNumber write made before it still shows.
        return ctx.fail(115, QStringLiteral("своя ошибка"));
    });
    ASSERT_EQ(k.GetECRStatus(), 0);
    EXPECT_EQ(k.ECRMode(), 5);
    EXPECT_EQ(k.ECRModeDescription(), QStringLiteral("scripted"));
    EXPECT_EQ(k.SerialNumber(), EmulatorControl::profile().serialNumber); // the default part ran
    EXPECT_EQ(k.DozeOilCheck(), 115);
    EXPECT_EQ(k.LDNumber(), 7);
    EXPECT_EQ(k.ResultCodeDescription(), QStringLiteral("своя ошибка"));

    // With the script gone the modelled handler answers again, and for DozeOilCheck that is
    // kNotSupported.
    EmulatorControl::clearScript(Method::DozeOilCheck);
    EXPECT_EQ(k.DozeOilCheck(), codes::kNotSupported);
}

TEST_F(EmulatorControlTest, CreationFailureHitsOnlyTheNextCreation)
{
    // The pending failure makes the next Kelvane constructor throw DriverCreationError carrying
    // this text, and is then used up.
    EmulatorControl::failNextCreation(QStringLiteral("Класс не зарегистрирован"));
    try {
        Kelvane k;
        FAIL() << "creation should fail";
    } catch (const kelvane::DriverCreationError& e) {
        EXPECT_EQ(e.text(), QStringLiteral("Класс не зарегистрирован"));
    }
    EXPECT_NO_THROW(Kelvane{});
}

TEST_F(EmulatorControlTest, ComFailureIsAnExceptionDeviceFailureIsACode)
{
    Kelvane k;
    // failNextCall turns one call into a thrown DriverComError instead of a returned code; the
    // call after it runs normally and reads mode 4 of a fresh register.
    EmulatorControl::failNextCall(Method::GetECRStatus);
    EXPECT_THROW(k.GetECRStatus(), kelvane::DriverComError);
    EXPECT_EQ(k.GetECRStatus(), 0) << "only the next call fails";

    EmulatorControl::failNextAccess(Prop::ECRMode);
    EXPECT_THROW(k.ECRMode(), kelvane::DriverComError);
    EXPECT_EQ(k.ECRMode(), 4);

    EmulatorControl::failNextAccess();
    EXPECT_THROW(k.setPassword(1), kelvane::DriverComError);
    EXPECT_NO_THROW(k.setPassword(1));

    // A forced code is a device answer: it returns without throwing and is kept as ResultCode,
    // unlike the COM failures above.
    EmulatorControl::forceResult(Method::GetECRStatus, 115);
    EXPECT_NO_THROW(EXPECT_EQ(k.GetECRStatus(), 115));
    EXPECT_EQ(k.ResultCode(), 115);
}

TEST_F(EmulatorControlTest, EveryMethodAtOnceAnswersTheForcedCodeOrFails)
{
    Kelvane k;
    EmulatorControl::forceResult(Method::Beep, 80);
    // forceAll covers every method, but per-method queues are taken first, so Beep gives its own
    // 80 once before -6.
    EmulatorControl::forceAll(-6);
    EXPECT_EQ(k.Beep(), 80) << "a method's own forced code comes first";
    EXPECT_EQ(k.Beep(), -6);
    EXPECT_EQ(k.GetECRStatus(), -6);
    EXPECT_EQ(k.ResultCodeDescription(), codes::describe(-6));
    k.setStringForPrinting(QStringLiteral("line"));
    EXPECT_EQ(k.PrintString(), -6);
    EXPECT_TRUE(EmulatorControl::paperLines().isEmpty()) << "no handler ran";
    EmulatorControl::clearForceAll();
    EXPECT_EQ(k.GetECRStatus(), 0);

    // failAll stays on until failAll(false) and covers calls, property reads and property writes
    // alike.
    EmulatorControl::failAll();
    EXPECT_THROW(k.Beep(), kelvane::DriverComError);
    EXPECT_THROW(k.ResultCode(), kelvane::DriverComError);
    EXPECT_THROW(k.setPassword(1), kelvane::DriverComError);
    EXPECT_THROW(k.Beep(), kelvane::DriverComError) << "every access, not only the next";
    EmulatorControl::failAll(false);
    EXPECT_EQ(k.Beep(), 0);

    EmulatorControl::forceAll(93);
    EmulatorControl::failAll();
    // reset drops both forceAll and failAll, so a new instance gets the handler's 0.
    EmulatorControl::reset();
    Kelvane fresh;
    EXPECT_EQ(fresh.GetECRStatus(), 0) << "a reset ends both";
}

TEST_F(EmulatorControlTest, JournalKeepsEachCallWithTheWritesBeforeIt)
{
    // Two instances show that pending writes are kept per instance: b's FontType, written between
    // a's writes, goes with b's Beep.
    Kelvane a, b;
    a.setStringForPrinting(QStringLiteral("one"));
    b.setFontType(2);
    a.setPassword(30);
    a.setStringForPrinting(QStringLiteral("two"));
    ASSERT_EQ(a.PrintString(), 0);
    ASSERT_EQ(b.Beep(), 0);
    ASSERT_EQ(a.Beep(), 0);
    a.SetIsString(true);

    // The journal holds only method calls. Property writes are attached to the next call on the
    // same instance, in order and with repeats, while written(Prop) gives the latest value, here
    // "two".
    const auto j = EmulatorControl::journal();
    ASSERT_EQ(j.size(), 4u);
    EXPECT_EQ(EmulatorControl::calledMethods(), (QStringList{"PrintString", "Beep", "Beep", "SetIsString"}));
    EXPECT_EQ(j[0].instance, j[2].instance);
    EXPECT_NE(j[0].instance, j[1].instance);
    EXPECT_EQ(j[0].writtenNames(), (QStringList{"StringForPrinting", "Password", "StringForPrinting"}));
    EXPECT_EQ(j[0].written(Prop::StringForPrinting), DriverVariant(QStringLiteral("two")));
    EXPECT_EQ(j[1].writtenNames(), QStringList{"FontType"});
    EXPECT_TRUE(j[2].writes.empty()) << "writes belong to the call that follows them";
    EXPECT_EQ(j[3].argument, DriverVariant(true));
    // SetIsString is journalled with its argument and the kNotSupported it answered, so
    // unsupported methods still leave an entry.
    EXPECT_EQ(j[3].result, codes::kNotSupported);

    EmulatorControl::clearJournal();
    EXPECT_TRUE(EmulatorControl::journal().empty());
}

TEST_F(EmulatorControlTest, PaperKeepsLinesFeedsAndCutsInOrder)
{
    Kelvane k;
    k.setStringForPrinting(QStringLiteral("Итого"));
    ASSERT_EQ(k.PrintString(), 0);
    k.setStringQuantity(2);
    // FeedDocument with StringQuantity 2 leaves two Feed entries; PrintWideString then prints the
    // current StringForPrinting again with font 2, and paperLines lists only the two Text entries.
    ASSERT_EQ(k.FeedDocument(), 0);
    ASSERT_EQ(k.PrintWideString(), 0);
    ASSERT_EQ(k.CutCheck(), 0);
    const auto paper = EmulatorControl::paper();
    ASSERT_EQ(paper.size(), 5u);
    using K = emu::PaperLine::Kind;
    EXPECT_EQ(paper[0].kind, K::Text);
    EXPECT_EQ(paper[1].kind, K::Feed);
    EXPECT_EQ(paper[2].kind, K::Feed);
    EXPECT_EQ(paper[3].font, 2);
    EXPECT_EQ(paper[4].kind, K::Cut);
    EXPECT_EQ(EmulatorControl::paperLines(), (QStringList{"Итого", "Итого"}));
    EmulatorControl::clearPaper();
    EXPECT_TRUE(EmulatorControl::paper().empty());
}

TEST_F(EmulatorControlTest, PresetsReachTheRegister)
{
    // Presets are stored in the device before any instance exists: model parameters by number,
    // table values by the triple of their first three arguments.
    EmulatorControl::presetModelParam(71, true);
    EmulatorControl::presetTableValue(1, 1, 2, int32_t(5));
    EmulatorControl::withDevice([](emu::EmulatedDevice& d) {
        EXPECT_EQ(d.modelParams.at(71), DriverVariant(true));
        EXPECT_EQ(d.tablePresets.at({1, 1, 2}), DriverVariant(int32_t(5)));
    });
}

// An empty type used only as a key for EmulatedDevice::state<T>(), to show that reset drops
// per-type state too; n starts at 0.
struct AreaCounter {
    int n = 0;
};

TEST_F(EmulatorControlTest, ResetGivesAFreshRegister)
{
    // Dirty every kind of state reset must clear: the device's flags and typed state, a forced
    // code, a script, a preset, a pending call failure, the journal and the paper.
    EmulatorControl::withDevice([](emu::EmulatedDevice& d) {
        d.sessionOpen = true;
        d.state<AreaCounter>().n = 5;
    });
    EmulatorControl::forceResult(Method::Beep, 115);
    EmulatorControl::script(Method::DozeOilCheck, [](emu::CallContext&) { return 0; });
    EmulatorControl::presetModelParam(1, int32_t(1));
    EmulatorControl::failNextCall(Method::Connect);
    Kelvane k;
    k.setStringForPrinting(QStringLiteral("x"));
    ASSERT_EQ(k.PrintString(), 0);

    EmulatorControl::reset();
    EXPECT_TRUE(EmulatorControl::journal().empty());
    EXPECT_TRUE(EmulatorControl::paper().empty());
    EXPECT_EQ(k.Beep(), 0);
    EXPECT_EQ(k.DozeOilCheck(), codes::kNotSupported);
    // The failNextCall on Connect was never used up, so this shows reset drops pending failures as
    // well.
    EXPECT_NO_THROW(k.Connect());
    EmulatorControl::withDevice([](emu::EmulatedDevice& d) {
        EXPECT_FALSE(d.sessionOpen);
        EXPECT_TRUE(d.modelParams.empty());
        EXPECT_EQ(d.state<AreaCounter>().n, 0);
    });
}

TEST_F(EmulatorControlTest, LatencyDelaysWithoutChangingAnswers)
{
    EmulatorControl::setLatency(std::chrono::microseconds(100));
    Kelvane k;
    EXPECT_EQ(k.Beep(), 0);
}

TEST(EmulatorProfile, IniOverridesSingleValuesAndKeepsTheRest)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("profile.ini"));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // SoftDate cannot be parsed, BaudIndex 12 is out of range and TCPPort is not a number, so each
    // keeps its default while the other keys override theirs. PortNames is split on commas with
    // the spaces trimmed.
    f.write("[Register]\nModelId=254\nModelName=\xD0\xA2\xD0\xB5\xD1\x81\xD1\x82\nSoftDate=not a date\n"
            "[Connection]\nComNumber=4\nBaudIndex=12\nTCPPort=abc\nIPAddress=10.0.0.5\nPortNames=COM4, COM5\n"
            "[FiscalStorage]\nPresent=false\nLifeState=1\n[Driver]\nBuild=594\nMinorVersion=13\n");
    f.close();

    const emu::EmulatorProfile p = emu::EmulatorProfile::fromIni(path);
    const emu::EmulatorProfile d;
    EXPECT_EQ(p.modelId, 254);
    EXPECT_EQ(p.modelName, QStringLiteral("Тест"));
    EXPECT_EQ(p.softDate, d.softDate); // unreadable: default kept
    EXPECT_EQ(p.comNumber, 4);
    EXPECT_EQ(p.baudIndex, d.baudIndex); // out of range: default kept
    EXPECT_EQ(p.tcpPort, d.tcpPort);
    EXPECT_EQ(p.ipAddress, QStringLiteral("10.0.0.5"));
    EXPECT_EQ(p.portNames, (QStringList{"COM4", "COM5"}));
    EXPECT_FALSE(p.fsPresent);
    EXPECT_EQ(p.fsLifeState, 1);
    // Only the minor version and the build come from the file; the other two parts of the text are
    // the profile's defaults.
    EXPECT_EQ(p.driverVersionText(), QStringLiteral("4.13.0.594"));
    EXPECT_EQ(p.serialNumber, d.serialNumber);

    const emu::EmulatorProfile missing = emu::EmulatorProfile::fromIni(dir.filePath(QStringLiteral("none.ini")));
    EXPECT_EQ(missing.modelId, d.modelId);
}

TEST(EmulatorProfile, InstancesStartWithTheProfilesLinkSettings)
{
    emu::EmulatorProfile p;
    p.comNumber = 3;
    p.baudIndex = 2;
    p.tcpPort = 5555;
    p.driverMinor = 13;
    p.driverBuild = 594;
    // The scope takes the profile, so instances made under it start with its COM number, baud
    // index (read back as BaudRate), TCP port and driver version.
    emu::EmulatorScope scope(p);
    Kelvane k;
    EXPECT_EQ(k.ComNumber(), 3);
    EXPECT_EQ(k.BaudRate(), 2);
    EXPECT_EQ(k.TCPPort(), 5555);
    EXPECT_EQ(k.DriverVersion(), QStringLiteral("4.13.0.594"));
    EXPECT_EQ(k.GetECRStatus(), 0);
}

} // namespace
