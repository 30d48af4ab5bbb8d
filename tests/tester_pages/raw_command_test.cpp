// The raw command page's groundwork: a typed command and its reply whatever the code, the scan
// of the single-byte codes (16 never sent, the unsupported ones listed, a lost link ending it),
// and the texts of its lines and of the ping time.
#include "tester/pages/service/raw_command.h"

#include "platform/emulator/area_raw_commands.h"
#include "platform/emulator/emulator_codes.h"
#include "tests/tester_pages/service_groundwork_support.h"

using emu::EmulatorControl;
using kelvane::DriverVariant;
using kelvane::Method;
using kelvane::Prop;
using namespace fmuCommand;

namespace {

using RawCommandTest = EmulatedDriverTest;

TEST_F(RawCommandTest, SendShowsTheReplyWhateverTheCode)
{
    EmulatorControl::clearJournal();
    Exchange e = Send(d_, QStringLiteral("13 1E 00 00 00"));
    EXPECT_EQ(e.code, 0);
    EXPECT_EQ(e.reply, QStringLiteral("1E"));
    const auto journal = EmulatorControl::journal();
    EXPECT_EQ(journal[0].written(Prop::BinaryConversion), DriverVariant(int32_t(1)));
    EXPECT_EQ(journal[0].written(Prop::TransferBytes), DriverVariant(QStringLiteral("13 1E 00 00 00")));

    // The default text: command 13 with the operator password it carries.
    e = Send(d_, QLatin1String(kDefaultCommand));
    EXPECT_EQ(e.code, emu::codes::kWrongPassword);
    EXPECT_TRUE(d_.ECRInput().contains(QStringLiteral("13 2C 51 3A 00")));

    EmulatorControl::script(Method::ExchangeBytes, [](emu::CallContext& ctx) {
        ctx.setString(Prop::TransferBytes, QStringLiteral("01 02"));
        return 0x37;
    });
    e = Send(d_, QStringLiteral("99"));
    EXPECT_EQ(e.code, 0x37);
    EXPECT_EQ(e.reply, QStringLiteral("01 02"));
}

TEST_F(RawCommandTest, TheScanListsTheUnsupportedCodesAndNeverSends16)
{
    QStringList lines;
    int steps = 0;
    EmulatorControl::clearJournal();
    const int32_t last = ScanUnsupported(
        d_, [&](const QString& l) { lines << l; }, [&] { return ++steps > 0; });
    EXPECT_EQ(steps, 255);
    ASSERT_FALSE(lines.isEmpty());
    EXPECT_EQ(lines[0], QStringLiteral("Неподдерживаемые команды"));
    EXPECT_EQ(last, 0x37) << "FF is no command of the register";
    // The register's own codes are not listed, the others are, in order with two digits.
    EXPECT_FALSE(lines.contains("13"));
    EXPECT_FALSE(lines.contains("11"));
    EXPECT_TRUE(lines.contains("00"));
    EXPECT_TRUE(lines.contains("0A"));
    EXPECT_TRUE(lines.contains("FF"));
    QStringList sorted = lines.mid(1);
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(lines.mid(1), sorted);

    const auto journal = EmulatorControl::journal();
    ASSERT_EQ(journal.size(), 255u);
    for (const auto& e : journal)
        EXPECT_NE(e.written(Prop::TransferBytes), DriverVariant(QStringLiteral("16")));
    EXPECT_EQ(journal[0].written(Prop::TransferBytes), DriverVariant(QStringLiteral("00")));
    EXPECT_EQ(journal.back().written(Prop::TransferBytes), DriverVariant(QStringLiteral("FF")));

    // A register answering 55 to everything: 255 codes listed.
    EmulatorControl::script(Method::ExchangeBytes, [](emu::CallContext&) { return 55; });
    lines.clear();
    ScanUnsupported(d_, [&](const QString& l) { lines << l; });
    EXPECT_EQ(lines.size(), 1 + 255);
    EXPECT_EQ(lines[0x16], QStringLiteral("15"));
    EXPECT_EQ(lines[0x17], QStringLiteral("17"));
}

TEST_F(RawCommandTest, ALostLinkEndsTheScanWithOneErrorLine)
{
    EmulatorControl::withDevice(
        [](emu::EmulatedDevice& d) { d.state<emu::RawCommandsState>().linkLostFromCode = 0x20; });
    QStringList lines;
    EmulatorControl::clearJournal();
    const int32_t last = ScanUnsupported(d_, [&](const QString& l) { lines << l; });
    EXPECT_EQ(last, emu::codes::kNoConnection);
    EXPECT_EQ(lines.last(), QStringLiteral("Error: FFFFFFFF"));
    EXPECT_EQ(lines.count(QStringLiteral("Error: FFFFFFFF")), 1);
    EXPECT_TRUE(lines.contains("00")) << "the codes before it stay";
    EXPECT_EQ(EmulatorControl::journal().size(), 0x20u); // 00-1F except 16, then 20

    // A step that says stop ends the scan too.
    lines.clear();
    EmulatorControl::clearJournal();
    ScanUnsupported(
        d_, [&](const QString& l) { lines << l; }, [] { return false; });
    EXPECT_EQ(EmulatorControl::journal().size(), 1u);
}

TEST(RawCommandTexts, CodesErrorsAndPingTime)
{
    EXPECT_EQ(CodeText(0), QStringLiteral("00"));
    EXPECT_EQ(CodeText(0xAB), QStringLiteral("AB"));
    EXPECT_EQ(ErrorLine(-1), QStringLiteral("Error: FFFFFFFF"));
    EXPECT_EQ(ErrorLine(-12), QStringLiteral("Error: FFFFFFF4"));
    EXPECT_EQ(PingTimeText(42), QStringLiteral("42"));
    EXPECT_EQ(PingTimeText(int32_t(0x80000001u)), QStringLiteral("2147483649"));
}

} // namespace
