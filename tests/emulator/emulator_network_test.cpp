// The register on the network: the tables that hold its settings, the address they publish,
// the loopback listener that stands in for it, and the serial ports of the emulator.
#include "driver/kelvane.h"
#include "platform/emulator/emulated_serial_ports.h"
#include "platform/emulator/emulator_codes.h"
#include "platform/emulator/emulator_control.h"

#include <QTcpServer>

#include <gtest/gtest.h>

using emu::EmulatorControl;
using kelvane::Kelvane;
namespace codes = emu::codes;

namespace {

// Every test builds a fresh fixture, and the static helpers below touch only the emulator, never
// the driver instance a test holds.
class EmulatorNetwork : public ::testing::Test {
protected:
    // Constructed before and destroyed after each test body, so every emulator call in a test
    // happens inside this scope.
    emu::EmulatorScope scope;

    // Uses a new driver instance for each attempt, so no earlier connection or setting carries
    // over. It reaches the register by host name, not by a stored IP, and returns GetECRStatus's
    // code: 0 when something answered, kNoConnection otherwise in these tests.
    static int32_t connectTo(const QString& host, int port)
    {
        Kelvane k;
        k.setConnectionType(6);
        k.setUseIPAddress(false);
        k.setComputerName(host);
        k.setTCPPort(port);
        k.setTCPConnectionTimeout(10000);
        return k.GetECRStatus();
    }
    static void publish(const QString& address, int port)
    {
        const QStringList octets = address.split('.');
        for (int i = 0; i < 4; ++i)
            EmulatorControl::presetTableValue(16, 1, 3 + i, int32_t(octets[i].toInt()));
        EmulatorControl::presetTableValue(21, 1, 4, int32_t(port));
    }
};

TEST_F(EmulatorNetwork, NetworkTablesHaveTheirTypesAndDefaults)
{
    Kelvane k;
    struct Field {
        int table, field;
        bool text;
    };
    // Each entry is a table, a field of row 1, and whether FieldType must report it as text. The
    // table.field pair streamed after a check labels the entry that failed.
    for (const Field f :
         {Field{21, 3, false}, Field{21, 4, false}, Field{21, 6, false}, Field{21, 7, true}, Field{21, 8, true},
          Field{21, 9, false}, Field{22, 1, false}, Field{22, 2, true}, Field{22, 5, true}}) {
        k.setTableNumber(f.table);
        k.setRowNumber(1);
        k.setFieldNumber(f.field);
        ASSERT_EQ(k.GetFieldStruct(), 0) << f.table << "." << f.field;
        EXPECT_EQ(k.FieldType(), f.text) << f.table << "." << f.field;
    }
    // The row is still 1 from the loop. Field 4 of table 21, the field publish writes the port
    // into, reads back as the profile's port.
    k.setTableNumber(21);
    k.setFieldNumber(4);
    ASSERT_EQ(k.ReadTable(), 0);
    EXPECT_EQ(k.ValueOfFieldInteger(), EmulatorControl::profile().tcpPort);
}

TEST_F(EmulatorNetwork, RegisterAnswersAtTheAddressItsTablesPublish)
{
    const auto profile = EmulatorControl::profile();
    // Before publishing nothing answers at this address. Afterwards only the exact address and
    // port pair answers (7001 fails), and the profile's own address works alongside it.
    EXPECT_EQ(connectTo(QStringLiteral("10.0.0.5"), 7000), codes::kNoConnection);
    publish(QStringLiteral("10.0.0.5"), 7000);
    EXPECT_EQ(connectTo(QStringLiteral("10.0.0.5"), 7000), 0);
    EXPECT_EQ(connectTo(QStringLiteral("10.0.0.5"), 7001), codes::kNoConnection);
    EXPECT_EQ(connectTo(profile.ipAddress, profile.tcpPort), 0); // its own address still answers
    // The new table layout has no wired network table: only the profile's address.
    EmulatorControl::presetModelParam(28, true);
    EXPECT_EQ(connectTo(QStringLiteral("10.0.0.5"), 7000), codes::kNoConnection);
}

TEST_F(EmulatorNetwork, LoopbackNeedsAListener)
{
    QTcpServer listener;
    // Port 0 lets the system choose a free port, read back on the next line.
    ASSERT_TRUE(listener.listen(QHostAddress::LocalHost, 0));
    const int port = listener.serverPort();
    // A listener alone is no register.
    EXPECT_EQ(connectTo(QStringLiteral("127.0.0.1"), port), codes::kNoConnection);
    publish(QStringLiteral("127.0.0.1"), port);
    EXPECT_EQ(connectTo(QStringLiteral("127.0.0.1"), port), 0);
    // Shows the successful connection reached this listener; a zero wait only checks for a
    // connection already pending.
    EXPECT_TRUE(listener.waitForNewConnection(0));
    // Published, but nobody listens any more.
    listener.close();
    EXPECT_EQ(connectTo(QStringLiteral("127.0.0.1"), port), codes::kNoConnection);
}

TEST_F(EmulatorNetwork, SerialPortsAreTheProfilesAndTheRegisters)
{
    emu::EmulatorProfile second;
    second.comNumber = 7;
    EmulatorControl::addRegister(second);
    emu::EmulatedPortEnumerator ports;
    QStringList names;
    for (const auto& p : ports.PresentPorts())
        names << p.FriendlyName.section(QLatin1Char('('), 1);
    // The profile's three ports come first, then the added register's COM7.
    EXPECT_EQ(names, (QStringList{"COM1)", "COM2)", "COM3)", "COM7)"}));
    EXPECT_FALSE(ports.PresentPorts().front().HardwareId.contains(QStringLiteral("VID_"), Qt::CaseInsensitive));
}

} // namespace
