// The black line's width check and the barcode pages' steps: their order, their waits, the
// stop at the first failure, and the printer's barcode kinds.
#include "common/errors.h"
#include "platform/emulator/area_barcodes.h"
#include "platform/emulator/area_graphics.h"
#include "platform/emulator/emulator_codes.h"
#include "print_driver_fixture.h"
#include "tester/pages/status-print/barcode_printing.h"

using kelvane::Method;
using kelvane::Prop;

namespace {

// Fixture that records each wait a barcode step asks for, next to the emulator's call journal, so
// one list can show calls and waits in the order they happened.
class BarcodeSteps : public PrintDriverTest {
protected:
    // Calls and waits in one order: "wait 100" between the method names.
    QStringList steps() const
    {
        // Merges the two records by position: a wait stored with journal length i goes before
        // journal[i]. For example, waits {(0,100)} and journal [A] give "wait 100", "A".
        QStringList out;
        size_t w = 0;
        const auto journal = emu::EmulatorControl::journal();
        // Waits are recorded with the journal's length at the time.
        for (size_t i = 0; i <= journal.size(); ++i) {
            // Several waits recorded at the same length come out together, in the order they were
            // recorded, as the two waits before FeedDocument do. The outer loop runs to
            // journal.size() inclusive so that waits after the last call are still emitted.
            for (; w < waits.size() && waits[w].first == i; ++w)
                out << QStringLiteral("wait %1").arg(waits[w].second);
            if (i < journal.size())
                out << QLatin1String(journal[i].name());
        }
        return out;
    }

    barcodeSteps::Wait recorder()
    {
        // The journal length is read when the wait is asked for, which fixes where steps() places
        // it. The lambda keeps this, so it must not outlive the fixture.
        return [this](int ms) { waits.emplace_back(emu::EmulatorControl::journal().size(), ms); };
    }

