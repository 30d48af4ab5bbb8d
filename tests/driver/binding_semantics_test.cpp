// The binding's semantics against the emulated component: reads never change the result,
// written values persist, read-only properties refuse writes, component versus device failure.
#include "driver/kelvane.h"
#include "driver/recording_backend.h"
#include "platform/emulator/emulated_kelvane.h"
#include "platform/emulator/emulator_control.h"

#include <gtest/gtest.h>

using namespace kelvane;
using emu::EmulatorControl;

namespace {

// scope is declared before k, so it is built first and destroyed after k.
class BindingSemantics : public ::testing::Test {
protected:
    emu::EmulatorScope scope;
    Kelvane k;
};

// A value of the property's type that differs from the defaults.
DriverVariant sample(Prop p, int salt)
{
    // The value is chosen by property type, and salt makes each value distinct. With salt 3,
    // Integer gives 1003, WordBool gives false, and Currency gives raw 12348.
    switch (info(p).type) {
    case PropType::Integer:
    case PropType::OleEnum: return int32_t(1000 + salt);
    case PropType::WideString: return QStringLiteral("v%1").arg(salt);
    case PropType::WordBool: return salt % 2 == 0;
    case PropType::Currency: return Currency::fromRaw(12345 + salt);
    case PropType::DateTime: return OleDateTime{45000.25 + salt};
    case PropType::Double: return 0.5 + salt;
    case PropType::Variant: return {};
    }
    // This is reached only for a type value outside the listed cases.
    return {};
}

TEST_F(BindingSemantics, ReadingAnyPropertyNeverChangesTheResult)
{
    // Beep is forced to 115, so that later reads can be checked against a nonzero result.
    EmulatorControl::forceResult(Method::Beep, 115);
    ASSERT_EQ(k.Beep(), 115);
    const QString input = k.ECRInput(), output = k.ECROutput(), text = k.ResultCodeDescription();
    const int32_t op = k.OperatorNumber();
    // The generic get reads every property, including the result properties themselves.
    for (int i = 0; i < kPropCount; ++i)
        (void)k.get(Prop(i));
    EXPECT_EQ(k.ResultCode(), 115);
    EXPECT_EQ(k.ResultCodeDescription(), text);
    EXPECT_EQ(k.ECRInput(), input);
    EXPECT_EQ(k.ECROutput(), output);
    EXPECT_EQ(k.OperatorNumber(), op);
}

TEST_F(BindingSemantics, WrittenValuesPersistAcrossCalls)
{
    // Every read-write property but the link switch, whose value is the link itself.
    int salt = 0;
    std::vector<std::pair<Prop, DriverVariant>> written;
    for (int i = 0; i < kPropCount; ++i) {
        const Prop p = Prop(i);
        // Connected is skipped because writing it changes the link itself.
        if (info(p).access == Access::RO || p == Prop::Connected)
            continue;
        written.emplace_back(p, sample(p, ++salt));
        k.set(p, written.back().second);
    }
    // 637 read-write properties minus Connected gives 636.
    EXPECT_EQ(written.size(), 636u);
    // Calls that fail to link, and one that is not modelled, leave the inputs alone.
    (void)k.Beep();
    (void)k.AddLD();
    // Each value must read back exactly as written, even after Beep and AddLD have run.
    for (const auto& [p, v] : written)
        EXPECT_EQ(k.get(p), v) << info(p).name;
}

TEST_F(BindingSemantics, PasswordWrittenOnceIsUsedByLaterCommands)
{
    k.setPassword(5);
    // The command runs under Password 5, and OperatorNumber reports 5 afterwards. Password itself
    // keeps 5 after a second command.
    ASSERT_EQ(k.GetShortECRStatus(), 0);
    EXPECT_EQ(k.OperatorNumber(), 5);
    ASSERT_EQ(k.Beep(), 0);
    EXPECT_EQ(k.OperatorNumber(), 5);
    EXPECT_EQ(k.Password(), 5);
}

TEST_F(BindingSemantics, GenericSetRefusesReadOnlyAndForeignTypes)
{
    int refused = 0;
    for (int i = 0; i < kPropCount; ++i) {
        const Prop p = Prop(i);
        if (info(p).access != Access::RO)
            continue;
        EXPECT_THROW(k.set(p, sample(p, 1)), DriverComError) << info(p).name;
        ++refused;
    }
    // This matches the 208 read-only properties counted in the meta test.
    EXPECT_EQ(refused, 208);
    // A string for an Integer property, or a bool for an OleEnum property, is refused.
    EXPECT_THROW(k.set(Prop::Password, QStringLiteral("30")), DriverComError);
    EXPECT_THROW(k.set(Prop::BinaryConversion, true), DriverComError);
    EXPECT_EQ(k.Password(), 30);
    // The backend itself refuses a read-only write too.
    EXPECT_THROW(k.backend().setInteger(Prop::ResultCode, 0), DriverComError);
    EXPECT_THROW(k.backend().getInteger(Prop::ResultCodeDescription), DriverComError);
}

TEST_F(BindingSemantics, ComponentFailureThrowsDeviceFailureIsACode)
{
    // These failures fire once and throw, instead of returning a code.
    EmulatorControl::failNextCall(Method::GetECRStatus);
    EXPECT_THROW(k.GetECRStatus(), DriverComError);
    EmulatorControl::failNextAccess(Prop::Password);
    EXPECT_THROW(k.setPassword(1), DriverComError);

    // A device failure does not throw. It returns a nonzero code, and ResultCode mirrors that
    // code.
    k.setComNumber(2); // no register there
    int32_t code = 0;
    EXPECT_NO_THROW(code = k.GetECRStatus());
    EXPECT_NE(code, 0);
    EXPECT_EQ(k.ResultCode(), code);

    EmulatorControl::failNextCreation();
    EXPECT_THROW(Kelvane{}, DriverCreationError);
}

TEST_F(BindingSemantics, WithoutAFactoryCreationFails)
{
    // With the factory set to null, constructing a driver throws.
    ScopedKelvaneFactory none(nullptr);
    EXPECT_THROW(Kelvane{}, DriverCreationError);
}

TEST(RecordingBackend, KeepsOrderAndMasksSecrets)
{
    emu::EmulatorScope scope;
    auto rec = std::make_shared<Recording>();
    Kelvane k(std::make_unique<RecordingBackend>(std::make_unique<emu::EmulatedKelvane>(), rec));
    k.setPassword(30);
    k.setStringForPrinting(QStringLiteral("Чек"));
    ASSERT_EQ(k.PrintString(), 0);
    (void)k.ResultCode();
    (void)k.SysAdminPassword();
    k.SetIsString(true);
    EXPECT_TRUE(k.MethodSupported() == false); // MethodName empty

    // Each get, set and call is logged in order. Secret values show as ***, and calls to the seven
    // special methods log their bool result.
    EXPECT_EQ(rec->logLines(), (QStringList{
                                   "set Password = ***",
                                   "set StringForPrinting = Чек",
                                   "call PrintString -> 0",
                                   "get ResultCode = 0",
                                   "get SysAdminPassword = ***",
                                   "call SetIsString -> True",
                                   "call MethodSupported -> False",
                               }));
    // calls() lists only methods, and writes() lists only property sets.
    EXPECT_EQ(rec->calls(), (QStringList{"PrintString", "SetIsString", "MethodSupported"}));
    EXPECT_EQ(rec->writes(), (QStringList{"Password", "StringForPrinting"}));
    // The raw entries keep the values for tests; only the text is masked.
    EXPECT_EQ(rec->entries().front().value, DriverVariant(int32_t(30)));
    for (const QString& line : rec->logLines())
        EXPECT_FALSE(line.contains(QLatin1String("= 30"))) << line.toStdString();
    rec->clear();
    EXPECT_TRUE(rec->entries().empty());
}

} // namespace
