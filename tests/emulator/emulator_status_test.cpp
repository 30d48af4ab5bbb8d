// Status queries, device metrics and printing answer from the register's state.
#include "driver/kelvane.h"
#include "platform/emulator/emulator_codes.h"
#include "platform/emulator/emulator_control.h"

#include <QDateTime>

#include <gtest/gtest.h>

using emu::EmulatorControl;
using kelvane::Kelvane;
namespace codes = emu::codes;

namespace {

// Each test builds its own scope and driver object. State set on the device through withDevice is
// what the driver's later queries read.
class EmulatorStatus : public ::testing::Test {
protected:
    emu::EmulatorScope scope;
    Kelvane k;
};

TEST_F(EmulatorStatus, ModeFollowsSessionAndDocument)
{
    // Each row is one register state: the session and document flags set on the device, how many
    // hours ago the session opened, and the mode, mode status and description that both status
    // queries must report.
    struct Case {
        bool sessionOpen;
        int hoursOpen;
        bool documentOpen;
        int documentType;
        int mode, modeStatus;
        const char* description;
    };
    // The 24-hour limit splits modes 2 and 3. A session open 1 hour stays in mode 2, and one open
    // 25 hours gives mode 3. An open document gives mode 8, with its type as the mode status.
    const Case cases[] = {
        {false, 0, false, 0, 4, 0, "Закрытая смена"},
        {true, 1, false, 0, 2, 0, "Открытая смена, 24 часа не кончились"},
        {true, 25, false, 0, 3, 0, "Открытая смена, 24 часа кончились"},
        {true, 1, true, 2, 8, 2, "Открытый документ"},
    };
    for (const Case& c : cases) {
        EmulatorControl::withDevice([&](emu::EmulatedDevice& d) {
            d.sessionOpen = c.sessionOpen;
            // The opening time is set back from the device's own clock. A 25-hour case therefore
            // sits at now minus 90000 seconds, whatever the wall time is.
            d.sessionOpenedAt = d.now().addSecs(-3600 * c.hoursOpen);
            d.documentOpen = c.documentOpen;
            d.documentType = c.documentType;
        });
        // The short and the long query must decode the same mode, so a change to one answer's
        // layout that leaves the other alone fails here.
        for (bool shortQuery : {false, true}) {
            ASSERT_EQ(shortQuery ? k.GetShortECRStatus() : k.GetECRStatus(), 0);
            EXPECT_EQ(k.ECRMode(), c.mode);
            EXPECT_EQ(k.ECRModeStatus(), c.modeStatus);
            EXPECT_EQ(k.ECRModeDescription(), QString::fromUtf8(c.description));
        }
    }
}

TEST_F(EmulatorStatus, FlagsWordAgreesWithTheFlagProperties)
{
    EmulatorControl::withDevice([](emu::EmulatedDevice& d) {
        d.sensors.receiptRibbonPresent = false;
        d.sensors.drawerOpen = true;
        d.sensors.lidOpen = true;
    });
    ASSERT_EQ(k.GetShortECRStatus(), 0);
    // Bits 1, 4, 10 and 11 of the flags word must each match the property that reads the same
    // flag, so the word and the properties cannot drift apart.
    const int flags = k.ECRFlags();
    EXPECT_EQ(bool(flags & (1 << 1)), k.ReceiptRibbonIsPresent());
    EXPECT_EQ(bool(flags & (1 << 4)), k.PointPosition());
    EXPECT_EQ(bool(flags & (1 << 10)), k.LidPositionSensor());
    EXPECT_EQ(bool(flags & (1 << 11)), k.IsDrawerOpen());
    // These values are pinned to the sensors set above, so the bit checks cannot pass on flags
    // that are all false.
    EXPECT_FALSE(k.ReceiptRibbonIsPresent());
    EXPECT_TRUE(k.IsDrawerOpen());
    // No paper: the sub-mode says so.
    EXPECT_EQ(k.ECRAdvancedMode(), 1);
    EXPECT_EQ(k.ECRAdvancedModeDescription(), QStringLiteral("Пассивное отсутствие бумаги"));
}

TEST_F(EmulatorStatus, LongStatusCarriesIdentityAndClock)
{
    // One second of slack on each side covers the clock being read in whole seconds.
    const QDateTime before = QDateTime::currentDateTime().addSecs(-1);
    ASSERT_EQ(k.GetECRStatus(), 0);
    const emu::EmulatorProfile p = EmulatorControl::profile();
    EXPECT_EQ(k.SerialNumber(), p.serialNumber);
    EXPECT_EQ(k.INN(), p.inn);
    EXPECT_EQ(k.ECRSoftVersion(), p.softVersion);
    EXPECT_EQ(k.ECRBuild(), p.softBuild);
    EXPECT_EQ(k.ECRSoftDate().date(), p.softDate);
    int lastClosed = -1;
    // The session number is checked against the device's own counter rather than the profile.
    EmulatorControl::withDevice([&](emu::EmulatedDevice& d) { lastClosed = d.sessionNumber; });
    EXPECT_EQ(k.SessionNumber(), lastClosed);
    // Date and Time arrive as separate values. Joined, they give one stamp to compare against the
    // window taken around the query.
    const QDateTime stamp(k.Date().date(), k.Time().time());
    EXPECT_GE(stamp, before);
    EXPECT_LE(stamp, QDateTime::currentDateTime().addSecs(1));
}

// The long status answer's identity bytes: the version's first two characters in the code page
// (blank-padded, "?" for a character outside it), the software date, the serial's last nine digits.
TEST_F(EmulatorStatus, LongStatusAnswerCarriesTheProfilesIdentityBytes)
{
    struct Case {
        const char* version;
        QDate softDate;
        const char* serial;
        const char* versionBytes;
        const char* dateBytes;
        const char* serialBytes;
    };
    // Serial worked example: the last nine digits of "0012345678901234" are 678901234, which is
    // 0x287735F2, sent low byte first as F2 35 77 28. Likewise "12345" is 0x3039, giving 39 30 00
    // 00. The emoji is one character but two UTF-16 units, and it yields a single "?" before "x".
    // An empty version pads to two blanks.
    const Case cases[] = {
        {"C.1", QDate(2024, 3, 15), "0012345678901234", "43 2E", "0F 03 18", "F2 35 77 28"},
        {"A", QDate(2019, 12, 1), "12345", "41 20", "01 0C 13", "39 30 00 00"},
        {"", QDate(2000, 1, 31), "0", "20 20", "1F 01 00", "00 00 00 00"},
        {"Я1", QDate(2024, 3, 15), "0012345678901234", "DF 31", "0F 03 18", "F2 35 77 28"},
        {"\xF0\x9F\x98\x80x", QDate(2024, 3, 15), "0012345678901234", "3F 78", "0F 03 18", "F2 35 77 28"},
        {"漢字", QDate(2024, 3, 15), "0012345678901234", "3F 3F", "0F 03 18", "F2 35 77 28"},
    };
    for (const Case& c : cases) {
        emu::EmulatorProfile p = emu::EmulatorProfile::defaults();
        p.softVersion = QString::fromUtf8(c.version);
        p.softDate = c.softDate;
        p.serialNumber = QString::fromLatin1(c.serial);
        // Resetting with the changed profile makes the answer carry this case's identity, not the
        // previous case's.
        EmulatorControl::reset(p);
        ASSERT_EQ(k.GetECRStatus(), 0) << c.version;
        // 02 LEN 11 CODE OPERATOR, then the data: version 2, build 2, date 3, logical number,
        // document 2, flags 2, mode 3, date and time 6, serial 4, session 2.
        const QString out = k.ECROutput();
        // ECROutput writes each byte as two hex digits and a space. Byte i therefore starts at
        // character 3*i, and a run of count bytes is 3*count-1 characters without the trailing
        // space. For example, the serial at byte 26 starts at character 78.
        const auto bytes = [&out](int from, int count) { return out.mid(3 * from, 3 * count - 1); };
        EXPECT_EQ(bytes(5, 2), QLatin1String(c.versionBytes)) << c.version;
        EXPECT_EQ(bytes(9, 3), QLatin1String(c.dateBytes)) << c.version;
        EXPECT_EQ(bytes(26, 4), QLatin1String(c.serialBytes)) << c.serial;
        // The property still returns the whole version string, although the answer carries only
        // its first two characters.
        EXPECT_EQ(k.ECRSoftVersion(), p.softVersion);
    }
}

TEST_F(EmulatorStatus, DeviceMetricsDescribeTheModel)
{
    ASSERT_EQ(k.GetDeviceMetrics(), 0);
    const emu::EmulatorProfile p = EmulatorControl::profile();
    EXPECT_EQ(k.UModel(), p.modelId);
    EXPECT_EQ(k.UDescription(), p.modelName);
    EXPECT_EQ(k.UMajorType(), 0);
    EXPECT_EQ(k.UCodePage(), 0);
    EXPECT_FALSE(k.UCodePageText().isEmpty());
    EXPECT_GE(k.UMajorProtocolVersion(), 1);
}

TEST_F(EmulatorStatus, FontMetricsPerFontAndOnlyForTheAdministrator)
{
    struct Case {
        int font;
        int32_t code;
        int printWidth, charWidth;
    };
    // Fonts 1 to 9 are valid, matching FontCount of 9. Fonts 0 and 10 fall just outside and are
    // rejected, so no metrics are checked for them. A print width of 576 over a character width of
    // 12 gives 48 characters per line.
    const Case cases[] = {{1, 0, 576, 12},
                          {2, 0, 576, 24},
                          {7, 0, 576, 12},
                          {9, 0, 576, 8},
                          {0, codes::kInvalidValue, 0, 0},
                          {10, codes::kInvalidValue, 0, 0}};
    for (const Case& c : cases) {
        k.setFontType(c.font);
        EXPECT_EQ(k.GetFontMetrics(), c.code) << c.font;
        if (c.code == 0) {
            EXPECT_EQ(k.PrintWidth(), c.printWidth);
            EXPECT_EQ(k.CharWidth(), c.charWidth);
            EXPECT_EQ(k.FontCount(), 9);
        }
    }
    // The loop above ran with the driver's starting password. Here, for the same font, a password
    // of 1 is refused and the system administrator's password is accepted.
    k.setFontType(1);
    k.setPassword(1);
    EXPECT_EQ(k.GetFontMetrics(), codes::kWrongPassword);
    k.setPassword(k.SysAdminPassword());
    EXPECT_EQ(k.GetFontMetrics(), 0);
}

TEST_F(EmulatorStatus, PrintingNeedsASelectedStationWithPaper)
{
    struct Case {
        bool receipt, journal;
        bool paper;
        int32_t code;
    };
    // On this printer a journal alone counts as no station, while receipt plus journal prints.
    // With no paper, the receipt fails and nothing reaches the paper.
    const Case cases[] = {
        {true, false, true, 0},
        {false, false, true, codes::kNoStation},
        {false, true, true, codes::kNoStation}, // the printer has no journal tape
        {true, true, true, 0},
        {true, false, false, codes::kNoReceiptPaper},
    };
    for (const Case& c : cases) {
        // Clearing the paper first makes the line count below belong to this case alone: one line
        // on success, none on any error.
        EmulatorControl::clearPaper();
        EmulatorControl::withDevice([&](emu::EmulatedDevice& d) { d.sensors.receiptRibbonPresent = c.paper; });
        k.setUseReceiptRibbon(c.receipt);
        k.setUseJournalRibbon(c.journal);
        k.setStringForPrinting(QStringLiteral("строка"));
        EXPECT_EQ(k.PrintString(), c.code);
        EXPECT_EQ(EmulatorControl::paperLines().size(), c.code == 0 ? 1 : 0);
        // Feeding answers with the same code as printing in each case, so both commands check
        // station and paper alike.
        EXPECT_EQ(k.FeedDocument(), c.code);
    }
}

TEST_F(EmulatorStatus, PrintedLineIsCutToTheFontsWidth)
{
    // A 100-character string is longer than every width tested, so each line shows the cut: 48 for
    // the plain string, half that for the wide one, and 64 for font 4.
    k.setStringForPrinting(QString(100, QLatin1Char('x')));
    ASSERT_EQ(k.PrintString(), 0);
    ASSERT_EQ(k.PrintWideString(), 0);
    k.setFontType(4);
    ASSERT_EQ(k.PrintStringWithFont(), 0);
    const QStringList lines = EmulatorControl::paperLines();
    ASSERT_EQ(lines.size(), 3);
    EXPECT_EQ(lines[0].size(), 48);
    EXPECT_EQ(lines[1].size(), 24);
    EXPECT_EQ(lines[2].size(), 64);
    // Printing "AB" leaves its command in ECRInput. The check below pins 02 for the receipt
    // station followed by 41 42 for the text. The final byte is taken from the input itself, so
    // only its position is fixed.
    k.setStringForPrinting(QStringLiteral("AB"));
    ASSERT_EQ(k.PrintString(), 0);
    // The printed text travels in the command: stations byte, then the text.
    EXPECT_TRUE(k.ECRInput().endsWith(QStringLiteral("02 41 42 ") + k.ECRInput().right(2)));
}

TEST_F(EmulatorStatus, FeedRefusesALineCountOutOfRange)
{
    // 0 and 256 sit just outside the accepted range of 1 to 255, and -1 covers a negative count.
    // None of them may put anything on the paper.
    for (int n : {0, 256, -1}) {
        k.setStringQuantity(n);
        EXPECT_EQ(k.FeedDocument(), codes::kInvalidValue) << n;
    }
    EXPECT_TRUE(EmulatorControl::paper().empty());
}

TEST_F(EmulatorStatus, WaitForPrintingEndsAtOnceWithPaperAndFailsWithout)
{
    // With paper present the wait returns 0 at once. After the paper is removed, the same call
    // fails with the receipt paper code.
    EXPECT_EQ(k.WaitForPrinting(), 0);
    EmulatorControl::withDevice([](emu::EmulatedDevice& d) { d.sensors.receiptRibbonPresent = false; });
    EXPECT_EQ(k.WaitForPrinting(), codes::kNoReceiptPaper);
}

TEST_F(EmulatorStatus, BeepAndSerialNeedTheLinkLikeEveryCommand)
{
    EXPECT_EQ(k.Beep(), 0);
    EXPECT_FALSE(k.ECRInput().isEmpty());
    // Dropping the connection and choosing another port leaves no link. Both a plain beep and the
    // serial read then fail with the no-connection code.
    k.setConnected(false);
    k.setComNumber(2);
    EXPECT_EQ(k.Beep(), codes::kNoConnection);
    EXPECT_EQ(k.ReadSerialNumber(), codes::kNoConnection);
}

} // namespace
