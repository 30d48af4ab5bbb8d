// The register's answers to the service pages: raw single-byte and service commands through the
// byte exchange, the ping, the presenter, the IBM-printer status, a receipt opened and
// cancelled, and the tables of the print-form presets under the service password.
#include "driver/kelvane.h"
#include "platform/emulator/area_ibm_status.h"
#include "platform/emulator/area_presenter.h"
#include "platform/emulator/area_raw_commands.h"
#include "platform/emulator/area_registers.h"
#include "platform/emulator/area_sd_card.h"
#include "platform/emulator/emulator_codes.h"
#include "platform/emulator/emulator_control.h"

#include <gtest/gtest.h>

using emu::EmulatorControl;
using kelvane::Kelvane;
using kelvane::Method;
namespace codes = emu::codes;

namespace {

// Result code expected for any command the emulated register lacks. The last table case leaves its
// description in ResultCodeDescription.
constexpr int32_t kUnsupported = 55;
// Its little-endian bytes are 0A 0B 0C 0D, the password bytes sent in the raw cases below.
constexpr int32_t kServicePassword = 0x0D0C0B0A;

class EmulatorServiceDevices : public ::testing::Test {
protected:
    emu::EmulatorScope scope;
    Kelvane k;

    // Sends the hex text as raw bytes and returns the driver's result code. The reply comes back
    // as hex text in TransferBytes.
    int32_t exchange(const QString& hex)
    {
        k.setBinaryConversion(1);
        k.setTransferBytes(hex);
        return k.ExchangeBytes();
    }

    // Copies the device's state of the given type out inside withDevice. The test reads a
    // snapshot, and later device changes don't reach it.
    template <class State>
    State state()
    {
        State copy;
        EmulatorControl::withDevice([&](emu::EmulatedDevice& d) { copy = d.state<State>(); });
        return copy;
    }
};

TEST_F(EmulatorServiceDevices, RawCommandsAnswerFromTheRegistersCommandTable)
{
    struct Case {
        const char* what;
        QString sent;
        int32_t code;
        QString reply;
        // When set, the frame is expected to contain this text instead of the bytes as sent.
        QString shown = {}; // what the frame shows, when not the bytes as sent: the secrets masked
    };
    // The four bytes after the command byte are the password. The service password beeps as the
    // administrator, reply 1E. A missing or unknown password is refused. FC and the FE 04 format
    // need none, and FE E2 frames mask the password and the byte that follows it.
    const std::vector<Case> cases = {
        {"beep, administrator", "13 1E 00 00 00", 0, "1E"},
        {"beep, cashier 3", "13 03 00 00 00", 0, "03"},
        {"beep, service password", "13 0A 0B 0C 0D", 0, "1E"},
        {"beep, unknown password", "13 2C 51 3A 00", codes::kWrongPassword, ""},
        {"beep without its password", "13", codes::kInvalidValue, ""},
        {"a command without password", "FC", 0, ""},
        {"dump request code", "01 1E 00 00 00 00", 0, "1E"},
        {"no command 00", "00", kUnsupported, ""},
        {"no command 99", "99", kUnsupported, ""},
        {"DFU", "FE ED 00 00 00 00", 0, ""},
        // Formatting the SD card takes no password: the pages send four zero bytes.
        {"format the SD card, as the pages send it", "FE 04 00 00 00 00", 0, ""},
        {"format the SD card, other bytes", "FE 04 0A 0B 0C 0D", 0, ""},
        {"format the SD card, short", "FE 04 00", codes::kInvalidValue, ""},
        {"100 Mbit on", "FE 0E 01 01 00 00", 0, ""},
        {"100 Mbit, bad switch", "FE 0E 01 02 00 00", codes::kInvalidValue, ""},
        {"100 Mbit, short", "FE 0E 01", codes::kInvalidValue, ""},
        {"board firmware", "FE EB 00 00 00 00", 0, "01 00 20 33 2E 31 2E 32 30 20"},
        {"last FD date", "FE E2 0A 0B 0C 0D", 0, "", "FE E2 ** ** ** ** **"},
        {"last FD date, other password", "FE E2 1E 00 00 00", codes::kWrongPassword, "", "FE E2 ** ** ** ** **"},
        {"unknown service command", "FE 99 00 00 00 00", kUnsupported, ""},
    };
    // All cases run on one device, so their effects add up. Two format commands succeed and the
    // short one doesn't, so the format count is 2. Only the FE E2 with the service password counts
    // as a date set.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(exchange(c.sent), c.code);
        EXPECT_EQ(k.TransferBytes(), c.reply);
        // The frames show the bytes as sent, and the answer unless the driver itself failed.
        EXPECT_TRUE(k.ECRInput().contains(c.shown.isEmpty() ? c.sent : c.shown)) << k.ECRInput().toStdString();
        // Every case, refused ones included, leaves a non-empty output frame.
        EXPECT_FALSE(k.ECROutput().isEmpty());
    }
    EXPECT_EQ(k.ResultCodeDescription(), QStringLiteral("Команда не поддерживается в данной реализации ККТ"));

