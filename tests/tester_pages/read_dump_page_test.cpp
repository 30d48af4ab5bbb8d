// The dump page against the emulated register: the device list, the block-by-block buttons, the
// whole dump read on the worker (its buttons held off until its end, stopped after three of ten
// blocks, failed at a block, destroyed while reading), the viewer's grid, its comparison with a
// reference file, the page's and the viewer's saves giving the same file, and the count of the
// blocks read in sight during a read.
#include "tests/support/page_test_fixture.h"
#include "tests/support/queued_input.h"
#include "tests/support/modal_answer.h"

#include "platform/emulator/area_dump.h"
#include "platform/emulator/emulator_codes.h"
#include "tester/pages/service/dump_reader.h"
#include "tester/pages/service/fmu_dump.h"
#include "tester/pages/service/fmu_read_dump.h"
#include "tests/tester_pages/worker_page_support.h"

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QScrollArea>
#include <QScrollBar>
#include <QTableView>
#include <QTimer>

#include <atomic>

namespace {

using emu::EmulatorControl;
using kelvane::DriverVariant;
using kelvane::Method;
using kelvane::Prop;
using testsupport::holdCallUntilStopped;
using testsupport::processEventsUntil;
using testsupport::waitWorkerEnd;
using Kind = testsupport::ScriptedDialogs::Kind;
using Page = TfmReadDump;

// The device code each test stores an image under and chooses in the page's list; the viewer test
// checks that its Device().Code is this same code.
constexpr int32_t kDevice = 6;
// The emulator's default block size; images are sized in multiples of it, so the block count and
// each block's bytes follow: kBlock + 17 gives two blocks, the second holding 17 bytes.
constexpr int kBlock = emu::DumpState::kDefaultBlockSize;

// Reads a whole file so saved dumps can be compared byte for byte; a file that does not open fails
// the expectation, and the read then yields an empty array.
QByteArray fileBytes(const QString& name)
{
    QFile f(name);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << name.toStdString();
    return f.readAll();
}

// Fixture for the dump page: page() puts a fresh image into the emulator before the page opens,
// and the two checks tell a running read from an idle page by its buttons, progress bar, count
// label and timer.
class TfmReadDumpPageTest : public PageTest {
protected:
    // The page with the device chosen, its image made that many bytes long.
    Page* page(qsizetype imageSize)
    {
        // image_ keeps the bytes the device will hold, so every later expectation compares the
        // page's dump or block lines against it.
        image_ = emu::DumpState::defaultImage(kDevice, int(imageSize));
        // The image is stored before open<Page>(), so it is in place before the page exists.
        device([&](emu::EmulatedDevice& d) { d.state<emu::DumpState>().images[kDevice] = image_; });
        Page* p = open<Page>();
        // The page takes the device code from the chosen list entry; the DeviceCode written by
        // DampRequest is checked against kDevice.
        EXPECT_TRUE(SelectCode(p->cbDeviceCode, kDevice));
        return p;
    }

    // During a run every button but the stop button is off.
    static void expectRunning(Page* p, bool stopOn)
    {
        // stopOn is true just after the start, and false once the stop has been clicked while the
        // worker is still ending its block.
        EXPECT_EQ(p->btnStop->isEnabled(), stopOn);
        // Each driver button stays off while the worker holds the driver; the object name in the
        // message names the one that was on.
        for (QPushButton* b :
             {p->btnStart, p->btnDampRequest, p->btnGetData, p->btnInterruptDataStream, p->btnViewData, p->btnSaveDump})
            EXPECT_FALSE(b->isEnabled()) << b->objectName().toStdString();
    }

    // The page before any read or after one: every button on except Stop, the progress bar and the
    // count hidden, and the timer stopped.
    static void expectIdle(Page* p)
    {
        // allEnabled passes over the stop button, which the next line checks separately.
        EXPECT_TRUE(allEnabled(p, p->btnStop));
        EXPECT_FALSE(p->btnStop->isEnabled());
        EXPECT_TRUE(p->ProgressBar->isHidden());
        EXPECT_TRUE(p->lblCount->isHidden());
        EXPECT_FALSE(p->Timer->isActive());
    }

