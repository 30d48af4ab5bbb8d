// The five loads of the picture page against the emulated register: numbering, block sizes,
// the three answers to a failed call, and the bytes arriving unchanged.
#include "platform/emulator/area_graphics.h"
#include "platform/emulator/emulator_codes.h"
#include "print_driver_fixture.h"
#include "tester/pages/status-print/picture_loads.h"

#include <deque>

using namespace fmuPrintImage;
using kelvane::Method;
using kelvane::Prop;

namespace {

// w x h, row y with the dot y % w black: every row has its own line.
QImage rows(int w, int h)
{
    // A white picture with one black dot per row, which moves right as y grows and wraps at w, so
    // no two neighbouring rows are alike.
    QImage img(w, h, QImage::Format_ARGB32);
    img.fill(Qt::white);
    for (int y = 0; y < h; ++y)
        img.setPixel(y % w, y, qRgb(0, 0, 0));
    return img;
}

class PictureLoads : public PrintDriverTest {
protected:
    // Answers the question with the queued answers (then No) and records what it was asked.
    LoadHooks hooks()
    {
        // progress.start stores the maximum, progress.position appends each position, and
        // askContinue records the code and description before it answers.
        LoadHooks h;
        h.progress.start = [this](int m) { maximum = m; };
        h.progress.position = [this](int p) { positions.push_back(p); };
        h.askContinue = [this](int32_t code, const QString& description) {
            asked.push_back({code, description});
            // With the queue empty the answer is No, so a test that queues nothing stops at the
            // first question.
            if (answers.empty())
                return false;
            const bool yes = answers.front();
            answers.pop_front();
            return yes;
        };
        return h;
    }

    static emu::GraphicsState graphics()
    {
        emu::GraphicsState copy;
        // Copied inside withDevice, so the checks read a snapshot taken after the load.
        emu::EmulatorControl::withDevice([&](emu::EmulatedDevice& dev) { copy = dev.state<emu::GraphicsState>(); });
        return copy;
    }

