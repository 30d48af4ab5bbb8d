// The seven graphics printing pages against the emulated register: pictures opened, converted,
// loaded in five ways and printed (with the question after a failed load), the driver's own
// picture load, dot lines, the barcode pages' steps in their order, and the two-dimensional
// barcodes from files and strings.
#include "tests/support/page_test_fixture.h"

#include "common/code_pages.h"
#include "driver/kelvane_meta.h"
#include "platform/emulator/area_barcodes.h"
#include "platform/emulator/area_graphics.h"
#include "platform/emulator/emulator_codes.h"
#include "tester/pages/status-print/fmu_2d_barcode.h"
#include "tester/pages/status-print/fmu_pdf417.h"
#include "tester/pages/status-print/fmu_print_barcode.h"
#include "tester/pages/status-print/fmu_print_barcode_printer.h"
#include "tester/pages/status-print/fmu_print_image.h"
#include "tester/pages/status-print/fmu_print_image2.h"
#include "tester/pages/status-print/fmu_print_line.h"
#include "tests/support/page_fixture.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QDir>
#include <QSpinBox>

#include <sys/stat.h>

namespace {

using emu::EmulatorControl;
using kelvane::DriverVariant;
using kelvane::Method;
using kelvane::Prop;
using Kind = testsupport::ScriptedDialogs::Kind;

// w x h, white with a black diagonal: every row has its own line.
QImage diagonal(int w, int h)
{
    // Each row y gets one black pixel at column y mod w, so a picture taller than wide wraps
    // around. With 40 x 50, rows 40 to 49 put their dots at columns 0 to 9 again. No row is ever
    // all white.
    QImage img(w, h, QImage::Format_RGB32);
    img.fill(Qt::white);
    for (int y = 0; y < h; ++y)
        img.setPixel(y % w, y, qRgb(0, 0, 0));
    return img;
}

void writeFile(const QString& path, const QByteArray& data)
{
    QFile f(path);
    // ASSERT_TRUE in a void helper only returns from the helper. A failed open records a fatal
    // failure, but the calling test goes on and finds no file.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(data);
}

// Byte i holds i modulo 256. The test below uses this: with 64-byte blocks, byte 128 is the first
// byte of block 2 and shows as hex 80.
QByteArray counting(int n)
{
    QByteArray data;
    for (int i = 0; i < n; ++i)
        data.append(char(i));
    return data;
}

// Adds to the page fixture snapshots of the emulated device's graphics and barcode state and
// readers of the call journal. They let a test check what a page sent and what the device kept.
class PrintGraphicsPagesTest : public PageTest {
protected:
    static emu::GraphicsState graphics()
    {
        emu::GraphicsState copy;
        // The state is copied out inside the device callback, so the test checks a value of its
        // own rather than the device's live state.
        device([&](emu::EmulatedDevice& d) { copy = d.state<emu::GraphicsState>(); });
        return copy;
    }
    static emu::BarcodeState barcodes()
    {
        emu::BarcodeState copy;
        device([&](emu::EmulatedDevice& d) { copy = d.state<emu::BarcodeState>(); });
        return copy;
    }
    // The integer written before each call of the method, in order.
    static std::vector<int> writtenInts(Method m, Prop p)
    {
        std::vector<int> out;
        // Only entries whose property holds an int32_t are kept. A call that wrote no such value
        // adds nothing, so the list can be shorter than the number of calls, unlike
        // PrintDriverTest::writtenInts, which adds one value per call.
        for (const emu::JournalEntry& e : EmulatorControl::journal())
            if (e.method == m)
                if (const auto v = e.written(p); v && std::holds_alternative<int32_t>(*v))
                    out.push_back(std::get<int32_t>(*v));
        return out;
    }
    // The call index counts journal entries in the same order as called(). An unwritten or
    // non-text property gives an empty string, so an empty result cannot tell "not written" from
    // "written empty".
    static QString writtenText(size_t call, Prop p)
    {
        const auto v = written(call, p);
        return v && std::holds_alternative<QString>(*v) ? std::get<QString>(*v) : QString();
    }
    // A bitmap of the picture in the temporary folder, opened on the picture page.
    TfmPrintImage* withPicture(const QImage& picture)
    {
        TfmPrintImage* page = open<TfmPrintImage>();
        const QString path = dir_.filePath(QStringLiteral("picture.bmp"));
        EXPECT_TRUE(picture.save(path, "BMP"));
        // Queues the saved path as the answer to the file dialog that the open button shows.
        dialogs_.answerFiles({path});
        page->btnOpenPicture->click();
        // Opening the picture already reads a model parameter (the forced ReadModelParamValue
        // failure in the second test shows this). Clearing the journal here means later checks of
        // called() start from the test's own next click.
        EmulatorControl::clearJournal();
        return page;
    }
};

// ---- Picture ----

TEST_F(PrintGraphicsPagesTest, WithoutAPictureLoadsAndConversionsDoNothing)
{
    TfmPrintImage* page = open<TfmPrintImage>();
    ASSERT_NE(page, nullptr);
    // No recorded change means the page never entered its busy bracket. Together with the empty
    // journal, this shows that each button returns before any work when no picture is loaded.
    testsupport::NotifierRecorder recorder;
    for (QPushButton* b : {page->btnMonochrome1, page->btnMonochrome2, page->btnLoadImage, page->btnLoadLineDataEx,
                           page->btnWideLoadLineData, page->btnLoadGraphics512})
        b->click();
    EXPECT_TRUE(called().isEmpty());
    EXPECT_TRUE(recorder.changes.empty()) << "no bracket";
    EXPECT_FALSE(page->ProgressBar->isVisible());
}

TEST_F(PrintGraphicsPagesTest, OpeningAPictureShowsItAndPresetsTheLineNumbers)
{
    // The first line number is taken from the value preset for parameter 27. The last one is first
    // plus height minus one: 10 + 50 - 1 = 59.
    EmulatorControl::presetModelParam(27, 10);
    TfmPrintImage* page = withPicture(diagonal(40, 50));
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->lblImageSize->text(), QStringLiteral("40x50"));
    EXPECT_FALSE(page->Image->pixmap().isNull());
    EXPECT_EQ(page->seFirstLineNumber->value(), 10);
    EXPECT_EQ(page->seLastLineNumber->value(), 59);
    // The last shown dialog is the file dialog from withPicture. Its filter and start folder are
    // what the page asked for.
    const auto request = dialogs_.shown().last().request;
    EXPECT_EQ(request.filter, QStringLiteral("Bitmaps (*.bmp)"));
    EXPECT_EQ(request.directory, QCoreApplication::applicationDirPath());

