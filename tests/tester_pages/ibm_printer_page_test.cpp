// The IBM printer page against the emulated register: the short and the long status in the memo,
// the clear button, and a failed request leaving the memo empty.
#include "tests/support/page_test_fixture.h"

#include "platform/emulator/area_ibm_status.h"
#include "platform/emulator/area_registers.h"
#include "tester/pages/service/fmu_ibm_printer.h"

#include <QPlainTextEdit>

namespace {

using kelvane::Method;

// An empty subclass of PageTest that gives the tests below their own fixture name.
class TfmIBMPrinterPageTest : public PageTest {};

TEST_F(TfmIBMPrinterPageTest, ShortAndLongStatusAndClear)
{
    TfmIBMPrinter* p = open<TfmIBMPrinter>();
    // Seeds the emulated device before the press: the eight status bytes and the flags that the
    // page reads back, and a session start that only the long status shows.
    device([](emu::EmulatedDevice& d) {
        auto& st = d.state<emu::IBMStatusState>();
        // The long status shows each field of this session start cut to one byte, so 2024 appears
        // as 232 in the date and 300 as hour 44, as its expected lines further down spell out.
        st.sessionStart = std::array<int32_t, 6>{5, 6, 2024, 300, 7, 8};
        st.statusBytes = {0x81, 0x48, 0x00, 0x00, 0x20, 12, 0x28, 0x00};
        st.flags = 5;
    });
    // press clicks the button and returns the memo's lines; called() lists the driver methods the
    // emulator saw, and here that is just the one.
    QStringList out = press(p->btnGetShortIBMStatus, p->Memo);
    EXPECT_EQ(called(), QStringList({"GetShortIBMStatus"}));
    // The operator, the eight bytes, the flags, then each byte with its bits.
    const QString line(37, QLatin1Char('-'));
    // 79 lines in all; on failure the whole memo is printed, so the change is visible.
    ASSERT_EQ(out.size(), 79) << out.join('\n').toStdString();
    EXPECT_EQ(out.mid(0, 13),
              QStringList({QStringLiteral("Номер оператора: %1").arg(Driver().OperatorNumber()), line,
                           "Байт состояния 1: 129 = 0x81h", "Байт состояния 2: 72 = 0x48h",
                           "Байт состояния 3: 0 = 0x0h", "Байт состояния 4: 0 = 0x0h", "Байт состояния 5: 32 = 0x20h",
                           "Байт состояния 6: 12 = 0xch", "Байт состояния 7: 40 = 0x28h", "Байт состояния 8: 0 = 0x0h",
                           line, "Флаги: 5", "[x] Буфер печати пуст"}));
    // Byte 1 is 0x81 = 129, binary 10000001, so only bits 0 and 7 are marked [x].
    EXPECT_EQ(out.mid(13, 10),
              QStringList({line, "Байт состояния 1: 129 = 0x81h", "1.0 [x] Command complete",
                           "1.1 [ ] Cash receipt right home position", "1.2 [ ] Left home position",
                           "1.3 [ ] Document right home position", "1.4 [ ] Reserved. Always 0",
                           "1.5 [ ] Ribbon cover open", "1.6 [ ] Cash receipt print error", "1.7 [x] Command reject"}));
    // Spot checks of the other bytes: 0x48 sets bits 3 and 6 of byte 2 and leaves bit 7 clear,
    // byte 3 is 0, 0x20 sets bit 5 of byte 5, byte 6 adds its count line, and 0x28 sets bits 3 and
    // 5 of byte 7.
    for (const char* expected :
         {"2.3 [x] Reserved. Always equals 1", "2.6 [x] Buffer empty", "2.7 [ ] Buffer Full",
          "3.7 [ ] Command complete", "5.5 [x] Reserved. Defaults to 1", "    Contains the current line count",
          "7.3 [x] Cash drawer status", "7.5 [x] Reserved. Defaults to 1", "8.0 [ ] Fiscal offline mode"})
        EXPECT_TRUE(out.contains(QString::fromUtf8(expected))) << expected;
    EXPECT_EQ(out.last(), line);
    // Everything from the first separator after the flags onward; the long status must end with
    // exactly these lines.
    const QStringList shortBits = out.mid(13);

    // The long status: the values in a column ten wide, the bytes, the five flags, then the
    // bits as the short status gives them. The clock is pinned for the call.
    device([](emu::EmulatedDevice& d) {
        // Values for the long status's own lines: session 41, document 1234, the four receipt
        // counts from operations 64 to 67, and the cash from register 241.
        d.sessionNumber = 41;
        d.documentNumber = 1234;
        auto& regs = d.state<emu::RegistersState>();
        regs.operations[64] = 7;
        regs.operations[65] = 2;
        regs.operations[66] = 1;
        regs.operations[67] = 0;
        regs.cash[241] = testsupport::rub(1520, 75);
    });
    // Runs the emulator's normal GetIBMStatus, then overwrites the date and time it returns, so
    // the second and third lines do not depend on the real clock; the original result code is
    // passed on.
    emu::EmulatorControl::script(Method::GetIBMStatus, [](emu::CallContext& ctx) {
        const int32_t code = ctx.runDefault();
        ctx.setDate(kelvane::Prop::Date, kelvane::OleDateTime::fromDate(QDate(2024, 6, 5)));
        ctx.setDate(kelvane::Prop::Time, kelvane::OleDateTime::fromTime(QTime(13, 45, 9)));
        return code;
    });
    // Clears the record of calls, so called() below sees only this press.
    emu::EmulatorControl::clearJournal();
    out = press(p->btnGetIBMStatus, p->Memo);
    EXPECT_EQ(called(), QStringList({"GetIBMStatus"}));
    // 28 value, byte and flag lines plus the 66 bit lines of the short status make 94.
    ASSERT_EQ(out.size(), 94) << out.join('\n').toStdString();
    // Flags 5 is binary 101, so the first and third of the five flags are set; the last two lines
    // here also begin the shared bit section checked next.
    EXPECT_EQ(out.mid(0, 30), QStringList({
                                  "30         Номер оператора",
                                  "05.06.2024 Текущая дата",
                                  "13:45:09   Текущее время",
                                  "41         Последняя закрытая смена",
                                  "1234       Номер документа",
                                  "7          Количество чеков продаж",
                                  "2          Количество чеков покупок",
                                  "1          Количество чеков возврата продаж",
                                  "0          Количество чеков возврата покупок",
                                  "05.06.232  Дата начала открытой смены",
                                  "44:07:08   Время начала открытой смены",
                                  "1520,75    Наличные в кассе",
                                  line,
                                  "Байт состояния 1: 129 = 0x81h",
                                  "Байт состояния 2: 72 = 0x48h",
                                  "Байт состояния 3: 0 = 0x0h",
                                  "Байт состояния 4: 0 = 0x0h",
                                  "Байт состояния 5: 32 = 0x20h",
                                  "Байт состояния 6: 12 = 0xch",
                                  "Байт состояния 7: 40 = 0x28h",
                                  "Байт состояния 8: 0 = 0x0h",
                                  line,
                                  "Флаги: 5",
                                  "[x] Сериализована",
                                  "[ ] Фискализирована",
                                  "[x] Активизирована",
                                  "[ ] Смена открыта",
                                  "[ ] 24 часа кончились",
                                  line,
                                  "Байт состояния 1: 129 = 0x81h",
                              }))
        << out.join('\n').toStdString();
    // Index 28 is the separator before byte 1, where shortBits also starts.
    EXPECT_EQ(out.mid(28), shortBits) << "the bits as the short status gives them";

    // Cleared again, so the check below shows that Clear makes no driver call.
    emu::EmulatorControl::clearJournal();
    EXPECT_TRUE(press(p->btnClear, p->Memo).isEmpty());
    EXPECT_TRUE(called().isEmpty());
    // No button is left disabled after the three presses.
    EXPECT_TRUE(allEnabled(p));
}

TEST_F(TfmIBMPrinterPageTest, AFailedRequestLeavesTheMemoEmpty)
{
    // Pairs each button with the method its press calls; clearedMemo names the memo that a failed
    // call must leave empty.
    checkFailures(open<TfmIBMPrinter>(),
                  {{&TfmIBMPrinter::btnGetShortIBMStatus, Method::GetShortIBMStatus},
                   {&TfmIBMPrinter::btnGetIBMStatus, Method::GetIBMStatus}},
                  {.clearedMemo = &TfmIBMPrinter::Memo});
}

} // namespace