    // Stays -1 until progress.start is called; NoPictureNoCall relies on that.
    int maximum = -1;
    std::vector<int> positions;
    std::deque<bool> answers;
    std::vector<std::pair<int32_t, QString>> asked;
};

// Of 300 rows only the first 200 go out, numbered 1 to 200.
TEST_F(PictureLoads, LineLoadSendsTheFirstTwoHundredRowsNumberedFromOne)
{
    const QImage img = rows(400, 300);
    for (int type : {0, 1}) {
        SCOPED_TRACE(type);
        emu::EmulatorControl::clearJournal();
        LoadImageLines(drv(), img, type, hooks());
        const auto sent = calls(Method::LoadLineData);
        ASSERT_EQ(sent.size(), 200u);
        EXPECT_EQ(writtenInts(Method::LoadLineData, Prop::LineNumber), sequence(1, 200));
        EXPECT_EQ(writtenBytes(sent[0], Prop::LineData), GetLineData(img, 0, type, false));
        // The length follows the type, not the 400-dot width: 40 bytes for type 0, 64 for type 1.
        EXPECT_EQ(writtenBytes(sent[199], Prop::LineData).size(), type == 0 ? 40 : 64);
        EXPECT_EQ(writtenBytes(sent[199], Prop::LineData), GetLineData(img, 199, type, false));
        EXPECT_EQ(maximum, 200);
        // Positions count from 0, so the last of 200 rows is position 199.
        EXPECT_EQ(positions.back(), 199);
        positions.clear();
    }
    EXPECT_EQ(graphics().memory.at(200), GetLineData(img, 199, 1, false));
}

TEST_F(PictureLoads, ExtendedLoadWithoutBlocksSendsEveryRowFromTheFirstNumber)
{
    // With model parameter 51 off, LoadLineDataEx sends one row per call, numbered from the first
    // number given.
    emu::EmulatorControl::presetModelParam(51, false);
    const QImage img = rows(400, 300);
    LoadLineDataEx(drv(), img, 5, hooks());
    EXPECT_EQ(writtenInts(Method::LoadLineDataEx, Prop::LineNumber), sequence(5, 300));
    const emu::GraphicsState g = graphics();
    EXPECT_EQ(g.memory.size(), 300u);
    EXPECT_EQ(g.memory.at(304), GetLineData(img, 299, 0, false));
    EXPECT_EQ(maximum, 300);
}

TEST_F(PictureLoads, BlockLoadSendsAsManyLinesAsTheCommandHoldsFromTheFirstDrawLine)
{
    // The first drawable line is 3; the block load starts there and ignores the number passed in.
    emu::EmulatorControl::presetModelParam(27, int32_t(3));
    const QImage img = rows(400, 20);
    LoadLineDataEx(drv(), img, 100, hooks()); // the box's first number is not used here
    const auto sent = calls(Method::LoadLineDataEx);
    EXPECT_EQ(writtenInts(Method::LoadLineDataEx, Prop::LineNumber), std::vector<int>({3, 9, 15, 21}));
    ASSERT_EQ(sent.size(), 4u);
    QByteArray firstBlock;
    for (int r = 0; r < 6; ++r)
        firstBlock += GetLineData(img, r, 0, false);
    EXPECT_EQ(writtenBytes(sent[0], Prop::LineData), firstBlock);
    EXPECT_EQ(writtenBytes(sent[3], Prop::LineData).size(), 80);
    // The first drawable line is read again for every block.
    int reads27 = 0;
    for (const emu::JournalEntry& e : calls(Method::ReadModelParamValue))
        reads27 += writtenInt(e, Prop::ModelParamNumber) == 27 ? 1 : 0;
    EXPECT_EQ(reads27, 4);
    const emu::GraphicsState g = graphics();
    EXPECT_EQ(g.memory.size(), 20u);
    EXPECT_EQ(g.memory.at(22), GetLineData(img, 19, 0, false));
}

TEST_F(PictureLoads, BlockLoadOfAShortCommandStillEnds)
{
    // Model parameter 53 is the longest command; each case gives the number of LoadLineDataEx
    // calls for ten 40-byte rows and the last call's result.
    struct Case {
        int maxCmdLength;
        std::deque<bool> answers;
        size_t calls;
        int32_t code;
    };
    const Case cases[] = {
        {90, {}, 5, 0},                                                  // two lines a block
        {50, {}, 10, 0},                                                 // one line
        {49, {}, 1, emu::codes::kInvalidValue},                          // one line, refused: No ends
        {49, std::deque<bool>(20, true), 10, emu::codes::kInvalidValue}, // Yes skips to the next
    };
    const QImage img = rows(400, 10);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.maxCmdLength);
        // With 49 every call is refused: No ends the load after the first call, while twenty Yes
        // answers carry it through all ten rows, one per call.
        emu::EmulatorControl::presetModelParam(53, int32_t(c.maxCmdLength));
        emu::EmulatorControl::clearJournal();
        answers = c.answers;
        LoadBlockGraphics(drv(), img, hooks());
        const auto sent = calls(Method::LoadLineDataEx);
        ASSERT_EQ(sent.size(), c.calls);
        EXPECT_EQ(sent.back().result, c.code);
    }
}

TEST_F(PictureLoads, SingleCommandLoadSendsTheWholePicture)
{
    const QImage img = rows(500, 30);
    WideLoadLineData(drv(), img, 7);
    const auto sent = calls(Method::WideLoadLineData);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(writtenInt(sent[0], Prop::LineNumber), 7);
    EXPECT_EQ(writtenBytes(sent[0], Prop::LineData), GetAllLines(img));
    EXPECT_EQ(writtenBytes(sent[0], Prop::LineData).size(), 30 * 40);
    EXPECT_EQ(graphics().memory.at(36), GetLineData(img, 29, 0, false));
}