    const auto st = state<emu::RawCommandsState>();
    EXPECT_TRUE(st.dfuRequested);
    EXPECT_TRUE(st.ethernet100Mbit);
    EXPECT_EQ(st.lastFDDateSets, 1);
    EmulatorControl::withDevice([](emu::EmulatedDevice& d) { EXPECT_EQ(emu::sdCard(d).formats, 2); });
    // A switch byte of 00 turns 100 Mbit off again.
    ASSERT_EQ(exchange("FE 0E 01 00 00 00"), 0);
    EXPECT_FALSE(state<emu::RawCommandsState>().ethernet100Mbit);
}

TEST_F(EmulatorServiceDevices, BoardAnswersOfTwoBytesOrNoBoardAtAll)
{
    EmulatorControl::withDevice([](emu::EmulatedDevice& d) {
        // The board answer is sent back as set, here two bytes. When the answer is empty, the
        // command counts as unsupported.
        d.state<emu::RawCommandsState>().boardFirmwareAnswer = QByteArray::fromHex("0100");
    });
    ASSERT_EQ(exchange("FE EB 00 00 00 00"), 0);
    EXPECT_EQ(k.TransferBytes(), "01 00");
    EmulatorControl::withDevice(
        [](emu::EmulatedDevice& d) { d.state<emu::RawCommandsState>().boardFirmwareAnswer.clear(); });
    EXPECT_EQ(exchange("FE EB 00 00 00 00"), kUnsupported);
}

TEST_F(EmulatorServiceDevices, ALostLinkAnswersANegativeCodeFromItsCommandOn)
{
    // Commands from code 0x40 upward lose the link and get kNoConnection. 3F answers as any
    // unknown command, and 13 still works. The input frame still shows what was sent, while the
    // output frame stays empty.
    EmulatorControl::withDevice(
        [](emu::EmulatedDevice& d) { d.state<emu::RawCommandsState>().linkLostFromCode = 0x40; });
    EXPECT_EQ(exchange("3F"), kUnsupported);
    EXPECT_EQ(exchange("40"), codes::kNoConnection);
    EXPECT_TRUE(k.TransferBytes().isEmpty());
    EXPECT_FALSE(k.ECRInput().isEmpty());
    EXPECT_TRUE(k.ECROutput().isEmpty()) << "nothing came back";
    EXPECT_EQ(exchange("13 1E 00 00 00"), 0) << "below the lost code";
    EXPECT_EQ(exchange("C6"), codes::kNoConnection);
}

TEST_F(EmulatorServiceDevices, PingAnswersATimeThatFollowsTheAddress)
{
    k.setURL(QStringLiteral("ofd.test"));
    ASSERT_EQ(k.Ping(), 0);
    EXPECT_EQ(k.PingResult(), 0);
    // The time depends only on the address. A second ping to the same address returns the same
    // value in [5, 65). An address of blank spaces is refused.
    const int32_t time = k.PingTime();
    EXPECT_GE(time, 5);
    EXPECT_LT(time, 65);
    ASSERT_EQ(k.Ping(), 0);
    EXPECT_EQ(k.PingTime(), time);
    k.setURL(QStringLiteral("  "));
    EXPECT_EQ(k.Ping(), codes::kBadParameter);
}