    // An unreadable parameter leaves the numbers; a file that is no bitmap is an error box.
    page->seFirstLineNumber->setValue(3);
    page->seLastLineNumber->setValue(4);
    EmulatorControl::forceResult(Method::ReadModelParamValue, emu::codes::kNotSupported);
    const QString other = dir_.filePath(QStringLiteral("other.bmp"));
    ASSERT_TRUE(diagonal(8, 20).save(other, "BMP"));
    dialogs_.answerFiles({other});
    page->btnOpenPicture->click();
    // The size label still follows the new picture; only the line numbers keep the earlier values.
    EXPECT_EQ(page->lblImageSize->text(), QStringLiteral("8x20"));
    EXPECT_EQ(page->seFirstLineNumber->value(), 3);
    EXPECT_EQ(page->seLastLineNumber->value(), 4);

    const QString bad = dir_.filePath(QStringLiteral("bad.bmp"));
    writeFile(bad, "not a picture");
    dialogs_.answerFiles({bad});
    // QImage cannot read the text file. The page shows one message box, keeps the 8 x 20 picture
    // from before and enables its controls again.
    page->btnOpenPicture->click();
    EXPECT_EQ(dialogs_.messageCount(), 1);
    EXPECT_EQ(page->picture().size(), QSize(8, 20));
    EXPECT_TRUE(allEnabled(page));
}

TEST_F(PrintGraphicsPagesTest, ConversionsMakeThePictureBlackAndWhite)
{
    // A light grey field with one dark pixel. Any correct black-and-white conversion must turn the
    // dark pixel black and leave only pure black or pure white.
    QImage grey(6, 4, QImage::Format_RGB32);
    grey.fill(qRgb(200, 200, 200));
    grey.setPixel(2, 2, qRgb(20, 20, 20));
    for (QPushButton* TfmPrintImage::*button : {&TfmPrintImage::btnMonochrome1, &TfmPrintImage::btnMonochrome2}) {
        // The grey picture is loaded again for each button, so the second conversion does not
        // start from the first one's result.
        TfmPrintImage* page = withPicture(grey);
        (page->*button)->click();
        const QImage& result = page->picture();
        EXPECT_EQ(result.pixel(2, 2) & 0xFFFFFF, 0u) << "the dark pixel turns black";
        for (int y = 0; y < result.height(); ++y)
            for (int x = 0; x < result.width(); ++x) {
                // The mask drops the alpha byte that pixel() returns, so only the colour is
                // compared with 0 and 0xFFFFFF.
                const QRgb c = result.pixel(x, y) & 0xFFFFFF;
                EXPECT_TRUE(c == 0 || c == 0xFFFFFF);
            }
        EXPECT_FALSE(page->ProgressBar->isVisible());
        // Conversions work on the page's own copy of the picture and send nothing to the register.
        EXPECT_TRUE(called().isEmpty());
    }
}

TEST_F(PrintGraphicsPagesTest, FiveLoadsNumberAndCutTheirLines)
{
    // Parameter 51 switches block loading off for now, and 53 is the 256 used in the block size
    // below. The 330-dot rows are cut to 40 bytes each, as the later checks show.
    EmulatorControl::presetModelParam(27, 1);
    EmulatorControl::presetModelParam(51, false);
    EmulatorControl::presetModelParam(53, 256);
    TfmPrintImage* page = withPicture(diagonal(330, 300));
    ASSERT_NE(page, nullptr);

    page->btnLoadImage->click();
    // The plain load stops at 200 lines although the picture has 300, and its last line number is
    // 200.
    EXPECT_EQ(called().count(QStringLiteral("LoadLineData")), 200);
    EXPECT_EQ(writtenInts(Method::LoadLineData, Prop::LineNumber).back(), 200);
    EXPECT_FALSE(page->ProgressBar->isVisible());

    EmulatorControl::clearJournal();
    page->seFirstLineNumber->setValue(5);
    page->btnLoadLineDataEx->click();
    // The extended load numbers lines from the box value 5: 300 lines give 5 to 304.
    const auto ex = writtenInts(Method::LoadLineDataEx, Prop::LineNumber);
    ASSERT_EQ(ex.size(), 300u);
    EXPECT_EQ(ex.front(), 5);
    EXPECT_EQ(ex.back(), 304);

    // With block loading: blocks of (256 - 10) div 40 = 6 lines at FirstDrawLine + 0, 6, ...
    EmulatorControl::presetModelParam(51, true);
    EmulatorControl::clearJournal();
    page->btnLoadLineDataEx->click();
    const auto blocks = writtenInts(Method::LoadLineDataEx, Prop::LineNumber);
    ASSERT_EQ(blocks.size(), 50u);
    EXPECT_EQ(blocks[1], 7);

    EmulatorControl::clearJournal();
    page->seFirstLineNumber->setValue(1);
    page->btnWideLoadLineData->click();
    EXPECT_EQ(called().count(QStringLiteral("WideLoadLineData")), 1);
    // One wide call carries every row at once: 300 rows of 40 bytes.
    EXPECT_EQ(writtenText(called().indexOf(QStringLiteral("WideLoadLineData")), Prop::LineData).size(), 300 * 40);

    EmulatorControl::clearJournal();
    page->btnLoadGraphics512->click();
    // Each of the 50 calls writes 6 as its line number and 40 as its line length; 50 x 6 covers
    // the 300 rows.
    const auto counts = writtenInts(Method::LoadGraphics512, Prop::LineNumber);
    ASSERT_EQ(counts.size(), 50u);
    EXPECT_EQ(counts.front(), 6);
    EXPECT_EQ(writtenInts(Method::LoadGraphics512, Prop::LineLength).front(), 40);
    // Graphics memory keeps every loaded line number, so the union of 1..300 and 5..304 is 304
    // entries.
    EXPECT_EQ(graphics().memory.size(), 304u) << "lines 1..300 and the extended load's 5..304";
    EXPECT_EQ(panel(), panelText(0));
    EXPECT_TRUE(allEnabled(page));
}