TEST_F(PictureLoads, Buffer512LoadCutsLimitedLinesIntoBlocksOfTheCommandLength)
{
    // lineLength is the row's byte length for the width and type; counts holds the rows each
    // LoadGraphics512 call carries.
    struct Case {
        int width, type, maxCmdLength;
        int lineLength;
        std::vector<int> counts;
    };
    // With a 256-byte command, 40-byte rows go six at a time, 13-byte rows eighteen and 64-byte
    // rows three; with 12 or 51 no call is made at all.
    const Case cases[] = {
        {400, 0, 256, 40, {6, 6, 6, 2}},
        {100, 0, 256, 13, {18, 2}},
        {600, 1, 256, 64, {3, 3, 3, 3, 3, 3, 2}},
        {400, 0, 12, 40, {}},
        {400, 0, 51, 40, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << "/" << c.type << "/" << c.maxCmdLength);
        emu::EmulatorControl::presetModelParam(53, int32_t(c.maxCmdLength));
        emu::EmulatorControl::clearJournal();
        positions.clear();
        const QImage img = rows(c.width, 20);
        LoadGraphics512(drv(), img, 11, c.type, hooks());
        const auto sent = calls(Method::LoadGraphics512);
        // In this load, LineNumber carries a block's row count and FirstLineNumber carries where
        // the block starts.
        EXPECT_EQ(writtenInts(Method::LoadGraphics512, Prop::LineNumber), c.counts);
        std::vector<int> firsts, cumulative;
        int row = 1;
        for (int n : c.counts) {
            firsts.push_back(11 + row - 1);
            row += n;
            cumulative.push_back(row - 1);
        }
        EXPECT_EQ(writtenInts(Method::LoadGraphics512, Prop::FirstLineNumber), firsts);
        for (const emu::JournalEntry& e : sent) {
            EXPECT_EQ(writtenInt(e, Prop::LineLength), c.lineLength);
            EXPECT_EQ(writtenInt(e, Prop::GraphBufferType), c.type);
            EXPECT_EQ(e.result, 0);
        }
        // After the initial position 0, each position equals the number of rows sent so far.
        std::vector<int> advanced(positions.begin() + 1, positions.end()); // the first is position 0
        EXPECT_EQ(advanced, cumulative);
    }
    // What arrived is every limited row in order.
    const emu::GraphicsState g = graphics();
    EXPECT_EQ(g.buffer512.at(11), GetLineData(rows(600, 20), 0, 1, true));
    EXPECT_EQ(g.buffer512.at(30), GetLineData(rows(600, 20), 19, 1, true));
}

TEST_F(PictureLoads, FailedCallsAreAnsweredByEachLoadInItsOwnWay)
{
    // The second call fails once; the question is answered Yes, then No where asked again.
    struct Case {
        const char* what;
        Method method;
        Prop numbered;
        std::function<void(TDriver&, const QImage&, const LoadHooks&)> load;
        std::vector<int> yes; // the numbers sent when the answer is Yes
    };
    emu::EmulatorControl::presetModelParam(27, int32_t(1));
    const Case cases[] = {
        {"line load resends the row",
         Method::LoadLineData,
         Prop::LineNumber,
         [](TDriver& dr, const QImage& img, const LoadHooks& h) { LoadImageLines(dr, img, 0, h); },
         {1, 2, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20}},
        {"extended lines resend the row",
         Method::LoadLineDataEx,
         Prop::LineNumber,
         [](TDriver& dr, const QImage& img, const LoadHooks& h) {
             // Off for this load only and back on afterwards, so the block case that follows runs
             // with blocks.
             emu::EmulatorControl::presetModelParam(51, false);
             LoadLineDataEx(dr, img, 1, h);
             emu::EmulatorControl::presetModelParam(51, true);
         },
         {1, 2, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20}},
        {"blocks skip the failed block",
         Method::LoadLineDataEx,
         Prop::LineNumber,
         [](TDriver& dr, const QImage& img, const LoadHooks& h) { LoadBlockGraphics(dr, img, h); },
         {1, 7, 13, 19}},
        {"512 buffer resends the block",
         Method::LoadGraphics512,
         Prop::FirstLineNumber,
         [](TDriver& dr, const QImage& img, const LoadHooks& h) { LoadGraphics512(dr, img, 1, 0, h); },
         {1, 7, 7, 13, 19}},
    };
    const QImage img = rows(400, 20);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (bool yes : {true, false}) {
            SCOPED_TRACE(yes);
            emu::EmulatorControl::clearJournal();
            // The first call succeeds and the second returns 107.
            emu::EmulatorControl::forceResults(c.method, {0, 107});
            asked.clear();
            answers = {yes};
            c.load(drv(), img, hooks());
            // With Yes the line loads resend row 2, the block load goes on at 13 without resending
            // block 7, and the 512 load resends block 7; with No only the first two numbers go
            // out.
            const std::vector<int> sent = writtenInts(c.method, c.numbered);
            if (yes) {
                EXPECT_EQ(sent, c.yes);
            } else {
                EXPECT_EQ(sent, std::vector<int>(c.yes.begin(), c.yes.begin() + 2));
            }
            // Exactly one question, carrying the failing code and the emulator's description of
            // it.
            ASSERT_EQ(asked.size(), 1u);
            EXPECT_EQ(asked[0].first, 107);
            EXPECT_EQ(asked[0].second, emu::codes::describe(107));
        }
    }
}

