// The printer-status and presenter groundwork: the status-byte and bit lines, the short and long
// listings from the register, the low-byte rule of the session start, and the presenter lines.
#include "tester/pages/service/printer_status.h"

#include "common/format_settings.h"
#include "platform/emulator/area_ibm_status.h"
#include "platform/emulator/area_registers.h"
#include "tests/tester_pages/service_groundwork_support.h"

#include <QLocale>

using emu::EmulatorControl;
using namespace fmuIBMPrinter;

namespace {

// Checks the text helpers on fixed values, with no device involved. A status byte is shown in
// decimal and again as lower-case hex between "0x" and "h", and a bit line is marked [x] only when
// that bit of the value is set.
TEST(IBMStatusTexts, ByteAndBitLines)
{
    EXPECT_EQ(Separator(), QString(37, QLatin1Char('-')));
    EXPECT_EQ(StatusByteText(1, 1), QStringLiteral("Байт состояния 1: 1 = 0x1h"));
    EXPECT_EQ(StatusByteText(3, 175), QStringLiteral("Байт состояния 3: 175 = 0xafh")) << "lower-case hex";
    // The value 1 has only bit 0 set, so bit 0 of byte 1 is marked and bit 1 is not.
    EXPECT_EQ(BitText(1, 1, 0, "Command complete"), QStringLiteral("1.0 [x] Command complete"));
    EXPECT_EQ(BitText(1, 1, 1, "Left"), QStringLiteral("1.1 [ ] Left"));
    // BitText2 has no byte.bit prefix; 8 is binary 1000, so bit 3 is set.
    EXPECT_EQ(BitText2(8, 3, "Смена открыта"), QStringLiteral("[x] Смена открыта"));
    // The value is left-aligned in ten columns and followed by one space, so "12" gets nine
    // spaces. An eleven-character value is not cut and keeps a single space.
    EXPECT_EQ(ValueLine("12", "Номер"), QStringLiteral("12         Номер"));
    EXPECT_EQ(ValueLine("12345678901", "Номер"), QStringLiteral("12345678901 Номер"));

    // Byte 1 = 1: only bit 0 marked.
    const QStringList bits = StatusBitsLines({1, 0, 0, 0, 0, 0, 0, 0});
    // Each full byte block is ten lines: a separator, the byte line and its eight bits.
    EXPECT_EQ(bits.mid(0, 10),
              QStringList({Separator(), "Байт состояния 1: 1 = 0x1h", "1.0 [x] Command complete",
                           "1.1 [ ] Cash receipt right home position", "1.2 [ ] Left home position",
                           "1.3 [ ] Document right home position", "1.4 [ ] Reserved. Always 0",
                           "1.5 [ ] Ribbon cover open", "1.6 [ ] Cash receipt print error", "1.7 [ ] Command reject"}));
    // Byte 4: its line alone; byte 6: its line and the line count; the last line a separator.
    const int byte4 = int(bits.indexOf("Байт состояния 4: 0 = 0x0h"));
    ASSERT_GT(byte4, 0);
    EXPECT_EQ(bits[byte4 + 1], Separator());
    const int byte6 = int(bits.indexOf("Байт состояния 6: 0 = 0x0h"));
    EXPECT_EQ(bits.mid(byte6 + 1, 2), QStringList({"    Contains the current line count", Separator()}));
    EXPECT_EQ(bits.size(), 6 * 10 + 2 + 3 + 1); // bytes 1-3, 5, 7, 8 with bits; 4 and 6 short; the end
    EXPECT_TRUE(bits.contains("3.7 [ ] Command complete")) << "byte 3 bit 7 repeats byte 1 bit 0";
    // Bits 0 to 2 of byte 8 share one text, so the same line appears with three bit numbers.
    for (int bit = 0; bit < 3; ++bit)
        EXPECT_TRUE(bits.contains(QStringLiteral("8.%1 [ ] Fiscal offline mode").arg(bit)));
    EXPECT_EQ(bits.last(), Separator());
}

// Every listing test runs on the emulated driver with a comma as the decimal separator, which the
// cash line of the long listing shows.
class PrinterStatusTest : public EmulatedDriverTest {
protected:
    ScopedFormatSettings comma_{QLatin1Char(',')};
};

// Reads the emulator's starting state. The head fixes its operator number, eight status bytes and
// flags, and the rest must equal the bit listing of those same eight bytes.
TEST_F(PrinterStatusTest, ShortListingFromTheRegister)
{
    ASSERT_EQ(d_.GetShortIBMStatus(), 0);
    const QStringList m = ShortStatusLines(d_);
    const QStringList head = {"Номер оператора: 30",
                              Separator(),
                              "Байт состояния 1: 1 = 0x1h",
                              "Байт состояния 2: 8 = 0x8h",
                              "Байт состояния 3: 0 = 0x0h",
                              "Байт состояния 4: 0 = 0x0h",
                              "Байт состояния 5: 32 = 0x20h",
                              "Байт состояния 6: 0 = 0x0h",
                              "Байт состояния 7: 32 = 0x20h",
                              "Байт состояния 8: 0 = 0x0h",
                              Separator(),
                              "Флаги: 7",
                              "[x] Буфер печати пуст"};
    EXPECT_EQ(m.mid(0, head.size()), head);
    EXPECT_EQ(m.mid(head.size()), StatusBitsLines({1, 8, 0, 0, 32, 0, 32, 0}));
}

// The emulated device is filled before the status is read. The session start holds day, month,
// year, hour, minute and second, and only the low byte of each is shown: 300 & 0xFF = 44 and 2024
// & 0xFF = 232, giving 44.02.232.
TEST_F(PrinterStatusTest, LongListingTakesTheLowBytesOfTheSessionStart)
{
    // Saves the default locale and restores it right after the listing is built. This happens
    // before any ASSERT that could leave the test early with the Russian locale still set.
    const QLocale previous;
    QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));
    EmulatorControl::withDevice([](emu::EmulatedDevice& d) {
        d.sessionNumber = 7;
        d.documentNumber = 345;
        d.state<emu::RegistersState>().operations[64] = 10;
        d.state<emu::RegistersState>().cash[241] = kelvane::Currency::fromUnits(1500);
        auto& st = d.state<emu::IBMStatusState>();
        // 0x0B is binary 1011: flag bits 0, 1 and 3 are set, so the five flag lines read x, x,
        // blank, x, blank.
        st.flags = 0x0B;
        st.sessionStart = std::array<int32_t, 6>{300, 2, 2024, 5, 6, 7};
    });
    ASSERT_EQ(d_.GetIBMStatus(), 0);
    const QStringList m = LongStatusLines(d_);
    QLocale::setDefault(previous);
    ASSERT_GE(m.size(), 12);
    EXPECT_EQ(m[0], QStringLiteral("30         Номер оператора"));
    // Only the label of the current-date entry is fixed; its value is not compared, and neither is
    // m[2].
    EXPECT_TRUE(m[1].endsWith(QStringLiteral(" Текущая дата")));
    EXPECT_EQ(m[3], QStringLiteral("7          Последняя закрытая смена"));
    EXPECT_EQ(m[4], QStringLiteral("345        Номер документа"));
    EXPECT_EQ(m[5], QStringLiteral("10         Количество чеков продаж"));
    // A register that was never set reads as 0.
    EXPECT_EQ(m[8], QStringLiteral("0          Количество чеков возврата покупок"));
    EXPECT_EQ(m[9], QStringLiteral("44.02.232  Дата начала открытой смены"));
    EXPECT_EQ(m[10], QStringLiteral("05:06:07   Время начала открытой смены"));
    EXPECT_EQ(m[11], QStringLiteral("1500,00    Наличные в кассе"));
    const int flags = int(m.indexOf("Флаги: 11"));
    ASSERT_GT(flags, 11);
    EXPECT_EQ(m.mid(flags + 1, 5), QStringList({"[x] Сериализована", "[x] Фискализирована", "[ ] Активизирована",
                                                "[x] Смена открыта", "[ ] 24 часа кончились"}));
    // Entries 12 to 21 are the byte summary, and everything after the five flag entries is the bit
    // listing. Both are built from the bytes the driver now reports.
    EXPECT_EQ(m.mid(12, 10), StatusBytesLines(StatusBytes(d_)));
    EXPECT_EQ(m.mid(flags + 6), StatusBitsLines(StatusBytes(d_)));
}

// With receipt output type 1 a receipt is output and the ECR status is read again. The presenter
// lines then report paper at the entry but not at the exit.
TEST_F(PrinterStatusTest, PresenterLines)
{
    d_.setReceiptOutputType(1);
    ASSERT_EQ(d_.OutputReceipt(), 0);
    ASSERT_EQ(d_.GetECRStatus(), 0);
    EXPECT_EQ(fmuPresenter::StatusLines(d_),
              QStringList({"Бумага на входе в накопитель [да]", "Бумага на выходе из накопителя [нет]"}));
}

} // namespace