TEST_F(PrintGraphicsPagesTest, FailedLoadAsksWithoutAnIconAndYesSendsTheRowAgain)
{
    TfmPrintImage* page = withPicture(diagonal(40, 5));
    ASSERT_NE(page, nullptr);
    // The first LoadLineData call succeeds and the second fails. Answering yes makes the page send
    // row 2 again, which gives the sequence 1, 2, 2, 3, 4, 5.
    EmulatorControl::forceResults(Method::LoadLineData, {0, emu::codes::kNoReceiptPaper});
    dialogs_.answerQuestions({true});
    page->btnLoadImage->click();
    EXPECT_EQ(writtenInts(Method::LoadLineData, Prop::LineNumber), std::vector<int>({1, 2, 2, 3, 4, 5}));
    ASSERT_EQ(dialogs_.count(Kind::PlainYesNo), 1);
    EXPECT_TRUE(dialogs_.shown().last().title.isEmpty()) << "the application's title";
    // The question joins the code and its description, then a line-break pair before "Continue?".
    EXPECT_EQ(dialogs_.shown().last().text, QStringLiteral("Error %1: %2\n\rContinue?")
                                                .arg(emu::codes::kNoReceiptPaper)
                                                .arg(emu::codes::describe(emu::codes::kNoReceiptPaper)));

    // No ends the load.
    EmulatorControl::clearJournal();
    // The same failure with a "no" answer stops after row 2. The panel shows the failure code, the
    // progress bar is hidden and the controls are enabled again.
    EmulatorControl::forceResults(Method::LoadLineData, {0, emu::codes::kNoReceiptPaper});
    dialogs_.answerQuestions({false});
    page->btnLoadImage->click();
    EXPECT_EQ(writtenInts(Method::LoadLineData, Prop::LineNumber), std::vector<int>({1, 2}));
    EXPECT_EQ(panel(), panelText(emu::codes::kNoReceiptPaper));
    EXPECT_FALSE(page->ProgressBar->isVisible());
    EXPECT_TRUE(allEnabled(page));
}

TEST_F(PrintGraphicsPagesTest, PrintsSendTheRangeFlagsAndScales)
{
    EmulatorControl::presetModelParam(27, 1);
    TfmPrintImage* page = withPicture(diagonal(40, 10));
    ASSERT_NE(page, nullptr);
    page->btnLoadImage->click();
    page->btnLoadGraphics512->click();
    EmulatorControl::clearJournal();
    // With the journal ribbon box off, only the calls that write that property send false. Draw
    // writes just the line range.
    page->boxes.chbUseJournalRibbon->setChecked(false);
    page->edtVertScale->setValue(2);
    page->edtHorizScale->setValue(3);
    page->btnDraw->click();
    page->btnDrawEx->click();
    page->btnPrintScale->click();
    page->btnPrintGraphics512->click();
    // Each button makes exactly one driver call, in click order, so written() indexes 0 to 3 are
    // Draw, DrawEx, DrawScale and PrintGraphics512.
    EXPECT_EQ(called(), QStringList({"Draw", "DrawEx", "DrawScale", "PrintGraphics512"}));
    EXPECT_EQ(written(0, Prop::FirstLineNumber), DriverVariant(1));
    EXPECT_EQ(written(0, Prop::LastLineNumber), DriverVariant(10));
    // Draw leaves UseJournalRibbon unwritten, and DrawEx leaves VertScale unwritten. Each flag and
    // scale goes out only with the call that uses it.
    EXPECT_FALSE(written(0, Prop::UseJournalRibbon).has_value());
    EXPECT_EQ(written(1, Prop::UseJournalRibbon), DriverVariant(false));
    EXPECT_FALSE(written(1, Prop::VertScale).has_value());
    EXPECT_EQ(written(2, Prop::VertScale), DriverVariant(2));
    EXPECT_EQ(written(3, Prop::HorizScale), DriverVariant(3));
    // All four calls printed from the device's memory. The first print covers the ten loaded rows,
    // and the third has the vertical scale 2.
    const auto prints = graphics().prints;
    ASSERT_EQ(prints.size(), 4u);
    EXPECT_EQ(prints[2].vertScale, 2);
    EXPECT_EQ(prints[0].lines.size(), 10u);
}