TEST_F(PictureLoads, Buffer512LoadEndsAfterAFailedLastBlockWhateverTheAnswer)
{
    const QImage img = rows(400, 12); // blocks of 6: two, the second the last
    // The last block fails; even with Yes nothing more is sent, and the question is still asked
    // once.
    emu::EmulatorControl::forceResults(Method::LoadGraphics512, {0, 107});
    answers = {true};
    LoadGraphics512(drv(), img, 1, 0, hooks());
    EXPECT_EQ(writtenInts(Method::LoadGraphics512, Prop::FirstLineNumber), std::vector<int>({1, 7}));
    EXPECT_EQ(asked.size(), 1u);
}

TEST_F(PictureLoads, RasterBytesArriveUnchanged)
{
    // Row 0: bytes 00, 98 (dots 11, 12, 15) and FF (dots 16..23).
    QImage img(24, 1, QImage::Format_ARGB32);
    img.fill(Qt::white);
    for (int x : {11, 12, 15, 16, 17, 18, 19, 20, 21, 22, 23})
        img.setPixel(x, 0, qRgb(0, 0, 0));
    // The limited row is exactly the three bytes the dots give.
    ASSERT_EQ(GetLineData(img, 0, 0, true), QByteArray("\x00\x98\xFF", 3));
    LoadImageLines(drv(), img, 0, hooks());
    LoadGraphics512(drv(), img, 1, 1, hooks());
    const emu::GraphicsState g = graphics();
    // The line load pads the row to 40 bytes with zeros, while the 512 buffer keeps only the three
    // bytes.
    EXPECT_EQ(g.memory.at(1), QByteArray("\x00\x98\xFF", 3) + QByteArray(37, '\0'));
    EXPECT_EQ(g.buffer512.at(1), QByteArray("\x00\x98\xFF", 3));
}

TEST_F(PictureLoads, NoPictureNoCall)
{
    // A null QImage: each load returns without calling the driver or starting progress.
    const QImage none;
    LoadImageLines(drv(), none, 0, hooks());
    LoadLineDataEx(drv(), none, 1, hooks());
    LoadBlockGraphics(drv(), none, hooks());
    WideLoadLineData(drv(), none, 1);
    LoadGraphics512(drv(), none, 1, 0, hooks());
    EXPECT_TRUE(emu::EmulatorControl::journal().empty());
    EXPECT_EQ(maximum, -1);
}

TEST_F(PictureLoads, OpeningAPictureTakesItsLinesFromTheFirstDrawLine)
{
    emu::EmulatorControl::presetModelParam(27, int32_t(10));
    EXPECT_EQ(DrawLineRange(drv(), 50), std::make_optional(std::make_pair(10, 59)));
    emu::EmulatorControl::forceResult(Method::ReadModelParamValue, emu::codes::kBadParameter);
    // A failed parameter read gives no range.
    EXPECT_EQ(DrawLineRange(drv(), 50), std::nullopt);
}

TEST(ContinueExecution, QuestionText)
{
    // The code and description, then a newline and a carriage return in that order, then the
    // question.
    EXPECT_EQ(ContinueExecutionText(107, QStringLiteral("Нет бумаги")),
              QStringLiteral("Error 107: Нет бумаги\n\rContinue?"));
}

} // namespace
