// Raw commands: the bytes go out as hexadecimal text with binary conversion on, the code comes
// back unchecked, and the reply is read back whatever the code.
#include "tdriver_fixture.h"

#include "common/errors.h"

using kelvane::Method;
using kelvane::Prop;

namespace {

using RawCommands = TDriverFixture;

TEST_F(RawCommands, BytesGoOutAsHexTextWithBinaryConversionOn)
{
    recording().clear();
    QByteArray reply("stale");
    EXPECT_EQ(drv().SendCommand(QByteArray::fromHex("FEE10A0B0C0D"), reply), 0);
    EXPECT_EQ(reply, QByteArray(1, '\0'));
    EXPECT_EQ(writesAndCalls(), (QStringList{QStringLiteral("set BinaryConversion = 1"),
                                             QStringLiteral("set TransferBytes = FE E1 0A 0B 0C 0D"),
                                             QStringLiteral("call ExchangeBytes")}));
    EXPECT_EQ(drv().SendCommand(QByteArray::fromHex("FE0400000000")), 0);
}

TEST_F(RawCommands, TheResultPanelSeesTheBytesAsSentAndAnswered)
{
    ASSERT_EQ(drv().SendCommand(QByteArray::fromHex("FEE10A0B0C0D")), 0);
    // STX, length, the command bytes as given (no password added; the service password masked),
    // LRC (masked with it).
    EXPECT_EQ(drv().ECRInput(), QStringLiteral("02 06 FE E1 ** ** ** ** **"));
    // The answer repeats the command, then the result code and the data.
    EXPECT_TRUE(drv().ECROutput().startsWith(QStringLiteral("02 04 FE E1 00 00 "))) << drv().ECROutput().toStdString();

    ASSERT_EQ(drv().SendCommand(QByteArray::fromHex("99")), 0x37);
    EXPECT_TRUE(drv().ECRInput().startsWith(QStringLiteral("02 01 99 "))) << drv().ECRInput().toStdString();
    EXPECT_TRUE(drv().ECROutput().startsWith(QStringLiteral("02 02 99 37 "))) << drv().ECROutput().toStdString();
}

TEST_F(RawCommands, NonZeroCodesAreReturnedNotRaised)
{
    struct Case {
        const char* what;
        QByteArray bytes;
        int32_t code;
    };
    const std::vector<Case> cases = {
        {"unknown command", QByteArray::fromHex("99"), 0x37},
        {"short key update", QByteArray::fromHex("FEE10A"), 114},
        {"nothing to send", QByteArray(), -6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        int32_t code = 0;
        EXPECT_NO_THROW(code = drv().SendCommand(c.bytes));
        EXPECT_EQ(code, c.code);
        QByteArray reply("stale");
        EXPECT_NO_THROW(code = drv().SendCommand(c.bytes, reply));
        EXPECT_EQ(code, c.code);
        EXPECT_TRUE(reply.isEmpty()) << reply.toHex().constData();
    }
}

TEST_F(RawCommands, NoLinkLeavesNoBytesBehind)
{
    drv().setComNumber(3); // a port the computer has, with no register on it
    QByteArray reply("stale");
    const int32_t code = drv().SendCommand(QByteArray::fromHex("FEE10A0B0C0D"), reply);
    EXPECT_LT(code, 0);
    EXPECT_TRUE(reply.isEmpty());
    EXPECT_TRUE(drv().TransferBytes().isEmpty());
}

TEST_F(RawCommands, TheReplyIsReadWhateverTheCode)
{
    emu::EmulatorControl::script(Method::ExchangeBytes, [](emu::CallContext& ctx) {
        ctx.setString(Prop::TransferBytes, QStringLiteral("01 02 0A"));
        return 0x37;
    });
    QByteArray reply;
    EXPECT_EQ(drv().SendCommand(QByteArray::fromHex("10"), reply), 0x37);
    EXPECT_EQ(reply, QByteArray::fromHex("01020A"));
}

} // namespace