TEST_F(PrintGraphicsPagesTest, PicturePageFailures)
{
    // Each pair names a page button and the driver method it is expected to call; the shared check
    // runs them on a freshly opened page.
    checkFailures(open<TfmPrintImage>(), {{&TfmPrintImage::btnDraw, Method::Draw},
                                          {&TfmPrintImage::btnDrawEx, Method::DrawEx},
                                          {&TfmPrintImage::btnPrintScale, Method::DrawScale},
                                          {&TfmPrintImage::btnPrintGraphics512, Method::PrintGraphics512}});
}

// ---- Picture from a file ----

TEST_F(PrintGraphicsPagesTest, DriverLoadsTheFileAndTheNumbersComeBackWhateverTheCode)
{
    TfmPrintImage2* page = open<TfmPrintImage2>();
    ASSERT_NE(page, nullptr);
    const QString path = dir_.filePath(QStringLiteral("logo.bmp"));
    ASSERT_TRUE(diagonal(64, 30).save(path, "BMP"));
    dialogs_.answerFiles({path});
    // Opening only shows the file name and a preview; nothing goes to the register until Load.
    page->btnOpen->click();
    EXPECT_EQ(page->edtFileName->text(), path);
    EXPECT_FALSE(page->Image->pixmap().isNull());
    EXPECT_TRUE(called().isEmpty());

    page->btnLoad->click();
    EXPECT_EQ(called(), QStringList{"LoadImage"});
    EXPECT_EQ(written(0, Prop::LineNumber), DriverVariant(1));
    EXPECT_EQ(written(0, Prop::CenterImage), DriverVariant(true));
    EXPECT_EQ(written(0, Prop::ShowProgress), DriverVariant(false));
    EXPECT_EQ(written(0, Prop::FileName), DriverVariant(path));
    EXPECT_EQ(page->seLastLineNumber->value() - page->seFirstLineNumber->value() + 1, 30);
    EXPECT_EQ(graphics().lastImageFile, path);

    page->btnDraw->click();
    page->btnDrawEx->click();
    EXPECT_EQ(called(), QStringList({"LoadImage", "Draw", "DrawEx"}));
    // DrawEx is the third journal entry, after LoadImage and Draw, and it sends the receipt ribbon
    // flag as true.
    EXPECT_EQ(written(2, Prop::UseReceiptRibbon), DriverVariant(true));
    EXPECT_EQ(graphics().prints.size(), 2u);

    // A missing file fails, and the boxes still take what the driver reports.
    EmulatorControl::clearJournal();
    // The box is set to -5 so the check can show that, even on a failed load, the page copies back
    // whatever FirstLineNumber the driver now reports.
    page->edtFileName->setText(dir_.filePath(QStringLiteral("missing.bmp")));
    page->seFirstLineNumber->setValue(-5);
    page->btnLoad->click();
    EXPECT_TRUE(panel().startsWith(QStringLiteral("(%1) ").arg(emu::codes::kFileError))) << panel().toStdString();
    int first = 0;
    first = Driver().FirstLineNumber();
    EXPECT_EQ(page->seFirstLineNumber->value(), first);
}

// A file the component cannot open or that is no picture, or hex it cannot read, is refused before
// anything goes out to the register: the panel shows the refusal and no frame, neither this
// call's nor the one before.
TEST_F(PrintGraphicsPagesTest, RefusalsBeforeAnythingWentOutShowNoFrame)
{
    const QString fifo = dir_.filePath(QStringLiteral("fifo"));
    // Opening a FIFO for reading blocks until a writer appears. This case would hang unless the
    // page refuses the FIFO before it tries to read.
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const QString notAPicture = dir_.filePath(QStringLiteral("notes.bmp"));
    {
        QFile f(notAPicture);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("Not a picture, only a few words.\r\n");
    }
    const QString tooTall = dir_.filePath(QStringLiteral("tall.png"));
    // The picture is one row taller than the emulated graphics memory, and its format comes from
    // the .png suffix.
    ASSERT_TRUE(diagonal(8, emu::GraphicsState::kMemoryLines + 1).save(tooTall));
    struct Case {
        const char* name;
        std::function<void()> press;
        int32_t code;
    };
    // Each case gets a closure holding its own file name. It opens the page again and presses
    // Load, so the cases do not share the page state left by the one before.
    const auto loadImage = [this](const QString& name) {
        return [this, name] {
            auto* p = open<TfmPrintImage2>();
            p->edtFileName->setText(name);
            p->btnLoad->click();
        };
    };
    // The five cases each expect their own refusal code: file error for a FIFO or a folder, file
    // format for a non-picture, invalid value for a picture that is too tall, and bad parameter
    // for bad hex.
    const Case cases[] = {
        {"Изображение из файла: a FIFO", loadImage(fifo), emu::codes::kFileError},
        {"Изображение из файла: a folder", loadImage(dir_.path()), emu::codes::kFileError},
        {"Изображение из файла: a file that is no picture", loadImage(notAPicture), emu::codes::kFileFormat},
        {"Изображение из файла: a picture taller than the graphics memory", loadImage(tooTall),
         emu::codes::kInvalidValue},
        {"Линия: hex that is no hex",
         [this] {
             auto* p = open<TfmPrintLine>();
             p->edtLineData->setText(QStringLiteral("FF ZZ"));
             p->btnPrintLine->click();
         },
         emu::codes::kBadParameter},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.press();
        // The panel must start with the bracketed code, and the input and output fields must stay
        // empty, so no frame from this press or an earlier one shows.
        EXPECT_TRUE(panel().startsWith(QStringLiteral("(%1) ").arg(c.code))) << panel().toStdString();
        EXPECT_EQ(window_->edtInput->text(), QString());
        EXPECT_EQ(window_->edtOutput->text(), QString());
    }
}

