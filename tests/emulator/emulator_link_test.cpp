// The register is reached through the connection settings; instances on the same settings share it.
#include "driver/kelvane.h"
#include "platform/emulator/emulator_codes.h"
#include "platform/emulator/emulator_control.h"

#include <gtest/gtest.h>

using emu::EmulatorControl;
using kelvane::Kelvane;
namespace codes = emu::codes;

namespace {

// Only the emulator scope is shared; each test builds its own instances, so every instance starts
// on the default settings.
class EmulatorLink : public ::testing::Test {
protected:
    emu::EmulatorScope scope;
};

TEST_F(EmulatorLink, DefaultsFindTheRegisterOutOfTheBox)
{
    Kelvane k;
    EXPECT_FALSE(k.Connected());
    EXPECT_EQ(k.Connect(), 0);
    EXPECT_TRUE(k.Connected());
    // The defaults are connection type 0, COM1 and baud index 6, the same port and baud the
    // single-register cases below expect to answer.
    EXPECT_EQ(k.ConnectionType(), 0);
    EXPECT_EQ(k.ComNumber(), 1);
    EXPECT_EQ(k.BaudRate(), 6);
    EXPECT_EQ(k.Disconnect(), 0);
    EXPECT_FALSE(k.Connected());
}

TEST_F(EmulatorLink, TwoInstancesOnOnePortShareOneRegister)
{
    Kelvane a, b;
    ASSERT_EQ(a.GetECRStatus(), 0);
    // Mode 4 with no session open; after the session is opened directly on the device, the other
    // instance reads mode 2.
    EXPECT_EQ(a.ECRMode(), 4);
    // A change made on the register through one instance is seen through the other.
    EmulatorControl::withDevice([](emu::EmulatedDevice& d) {
        d.sessionOpen = true;
        d.sessionOpenedAt = d.now();
    });
    ASSERT_EQ(b.GetECRStatus(), 0);
    EXPECT_EQ(b.ECRMode(), 2);
    a.setStringForPrinting(QStringLiteral("from a"));
    b.setStringForPrinting(QStringLiteral("from b"));
    ASSERT_EQ(a.PrintString(), 0);
    ASSERT_EQ(b.PrintString(), 0);
    // Both instances print on one paper roll, in the order of their calls.
    EXPECT_EQ(EmulatorControl::paperLines(), (QStringList{"from a", "from b"}));
}

struct SerialCase {
    int com;
    int baud;
    int32_t expected;
};

// Inherits the fixture so each parameter set gets a fresh emulator scope.
class EmulatorSerialSettings : public EmulatorLink, public ::testing::WithParamInterface<SerialCase> {};

TEST_P(EmulatorSerialSettings, OnlyThePortAndBaudOfTheRegisterAnswer)
{
    Kelvane k;
    k.setComNumber(GetParam().com);
    k.setBaudRate(GetParam().baud);
    EXPECT_EQ(k.GetDeviceMetrics(), GetParam().expected);
    // Only a successful call leaves the instance linked.
    EXPECT_EQ(k.Connected(), GetParam().expected == 0);
    if (GetParam().expected != 0) {
        EXPECT_EQ(k.ResultCodeDescription(), emu::codes::describe(GetParam().expected));
        EXPECT_LT(k.ResultCode(), 0); // the wizard's search treats negative codes as "nobody there"
    }
}

// Only COM1 at baud index 6 answers. Other bauds or a port with no register give kNoConnection,
// and COM7 gives kPortUnavailable.
INSTANTIATE_TEST_SUITE_P(Cases, EmulatorSerialSettings,
                         ::testing::Values(SerialCase{1, 6, 0},                    // the register
                                           SerialCase{1, 2, codes::kNoConnection}, // wrong baud
                                           SerialCase{1, 9, codes::kNoConnection},
                                           SerialCase{2, 6, codes::kNoConnection},      // a port without register
                                           SerialCase{7, 6, codes::kPortUnavailable})); // no such port

TEST_F(EmulatorLink, WizardSearchFindsExactlyOneRegisterAcrossPortsAndBauds)
{
    int found = 0;
    // Probes 4 ports × 10 baud indices, 40 fresh instances, and exactly one of them answers. Its
    // serial number must match the emulator profile.
    for (int com = 1; com <= 4; ++com) {
        for (int baud = 0; baud <= 9; ++baud) {
            Kelvane k;
            k.setComNumber(com);
            k.setBaudRate(baud);
            if (k.GetDeviceMetrics() == 0) {
                ++found;
                EXPECT_EQ(com, 1);
                EXPECT_EQ(baud, 6);
                ASSERT_EQ(k.ReadSerialNumber(), 0);
                EXPECT_EQ(k.SerialNumber(), EmulatorControl::profile().serialNumber);
            }
        }
    }
    EXPECT_EQ(found, 1);
}

TEST_F(EmulatorLink, TcpByAddressOrComputerNameAndPort)
{
    // UseIPAddress chooses the address: IPAddress when on, ComputerName when off (the wizard's
    // link check writes ComputerName and turns it off).
    struct Case {
        bool useIp;
        QString ip, computer;
        int port;
        bool connects;
    };
    const QString reg = QStringLiteral("192.168.137.111");
    // Only the address chosen by UseIPAddress must equal the register's address, and the TCP port
    // must be 7779; an empty chosen address fails.
    const Case cases[] = {
        {true, reg, QString(), 7779, true},
        {false, QString(), reg, 7779, true},
        {false, QStringLiteral("10.0.0.1"), reg, 7779, true},
        {false, reg, QStringLiteral("10.0.0.1"), 7779, false}, // the unused address does not count
        {true, QStringLiteral("10.0.0.1"), reg, 7779, false},
        {true, reg, QString(), 7778, false}, // another port
        {true, QString(), QString(), 7779, false},
    };
    for (const Case& c : cases) {
        Kelvane k;
        k.setConnectionType(6);
        k.setUseIPAddress(c.useIp);
        k.setIPAddress(c.ip);
        k.setComputerName(c.computer);
        k.setTCPPort(c.port);
        EXPECT_EQ(k.GetECRStatus() == 0, c.connects)
            << c.useIp << " " << c.ip.toStdString() << "/" << c.computer.toStdString();
    }
}

TEST_F(EmulatorLink, SecondRegisterIsSeparate)
{
    emu::EmulatorProfile second;
    second.comNumber = 3;
    second.baudIndex = 2;
    second.serialNumber = QStringLiteral("0000000000000002");
    second.ipAddress = QStringLiteral("10.1.1.2");
    // The second profile sits on COM3 at baud index 2, so instance b reaches it while instance a
    // stays on the default register.
    EmulatorControl::addRegister(second);

    Kelvane a, b;
    b.setComNumber(3);
    b.setBaudRate(2);
    ASSERT_EQ(a.ReadSerialNumber(), 0);
    ASSERT_EQ(b.ReadSerialNumber(), 0);
    EXPECT_EQ(a.SerialNumber(), EmulatorControl::profile().serialNumber);
    EXPECT_EQ(b.SerialNumber(), QStringLiteral("0000000000000002"));
}

TEST_F(EmulatorLink, ConnectedPropertyOpensAndClosesWithoutTouchingTheResult)
{
    Kelvane k;
    // Beep is forced to return 115, so later checks can show that opening and closing through
    // setConnected leaves ResultCode at 115.
    EmulatorControl::forceResult(kelvane::Method::Beep, 115);
    EXPECT_EQ(k.Beep(), 115);
    k.setConnected(true);
    EXPECT_TRUE(k.Connected());
    k.setConnected(false);
    EXPECT_FALSE(k.Connected());
    EXPECT_EQ(k.ResultCode(), 115);
}

TEST_F(EmulatorLink, SettingsChangedWhileLinkedApplyAfterDisconnect)
{
    Kelvane k;
    ASSERT_EQ(k.Connect(), 0);
    // Changing the baud while linked keeps the open link. Only the next link uses index 2, which
    // no register answers.
    k.setBaudRate(2);
    EXPECT_EQ(k.Beep(), 0); // the open link stays
    ASSERT_EQ(k.Disconnect(), 0);
    EXPECT_EQ(k.Beep(), codes::kNoConnection);
}

TEST_F(EmulatorLink, ResetDropsTheLinkOfOldInstances)
{
    Kelvane k;
    ASSERT_EQ(k.Connect(), 0);
    // Reset drops the link of an instance created before it, yet its next call links again to the
    // fresh register.
    EmulatorControl::reset();
    EXPECT_FALSE(k.Connected());
    EXPECT_EQ(k.GetECRStatus(), 0); // relinks to the fresh register
}

TEST_F(EmulatorLink, PortLockIsPerInstanceAndReleasedByUnlockOrDestruction)
{
    Kelvane a;
    ASSERT_EQ(a.LockPort(), 0);
    {
        Kelvane b;
        ASSERT_EQ(a.Connect(), 0);
        // A's lock refuses b until a unlocks. B's own lock ends with b's destruction, so a can
        // lock again afterwards.
        EXPECT_EQ(b.LockPort(), codes::kPortLocked);
        ASSERT_EQ(a.UnlockPort(), 0);
        EXPECT_EQ(b.LockPort(), 0);
    }
    EXPECT_EQ(a.LockPort(), 0); // b's lock went with b
}

} // namespace
