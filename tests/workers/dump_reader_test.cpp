// The dump page's groundwork: the device list, the lines of a block, the whole-dump worker (read,
// stopped, failed, restarted, destroyed while running), the dump file, the comparison with a
// reference file and the viewer's grid.
#include "tester/pages/service/dump_reader.h"

#include "common/errors.h"
#include "platform/emulator/area_dump.h"
#include "platform/emulator/emulator_codes.h"
#include "tests/support/test_data.h"
#include "tests/tester_pages/service_groundwork_support.h"

#include <QFile>
#include <QTemporaryDir>
#include <QThread>

#include <atomic>
#include <memory>

#include <sys/stat.h>

using emu::EmulatorControl;
using kelvane::Method;
using kelvane::Prop;
using testsupport::countCalls;
using testsupport::processEventsUntil;

namespace {

// Checks the device table's size and its two ends, how BlockLines cuts a block into lines of
// sixteen hex bytes, and the error text's exact form.
TEST(DumpTexts, DeviceListAndBlockLines)
{
    const auto& devices = fmuReadDump::DeviceCodes();
    // Twelve entries, with code 0 first and code 134 last, so any change to the count or the order
    // of the table fails here.
    ASSERT_EQ(devices.size(), 12u);
    EXPECT_EQ(devices.front().code, 0);
    EXPECT_EQ(devices.front().item, QStringLiteral("00h Стационарная проверка ФП"));
    EXPECT_EQ(devices[10].item, QStringLiteral("0Ah Исполняемый файл ПО"));
    EXPECT_EQ(devices.back().code, 134);
    EXPECT_EQ(devices.back().item, QStringLiteral("86h Память программ КЯ"));

    // Each byte is two upper-case hex digits followed by a space, the last byte of a line
    // included, so sixteen bytes give a 48-character line.
    const QString line16 = QStringLiteral("00 01 02 03 04 05 06 07 08 09 0A 0B 0C 0D 0E 0F ");
    struct Case {
        QByteArray block;
        QStringList lines;
    };
    // An empty block still gives one empty line, not an empty list. Seventeen bytes give a full
    // line and then a line holding only "10 ", the seventeenth byte. "0098FF" checks the upper
    // case and the high bytes.
    const Case cases[] = {
        {QByteArray(), {QString()}},
        {allBytes().left(16), {line16}},
        {allBytes().left(17), {line16, QStringLiteral("10 ")}},
        {QByteArray::fromHex("0098FF"), {QStringLiteral("00 98 FF ")}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(fmuReadDump::BlockLines(c.block), c.lines) << c.block.size();

    // The code follows a fixed prefix, the description follows the code, and the text ends with
    // "\n\r" in that order.
    EXPECT_EQ(fmuReadDump::ErrorText(115, QStringLiteral("Сбой")), QStringLiteral("Ошибка 115: Сбой\n\r"));
}

TEST(DumpTexts, ViewerGridOffsetsAndCells)
{
    // Zero bytes still give one row, and 17 bytes round up to two rows of sixteen.
    EXPECT_EQ(fmuDump::RowCount(0), 1);
    EXPECT_EQ(fmuDump::RowCount(16), 1);
    EXPECT_EQ(fmuDump::RowCount(17), 2);
    // OffsetText takes a row index and prints the row's byte offset, which is the index times 16,
    // padded to six hex digits. Row 1 gives 000010 and row 0xFFFFF gives FFFFF0; row 0x100000
    // reaches 0x1000000, which is not cut to six digits.
    EXPECT_EQ(fmuDump::OffsetText(0), QStringLiteral("000000"));
    EXPECT_EQ(fmuDump::OffsetText(1), QStringLiteral("000010"));
    EXPECT_EQ(fmuDump::OffsetText(0xFFFFF), QStringLiteral("FFFFF0"));
    EXPECT_EQ(fmuDump::OffsetText(0x100000), QStringLiteral("1000000")) << "seven digits from 0x1000000";
    // Column 0 holds the offset and has no header. Column n shows byte n-1 as two digits, so
    // column 16 shows 0F.
    EXPECT_EQ(fmuDump::HeaderText(0), QString());
    EXPECT_EQ(fmuDump::HeaderText(1), QStringLiteral("00"));
    EXPECT_EQ(fmuDump::HeaderText(16), QStringLiteral("0F"));

    // 17 bytes: two rows, the second with one byte and fifteen empty cells.
    fmuDump::DumpTableModel model(allBytes().left(16) + QByteArray::fromHex("AB"));
    ASSERT_EQ(model.rowCount(), 2);
    // One offset column plus sixteen byte columns.
    ASSERT_EQ(model.columnCount(), 17);
    EXPECT_EQ(model.data(model.index(1, 0)).toString(), QStringLiteral("000010"));
    EXPECT_EQ(model.data(model.index(0, 16)).toString(), QStringLiteral("0F"));
    EXPECT_EQ(model.data(model.index(1, 1)).toString(), QStringLiteral("AB"));
    // Cells past the end of the data return an empty string, not "00".
    for (int column = 2; column <= 16; ++column)
        EXPECT_EQ(model.data(model.index(1, column)).toString(), QString()) << column;
    // Section 5 of the horizontal header agrees with HeaderText(5), which shows byte 4.
    EXPECT_EQ(model.headerData(5, Qt::Horizontal).toString(), QStringLiteral("04"));

    // An empty dump: one row, the offset as six zeros, empty cells.
    fmuDump::DumpTableModel empty{QByteArray()};
    ASSERT_EQ(empty.rowCount(), 1);
    EXPECT_EQ(empty.data(empty.index(0, 0)).toString(), QStringLiteral("000000"));
    EXPECT_EQ(empty.data(empty.index(0, 1)).toString(), QString());
}

// SaveDump writes the bytes alone, and CompareWithFile judges the whole content, length included.
// A missing file, a FIFO or a device raises UserError instead of a message.
TEST(DumpFile, SavedBytesAndTheComparisonWithAReference)
{
    QTemporaryDir dir;
    const QByteArray dump = allBytes() + QByteArray::fromHex("0098FF");
    const QString name = dir.filePath(QStringLiteral("dump.bin"));
    fmuReadDump::SaveDump(name, dump);
    QFile f(name);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), dump) << "the bytes and nothing else";
    f.close();

    // Each call overwrites the same reference.bin, so each case compares only against its own
    // bytes.
    auto reference = [&](const QByteArray& bytes) {
        const QString ref = dir.filePath(QStringLiteral("reference.bin"));
        fmuReadDump::SaveDump(ref, bytes);
        return ref;
    };
    QByteArray oneDiffers = dump;
    // Flips the lowest bit of byte 100, so the two files have the same length and differ in
    // exactly one byte.
    oneDiffers[100] = char(oneDiffers[100] ^ 1);
    const QString same = QStringLiteral("Прошивка совпадает с эталонной.");
    const QString differs = QStringLiteral("Прошивка не совпадает с эталонной.");
    struct Case {
        const char* what;
        QByteArray dump, reference;
        QString message;
    };
    // The longer and the shorter reference keep the dump as a prefix, so these cases pass only if
    // the lengths are compared as well. Two empty contents count as equal.
    const Case cases[] = {
        {"equal", dump, dump, same},
        {"one byte differs", dump, oneDiffers, differs},
        {"reference longer", dump, dump + QByteArray(1, '\0'), differs},
        {"reference shorter", dump, dump.left(dump.size() - 1), differs},
        {"both empty", QByteArray(), QByteArray(), same},
    };
    for (const Case& c : cases)
        EXPECT_EQ(fmuDump::CompareWithFile(c.dump, reference(c.reference)), c.message) << c.what;

    // A missing reference is an exception, not the "does not match" message.
    EXPECT_THROW(fmuDump::CompareWithFile(dump, dir.filePath(QStringLiteral("missing.bin"))), UserError);
    // A FIFO or a device is refused, not read until it ends.
    const QString fifo = dir.filePath(QStringLiteral("fifo"));
    // A FIFO with no writer would block a plain read, and /dev/zero never ends, so both must be
    // refused by their file type before any read.
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    for (const QString& name : {fifo, QStringLiteral("/dev/zero")}) {
        try {
            fmuDump::CompareWithFile(dump, name);
            // Reached only if the call returned without throwing.
            ADD_FAILURE() << "read: " << name.toStdString();
        } catch (const UserError& e) {
            // Only the message's ending is checked; the part before the colon is not.
            EXPECT_TRUE(e.message().endsWith(QStringLiteral(": Это не обычный файл"))) << e.what();
        }
    }
    // A save into a directory that does not exist fails with UserError.
    EXPECT_THROW(fmuReadDump::SaveDump(dir.filePath(QStringLiteral("no/such/dump.bin")), dump), UserError);
}

// Each test puts an image for device kDevice into the emulator, then asks the page's driver object
// for the block count that the worker is told to read.
class DumpWorkerTest : public EmulatedDriverTest {
protected:
    static constexpr int32_t kDevice = 6;