// ---- Line ----

TEST_F(PrintGraphicsPagesTest, HexLineIsSentAsTyped)
{
    TfmPrintLine* page = open<TfmPrintLine>();
    ASSERT_NE(page, nullptr);
    // The default text is twelve "FF " groups, with the trailing space included.
    EXPECT_EQ(page->edtLineData->text(), QStringLiteral("FF FF FF FF FF FF FF FF FF FF FF FF "));
    page->chbLineSwapBytes->setChecked(true);
    page->boxes.chkUseSlipCheck->setChecked(true);
    page->btnPrintLine->click();
    EXPECT_EQ(called(), QStringList{"PrintLine"});
    // The hex text goes out exactly as typed. The emulator parses it itself into twelve 0xFF bytes
    // and marks the line as coming from hex.
    EXPECT_EQ(written(0, Prop::LineDataHex), DriverVariant(QStringLiteral("FF FF FF FF FF FF FF FF FF FF FF FF ")));
    EXPECT_EQ(written(0, Prop::LineNumber), DriverVariant(10));
    EXPECT_EQ(written(0, Prop::LineSwapBytes), DriverVariant(true));
    EXPECT_EQ(written(0, Prop::UseSlipCheck), DriverVariant(true));
    const auto lines = graphics().dotLines;
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_TRUE(lines[0].fromHex);
    EXPECT_EQ(lines[0].data, QByteArray(12, char(0xFF)));
    EXPECT_EQ(panel(), panelText(0));
}

TEST_F(PrintGraphicsPagesTest, BlackLineIsCheckedAgainstThePrintableWidth)
{
    TfmPrintLine* page = open<TfmPrintLine>();
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->seByteCount->minimum(), 0);
    // With parameter 55 preset to 0, the limit on line length falls between 72 bytes, which
    // prints, and 73, which is refused with an error box before any call.
    EmulatorControl::presetModelParam(55, 0);
    struct Case {
        int bytes;
        bool printed;
    };
    for (const Case& c : {Case{72, true}, Case{73, false}}) {
        SCOPED_TRACE(c.bytes);
        EmulatorControl::clearJournal();
        // Dialogs are cleared for each case, so the error-text check sees only this press's boxes.
        dialogs_.clear();
        page->seByteCount->setValue(c.bytes);
        page->btnBlackLine->click();
        EXPECT_EQ(called().contains(QStringLiteral("PrintLine")), c.printed);
        EXPECT_EQ(dialogs_.texts(Kind::Error), c.printed ? QStringList() : QStringList{"Неверная длина линии"});
        EXPECT_TRUE(allEnabled(page));
    }
    EXPECT_EQ(written(called().indexOf(QStringLiteral("PrintLine")), Prop::LineNumber), std::nullopt);
    // Clearing the journal does not clear device state, and the 73-byte case sent nothing. The
    // last dot line is still the 72-byte one, repeated 20 times.
    EXPECT_EQ(graphics().dotLines.back().repeat, 20);
    EXPECT_EQ(graphics().dotLines.back().data, QByteArray(72, char(0xFF)));

    // The default 0 bytes sends an empty line, which the register refuses.
    EmulatorControl::clearJournal();
    // The spin box allows 0, and the page does not check that value. It sends an empty LineData
    // that the emulated register refuses with the invalid-value code.
    page->seByteCount->setValue(0);
    page->btnBlackLine->click();
    EXPECT_EQ(called().last(), QStringLiteral("PrintLine"));
    EXPECT_EQ(written(called().size() - 1, Prop::LineData), DriverVariant(QString()));
    EXPECT_EQ(panel(), panelText(emu::codes::kInvalidValue));
}

// ---- Barcodes ----

TEST_F(PrintGraphicsPagesTest, DeviceBarcodeStepsRunInTheirOrder)
{
    TfmPrintBarcode* page = open<TfmPrintBarcode>();
    ASSERT_NE(page, nullptr);
    std::vector<int> waits;
    // Replacing the page's wait records each pause instead of sleeping, so the test checks the
    // pauses without taking real time.
    page->wait = [&](int ms) { waits.push_back(ms); };
    page->edtBarcode->setText(QStringLiteral("460123456789"));
    page->chbPrintMaxWidth->setChecked(true);
    page->btnPrintBarcode->click();
    // With the maximum-width box on and the cut box at its default, the barcode is followed by a
    // font query, a full-width line, a feed and a cut. The three 100 ms waits come with these
    // extra steps.
    EXPECT_EQ(called(), QStringList({"PrintBarCode", "GetFontMetrics", "PrintLine", "FeedDocument", "CutCheck"}));
    EXPECT_EQ(waits, std::vector<int>({100, 100, 100}));

    // As lines with the list index as the type; both boxes off: the barcode alone.
    page->chbPrintMaxWidth->setChecked(false);
    page->chbCutPaper->setChecked(false);
    page->cbBarcodeType->setCurrentIndex(4);
    page->chbLineSwapBytes->setChecked(true);
    EmulatorControl::clearJournal();
    waits.clear();
    page->btnPrintBarcodeLine->click();
    // With both boxes off, only the barcode line goes out and no wait is made. The type written is
    // the list index 4 itself.
    EXPECT_EQ(called(), QStringList{"PrintBarcodeLine"});
    EXPECT_EQ(written(0, Prop::BarcodeType), DriverVariant(4));
    EXPECT_EQ(written(0, Prop::LineSwapBytes), DriverVariant(true));
    EXPECT_EQ(written(0, Prop::LineNumber), DriverVariant(100));
    EXPECT_TRUE(waits.empty());

    // As graphics, then the bar by graphics: ten lines loaded and drawn.
    page->cbBarcodeType->setCurrentIndex(3);
    page->chbPrintMaxWidth->setChecked(true);
    EmulatorControl::clearJournal();
    page->btnPrintBarcodeGraph->click();
    EXPECT_EQ(written(0, Prop::FirstLineNumber), DriverVariant(1));
    EXPECT_EQ(called().first(), QStringLiteral("PrintBarcodeGraph"));
    // The graphics path makes one PrintBarcodeGraph call, then ten LoadLineData calls and a final
    // Draw. The barcode state keeps all three prints from this test.
    EXPECT_EQ(called().count(QStringLiteral("LoadLineData")), 10);
    EXPECT_EQ(called().last(), QStringLiteral("Draw"));
    EXPECT_EQ(barcodes().prints.size(), 3u);
    EXPECT_EQ(panel(), panelText(0));
}

