// The text pages' loops and texts: the memo printed line by line with its stop and failure, the
// whole print buffer, the attributes, the hidden title run, and the printing flags.
#include "common/errors.h"
#include "platform/emulator/emulator_codes.h"
#include "print_driver_fixture.h"
#include "tests/support/held_printer.h"
#include "tester/pages/status-print/print_flags.h"
#include "tester/pages/status-print/text_printing.h"

using kelvane::Method;
using kelvane::Prop;

namespace {

using TextPrinting = PrintDriverTest;

// Collects the StringForPrinting value written with each journal call of m, in call order, so a
// test can compare what was sent against the lines it passed in.
QStringList printedStrings(Method m)
{
    QStringList out;
    for (const emu::JournalEntry& e : PrintDriverTest::calls(m))
        out << PrintDriverTest::writtenText(e, Prop::StringForPrinting);
    return out;
}

TEST_F(TextPrinting, MemoLinesArePrintedOneByOneUntilStoppedOrFailed)
{
    // The empty second line checks that a blank memo line is still sent as its own print call and
    // not skipped.
    const QStringList lines = {QStringLiteral("один"), QString(), QStringLiteral("три"), QStringLiteral("четыре")};
    int pumps = 0;
    // The pump callback runs once per line, so four lines give four pumps; stop is empty and never
    // ends the run early.
    fmuPrintText::PrintLines(drv(), lines, {}, [&] { ++pumps; });
    EXPECT_EQ(printedStrings(Method::PrintStringWithFont), lines) << "the empty line is sent as an empty string";
    EXPECT_EQ(pumps, 4);

    emu::EmulatorControl::clearJournal();
    // An empty list sends nothing at all, not even a status read, so the whole journal stays
    // empty.
    fmuPrintText::PrintLines(drv(), {}, {}, {});
    EXPECT_TRUE(emu::EmulatorControl::journal().empty());

    // Stop pressed while the third line prints: exactly three prints.
    emu::EmulatorControl::clearJournal();
    // The stop check sees the count the pump raised after each line: after lines one, two and
    // three it reaches 3, so the fourth line is never sent.
    int printed = 0;
    fmuPrintText::PrintLines(
        drv(), lines, [&] { return printed == 3; }, [&] { ++printed; });
    EXPECT_EQ(calls(Method::PrintStringWithFont).size(), 3u);

    emu::EmulatorControl::clearJournal();
    // The first print succeeds and the second returns the paper error; PrintLines throws
    // SilentAbort at once, so lines three and four are never tried.
    emu::EmulatorControl::forceResults(Method::PrintStringWithFont, {0, emu::codes::kNoReceiptPaper});
    EXPECT_THROW(fmuPrintText::PrintLines(drv(), lines, {}, {}), SilentAbort);
    EXPECT_EQ(calls(Method::PrintStringWithFont).size(), 2u);
}

TEST_F(TextPrinting, WholeBufferIsReadLineByLineWithNumbers)
{
    QStringList lines;
    // With nothing printed yet, the line callback is never called.
    fmuPrintBuffer::ReadWholeBuffer(drv(), 0, {}, {}, [&](const QString& l) { lines << l; });
    EXPECT_TRUE(lines.isEmpty());

    // Twelve printed strings fill the print buffer that the read below walks.
    for (int i = 0; i < 12; ++i) {
        drv().setStringForPrinting(QStringLiteral("line %1").arg(i));
        ASSERT_EQ(drv().PrintString(), 0);
    }
    emu::EmulatorControl::clearJournal();
    fmuPrintBuffer::ReadWholeBuffer(drv(), 1, {}, {}, [&](const QString& l) { lines << l; });
    ASSERT_EQ(lines.size(), 12);
    EXPECT_EQ(lines.front(), QStringLiteral("000: line 0"));
    EXPECT_EQ(lines.back(), QStringLiteral("011: line 11"));
    EXPECT_EQ(writtenInt(calls(Method::ReadPrintBufferLineNumber)[0], Prop::PrintBufferFormat), 1);
    // One ReadPrintBufferLine per line, with the numbers written in order from 0.
    EXPECT_EQ(writtenInts(Method::ReadPrintBufferLine, Prop::LineNumber), sequence(0, 12));

    lines.clear();
    int pumped = 0;
    // The stop check sees the pump count after each line, so reading ends after the fifth line.
    fmuPrintBuffer::ReadWholeBuffer(
        drv(), 0, [&] { return pumped == 5; }, [&] { ++pumped; }, [&](const QString& l) { lines << l; });
    EXPECT_EQ(lines.size(), 5);

    // When the line-count read fails, the call throws before any line is read.
    emu::EmulatorControl::forceResult(Method::ReadPrintBufferLineNumber, emu::codes::kNotInThisMode);
    EXPECT_THROW(fmuPrintBuffer::ReadWholeBuffer(drv(), 0, {}, {}, {}), SilentAbort);
    // The padding is a minimum width, not a cut: an index of four digits, such as 1234, prints
    // whole.
    EXPECT_EQ(fmuPrintBuffer::BufferLineText(1234, QStringLiteral("x")), QStringLiteral("1234: x"));
    // The first line gives the buffer's line count and the second gives the printed count, in that
    // order.
    EXPECT_EQ(fmuPrintBuffer::LineCountText(12, 11),
              QStringList({QStringLiteral("Количество строк в буфере печати : 12"),
                           QStringLiteral("Количество напечатаных строк : 11")}));
}

TEST_F(TextPrinting, AllAttributesRunWithoutLookingAtTheResults)
{
    // A failure is forced on PrintAttribute, yet all attribute numbers 0 to 255 are still sent;
    // the run never checks a result.
    emu::EmulatorControl::forceResult(Method::PrintAttribute, emu::codes::kNoReceiptPaper, 10);
    fmuPrintAttribute::PrintAllAttributes(drv());
    EXPECT_EQ(writtenInts(Method::PrintAttribute, Prop::AttributeNumber), sequence(0, 256));
    // The last attribute, number 255, is written with a single space as its value.
    EXPECT_EQ(writtenText(calls(Method::PrintAttribute)[255], Prop::AttributeValue), QStringLiteral(" "));
    // Each bare newline in an attribute value becomes a carriage return and newline pair.
    EXPECT_EQ(fmuPrintAttribute::AttributeValue(QStringLiteral("a\nb\n")), QStringLiteral("a\r\nb\r\n"));
}

TEST_F(TextPrinting, HiddenTitleRunPrintsTenTitlesOrStopsAtAFailure)
{
    // Without failures the run alternates ten titles with ten waits, and each title carries number
    // 123 and name Doc.
    fmuPrintHeader::PrintTitleRepeatedly(drv());
    EXPECT_EQ(calls(Method::PrintDocumentTitle).size(), 10u);
    EXPECT_EQ(calls(Method::WaitForPrinting).size(), 10u);
    EXPECT_EQ(writtenInt(calls(Method::PrintDocumentTitle)[0], Prop::DocumentNumber), 123);
    EXPECT_EQ(writtenText(calls(Method::PrintDocumentTitle)[0], Prop::DocumentName), QStringLiteral("Doc"));

    emu::EmulatorControl::clearJournal();
    // The third wait fails, so the run ends right after the third title.
    emu::EmulatorControl::forceResults(Method::WaitForPrinting, {0, 0, emu::codes::kNoReceiptPaper});
    fmuPrintHeader::PrintTitleRepeatedly(drv());
    EXPECT_EQ(calls(Method::PrintDocumentTitle).size(), 3u);
}

TEST_F(TextPrinting, WhileTheControlTapeStillPrintsTheRunsStopAtTheirFirstLine)
{
    // The control tape is held so that the printer stays busy, and SleepCounter records each retry
    // pause.
    testsupport::startHeldControlTape(drv());
    SleepCounter sleeps;

    // The title run stops at its first title: no wait follows, and the refusal's code stays on the
    // driver.
    fmuPrintHeader::PrintTitleRepeatedly(drv());
    EXPECT_EQ(calls(Method::PrintDocumentTitle).size(), 1u);
    EXPECT_TRUE(calls(Method::WaitForPrinting).empty());
    EXPECT_EQ(drv().ResultCode(), 80);
    // The memo's lines wait the printer out first, and end on its refusal at the wait's bound.
    EXPECT_THROW(fmuPrintText::PrintLines(drv(), {QStringLiteral("один"), QStringLiteral("два")}, {}, {}),
                 SilentAbort);
    // The first memo line is retried kLongPauses times after its first try, with one pause before
    // each retry; then the run gives up without printing the second line.
    EXPECT_EQ(calls(Method::PrintStringWithFont).size(), size_t(busyretry::kLongPauses + 1));
    EXPECT_EQ(sleeps.pauses.size(), size_t(busyretry::kLongPauses));
    EXPECT_EQ(drv().ResultCode(), 80);
    EXPECT_TRUE(emu::EmulatorControl::paperLines().isEmpty());

    // Once the hold is released, both runs complete in full.
    emu::EmulatorControl::holdPrinting(false);
    emu::EmulatorControl::clearJournal();
    fmuPrintHeader::PrintTitleRepeatedly(drv());
    EXPECT_EQ(calls(Method::PrintDocumentTitle).size(), 10u);
    fmuPrintText::PrintLines(drv(), {QStringLiteral("один"), QStringLiteral("два")}, {}, {});
    EXPECT_EQ(printedStrings(Method::PrintStringWithFont), (QStringList{QStringLiteral("один"), QStringLiteral("два")}));
}

TEST_F(TextPrinting, FlagsAreWrittenInTheirOrder)
{
    PrintFlags f;
    f.useJournalRibbon = false;
    f.delayedPrint = true;
    // Each of the four combinations of the two switches gets its own trace so that a failing case
    // can be told apart.
    for (bool withCarry : {false, true}) {
        for (bool withSlipCheck : {false, true}) {
            SCOPED_TRACE(testing::Message() << withCarry << withSlipCheck);
            // A carryStrings value left empty is never written; set to true, its name shows up in
            // the journal.
            f.carryStrings = withCarry ? std::optional<bool>(true) : std::nullopt;
            emu::EmulatorControl::clearJournal();
            SetPrintFlags(drv(), f, withSlipCheck);
            ASSERT_EQ(drv().PrintString(), 0);
            // The three ribbon names are written every time; useJournalRibbon is false here and
            // its name still appears. Only the optional carry flag and the slip-check argument
            // change the list.
            QStringList expected = {QStringLiteral("UseReceiptRibbon"), QStringLiteral("UseJournalRibbon"),
                                    QStringLiteral("UseSlipDocument")};
            if (withCarry)
                expected << QStringLiteral("CarryStrings");
            expected << QStringLiteral("DelayedPrint");
            if (withSlipCheck)
                expected << QStringLiteral("UseSlipCheck");
            // The journal's first entry is the PrintString call, and its written names show the
            // order in which SetPrintFlags set the properties.
            EXPECT_EQ(emu::EmulatorControl::journal()[0].writtenNames(), expected);
        }
    }
}

} // namespace
