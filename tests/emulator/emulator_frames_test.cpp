// The frames the emulated component shows tell the truth: each method that reaches the register
// sends its own command (a shared one only where the method table says why) with its own data,
// and secrets go out masked at their true length.
#include "driver/kelvane.h"
#include "platform/emulator/emulator_control.h"
#include "platform/emulator/method_table.h"

#include <gtest/gtest.h>

#include <map>
#include <vector>

using emu::EmulatorControl;
using kelvane::Kelvane;
using kelvane::Method;

namespace {

TEST(EmulatorFrames, NoTwoMethodsShareACommandUnlessTheTableSaysWhy)
{
    const emu::MethodTable& table = emu::methodTable();
    std::map<uint16_t, std::vector<Method>> byCommand;
    for (size_t i = 0; i < kelvane::kMethodCount; ++i) {
        const auto m = Method(i);
        if (table.supported(m) && table[m].command != 0)
            byCommand[table[m].command].push_back(m);
    }
    for (const auto& [command, methods] : byCommand) {
        if (methods.size() < 2)
            continue;
        // One method owns the command; every other one says why it sends it too.
        int unexplained = 0;
        QStringList names;
        for (Method m : methods) {
            names << QString::fromLatin1(kelvane::info(m).name);
            unexplained += table[m].options.sharedCommand ? 0 : 1;
        }
        EXPECT_LE(unexplained, 1) << "command " << std::hex << command << ": " << names.join(", ").toStdString();
    }
}

class EmulatorFramesCall : public ::testing::Test {
protected:
    emu::EmulatorScope scope;
    Kelvane k;
};

// The decimal point and a table's structure for table 1: two commands, two frames.
TEST_F(EmulatorFramesCall, DecimalPointIsNoTableQuestion)
{
    k.setTableNumber(1);
    ASSERT_EQ(k.GetTableStruct(), 0);
    const QString table = k.ECRInput();
    k.setPointPosition(true);
    ASSERT_EQ(k.SetPointPosition(), 0);
    EXPECT_NE(k.ECRInput(), table);
    EXPECT_NE(k.ECRInput().mid(6, 2), table.mid(6, 2)); // the command byte
}

TEST_F(EmulatorFramesCall, ServicePasswordsAreSentMaskedAtTheirLength)
{
    k.setSCPassword(0);
    k.setNewSCPassword(12345678);
    ASSERT_EQ(k.SetSCPassword(), 0);
    // STX, 13 bytes: command 0Ch, the operator's password 30, both passwords (4 + 4), the check byte.
    EXPECT_EQ(k.ECRInput(), QStringLiteral("02 0D 0C 1E 00 00 00 ** ** ** ** ** ** ** ** **"));
    EXPECT_FALSE(k.ECROutput().contains(QLatin1Char('*')));
    // Refused with a wrong current password: the same frame.
    k.setSCPassword(1);
    EXPECT_NE(k.SetSCPassword(), 0);
    EXPECT_EQ(k.ECRInput(), QStringLiteral("02 0D 0C 1E 00 00 00 ** ** ** ** ** ** ** ** **"));
}

TEST_F(EmulatorFramesCall, AuthorisationKeysAreSentMaskedAtTheirLength)
{
    const QString key = QStringLiteral("00112233445566778899AABBCCDDEEFF");
    const QString masked = QStringLiteral("** ").repeated(16).trimmed();
    for (const auto& [name, write] : std::vector<std::pair<const char*, int32_t (Kelvane::*)()>>{
             {"write", &Kelvane::WriteAuthKey}, {"rewrite", &Kelvane::RewriteAuthKey}}) {
        SCOPED_TRACE(name);
        k.setAuthKey(key);
        ASSERT_EQ((k.*write)(), 0);
        const QString input = k.ECRInput();
        // STX, length 2 + 4 + 16 = 22, command FE 91/92, the password, the masked key, the check byte.
        EXPECT_TRUE(input.startsWith(QStringLiteral("02 16 FE 9"))) << input.toStdString();
        EXPECT_TRUE(input.endsWith(QStringLiteral("1E 00 00 00 ") + masked + QStringLiteral(" **")))
            << input.toStdString();
        EXPECT_FALSE(input.contains(QStringLiteral("AA BB"))) << input.toStdString();
    }
}

// The register's service password shows masked: as the password of a service table's write and
// as the data of the raw commands FE E1 and FE E2; the operator's password stays clear.
TEST_F(EmulatorFramesCall, TheServicePasswordIsSentMaskedAtItsLength)
{
    const QString masked = QStringLiteral("** ** ** **");
    k.setTableNumber(10);
    k.setRowNumber(1);
    k.setFieldNumber(7);
    k.setValueOfFieldInteger(1);
    k.setPassword(0x0D0C0B0A);
    ASSERT_EQ(k.WriteTable(), 0);
    // STX, the length, command 1Eh, the service password, table, row, field, value, check byte.
    EXPECT_TRUE(k.ECRInput().startsWith(QStringLiteral("02 0A 1E ") + masked + QStringLiteral(" 0A 01 00 07 ")))
        << k.ECRInput().toStdString();
    EXPECT_TRUE(k.ECRInput().endsWith(QStringLiteral(" **"))) << "the check byte would give it away";

    k.setPassword(30);
    ASSERT_EQ(k.GetECRStatus(), 0);
    EXPECT_TRUE(k.ECRInput().startsWith(QStringLiteral("02 05 11 1E 00 00 00"))) << k.ECRInput().toStdString();

    for (const QString& bytes : {QStringLiteral("FE E2 0A 0B 0C 0D"), QStringLiteral("FE E1 0A 0B 0C 0D")}) {
        SCOPED_TRACE(bytes.toStdString());
        k.setBinaryConversion(1);
        k.setTransferBytes(bytes);
        ASSERT_EQ(k.ExchangeBytes(), 0);
        EXPECT_EQ(k.ECRInput(),
                  QStringLiteral("02 06 ") + bytes.left(5) + QLatin1Char(' ') + masked + QStringLiteral(" **"));
    }
}

TEST_F(EmulatorFramesCall, ReportsCarryTheirDataAlsoWhenRefused)
{
    k.setINN(QStringLiteral("7701234567"));
    k.setKKTRegistrationNumber(QStringLiteral("0000000001012345"));
    k.setTaxType(1);
    k.setWorkMode(0);
    // No registration report begun: the storage refuses, the frame shows what was sent.
    EXPECT_NE(k.FNBuildRegistrationReport(), 0);
    const QString input = k.ECRInput();
    // STX, 2 + 4 + 12 + 20 + 2 = 40 bytes, command FF 05.
    EXPECT_TRUE(input.startsWith(QStringLiteral("02 28 FF 05 1E 00 00 00 37 37 30 31"))) << input.toStdString();
    k.setRegistrationReasonCode(4);
    EXPECT_NE(k.FNBuildReregistrationReport(), 0);
    EXPECT_TRUE(k.ECRInput().startsWith(QStringLiteral("02 29 FF 35"))) << k.ECRInput().toStdString();
    EXPECT_EQ(k.ECRInput().section(QLatin1Char(' '), -2, -2), QStringLiteral("04")); // the reason before the check byte
}

} // namespace