TEST_F(EmulatorServiceDevices, PresenterSensorsFollowTheOutputType)
{
    struct Case {
        int type;
        bool in, out, retained;
    };
    // Each output type gives fixed presenter sensors and a fixed retained flag. The cases run in
    // turn on one device, so each snapshot is of the type just sent. A type of 3 is refused.
    for (const Case& c : {Case{0, false, true, false}, Case{1, true, false, true}, Case{2, false, true, true}}) {
        SCOPED_TRACE(c.type);
        k.setReceiptOutputType(c.type);
        ASSERT_EQ(k.OutputReceipt(), 0);
        ASSERT_EQ(k.GetECRStatus(), 0);
        EXPECT_EQ(k.PresenterIn(), c.in);
        EXPECT_EQ(k.PresenterOut(), c.out);
        const auto st = state<emu::PresenterState>();
        EXPECT_EQ(st.lastOutputType, c.type);
        EXPECT_EQ(st.receiptRetained, c.retained);
    }
    k.setReceiptOutputType(3);
    EXPECT_EQ(k.OutputReceipt(), codes::kInvalidValue);

    // OpenScreen and CloseScreen set and clear the presenter's screenOpen flag.
    ASSERT_EQ(k.OpenScreen(), 0);
    EXPECT_TRUE(state<emu::PresenterState>().screenOpen);
    ASSERT_EQ(k.CloseScreen(), 0);
    EXPECT_FALSE(state<emu::PresenterState>().screenOpen);
}

TEST_F(EmulatorServiceDevices, IBMStatusFromTheRegisterAndFromWhatTestsSet)
{
    // Defaults of the short status: bytes 1 and 8, flags 1|2|4, operator 30.
    ASSERT_EQ(k.GetShortIBMStatus(), 0);
    EXPECT_EQ(k.IBMStatusByte1(), 1);
    EXPECT_EQ(k.IBMStatusByte2(), 8);
    EXPECT_EQ(k.IBMFlags(), 1 | 2 | 4) << "serialised, fiscalised, activated; no session";
    EXPECT_EQ(k.OperatorNumber(), 30);

    const QDateTime opened(QDate(2024, 3, 5), QTime(9, 8, 7));
    // Operation counters 64 to 67 come back as the last sale, buy, return-sale and return-buy
    // receipt numbers. Cash register 241 comes back in Summ1, and the open session adds flag 8.
    EmulatorControl::withDevice([&](emu::EmulatedDevice& d) {
        d.sessionOpen = true;
        d.sessionOpenedAt = opened;
        d.sessionNumber = 12;
        d.documentNumber = 345;
        auto& regs = d.state<emu::RegistersState>();
        regs.operations[64] = 10;
        regs.operations[65] = 11;
        regs.operations[66] = 12;
        regs.operations[67] = 13;
        regs.cash[241] = kelvane::Currency::fromUnits(1500);
    });
    ASSERT_EQ(k.GetIBMStatus(), 0);
    EXPECT_EQ(k.SessionNumber(), 12);
    EXPECT_EQ(k.IBMDocumentNumber(), 345);
    EXPECT_EQ(k.IBMLastSaleReceiptNumber(), 10);
    EXPECT_EQ(k.IBMLastBuyReceiptNumber(), 11);
    EXPECT_EQ(k.IBMLastReturnSaleReceiptNumber(), 12);
    EXPECT_EQ(k.IBMLastReturnBuyReceiptNumber(), 13);
    EXPECT_EQ(k.IBMSessionDay(), 5);
    EXPECT_EQ(k.IBMSessionMonth(), 3);
    EXPECT_EQ(k.IBMSessionYear(), 2024) << "the year in full";
    EXPECT_EQ(k.IBMSessionHour(), 9);
    EXPECT_EQ(k.IBMSessionMin(), 8);
    EXPECT_EQ(k.IBMSessionSec(), 7);
    EXPECT_EQ(k.Summ1(), kelvane::Currency::fromUnits(1500));
    EXPECT_TRUE(k.IBMFlags() & 8) << "session open";

    EmulatorControl::withDevice([](emu::EmulatedDevice& d) {
        auto& st = d.state<emu::IBMStatusState>();
        // Values preset in IBMStatusState are reported without range checks: byte 1 stays 0x1FF,
        // and the first session-start element, 300, comes back as the day.
        st.statusBytes = {0x1FF, 2, 3, 4, 5, 6, 7, 8};
        st.flags = 0x10;
        st.sessionStart = std::array<int32_t, 6>{300, 2, 2024, 25, 61, 62};
    });
    ASSERT_EQ(k.GetIBMStatus(), 0);
    EXPECT_EQ(k.IBMStatusByte1(), 0x1FF) << "as set, above 255";
    EXPECT_EQ(k.IBMStatusByte8(), 8);
    EXPECT_EQ(k.IBMFlags(), 0x10);
    EXPECT_EQ(k.IBMSessionDay(), 300);
}