    // Pairs of (journal length at the wait, milliseconds), in the order recorded; steps() needs
    // them ordered by length, and appending in call order keeps them so.
    std::vector<std::pair<size_t, int>> waits;
};

TEST_F(BarcodeSteps, BlackLineIsCheckedAgainstTheModelsWidthOrThePrintWidth)
{
    struct Case {
        const char* what;
        int maxLineWidth; // model parameter 55, bytes
        int bytes;
        bool printed;
    };
    // Where the model's width is 0 the limit comes from a font query (see the GetFontMetrics count
    // below); the print width of 576 dots makes 72 bytes, so 73 is refused.
    const Case cases[] = {
        {"the model's width", 30, 30, true},
        {"past the model's width", 30, 31, false},
        {"576 dots: 72 bytes", 0, 72, true},
        {"576 dots: not 73", 0, 73, false},
        {"no bytes", 0, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Set before clearing the journal, so the checks below count only the calls made by
        // PrintBlackLine.
        emu::EmulatorControl::presetModelParam(55, int32_t(c.maxLineWidth));
        emu::EmulatorControl::clearJournal();
        bool refused = false;
        try {
            fmuPrintLine::PrintBlackLine(drv(), c.bytes, 20);
        } catch (const UserError& e) {
            refused = true;
            EXPECT_EQ(e.message(), QStringLiteral("Неверная длина линии"));
        }
        EXPECT_EQ(refused, !c.printed);
        const auto lines = calls(Method::PrintLine);
        ASSERT_EQ(lines.size(), c.printed ? 1u : 0u);
        EXPECT_EQ(calls(Method::GetFontMetrics).size(), c.maxLineWidth == 0 ? 1u : 0u);
        if (c.printed) {
            EXPECT_EQ(writtenBytes(lines[0], Prop::LineData), QByteArray(c.bytes, char(0xFF)));
            EXPECT_EQ(writtenInt(lines[0], Prop::LineNumber), 20);
            // With 0 bytes the line is still sent, and its kInvalidValue answer is not turned into
            // a UserError; case "no bytes" expects refused to stay false.
            EXPECT_EQ(lines[0].result, c.bytes == 0 ? emu::codes::kInvalidValue : 0) << "the register wants a dot";
        }
    }
    // A failed font query ends the line silently.
    emu::EmulatorControl::clearJournal();
    // The last case left model parameter 55 at 0, so this call makes the font query that is forced
    // to fail.
    emu::EmulatorControl::forceResult(Method::GetFontMetrics, emu::codes::kWrongPassword);
    EXPECT_THROW(fmuPrintLine::PrintBlackLine(drv(), 1, 1), SilentAbort);
    EXPECT_TRUE(calls(Method::PrintLine).empty());
}

TEST_F(BarcodeSteps, DevicePageBarThenCutWithItsWaits)
{
    drv().setBarCode(QStringLiteral("460123456789"));
    TDriver::Check(drv().PrintBarCode());
    barcodeSteps::PrintMaxWidthLine(drv(), recorder());
    // CutPaper with BeforeAndAfter adds one wait before FeedDocument (see the failure test). The
    // first of the two waits after PrintLine therefore comes from PrintMaxWidthLine.
    barcodeSteps::CutPaper(drv(), barcodeSteps::CutWaits::BeforeAndAfter, recorder());
    EXPECT_EQ(steps(),
              QStringList({QStringLiteral("PrintBarCode"), QStringLiteral("GetFontMetrics"),
                           QStringLiteral("PrintLine"), QStringLiteral("wait 100"), QStringLiteral("wait 100"),
                           QStringLiteral("FeedDocument"), QStringLiteral("CutCheck"), QStringLiteral("wait 100")}));
    const auto bar = calls(Method::PrintLine);
    EXPECT_EQ(writtenBytes(bar[0], Prop::LineData), QByteArray(72, char(0xFF)));
    EXPECT_EQ(writtenInt(bar[0], Prop::LineNumber), 10);
    const auto feed = calls(Method::FeedDocument)[0];
    EXPECT_EQ(writtenInt(feed, Prop::StringQuantity), 10);
    EXPECT_EQ(feed.written(Prop::UseReceiptRibbon), kelvane::DriverVariant(true));
    EXPECT_EQ(feed.written(Prop::UseJournalRibbon), kelvane::DriverVariant(false));
    EXPECT_EQ(feed.written(Prop::UseSlipDocument), kelvane::DriverVariant(false));
    EXPECT_EQ(calls(Method::CutCheck)[0].written(Prop::CutType), kelvane::DriverVariant(true));
    const auto paper = emu::EmulatorControl::paper();
    EXPECT_EQ(paper.front().kind, emu::PaperLine::Kind::Barcode);
    EXPECT_EQ(paper.back().kind, emu::PaperLine::Kind::Cut);
}

TEST_F(BarcodeSteps, PrinterPageCutsFirstAndWaitsOnlyAfterTheCut)
{
    barcodeSteps::CutPaper(drv(), barcodeSteps::CutWaits::After, recorder());
    // With an empty Wait no wait is recorded, so the steps after CutCheck show only calls.
    barcodeSteps::PrintMaxWidthLine(drv(), {});
    EXPECT_EQ(steps(),
              QStringList({QStringLiteral("FeedDocument"), QStringLiteral("CutCheck"), QStringLiteral("wait 100"),
                           QStringLiteral("GetFontMetrics"), QStringLiteral("PrintLine")}));
    emu::EmulatorControl::clearJournal();
    // clearJournal resets the journal, so stale waits would carry lengths from the old journal and
    // be placed wrongly.
    waits.clear();
    barcodeSteps::CutPaper(drv(), barcodeSteps::CutWaits::None, recorder());
    EXPECT_TRUE(waits.empty());
}

TEST_F(BarcodeSteps, BarByGraphicsLoadsTenLinesAndDrawsThem)
{
    barcodeSteps::PrintMaxWidthGraph(drv(), recorder());
    const QStringList s = steps();
    ASSERT_EQ(s.size(), 12);
    EXPECT_EQ(s.front(), QStringLiteral("wait 100"));
    EXPECT_EQ(s.back(), QStringLiteral("Draw"));
    EXPECT_EQ(writtenInts(Method::LoadLineData, Prop::LineNumber), sequence(1, 10));
    EXPECT_EQ(writtenBytes(calls(Method::LoadLineData)[0], Prop::LineData), QByteArray(80, char(0xFF)));
    const auto draw = calls(Method::Draw)[0];
    EXPECT_EQ(writtenInt(draw, Prop::FirstLineNumber), 1);
    EXPECT_EQ(writtenInt(draw, Prop::LastLineNumber), 10);
    EXPECT_EQ(draw.result, 0);
}

TEST_F(BarcodeSteps, AFailedStepEndsTheRest)
{
    // The refused feed stops CutPaper: neither CutCheck nor the wait after it happens, and the
    // abort is silent.
    emu::EmulatorControl::forceResult(Method::FeedDocument, emu::codes::kNoReceiptPaper);
    EXPECT_THROW(barcodeSteps::CutPaper(drv(), barcodeSteps::CutWaits::BeforeAndAfter, recorder()), SilentAbort);
    EXPECT_EQ(steps(), QStringList({QStringLiteral("wait 100"), QStringLiteral("FeedDocument")}));
    // The journal is not cleared here; the check relies only on Draw never having been called.
    emu::EmulatorControl::forceResult(Method::LoadLineData, emu::codes::kInvalidValue);
    EXPECT_THROW(barcodeSteps::PrintMaxWidthGraph(drv(), {}), SilentAbort);
    EXPECT_TRUE(calls(Method::Draw).empty());
}

TEST_F(BarcodeSteps, EverySampleOfThePrinterPrintsInOrder)
{
    // The settings put line number 100 and bar width 2 into the first PrintString, as the checks
    // at the end show.
    fmuPrintBarcodePrinter::PrintAllBarcodes(drv(), {100, 2, 0, 0});
    const auto journal = emu::EmulatorControl::journal();
    // 51 calls = 17 samples × 3 (a dashed line, the caption such as "UPC-A: ", the barcode).
    ASSERT_EQ(journal.size(), 51u);
    const auto printed = calls(Method::PrintBarcodeUsingPrinter);
    ASSERT_EQ(printed.size(), 17u);
    for (size_t i = 0; i < printed.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(printed[i].result, 0);
        EXPECT_EQ(writtenInt(printed[i], Prop::BarcodeType), fmuPrintBarcodePrinter::Samples[i].BarcodeType);
        EXPECT_EQ(writtenText(printed[i], Prop::BarCode), QLatin1String(fmuPrintBarcodePrinter::Samples[i].Barcode));
    }
    const auto strings = calls(Method::PrintString);
    EXPECT_EQ(writtenText(strings[0], Prop::StringForPrinting), QString(35, QLatin1Char('-')));
    EXPECT_EQ(writtenText(strings[1], Prop::StringForPrinting), QStringLiteral("UPC-A: "));
    // The settings are written once, before the first sample.
    EXPECT_EQ(writtenInt(strings[0], Prop::LineNumber), 100);
    EXPECT_EQ(writtenInt(strings[0], Prop::BarWidth), 2);
}

TEST_F(BarcodeSteps, AFailingSampleEndsThePrintAll)
{
    // The first two barcodes succeed and the third is refused. 9 calls = 3 samples × 3, so nothing
    // is sent after the failing barcode.
    emu::EmulatorControl::forceResults(Method::PrintBarcodeUsingPrinter, {0, 0, emu::codes::kInvalidValue});
    EXPECT_THROW(fmuPrintBarcodePrinter::PrintAllBarcodes(drv(), {}), SilentAbort);
    EXPECT_EQ(calls(Method::PrintBarcodeUsingPrinter).size(), 3u);
    EXPECT_EQ(emu::EmulatorControl::journal().size(), 9u);
}

TEST(BarcodeTables, KindsAndItems)
{
    using fmuPrintBarcodePrinter::Barcodes;
    EXPECT_EQ(Barcodes.front().BarcodeType, 0);
    EXPECT_STREQ(Barcodes.front().Description, "UPC-A");
    // Types are not the table's indices past 8: index 9 holds type 10 and index 17 holds type 20.
    EXPECT_EQ(Barcodes[9].BarcodeType, 10) << "no code 9";
    EXPECT_EQ(Barcodes[17].BarcodeType, 20);
    EXPECT_STREQ(Barcodes[17].Description, "CODE32");
    EXPECT_EQ(fmuPrintBarcode::BarcodeTypeItems().size(), 13);
    EXPECT_EQ(fmuPrintBarcode::AlignmentItems(),
              QStringList({QStringLiteral("По центру"), QStringLiteral("Влево"), QStringLiteral("Вправо")}));
    EXPECT_EQ(fmuPrintBarcode::PrintBarcodeTextItems().size(), 4);
}

} // namespace