TEST_F(PrintGraphicsPagesTest, DeviceBarcodeFailureSkipsTheLaterSteps)
{
    checkFailures(open<TfmPrintBarcode>(),
                  {{&TfmPrintBarcode::btnPrintBarcode, Method::PrintBarCode},
                   {&TfmPrintBarcode::btnPrintBarcodeLine, Method::PrintBarcodeLine},
                   {&TfmPrintBarcode::btnPrintBarcodeGraph, Method::PrintBarcodeGraph}},
                  {.before = [](TfmPrintBarcode* p, const auto&) { p->wait = {}; }});
}

TEST_F(PrintGraphicsPagesTest, PrinterBarcodeCutsBeforeTheBarAndCode32SendsTwenty)
{
    TfmPrintBarcodePrinter* page = open<TfmPrintBarcodePrinter>();
    ASSERT_NE(page, nullptr);
    std::vector<int> waits;
    page->wait = [&](int ms) { waits.push_back(ms); };
    // The list has 18 entries and starts on UPC-A. Choosing CODE32 writes type 20 and a fixed
    // 20-digit code, and this page feeds and cuts before the font query and the line.
    ASSERT_EQ(page->cbBarcodeType->count(), 18);
    EXPECT_EQ(page->cbBarcodeType->currentText(), QStringLiteral("UPC-A"));
    page->cbBarcodeType->setCurrentIndex(page->cbBarcodeType->findText(QStringLiteral("CODE32")));
    page->seHRIPosition->setValue(2);
    page->btnPrintBarcodeUsingPrinter->click();
    EXPECT_EQ(called(),
              QStringList({"PrintBarcodeUsingPrinter", "FeedDocument", "CutCheck", "GetFontMetrics", "PrintLine"}));
    EXPECT_EQ(written(0, Prop::BarcodeType), DriverVariant(20));
    EXPECT_EQ(written(0, Prop::HRIPosition), DriverVariant(2));
    EXPECT_EQ(written(0, Prop::BarCode), DriverVariant(QStringLiteral("12345678901234567890")));
    EXPECT_EQ(waits, std::vector<int>({100}));

    // Every sample; the third failing ends the run with no cut and no bar.
    EmulatorControl::clearJournal();
    // Printing all samples makes 17 barcode calls and ends with the line.
    page->btnPrintAllBarcodes->click();
    EXPECT_EQ(called().count(QStringLiteral("PrintBarcodeUsingPrinter")), 17);
    EXPECT_EQ(called().last(), QStringLiteral("PrintLine"));
    EmulatorControl::clearJournal();
    // The third barcode call fails. The run stops right there: no feed, cut or line follows, and
    // the panel shows the failure.
    EmulatorControl::forceResults(Method::PrintBarcodeUsingPrinter, {0, 0, emu::codes::kNoReceiptPaper});
    page->btnPrintAllBarcodes->click();
    EXPECT_EQ(called().count(QStringLiteral("PrintBarcodeUsingPrinter")), 3);
    EXPECT_EQ(called().last(), QStringLiteral("PrintBarcodeUsingPrinter"));
    EXPECT_EQ(panel(), panelText(emu::codes::kNoReceiptPaper));
    EXPECT_TRUE(allEnabled(page));
}

// ---- Two-dimensional barcodes ----