    // The device's image, made ten blocks long.
    QByteArray tenBlocks()
    {
        // Ten blocks of kDefaultBlockSize, so a full read takes exactly ten GetData calls.
        const QByteArray image = emu::DumpState::defaultImage(kDevice, 10 * emu::DumpState::kDefaultBlockSize);
        // The image must be stored before request(), so that the count announced by the driver
        // covers all ten blocks.
        EmulatorControl::withDevice([&](emu::EmulatedDevice& d) { d.state<emu::DumpState>().images[kDevice] = image; });
        return image;
    }

    // The dump request of the page; the announced count.
    int request()
    {
        // DampRequest must return 0 before DataBlockNumber is read as the count.
        d_.setDeviceCode(kDevice);
        EXPECT_EQ(d_.DampRequest(), 0);
        return d_.DataBlockNumber();
    }

    void waitEnd(DumpReadWorker& w)
    {
        // The worker's end is delivered as a queued event on this thread, and isRunning stays true
        // until it arrives, so the event loop must be pumped here.
        ASSERT_TRUE(processEventsUntil([&] { return !w.isRunning(); }));
    }
};

TEST_F(DumpWorkerTest, ReadsEveryBlockAndEndsTheStreamOnTheOwnersThread)
{
    const QByteArray image = tenBlocks();
    DumpReadWorker worker;
    int completions = 0;
    QThread* completedOn = nullptr;
    // The handler records its thread, which must be the application's main thread and not the
    // reader's.
    QObject::connect(&worker, &DriverWorker::completed, [&] {
        ++completions;
        completedOn = QThread::currentThread();
    });
    // request() runs after this clear, so the journal also holds the dump request; only the
    // GetData count and the last call are checked.
    EmulatorControl::clearJournal();
    worker.start(d_, request());
    EXPECT_TRUE(worker.isRunning());
    waitEnd(worker);
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(completedOn, QCoreApplication::instance()->thread());
    EXPECT_EQ(worker.dump(), image);
    EXPECT_EQ(worker.blockNumber(), 10);
    EXPECT_EQ(worker.resultCode(), 0);
    // One GetData per block. InterruptDataStream closes the stream even after a full read.
    EXPECT_EQ(countCalls(Method::GetData), 10);
    EXPECT_EQ(EmulatorControl::calledMethods().last(), QStringLiteral("InterruptDataStream"));
    EXPECT_FALSE(worker.fatalException());
}

TEST_F(DumpWorkerTest, StoppedAfterThreeOfTenKeepsThreeBlocksAndInterruptsTheStream)
{
    const QByteArray image = tenBlocks();
    DumpReadWorker worker;
    std::atomic<int> calls{0};
    // The stop comes while block 3 is being read: the worker ends before block 4.
    EmulatorControl::script(Method::GetData, [&](emu::CallContext& ctx) {
        const int32_t r = ctx.runDefault();
        if (++calls == 3)
            worker.stop();
        return r;
    });
    // The request is made before the clear, so the journal holds only the worker's calls.
    const int count = request();
    EmulatorControl::clearJournal();
    worker.start(d_, count);
    waitEnd(worker);
    EXPECT_EQ(worker.dump(), image.left(3 * emu::DumpState::kDefaultBlockSize));
    EXPECT_EQ(worker.blockNumber(), 3);
    EXPECT_EQ(worker.resultCode(), 0);
    EXPECT_EQ(EmulatorControl::calledMethods(), QStringList({"GetData", "GetData", "GetData", "InterruptDataStream"}));
}

TEST_F(DumpWorkerTest, AFailedBlockKeepsTheBlocksBeforeItAndSendsNoInterruption)
{
    const QByteArray image = tenBlocks();
    DumpReadWorker worker;
    std::atomic<int> calls{0};
    EmulatorControl::script(Method::GetData, [&](emu::CallContext& ctx) {
        // The fourth read returns an error code in place of data, so only the three blocks before
        // it stay in the dump.
        return ++calls == 4 ? emu::codes::kNotInThisMode : ctx.runDefault();
    });
    const int count = request();
    EmulatorControl::clearJournal();
    worker.start(d_, count);
    waitEnd(worker);
    EXPECT_EQ(worker.dump(), image.left(3 * emu::DumpState::kDefaultBlockSize));
    EXPECT_EQ(worker.resultCode(), emu::codes::kNotInThisMode);
    EXPECT_EQ(worker.resultCodeDescription(), emu::codes::describe(emu::codes::kNotInThisMode));
    // A failed read ends the worker without InterruptDataStream, unlike a stop or a full read.
    EXPECT_EQ(countCalls(Method::InterruptDataStream), 0);
    EXPECT_EQ(fmuReadDump::ErrorText(worker.resultCode(), worker.resultCodeDescription()),
              QStringLiteral("Ошибка 115: Команда не поддерживается в данном режиме\n\r"));

    // A new reading after the failure starts from an empty dump and result.
    EmulatorControl::clearScript(Method::GetData);
    worker.start(d_, request());
    waitEnd(worker);
    EXPECT_EQ(worker.dump(), image);
    EXPECT_EQ(worker.resultCode(), 0);
    EXPECT_TRUE(worker.resultCodeDescription().isEmpty());
}

// Holds the first GetData until the worker is asked to stop (a busy wait on the flag, no sleep).
void holdFirstBlockUntilStopped(DumpReadWorker& worker, std::atomic<bool>& held)
{
    // The first call spins until a stop is requested, so the test can act while a read is in
    // progress, and held tells the test that this point was reached. Later calls return at once.
    // Every call yields the two bytes "AB" as the block.
    EmulatorControl::script(Method::GetData, [&worker, &held](emu::CallContext& ctx) {
        // exchange lets only the first caller wait.
        if (!held.exchange(true))
            while (!worker.stopRequested())
                QThread::yieldCurrentThread();
        ctx.setString(Prop::DataBlock, QStringLiteral("AB"));
        return 0;
    });
}

TEST_F(DumpWorkerTest, ANewRunWaitsForTheOldWorkerAndReportsItsEndFirst)
{
    DumpReadWorker worker;
    std::atomic<bool> held{false};
    holdFirstBlockUntilStopped(worker, held);
    std::vector<QByteArray> dumpsAtEnd;
    QObject::connect(&worker, &DriverWorker::completed, [&] { dumpsAtEnd.push_back(worker.dump()); });

    // Five blocks are requested without DampRequest, because the script supplies every block.
    worker.start(d_, 5);
    // Waits until the worker thread is inside its first GetData.
    ASSERT_TRUE(processEventsUntil([&] { return held.load(); }));
    // stop() only sets the request. The held call then returns and the worker ends after that
    // block, but its end is still queued.
    worker.stop();
    EXPECT_TRUE(worker.isRunning()) << "until its end is reported";
    // Pressed again before the end came: the old worker is joined and its end reported first,
    // then the new run starts from an empty dump.
    worker.start(d_, 3);
    ASSERT_EQ(dumpsAtEnd.size(), 1u);
    EXPECT_EQ(dumpsAtEnd[0], QByteArray("AB")) << "the old run kept its block";
    waitEnd(worker);
    ASSERT_EQ(dumpsAtEnd.size(), 2u);
    // Three blocks of "AB" from the new run show that the dump was emptied and not appended to the
    // old run's "AB".
    EXPECT_EQ(worker.dump(), QByteArray("ABABAB"));
    EXPECT_EQ(worker.blockNumber(), 3);
    // The old run's queued end never arrives a second time.
    QCoreApplication::processEvents();
    EXPECT_EQ(dumpsAtEnd.size(), 2u);
}

TEST_F(DumpWorkerTest, DestroyedWhileReadingItStopsJoinsAndReportsNothing)
{
    auto worker = std::make_unique<DumpReadWorker>();
    std::atomic<bool> held{false};
    holdFirstBlockUntilStopped(*worker, held);
    int completions = 0;
    QObject::connect(worker.get(), &DriverWorker::completed, [&] { ++completions; });
    // 1000 blocks, so the run is far from its end when the worker is destroyed.
    worker->start(d_, 1000);
    ASSERT_TRUE(processEventsUntil([&] { return held.load(); }));
    // Destroying the worker requests a stop, which releases the spinning GetData, and then waits
    // for its thread.
    worker.reset();
    // A queued end would arrive here, but none does.
    QCoreApplication::processEvents();
    EXPECT_EQ(completions, 0);
    // The script holds a reference to the destroyed worker, so it is removed before any further
    // driver call.
    EmulatorControl::clearScript(Method::GetData);
    // A status call succeeds, so the joined thread left no call in progress on the driver.
    EXPECT_EQ(d_.GetShortECRStatus(), 0) << "the driver is free again";
}

} // namespace