    // The bytes the emulated device holds for kDevice.
    QByteArray image_;
    // Polled on the main thread by processEventsUntil while the driver calls run on the worker,
    // hence atomic.
    std::atomic<bool> held_{false};
};

TEST_F(TfmReadDumpPageTest, DeviceListAndTheBlockByBlockButtons)
{
    // One full block plus a second block of 17 bytes, so DampRequest reports 2 blocks.
    Page* p = page(kBlock + 17);
    // Twelve device entries; the last entry's item data, 134, matches its 86h prefix.
    ASSERT_EQ(p->cbDeviceCode->count(), 12);
    EXPECT_EQ(p->cbDeviceCode->itemText(0), QStringLiteral("00h Стационарная проверка ФП"));
    EXPECT_EQ(p->cbDeviceCode->itemText(11), QStringLiteral("86h Память программ КЯ"));
    EXPECT_EQ(p->cbDeviceCode->itemData(11).toInt(), 134);
    expectIdle(p);

    // DampRequest alone shows the block count and reads no block.
    p->btnDampRequest->click();
    EXPECT_EQ(called(), QStringList({"DampRequest"}));
    EXPECT_EQ(written(0, Prop::DeviceCode), DriverVariant(kDevice));
    EXPECT_EQ(p->edtBlockCount->text(), QStringLiteral("2"));
    EXPECT_EQ(panel(), panelText(0));

    // press returns the memo lines after the click; each GetData shows one block and puts the
    // number of the block it read, counted from 1, into the block number field.
    EXPECT_EQ(press(p->btnGetData, p->Memo), fmuReadDump::BlockLines(image_.left(kBlock)));
    EXPECT_EQ(p->edtBlockNumber->text(), QStringLiteral("1"));
    EXPECT_EQ(press(p->btnGetData, p->Memo), fmuReadDump::BlockLines(image_.mid(kBlock)));
    EXPECT_EQ(lines(p->Memo).size(), 2) << "17 bytes: two lines";
    EXPECT_EQ(p->edtBlockNumber->text(), QStringLiteral("2"));

    // Past the end: the memo and the block number emptied, the panel shows the refusal.
    EXPECT_TRUE(press(p->btnGetData, p->Memo).isEmpty());
    EXPECT_TRUE(p->edtBlockNumber->text().isEmpty());
    // The panel no longer shows the success text, so a non-zero code came back for the third
    // GetData.
    EXPECT_NE(panel(), panelText(0));

    // The journal is cleared so that called() lists only the interrupt.
    EmulatorControl::clearJournal();
    p->btnInterruptDataStream->click();
    EXPECT_EQ(called(), QStringList({"InterruptDataStream"}));
    EXPECT_FALSE(p->btnStop->isEnabled()) << "a bracket leaves the stop button off";
    // A lone interrupt shows no message box.
    EXPECT_EQ(dialogs_.messageCount(), 0);
}

TEST_F(TfmReadDumpPageTest, FailuresGoToThePanelAndAFailedRequestStartsNoReading)
{
    // Three blocks, so a successful request could start a read; checkFailures makes each listed
    // button's method fail in turn.
    Page* p = page(3 * kBlock);
    checkFailures(p,
                  {{&Page::btnDampRequest, Method::DampRequest},
                   {&Page::btnGetData, Method::GetData},
                   {&Page::btnInterruptDataStream, Method::InterruptDataStream},
                   {&Page::btnStart, Method::DampRequest}},
                  {.stopButton = &Page::btnStop,
                   .before =
                       [](Page* page, const auto&) {
                           // Old values go into every field a failure may clear, so each after
                           // check can tell a cleared field from one that was never set.
                           page->edtBlockCount->setText(QStringLiteral("7"));
                           page->edtBlockNumber->setText(QStringLiteral("7"));
                           page->Memo->setPlainText(QStringLiteral("прежний текст"));
                       },
                   .after =
                       [](Page* page, const auto& line) {
                           // A failed DampRequest empties the block count; a failed GetData
                           // empties the block number and the memo.
                           if (line.button == &Page::btnDampRequest) {
                               EXPECT_TRUE(page->edtBlockCount->text().isEmpty());
                           }
                           if (line.button == &Page::btnGetData) {
                               EXPECT_TRUE(page->edtBlockNumber->text().isEmpty());
                               EXPECT_TRUE(lines(page->Memo).isEmpty());
                           }
                           // Start begins with DampRequest; when that fails, no worker exists and
                           // the page stays idle.
                           if (line.button == &Page::btnStart) {
                               EXPECT_EQ(page->Worker(), nullptr) << "no reading started";
                               expectIdle(page);
                           }
                       }});
}

TEST_F(TfmReadDumpPageTest, TheWholeDumpIsReadOnTheWorkerWithTheButtonsOffUntilItsEnd)
{
    // Ten blocks: the progress bar's maximum takes the block count from DampRequest.
    Page* p = page(10 * kBlock);
    // The click returns while the worker is still reading, so the checks that follow see the
    // running state.
    p->btnStart->click();
    expectRunning(p, true);
    EXPECT_FALSE(p->ProgressBar->isHidden());
    EXPECT_EQ(p->ProgressBar->maximum(), 10);
    EXPECT_TRUE(p->Timer->isActive());
    // The timer fires every 500 ms during the read, and its slot shows the count of blocks read.
    EXPECT_EQ(p->Timer->interval(), 500);

    ASSERT_TRUE(waitWorkerEnd(p));
    EXPECT_EQ(p->Dump(), image_);
    // One DampRequest, one GetData per block, then InterruptDataStream to close the stream.
    QStringList expected{"DampRequest"};
    for (int i = 0; i < 10; ++i)
        expected << "GetData";
    expected << "InterruptDataStream";
    EXPECT_EQ(called(), expected);
    expectIdle(p);
    EXPECT_EQ(panel(), panelText(0));
    EXPECT_EQ(dialogs_.messageCount(), 0);

    // A second reading starts from an empty dump.
    device([](emu::EmulatedDevice& d) { d.state<emu::DumpState>().images[kDevice] = QByteArray("xyz"); });
    // The device now holds 3 bytes; a dump equal to "xyz" shows that the earlier ten blocks were
    // dropped, not kept ahead of the new ones.
    p->btnStart->click();
    ASSERT_TRUE(waitWorkerEnd(p));
    EXPECT_EQ(p->Dump(), QByteArray("xyz"));
}

TEST_F(TfmReadDumpPageTest, AStopAfterThreeOfTenKeepsThreeBlocksAndTheButtonsOffUntilTheEnd)
{
    Page* p = page(10 * kBlock);
    // The window is shown so that the queued click reaches the stop button as user input.
    window_->show();
    // The third GetData is held until the stop, so two blocks have ended when the slot runs.
    holdCallUntilStopped(p, Method::GetData, 3, held_);
    p->btnStart->click();
    ASSERT_TRUE(processEventsUntil([&] { return held_.load(); }));
    // The timer's slot is called directly rather than waiting 500 ms: two blocks are done and the
    // third is still in flight.
    p->TimerTimer();
    EXPECT_EQ(p->lblCount->text(), QStringLiteral("Получено блоков: 2"));
    EXPECT_EQ(p->ProgressBar->value(), 2);

    // The user's click on "Прервать" while the worker reads.
    testsupport::queueClick(p->btnStop);
    // Delivers the queued click through the event loop, as a user's press would arrive while the
    // worker is busy.
    testsupport::deliverQueuedInput();
    expectRunning(p, false); // the driver buttons stay off while the worker ends its block
    // The held third block is let through and kept, so the dump is three blocks long and the
    // stream is closed with InterruptDataStream.
    ASSERT_TRUE(waitWorkerEnd(p));
    EXPECT_EQ(p->Dump(), image_.left(3 * kBlock));
    EXPECT_EQ(called().last(), QStringLiteral("InterruptDataStream"));
    expectIdle(p);
    EXPECT_EQ(dialogs_.messageCount(), 0);
}

// In the whole program at the window's first-run size (the service group's two rows of tabs
// above the page), the count of the blocks read and the progress bar lie in the tab's view
// during a read, the count whole, without a scroll.
TEST_F(TfmReadDumpPageTest, TheCountOfBlocksReadIsInSightDuringARead)
{
    // The image is set up as page() does, but the page is opened inside the whole program's
    // window.
    image_ = emu::DumpState::defaultImage(kDevice, 10 * kBlock);
    device([&](emu::EmulatedDevice& d) { d.state<emu::DumpState>().images[kDevice] = image_; });
    auto* p = showInWholeProgram<Page>();
    ASSERT_NE(p, nullptr);
    ASSERT_TRUE(SelectCode(p->cbDeviceCode, kDevice));
    // The scroll area that holds the page; its viewport is the part in sight.
    QScrollArea* sheet = sheetOf(p);
    ASSERT_NE(sheet, nullptr);

    // The third GetData is held so that the read is still under way while the layout is measured.
    holdCallUntilStopped(p, Method::GetData, 3, held_);
    p->btnStart->click();
    ASSERT_TRUE(processEventsUntil([&] { return held_.load(); }));
    // The slot sets the count text; processEvents lets the layout take the new sizes before any
    // position is read.
    p->TimerTimer();
    QApplication::processEvents();
    // No scroll, so the viewport shows the top of the page and the check covers the first screen.
    EXPECT_EQ(sheet->verticalScrollBar()->value(), 0);
    const QRect view = sheet->viewport()->rect();
    for (QWidget* shown : std::initializer_list<QWidget*>{p->lblCount, p->ProgressBar}) {
        ASSERT_TRUE(shown->isVisible()) << shown->objectName().toStdString();
        // Each widget's rectangle, mapped into the viewport's coordinates, must lie wholly inside
        // the viewport.
        const QRect at(shown->mapTo(sheet->viewport(), QPoint(0, 0)), shown->size());
        EXPECT_TRUE(view.contains(at)) << shown->objectName().toStdString() << " at " << at.y() << "+" << at.height()
                                       << " in a view of " << view.height();
    }
    // The label is at least as wide as its text, so the count is not cut.
    EXPECT_GE(p->lblCount->width(), p->lblCount->fontMetrics().horizontalAdvance(p->lblCount->text()));
    // "Прервать" is within reach there too.
    testsupport::queueClick(p->btnStop);
    testsupport::deliverQueuedInput();
    // The stop releases the held call, and the test waits for the worker so that it does not
    // outlive the test.
    ASSERT_TRUE(waitWorkerEnd(p));
}

TEST_F(TfmReadDumpPageTest, AFailedBlockKeepsTheBlocksBeforeItAndShowsTheWarning)
{
    Page* p = page(10 * kBlock);
    // The counter is copied into the script by its shared pointer and is atomic because the worker
    // thread increments it.
    auto calls = std::make_shared<std::atomic<int>>(0);
    EmulatorControl::script(Method::GetData, [calls](emu::CallContext& ctx) {
        // The fourth GetData fails: blocks 1 to 3 are kept, and no InterruptDataStream follows.
        return ++*calls == 4 ? emu::codes::kNotInThisMode : ctx.runDefault();
    });
    p->btnStart->click();
    ASSERT_TRUE(waitWorkerEnd(p));
    EXPECT_EQ(p->Dump(), image_.left(3 * kBlock));
    EXPECT_FALSE(called().contains(QStringLiteral("InterruptDataStream")));
    // Exactly one warning, carrying the code and its description and ending in \n\r in that order.
    ASSERT_EQ(dialogs_.texts(Kind::Warning),
              QStringList{QStringLiteral("Ошибка 115: ") + emu::codes::describe(emu::codes::kNotInThisMode) +
                          QStringLiteral("\n\r")});
    EXPECT_TRUE(dialogs_.shown().last().title.isEmpty()) << "the application's title";
    expectIdle(p);
    EXPECT_EQ(panel(), panelText(emu::codes::kNotInThisMode));
}

TEST_F(TfmReadDumpPageTest, ThePageDestroyedWhileReadingStopsItsWorkerFirst)
{
    Page* p = page(10 * kBlock);
    // Holding the first GetData keeps the worker inside the driver when the window is destroyed.
    holdCallUntilStopped(p, Method::GetData, 1, held_);
    p->btnStart->click();
    ASSERT_TRUE(processEventsUntil([&] { return held_.load(); }));
    window_.reset(); // joins the worker; its end is not reported to the page going away
    // Any queued end-of-worker event is delivered now, and none of them may open a message box.
    QCoreApplication::processEvents();
    EXPECT_EQ(dialogs_.messageCount(), 0);
    EmulatorControl::clearScript(Method::GetData);
    // With the script removed, a status call that returns 0 shows the driver is not still held by
    // the worker.
    EXPECT_EQ(Driver().GetShortECRStatus(), 0) << "the driver is free again";
}

TEST_F(TfmReadDumpPageTest, TheViewerShowsTheDumpComparesItAndSavesAsThePageDoes)
{
    Page* p = page(600); // every byte value, 00, 98 and FF included
    p->btnStart->click();
    ASSERT_TRUE(waitWorkerEnd(p));
    ASSERT_EQ(p->Dump(), image_);

    // The page saves first; the viewer's save later must write the same bytes.
    const QString pageFile = dir_.filePath(QStringLiteral("page.bin"));
    // The scripted file dialogs return the queued names in order.
    dialogs_.answerFiles({pageFile});
    p->btnSaveDump->click();
    EXPECT_EQ(fileBytes(pageFile), image_);
    EXPECT_EQ(dialogs_.shown().last().kind, Kind::Save);
    EXPECT_EQ(dialogs_.shown().last().request.filter, QStringLiteral("Все файлы (*)"));

    const QString viewerFile = dir_.filePath(QStringLiteral("viewer.bin"));
    const QString other = dir_.filePath(QStringLiteral("other.bin"));
    // A reference file one byte shorter than the dump, used for the mismatch answer.
    fmuReadDump::SaveDump(other, image_.left(599));
    bool shown = false;
    // The checks run inside the viewer while btnViewData shows it modally.
    testsupport::whenModalShows<TfmDump>(p, [&](TfmDump* dlg) {
        shown = true;
        EXPECT_EQ(dlg->windowTitle(), QStringLiteral("Дамп"));
        EXPECT_EQ(dlg->Device().Code, kDevice);
        EXPECT_EQ(dlg->Device().Description, emu::DumpState::deviceName(kDevice));
        const QAbstractItemModel* model = dlg->Grid->model();
        EXPECT_EQ(model->rowCount(), 38) << "600 bytes: 37 whole rows and one of 8";
        EXPECT_EQ(model->columnCount(), 17);
        // The last row starts at offset 37 × 16 = 592, which is 0x250 in six hex digits; column 9
        // holds the ninth byte, past the 8 bytes left, so it is empty.
        EXPECT_EQ(model->data(model->index(37, 0)).toString(), QStringLiteral("000250"));
        EXPECT_EQ(model->data(model->index(37, 9)).toString(), QString());
        // Byte columns 1 to 16 carry the headers 00 to 0F, so column 16 is headed 0F.
        EXPECT_EQ(model->headerData(16, Qt::Horizontal).toString(), QStringLiteral("0F"));
        const QFontMetrics metrics(dlg->Grid->font());
        // Each column is wide enough for its widest text and no narrower than 60 pixels for the
        // offset or 20 pixels for a byte.
        EXPECT_GE(dlg->Grid->columnWidth(0), std::max(60, metrics.horizontalAdvance(QStringLiteral("000000"))));
        EXPECT_GE(dlg->Grid->columnWidth(1), std::max(20, metrics.horizontalAdvance(QStringLiteral("FF"))));

        // One name for the save, then three compares: the page's own file matches, the shorter
        // file does not, and an empty name cancels.
        dialogs_.answerFiles({viewerFile, pageFile, other, QString()});
        dlg->btnSave->click();
        dlg->btnCompare->click();
        dlg->btnCompare->click();
        dlg->btnCompare->click(); // cancelled: nothing
        dlg->reject();
    });
    p->btnViewData->click();
    ASSERT_TRUE(shown);
    // The viewer's save and the page's save produce the same bytes.
    EXPECT_EQ(fileBytes(viewerFile), fileBytes(pageFile));
    // Only two information boxes appear, because the cancelled compare shows none.
    EXPECT_EQ(dialogs_.texts(Kind::Information), QStringList({QStringLiteral("Прошивка совпадает с эталонной."),
                                                              QStringLiteral("Прошивка не совпадает с эталонной.")}));
    EXPECT_EQ(dialogs_.texts(Kind::Open).first(), QStringLiteral("Выбрать эталонный файл"));
    // A dump saved without an extension ("dump6") can be chosen again: every dialog lists it.
    for (const auto& shown : dialogs_.shown()) {
        // Only the open and save dialogs carry a filter to check.
        if (shown.kind == Kind::Open || shown.kind == Kind::Save) {
            EXPECT_TRUE(testsupport::filterShows(shown.request.filter, QStringLiteral("dump6")));
        }
    }
}

} // namespace
