// The raw command page against the emulated register: the typed command and its reply shown
// whatever the code, the scan of the unsupported codes into the memo (a lost link ends it), and
// the ping with its time unsigned.
#include "tests/support/page_test_fixture.h"

#include "platform/emulator/area_raw_commands.h"
#include "platform/emulator/emulator_codes.h"
#include "tester/pages/service/fmu_command.h"

#include <QLineEdit>
#include <QPlainTextEdit>

namespace {

using emu::EmulatorControl;
using kelvane::DriverVariant;
using kelvane::Method;
using kelvane::Prop;

class TfmCommandPageTest : public PageTest {};

TEST_F(TfmCommandPageTest, SendShowsTheReplyWhateverTheCode)
{
    TfmCommand* p = open<TfmCommand>();
    // The page opens with a default command already in the send box. Sent unchanged, it goes out
    // as that text with BinaryConversion written as 1, and the register's refusal code lands in
    // the result panel.
    EXPECT_EQ(p->edtTxData->text(), QStringLiteral("13 2C 51 3A 00"));
    p->btnSend->click();
    EXPECT_EQ(called(), QStringList({"ExchangeBytes"}));
    EXPECT_EQ(written(0, Prop::BinaryConversion), DriverVariant(int32_t(1)));
    EXPECT_EQ(written(0, Prop::TransferBytes), DriverVariant(QStringLiteral("13 2C 51 3A 00")));
    EXPECT_EQ(panel(), panelText(79)) << "the register refuses the password in the default text";

    // The script makes ExchangeBytes return reply bytes together with a nonzero code 0x37. The
    // reply box must still fill, because the page shows the reply whatever the call reports.
    EmulatorControl::script(Method::ExchangeBytes, [](emu::CallContext& ctx) {
        ctx.setString(Prop::TransferBytes, QStringLiteral("01 02"));
        return 0x37;
    });
    // Cleared so that called() and the written values hold only the second send.
    EmulatorControl::clearJournal();
    p->edtTxData->setText(QStringLiteral("99"));
    p->btnSend->click();
    EXPECT_EQ(p->edtRxData->text(), QStringLiteral("01 02"));
    EXPECT_EQ(panel(), panelText(0x37));
    EXPECT_TRUE(allEnabled(p));
}

TEST_F(TfmCommandPageTest, TheScanListsUnsupportedCodesAndEndsAtALostLink)
{
    TfmCommand* p = open<TfmCommand>();
    // Old text goes in first. The scan's first line must then be the header, which proves the
    // press replaces the memo instead of appending to it.
    p->memOut->setPlainText(QStringLiteral("прежний текст"));
    QStringList out = press(p->btnSupportedCommands, p->memOut);
    ASSERT_FALSE(out.isEmpty());
    EXPECT_EQ(out.first(), QStringLiteral("Неподдерживаемые команды"));
    EXPECT_FALSE(out.contains(QStringLiteral("16")));
    // Codes 00 to FF make 256 calls, less the skipped 16 (hex 0x16), so 255. For the same reason
    // "16" never appears among the listed codes.
    EXPECT_EQ(called().size(), 255) << "every code but 16";
    // Starts at 2 so every compared pair lies past the header line. The listed codes are hex text,
    // read back with base 16.
    for (int i = 2; i < out.size(); ++i)
        EXPECT_LT(out[i - 1].toInt(nullptr, 16), out[i].toInt(nullptr, 16)) << "ascending";
    EXPECT_TRUE(allEnabled(p));

    // From code 0x80 on the emulated link is lost. The scan must end there with an error line and
    // still leave every control enabled.
    device([](emu::EmulatedDevice& d) { d.state<emu::RawCommandsState>().linkLostFromCode = 0x80; });
    EmulatorControl::clearJournal();
    out = press(p->btnSupportedCommands, p->memOut);
    EXPECT_EQ(out.last(), QStringLiteral("Error: FFFFFFFF"));
    // Codes 00..7F are 128, less the skipped 16, which gives 127. The failing call at 80 makes
    // 128, and nothing after it is tried.
    EXPECT_EQ(called().size(), 0x80 - 1 + 1) << "00..7F but 16, then 80 ends it";
    EXPECT_EQ(panel(), panelText(-1));
    EXPECT_TRUE(allEnabled(p));
}

TEST_F(TfmCommandPageTest, PingShowsItsResultAndFailsSilently)
{
    TfmCommand* p = open<TfmCommand>();
    // The operator's server the register is set up for answers.
    p->edtURL->setText(QStringLiteral("ofd.test"));
    // Ping writes the URL and fills both the result and the time. The time is only checked for
    // being non-empty, since its value is not fixed.
    p->btnPing->click();
    EXPECT_EQ(called(), QStringList({"Ping"}));
    EXPECT_EQ(written(0, Prop::URL), DriverVariant(QStringLiteral("ofd.test")));
    EXPECT_EQ(p->edtPingResult->text(), QStringLiteral("0"));
    EXPECT_FALSE(p->edtPingTime->text().isEmpty());
    EXPECT_EQ(panel(), panelText(0));

    // A host its network does not reach: the register's code, nothing shown as a result.
    p->edtPingResult->clear();
    p->edtPingTime->clear();
    // Cleared first, so that empty boxes after this ping show the page wrote nothing when the
    // register returned an error code.
    p->edtURL->setText(QStringLiteral("example.org"));
    p->btnPing->click();
    EXPECT_EQ(panel(), panelText(emu::codes::kHostUnreachable));
    EXPECT_TRUE(p->edtPingResult->text().isEmpty());
    EXPECT_TRUE(p->edtPingTime->text().isEmpty());

    // Every forced failure of Ping must leave both result boxes empty. The before hook clears them
    // so leftovers from the earlier pings cannot satisfy the after check.
    checkFailures(p, {{&TfmCommand::btnPing, Method::Ping}},
                  {.before =
                       [](TfmCommand* page, const auto&) {
                           page->edtPingResult->clear();
                           page->edtPingTime->clear();
                       },
                   .after =
                       [](TfmCommand* page, const auto&) {
                           EXPECT_TRUE(page->edtPingResult->text().isEmpty());
                           EXPECT_TRUE(page->edtPingTime->text().isEmpty());
                       }});
}

} // namespace