TEST_F(EmulatorServiceDevices, AReceiptIsOpenedAndCancelled)
{
    // Check type 4 is refused and 2 is accepted. The open receipt reports mode 8 with status 2 and
    // blocks a second OpenCheck. Cancelling returns to mode 2 and prints the cancellation line
    // last.
    EXPECT_EQ(k.CancelCheck(), codes::kNotInThisMode) << "nothing open";
    k.setCheckType(4);
    EXPECT_EQ(k.OpenCheck(), codes::kInvalidValue);
    k.setCheckType(2);
    ASSERT_EQ(k.OpenCheck(), 0);
    ASSERT_EQ(k.GetECRStatus(), 0);
    EXPECT_EQ(k.ECRMode(), 8);
    EXPECT_EQ(k.ECRModeStatus(), 2);
    EXPECT_EQ(k.OpenCheck(), codes::kNotInThisMode) << "one receipt at a time";
    ASSERT_EQ(k.CancelCheck(), 0);
    ASSERT_EQ(k.GetECRStatus(), 0);
    EXPECT_EQ(k.ECRMode(), 2) << "the receipt opened the session, which stays open";
    EXPECT_EQ(EmulatorControl::paperLines().last(), QStringLiteral("ЧЕК АННУЛИРОВАН"));
}

TEST_F(EmulatorServiceDevices, PrintFormFieldsAndTheServicePassword)
{
    // Table 1 keeps the print-form settings past its listed fields; table 8 holds the fonts.
    struct Case {
        int table, field;
        int32_t code, value;
    };
    // Table 1 accepts fields 16 and 29 but refuses 17 between them. Table 8 accepts fields up to
    // 24 and refuses 25.
    for (const Case& c :
         {Case{1, 16, 0, 1}, Case{1, 29, 0, 4}, Case{1, 17, codes::kInvalidValue, 0}, Case{8, 1, 0, 1},
          Case{8, 18, 0, 2}, Case{8, 24, 0, 5}, Case{8, 25, codes::kInvalidValue, 0}, Case{17, 56, 0, 0}}) {
        SCOPED_TRACE(testing::Message() << c.table << "/" << c.field);
        k.setTableNumber(c.table);
        k.setRowNumber(1);
        k.setFieldNumber(c.field);
        EXPECT_EQ(k.GetFieldStruct(), c.code);
        // ReadTable runs only when GetFieldStruct succeeded, with the table, row and field set
        // above.
        if (c.code == 0) {
            ASSERT_EQ(k.ReadTable(), 0);
            EXPECT_EQ(k.ValueOfFieldInteger(), c.value);
        }
    }
    k.setTableNumber(1);
    // GetTableStruct puts the count of listed fields, 8, into FieldNumber.
    ASSERT_EQ(k.GetTableStruct(), 0);
    EXPECT_EQ(k.FieldNumber(), 8) << "the structure lists its eight fields";

    // The service password writes the technological table as the administrator.
    k.setPassword(kServicePassword);
    // With the service password, field 7 of table 10 is written and the operator reads as 30. The
    // next password value is refused.
    k.setTableNumber(10);
    k.setFieldNumber(7);
    k.setValueOfFieldInteger(1);
    ASSERT_EQ(k.WriteTable(), 0);
    EXPECT_EQ(k.OperatorNumber(), 30);
    k.setPassword(kServicePassword + 1);
    EXPECT_EQ(k.WriteTable(), codes::kWrongPassword);

    // A written print-form field keeps its value; initialising the tables brings the default back.
    k.setPassword(30);
    k.setTableNumber(1);
    k.setFieldNumber(16);
    k.setValueOfFieldInteger(3);
    ASSERT_EQ(k.WriteTable(), 0);
    ASSERT_EQ(k.ReadTable(), 0);
    EXPECT_EQ(k.ValueOfFieldInteger(), 3);
    ASSERT_EQ(k.InitTable(), 0);
    ASSERT_EQ(k.ReadTable(), 0);
    EXPECT_EQ(k.ValueOfFieldInteger(), 1);
}

} // namespace