TEST_F(PrintGraphicsPagesTest, FileLoadsInBlocksAndPrintsFromThem)
{
    Tfm2DBarcode* page = open<Tfm2DBarcode>();
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->edtStatus->text(), QStringLiteral("Файл не открыт"));
    // No file: no block, length 0 from block 0.
    page->seStartBlockNumber->setValue(3);
    page->btnLoadData->click();
    EXPECT_TRUE(called().isEmpty());
    EXPECT_EQ(page->seStartBlockNumber->value(), 0);
    EXPECT_EQ(page->seBarcodeDataLength->value(), 0);

    const QString path = dir_.filePath(QStringLiteral("data.bin"));
    writeFile(path, counting(130));
    dialogs_.answerFiles({path});
    page->btnOpenFile->click();
    EXPECT_EQ(page->edtStatus->text(), QStringLiteral("Файл открыт, длина 130 байт"));
    page->btnLoadData->click();
    // 130 bytes go out in 64-byte blocks: 64 + 64 + 2, numbered 0 to 2. Block 0 carries 64 x 3 =
    // 192 hex characters, and block 2 carries bytes 128 and 129 as "80 81 ".
    EXPECT_EQ(called(), QStringList({"LoadBlockData", "LoadBlockData", "LoadBlockData"}));
    EXPECT_EQ(written(2, Prop::BlockNumber), DriverVariant(2));
    EXPECT_EQ(writtenText(2, Prop::BlockDataHex), QStringLiteral("80 81 "));
    EXPECT_EQ(writtenText(0, Prop::BlockDataHex).size(), 192);
    EXPECT_EQ(page->seBarcodeDataLength->value(), 130);

    // Index 4 relabels the first parameter box. Printing writes type 131, the loaded length 130
    // and parameter 3 as 6, and the cut box adds a feed and a cut.
    page->cbBarcodeType->setCurrentIndex(4);
    EXPECT_EQ(page->lblBarcodeParameter[0]->text(), QStringLiteral("Версия, 0=авто:"));
    page->chbCutPaper->setChecked(true);
    EmulatorControl::clearJournal();
    page->btnPrint2DBarcode->click();
    EXPECT_EQ(called(), QStringList({"Print2DBarcode", "FeedDocument", "CutCheck"}));
    EXPECT_EQ(written(0, Prop::BarcodeType), DriverVariant(131));
    EXPECT_EQ(written(0, Prop::BarcodeDataLength), DriverVariant(130));
    EXPECT_EQ(written(0, Prop::BarcodeParameter3), DriverVariant(6));
    ASSERT_EQ(barcodes().prints.size(), 1u);
    EXPECT_EQ(barcodes().prints[0].data, counting(130));

    // A failure at block 1 ends the load; the two boxes keep their values.
    page->seBarcodeDataLength->setValue(5);
    page->seStartBlockNumber->setValue(1);
    EmulatorControl::clearJournal();
    // Loading from block 1 makes two calls, the second failing. The page keeps the 5 and 1 set by
    // hand instead of writing back what it loaded.
    EmulatorControl::forceResults(Method::LoadBlockData, {0, emu::codes::kNoReceiptPaper});
    page->btnLoadData->click();
    EXPECT_EQ(called().size(), 2);
    EXPECT_EQ(page->seBarcodeDataLength->value(), 5);
    EXPECT_EQ(page->seStartBlockNumber->value(), 1);
}

TEST_F(PrintGraphicsPagesTest, TooLongFileIsRefusedAndThePreviousDataStay)
{
    Tfm2DBarcode* page = open<Tfm2DBarcode>();
    ASSERT_NE(page, nullptr);
    const QString small = dir_.filePath(QStringLiteral("small.bin"));
    const QString limit = dir_.filePath(QStringLiteral("limit.bin"));
    const QString big = dir_.filePath(QStringLiteral("big.bin"));
    writeFile(small, counting(10));
    writeFile(limit, QByteArray(65535, 'x'));
    writeFile(big, QByteArray(65536, 'x'));
    // The three answers are used in order. The 65535-byte file loads, the small one replaces it,
    // and the 65536-byte one is refused with one message, leaving the 10 bytes.
    dialogs_.answerFiles({limit, small, big});
    page->btnOpenFile->click();
    EXPECT_EQ(page->data().size(), 65535);
    page->btnOpenFile->click();
    page->btnOpenFile->click();
    EXPECT_EQ(dialogs_.messageCount(), 1);
    EXPECT_EQ(page->data(), counting(10));
    EXPECT_EQ(page->edtStatus->text(), QStringLiteral("Файл открыт, длина 10 байт"));

    dialogs_.answerFiles({limit});
    page->btnOpenFile->click();
    page->btnLoadData->click();
    // 65535 bytes in 64-byte blocks need 1023 full blocks plus one of 63 bytes, so 1024 calls.
    EXPECT_EQ(called().size(), 1024);
    EXPECT_EQ(page->seBarcodeDataLength->value(), 65535);
}

TEST_F(PrintGraphicsPagesTest, StringPrintIsNotCheckedAndTheCutFollows)
{
    Tfm2DBarcode* page = open<Tfm2DBarcode>();
    ASSERT_NE(page, nullptr);
    page->edtBarcode->setText(QStringLiteral("https://example.org"));
    page->chbCutPaper->setChecked(true);
    page->cbBarcodeType->setCurrentIndex(3);
    // The forced failure of the combined call does not stop the feed and the cut that follow. The
    // panel ends showing code 0.
    EmulatorControl::forceResult(Method::LoadAndPrint2DBarcode, emu::codes::kNoReceiptPaper);
    page->btnLoadAndPrint->click();
    EXPECT_EQ(called(), QStringList({"LoadAndPrint2DBarcode", "FeedDocument", "CutCheck"}));
    EXPECT_EQ(written(0, Prop::BarCode), DriverVariant(QStringLiteral("https://example.org")));
    EXPECT_EQ(written(0, Prop::BarcodeType), DriverVariant(3));
    EXPECT_EQ(written(0, Prop::BarcodeAlignment), DriverVariant(0));
    EXPECT_EQ(written(0, Prop::DelayedPrint), DriverVariant(false));
    EXPECT_EQ(panel(), panelText(0));
}

