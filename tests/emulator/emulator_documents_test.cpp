// Text documents and print services: the non-fiscal document, the title, cliché and trailer, the
// end of a document, attributes, the print buffer, the test run, continuing and the control tape.
#include "driver/kelvane.h"
#include "platform/emulator/area_documents.h"
#include "platform/emulator/emulator_codes.h"
#include "platform/emulator/emulator_control.h"

#include <gtest/gtest.h>

using emu::EmulatorControl;
using emu::PaperLine;
using kelvane::Kelvane;
namespace codes = emu::codes;

namespace {

class EmulatorDocuments : public ::testing::Test {
protected:
    emu::EmulatorScope scope;
    Kelvane k;

    // Prints one line. A failed ASSERT here returns only from this helper, while the test goes on
    // and is marked failed.
    void print(const QString& text)
    {
        k.setStringForPrinting(text);
        ASSERT_EQ(k.PrintString(), 0);
    }

    // Copies the documents state out of the device under withDevice, so the test inspects a copy.
    emu::DocumentsState documents()
    {
        emu::DocumentsState copy;
        EmulatorControl::withDevice([&](emu::EmulatedDevice& d) { copy = d.state<emu::DocumentsState>(); });
        return copy;
    }

    QStringList bufferLines(int format = 0)
    {
        QStringList out;
        // ReadPrintBufferLineNumber loads the buffer's line count, which is then answered both as
        // PrintBufferLineNumber and as LineNumber.
        EXPECT_EQ(k.ReadPrintBufferLineNumber(), 0);
        const int n = k.PrintBufferLineNumber();
        EXPECT_EQ(k.LineNumber(), n) << "every buffered line is printed at once";
        k.setPrintBufferFormat(format);
        // Each line is read by index 0 to n-1 with the chosen format and answered in
        // StringForPrinting.
        for (int i = 0; i < n; ++i) {
            k.setLineNumber(i);
            EXPECT_EQ(k.ReadPrintBufferLine(), 0);
            out << k.StringForPrinting();
        }
        return out;
    }
};

TEST_F(EmulatorDocuments, NonFiscalDocumentOpensOnceAndOnlyOutsideOtherDocuments)
{
    EXPECT_EQ(k.CloseNonFiscalDocument(), codes::kNotInThisMode) << "none open";
    ASSERT_EQ(k.OpenNonfiscalDocument(), 0);
    EXPECT_TRUE(documents().nonfiscalOpen);
    EXPECT_EQ(k.OpenNonfiscalDocument(), codes::kNotInThisMode) << "already open";
    int before = 0;
    EmulatorControl::withDevice([&](emu::EmulatedDevice& d) { before = d.documentNumber; });
    ASSERT_EQ(k.CloseNonFiscalDocument(), 0);
    // A successful close counts one document on the register.
    EmulatorControl::withDevice([&](emu::EmulatedDevice& d) { EXPECT_EQ(d.documentNumber, before + 1); });

    EmulatorControl::withDevice([](emu::EmulatedDevice& d) { d.documentOpen = true; }); // a receipt is open
    EXPECT_EQ(k.OpenNonfiscalDocument(), codes::kNotInThisMode);
}

TEST_F(EmulatorDocuments, TitleCountsTheDocumentAndAnswersItsThroughNumber)
{
    k.setDocumentName(QStringLiteral("Накладная"));
    // The title prints the name and the number padded to four digits; each successful title raises
    // OpenDocumentNumber by one.
    k.setDocumentNumber(7);
    ASSERT_EQ(k.PrintDocumentTitle(), 0);
    const int first = k.OpenDocumentNumber();
    ASSERT_EQ(k.PrintDocumentTitle(), 0);
    EXPECT_EQ(k.OpenDocumentNumber(), first + 1);
    EXPECT_EQ(EmulatorControl::paperLines(),
              QStringList({QStringLiteral("Накладная № 0007"), QStringLiteral("Накладная № 0007")}));

    // 65536 is refused with kInvalidValue.
    k.setDocumentNumber(65536);
    EXPECT_EQ(k.PrintDocumentTitle(), codes::kInvalidValue);
    EmulatorControl::withDevice([](emu::EmulatedDevice& d) { d.sensors.receiptRibbonPresent = false; });
    k.setDocumentNumber(1);
    EXPECT_EQ(k.PrintDocumentTitle(), codes::kNoReceiptPaper);
    EXPECT_EQ(k.OpenDocumentNumber(), first + 1) << "a failure leaves the number";
}

TEST_F(EmulatorDocuments, ClicheTrailerAndTheEndOfADocumentPrintTheRegistersTexts)
{
    // The cliché and trailer come from the documents state, so the test writes them straight into
    // the device.
    EmulatorControl::withDevice([](emu::EmulatedDevice& d) {
        auto& st = d.state<emu::DocumentsState>();
        st.cliche = {QStringLiteral("КЛИШЕ 1"), QStringLiteral("КЛИШЕ 2")};
        st.trailer = {QStringLiteral("РЕКЛАМА")};
    });
    ASSERT_EQ(k.PrintCliche(), 0);
    ASSERT_EQ(k.PrintTrailer(), 0);
    EXPECT_EQ(EmulatorControl::paperLines(),
              QStringList({QStringLiteral("КЛИШЕ 1"), QStringLiteral("КЛИШЕ 2"), QStringLiteral("РЕКЛАМА")}));

    struct Case {
        int mode;
        int32_t code;
        QStringList lines;
        bool cut;
    };
    // Finish mode 0 only cuts, mode 1 prints the trailer and then cuts, and mode 2 is refused and
    // leaves the paper untouched.
    const Case cases[] = {
        {0, 0, {}, true},
        {1, 0, {QStringLiteral("РЕКЛАМА")}, true},
        {2, codes::kInvalidValue, {}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        // Paper is cleared per case so the last entry checked is this case's own cut.
        EmulatorControl::clearPaper();
        k.setFinishDocumentMode(c.mode);
        EXPECT_EQ(k.FinishDocument(), c.code);
        EXPECT_EQ(EmulatorControl::paperLines(), c.lines);
        const auto paper = EmulatorControl::paper();
        EXPECT_EQ(!paper.empty() && paper.back().kind == PaperLine::Kind::Cut, c.cut);
    }
}

TEST_F(EmulatorDocuments, AttributesArePrintedLineByLineAndKept)
{
    k.setAttributeNumber(12);
    // The value is printed one line per CRLF-separated part but kept whole.
    k.setAttributeValue(QStringLiteral("первая\r\nвторая"));
    ASSERT_EQ(k.PrintAttribute(), 0);
    EXPECT_EQ(EmulatorControl::paperLines(), QStringList({QStringLiteral("первая"), QStringLiteral("вторая")}));
    // Numbers -1 and 256 are refused, and the check below shows they are not stored.
    for (int n : {-1, 256}) {
        k.setAttributeNumber(n);
        EXPECT_EQ(k.PrintAttribute(), codes::kInvalidValue) << n;
    }
    const auto attributes = documents().attributes;
    ASSERT_EQ(attributes.size(), 1u);
    EXPECT_EQ(attributes[0].first, 12);
    EXPECT_EQ(attributes[0].second, QStringLiteral("первая\r\nвторая"));
}

TEST_F(EmulatorDocuments, PrintBufferHoldsTheTextLinesSinceItWasCleared)
{
    EXPECT_TRUE(bufferLines().isEmpty());
    print(QStringLiteral("один"));
    k.setStringQuantity(2);
    ASSERT_EQ(k.FeedDocument(), 0); // feeds are no text lines
    print(QString::fromUtf8("два\x01"));
    // Format 0 returns the lines as printed, format 1 drops the \x01 character, format 2 matches
    // format 0, and format 3 is refused.
    EXPECT_EQ(bufferLines(), QStringList({QStringLiteral("один"), QString::fromUtf8("два\x01")}));
    EXPECT_EQ(bufferLines(1), QStringList({QStringLiteral("один"), QStringLiteral("два")})) << "text only";
    EXPECT_EQ(bufferLines(2), QStringList({QStringLiteral("один"), QString::fromUtf8("два\x01")}));

    // With two buffered lines, index 2 is past the end.
    k.setLineNumber(2);
    EXPECT_EQ(k.ReadPrintBufferLine(), codes::kInvalidValue) << "beyond the buffer";
    k.setLineNumber(0);
    k.setPrintBufferFormat(3);
    EXPECT_EQ(k.ReadPrintBufferLine(), codes::kInvalidValue) << "no such format";

    // ClearPrintBuffer empties the register's buffer, so only lines printed after it are listed.
    ASSERT_EQ(k.ClearPrintBuffer(), 0);
    EXPECT_TRUE(bufferLines().isEmpty());
    EmulatorControl::clearPaper(); // the test's paper log, not the register's buffer
    print(QStringLiteral("три"));
    EXPECT_EQ(bufferLines(), QStringList({QStringLiteral("три")}));
}

TEST_F(EmulatorDocuments, TestRunHoldsItsModeUntilInterrupted)
{
    EXPECT_EQ(k.InterruptTest(), codes::kNotInThisMode) << "no run";
    // Running periods 0 and 100 are refused; 5 is accepted.
    for (int period : {0, 100}) {
        k.setRunningPeriod(period);
        EXPECT_EQ(k.Test(), codes::kInvalidValue) << period;
    }
    k.setRunningPeriod(5);
    ASSERT_EQ(k.Test(), 0);
    ASSERT_EQ(k.GetECRStatus(), 0);
    // While the run holds, the status reports mode 10; after InterruptTest it is back to 4.
    EXPECT_EQ(k.ECRMode(), 10);
    EXPECT_EQ(k.Test(), codes::kNotInThisMode) << "already running";
    ASSERT_EQ(k.InterruptTest(), 0);
    ASSERT_EQ(k.GetECRStatus(), 0);
    EXPECT_EQ(k.ECRMode(), 4);
}

TEST_F(EmulatorDocuments, ContinuePrintNeedsPaperAndEndsTheWait)
{
    // With nothing waiting, ContinuePrint still answers 0.
    EXPECT_EQ(k.ContinuePrint(), 0);
    // An advanced mode of 3 forced on the device is cleared to 0 by ContinuePrint.
    EmulatorControl::withDevice([](emu::EmulatedDevice& d) { d.advancedModeOverride = 3; });
    ASSERT_EQ(k.ContinuePrint(), 0);
    ASSERT_EQ(k.GetECRStatus(), 0);
    EXPECT_EQ(k.ECRAdvancedMode(), 0);
    EmulatorControl::withDevice([](emu::EmulatedDevice& d) { d.sensors.receiptRibbonPresent = false; });
    EXPECT_EQ(k.ContinuePrint(), codes::kNoReceiptPaper);
}

TEST_F(EmulatorDocuments, ControlTapeIsPrintedAgainWithoutItsOwnCopies)
{
    print(QStringLiteral("А"));
    print(QStringLiteral("Б"));
    // Operation type 0 reprints the text lines printed so far. The second run reprints only А and
    // Б, not the first run's copies.
    k.setOperationType(0);
    ASSERT_EQ(k.JournalOperation(), 0);
    ASSERT_EQ(k.JournalOperation(), 0);
    EXPECT_EQ(EmulatorControl::paperLines(),
              QStringList({QStringLiteral("А"), QStringLiteral("Б"), QStringLiteral("А"), QStringLiteral("Б"),
                           QStringLiteral("А"), QStringLiteral("Б")}));
    // Operation type 1 clears the tape, so a later reprint prints nothing; type 2 is refused.
    k.setOperationType(1);
    ASSERT_EQ(k.JournalOperation(), 0);
    EmulatorControl::clearPaper();
    k.setOperationType(0);
    ASSERT_EQ(k.JournalOperation(), 0);
    EXPECT_TRUE(EmulatorControl::paperLines().isEmpty()) << "cleared";
    k.setOperationType(2);
    EXPECT_EQ(k.JournalOperation(), codes::kInvalidValue);
}

TEST_F(EmulatorDocuments, SlipSelectionCountsOnlyOnAPrinterWithASlipStation)
{
    // Without a slip station, a slip selection is ignored while the receipt ribbon is also
    // selected, and the line goes to the ribbon.
    k.setUseReceiptRibbon(true);
    k.setUseSlipDocument(true);
    k.setStringForPrinting(QStringLiteral("x"));
    EXPECT_EQ(k.PrintString(), 0) << "no slip station: the selection is ignored";
    const auto paper = EmulatorControl::paper();
    ASSERT_EQ(paper.size(), 1u);
    EXPECT_FALSE(paper[0].slip);
    // With only the slip selected and no slip station, printing answers kNoStation.
    k.setUseReceiptRibbon(false);
    EXPECT_EQ(k.PrintString(), codes::kNoStation);

    EmulatorControl::withDevice([](emu::EmulatedDevice& d) { d.sensors.hasSlipStation = true; });
    EXPECT_EQ(k.PrintString(), codes::kNotInThisMode) << "no document in the slip station";
    // Once the station holds a document, the line is printed and marked as slip.
    EmulatorControl::withDevice([](emu::EmulatedDevice& d) { d.sensors.slipDocumentPresent = true; });
    EXPECT_EQ(k.PrintString(), 0);
    EXPECT_TRUE(EmulatorControl::paper().back().slip);
}

} // namespace