TEST_F(PrintGraphicsPagesTest, Pdf417SendsTheWholeFileAndItsSettings)
{
    TfmPDF417* page = open<TfmPDF417>();
    ASSERT_NE(page, nullptr);
    // The column list starts on its autoselect entry.
    EXPECT_EQ(page->cbColumnCount->currentText(), QStringLiteral("0, autoselect"));
    // The main window puts every list on its first item before the stored settings come.
    page->cbModuleWidth->setCurrentIndex(1);
    // No file: an empty text, which the register refuses; no cut then.
    page->btnPrintPDF417->click();
    // With no file the page sends an empty hex text. The register refuses it with the
    // invalid-value code, and no feed or cut follows the failure.
    EXPECT_EQ(called(), QStringList{"LoadAndPrint2DBarcode"});
    EXPECT_EQ(written(0, Prop::BlockDataHex), DriverVariant(QString()));
    EXPECT_EQ(panel(), panelText(emu::codes::kInvalidValue));

    const QString path = dir_.filePath(QStringLiteral("pdf.bin"));
    writeFile(path, counting(100));
    dialogs_.answerFiles({path});
    page->btnOpenFile->click();
    EXPECT_EQ(page->edtStatus->text(), QStringLiteral("Файл открыт, длина 100 байт"));
    page->cbSymbolHeight->setCurrentIndex(6);
    page->cbColumnCount->setCurrentIndex(5);
    EmulatorControl::clearJournal();
    page->btnPrintPDF417->click();
    EXPECT_EQ(called(), QStringList({"LoadAndPrint2DBarcode", "FeedDocument", "CutCheck"}));
    // 100 bytes become 300 hex characters, three per byte, sent in one call together with the
    // chosen list settings.
    EXPECT_EQ(writtenText(0, Prop::BlockDataHex).size(), 300);
    EXPECT_EQ(written(0, Prop::BarcodeParameter1), DriverVariant(5));
    EXPECT_EQ(written(0, Prop::BarcodeParameter3), DriverVariant(3));
    EXPECT_EQ(written(0, Prop::BarcodeParameter4), DriverVariant(8));

    EmulatorControl::clearJournal();
    page->chbCutPaper->setChecked(false);
    // The cut button feeds and cuts even with the cut box off.
    page->btnCutPaper->click();
    EXPECT_EQ(called(), QStringList({"FeedDocument", "CutCheck"}));
}

// A file longer than the 2D-barcode page takes is refused on the PDF417 page too, with the same
// message and before anything is read; a FIFO is refused rather than waited on. The file opened
// before stays the one printed.
TEST_F(PrintGraphicsPagesTest, Pdf417RefusesWhatThe2DBarcodePageRefuses)
{
    const QString small = dir_.filePath(QStringLiteral("small.bin"));
    writeFile(small, counting(100));
    const QString large = dir_.filePath(QStringLiteral("large.bin"));
    writeFile(large, counting(65536));
    const QString fifo = dir_.filePath(QStringLiteral("fifo"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);

    Tfm2DBarcode* barcode = open<Tfm2DBarcode>();
    dialogs_.answerFiles({large});
    barcode->btnOpenFile->click();
    // errors() collects the error boxes shown so far. The 2D-barcode page's text for a 65536-byte
    // file becomes the reference for the PDF417 page.
    ASSERT_EQ(errors().size(), 1);
    const QString refusal = errors().last();
    EXPECT_EQ(refusal, QStringLiteral("Файл слишком большой: 65536 байт, допустимо не более 65535"));

    TfmPDF417* page = open<TfmPDF417>();
    dialogs_.answerFiles({small});
    page->btnOpenFile->click();
    dialogs_.answerFiles({large});
    // The 100-byte file is opened first, so the refusals that follow must leave it in place.
    page->btnOpenFile->click();
    ASSERT_EQ(errors().size(), 2);
    EXPECT_EQ(errors().last(), refusal);
    dialogs_.answerFiles({fifo});
    page->btnOpenFile->click();
    ASSERT_EQ(errors().size(), 3);
    // The FIFO refusal names the path with native separators and is the third error box in all.
    EXPECT_EQ(
        errors().last(),
        QStringLiteral("Не удалось открыть файл \"%1\": Это не обычный файл").arg(QDir::toNativeSeparators(fifo)));
    EXPECT_EQ(page->edtStatus->text(), QStringLiteral("Файл открыт, длина 100 байт"));

    EmulatorControl::clearJournal();
    page->btnPrintPDF417->click();
    // The print still sends the 100-byte file, 300 hex characters, so neither refusal replaced the
    // data.
    EXPECT_EQ(writtenText(0, Prop::BlockDataHex).size(), 300) << "the file opened before";
}

TEST_F(PrintGraphicsPagesTest, BarcodePagesFailures)
{
    // Each remaining page is checked on a fresh open with its own button-and-method pairs. The
    // all-samples button is paired with PrintString.
    checkFailures(open<TfmPrintBarcodePrinter>(),
                  {{&TfmPrintBarcodePrinter::btnPrintBarcodeUsingPrinter, Method::PrintBarcodeUsingPrinter},
                   {&TfmPrintBarcodePrinter::btnPrintAllBarcodes, Method::PrintString}});
    checkFailures(open<Tfm2DBarcode>(), {{&Tfm2DBarcode::btnPrint2DBarcode, Method::Print2DBarcode}});
    checkFailures(open<TfmPDF417>(), {{&TfmPDF417::btnCutPaper, Method::FeedDocument}});
    checkFailures(open<TfmPrintLine>(), {{&TfmPrintLine::btnPrintLine, Method::PrintLine}});
    checkFailures(open<TfmPrintImage2>(), {{&TfmPrintImage2::btnLoad, Method::LoadImage},
                                           {&TfmPrintImage2::btnDraw, Method::Draw},
                                           {&TfmPrintImage2::btnDrawEx, Method::DrawEx}});
}

} // namespace
