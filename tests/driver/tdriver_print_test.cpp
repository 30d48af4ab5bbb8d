// Line width of a font and printing of long texts: chunks of the line width, empty lines, busy
// answers waited out, the password put back whatever happens.
#include "tdriver_fixture.h"
#include "tests/support/held_printer.h"

#include "common/errors.h"

using kelvane::Method;
using kelvane::Prop;

namespace {

using DriverPrinting = TDriverFixture;

// The font metrics answer with these widths (the register's answer otherwise).
void scriptMetrics(int printWidth, int charWidth)
{
    emu::EmulatorControl::script(Method::GetFontMetrics, [=](emu::CallContext& ctx) {
        // runDefault performs the register's own handling first and its code is returned, so a
        // failing query still fails. Only the two widths are replaced.
        const int32_t r = ctx.runDefault();
        ctx.setInt(Prop::PrintWidth, printWidth);
        ctx.setInt(Prop::CharWidth, charWidth);
        return r;
    });
}

// For each PrintStringWithFont in the journal, returns the text written before it. "<same>" marks
// a call that wrote no new text and so reused the previous value.
QStringList printedWithFont()
{
    QStringList out;
    for (const emu::JournalEntry& e : TDriverFixture::callsOf(Method::PrintStringWithFont)) {
        const auto v = e.written(Prop::StringForPrinting);
        out << (v ? kelvane::variantText(*v) : QStringLiteral("<same>"));
    }
    return out;
}

// The width is printWidth / charWidth in integer division: 576/12 = 48, 580/12 = 48, 10/12 = 0,
// 576/-12 = -48, and a char width of 0 gives 40. The query runs with password 30 and font 2, and
// afterwards the caller's password 3 is back.
TEST_F(DriverPrinting, WidthFromTheFontMetricsUnderTheAdministratorsPassword)
{
    struct Case {
        int printWidth, charWidth, expected;
    };
    for (const Case& c :
         {Case{576, 12, 48}, Case{576, 0, 40}, Case{580, 12, 48}, Case{10, 12, 0}, Case{576, -12, -48}}) {
        SCOPED_TRACE(testing::Message() << c.printWidth << "/" << c.charWidth);
        scriptMetrics(c.printWidth, c.charWidth);
        drv().setPassword(3);
        EXPECT_EQ(drv().GetPrintStringWidth(2), c.expected);
        EXPECT_EQ(drv().Password(), 3);
        const auto calls = callsOf(Method::GetFontMetrics);
        ASSERT_FALSE(calls.empty());
        EXPECT_EQ(writtenInt(calls.back(), Prop::Password), 30);
        EXPECT_EQ(writtenInt(calls.back(), Prop::FontType), 2);
    }
    emu::EmulatorControl::clearScript(Method::GetFontMetrics);
    EXPECT_EQ(drv().GetPrintStringWidth(1), 48); // the register's own 576 / 12
}

// A wrong administrator password makes the query fail with 79 and SilentAbort. A component failure
// raises DriverComError instead. The caller's password 5 is restored on both paths.
TEST_F(DriverPrinting, ThePasswordComesBackAfterAFailedQuery)
{
    drv().setPassword(5);
    drv().setSysAdminPassword(31); // not the register's administrator
    EXPECT_THROW(drv().GetPrintStringWidth(1), SilentAbort);
    EXPECT_EQ(drv().ResultCode(), 79);
    EXPECT_EQ(drv().Password(), 5);

    drv().setSysAdminPassword(30);
    emu::EmulatorControl::failNextCall(Method::GetFontMetrics); // a failure of the component itself
    EXPECT_THROW(drv().GetPrintStringWidth(1), kelvane::DriverComError);
    EXPECT_EQ(drv().Password(), 5);
}

TEST_F(DriverPrinting, LinesAreCutIntoChunksOfTheLineWidth)
{
    struct Case {
        const char* what;
        QString text;
        QStringList printed;
    };
    // 48 a's, 48 b's and 4 c's, so each chunk boundary shows in the expected output.
    const QString hundred = QString(48, QLatin1Char('a')) + QString(48, QLatin1Char('b')) + QStringLiteral("cccc");
    const std::vector<Case> cases = {
        {"100 characters",
         hundred,
         {QString(48, QLatin1Char('a')), QString(48, QLatin1Char('b')), QStringLiteral("cccc")}},
        {"exactly one line", QString(48, QLatin1Char('x')), {QString(48, QLatin1Char('x'))}},
        {"middle line empty",
         QStringLiteral("one\n\nthree"),
         {QStringLiteral("one"), QString(), QStringLiteral("three")}},
        {"CR LF and CR",
         QStringLiteral("one\r\n\r\ntwo\rthree\r\n"),
         {QStringLiteral("one"), QString(), QStringLiteral("two"), QStringLiteral("three")}},
        {"empty text", QString(), {}},
        {"one line break", QStringLiteral("\n"), {QString()}},
        {"two line breaks", QStringLiteral("\n\n"), {QString(), QString()}},
        {"Cyrillic", QStringLiteral("Итого"), {QStringLiteral("Итого")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The journal is cleared per case, so the single GetFontMetrics counted is the one made by
        // this PrintText, whatever the number of lines.
        emu::EmulatorControl::clearJournal();
        emu::EmulatorControl::clearPaper();
        drv().PrintText(c.text, 1);
        EXPECT_EQ(printedWithFont(), c.printed);
        EXPECT_EQ(emu::EmulatorControl::paperLines(), c.printed);
        EXPECT_EQ(callsOf(Method::GetFontMetrics).size(), 1u);
    }
}

// After the metrics call and the one entry recorded after it, the text is written once. FontType
// is written again before every print attempt, including the retry after the forced 80.
TEST_F(DriverPrinting, EveryAttemptSetsTheFontThenPrints)
{
    emu::EmulatorControl::forceResults(Method::PrintStringWithFont, {80});
    SleepCounter sleeps;
    recording().clear();
    drv().PrintText(QStringLiteral("ab"), 3);
    QStringList tail = writesAndCalls();
    tail = tail.mid(tail.indexOf(QStringLiteral("call GetFontMetrics")) + 2);
    EXPECT_EQ(tail, (QStringList{QStringLiteral("set StringForPrinting = ab"), QStringLiteral("set FontType = 3"),
                                 QStringLiteral("call PrintStringWithFont"), QStringLiteral("set FontType = 3"),
                                 QStringLiteral("call PrintStringWithFont")}));
}

// A print answered 80 or 75 waits 50 ms and tries again, up to five attempts. Four busy answers
// then success make five calls and four pauses. Five busy answers still pause five times and then
// end with SilentAbort. 107 is not retried and has no pause.
TEST_F(DriverPrinting, BusyAnswersAreWaitedOutUpToFiveAttempts)
{
    struct Case {
        const char* what;
        std::vector<int32_t> forced;
        bool printed;
        size_t pauses;
    };
    const std::vector<Case> cases = {
        {"80 four times, then done", {80, 80, 80, 80}, true, 4},
        {"75 and 80 mixed", {75, 80, 75}, true, 3},
        {"80 five times", {80, 80, 80, 80, 80}, false, 5},
        {"75 five times", {75, 75, 75, 75, 75}, false, 5},
        {"another code: no retry", {107}, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        emu::EmulatorControl::clearJournal();
        emu::EmulatorControl::clearPaper();
        // Each forced code answers one call in order, and later calls get the register's normal
        // answer.
        for (int32_t code : c.forced)
            emu::EmulatorControl::forceResult(Method::PrintStringWithFont, code);
        SleepCounter sleeps;
        if (c.printed) {
            EXPECT_NO_THROW(drv().PrintText(QStringLiteral("line"), 1));
            EXPECT_EQ(emu::EmulatorControl::paperLines(), QStringList{QStringLiteral("line")});
            EXPECT_EQ(callsOf(Method::PrintStringWithFont).size(), c.forced.size() + 1);
        } else {
            EXPECT_THROW(drv().PrintText(QStringLiteral("line"), 1), SilentAbort);
            EXPECT_TRUE(emu::EmulatorControl::paperLines().isEmpty());
            EXPECT_EQ(callsOf(Method::PrintStringWithFont).size(), c.forced.size());
        }
        EXPECT_EQ(sleeps.pauses, std::vector<int>(c.pauses, 50));
    }
}

// The pause callback releases the held control tape during the chosen pause. Released during the
// second pause, the third attempt prints. Released during the fifth pause, no attempt is left, so
// the result code stays 80. A value of 0 never equals the pause count.
TEST_F(DriverPrinting, ARegisterStillPrintingTheControlTapeIsWaitedOutUpToFiveAttempts)
{
    struct Case {
        const char* what;
        int pausesUntilDone; // the register ends its print during this pause (0: not within the attempts)
        bool printed;
        size_t attempts;
        size_t pauses;
    };
    const std::vector<Case> cases = {
        {"done during the second pause", 2, true, 3, 2},
        {"done during the fifth pause: too late", 5, false, 5, 5},
        {"still printing", 0, false, 5, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        testsupport::startHeldControlTape(drv());
        std::vector<int> pauses;
        {
            busyretry::ScopedPause sleep([&pauses, &c](int ms) {
                pauses.push_back(ms);
                if (int(pauses.size()) == c.pausesUntilDone)
                    emu::EmulatorControl::holdPrinting(false);
            });
            if (c.printed) {
                EXPECT_NO_THROW(drv().PrintText(QStringLiteral("line"), 1));
                EXPECT_EQ(emu::EmulatorControl::paperLines(), QStringList{QStringLiteral("line")});
            } else {
                EXPECT_THROW(drv().PrintText(QStringLiteral("line"), 1), SilentAbort);
                EXPECT_TRUE(emu::EmulatorControl::paperLines().isEmpty());
                EXPECT_EQ(drv().ResultCode(), 80);
            }
        }
        EXPECT_EQ(callsOf(Method::PrintStringWithFont).size(), c.attempts);
        EXPECT_EQ(pauses, std::vector<int>(c.pauses, 50));
        // Printing is released after every case, so the next case starts from a held tape set up
        // afresh.
        emu::EmulatorControl::holdPrinting(false);
    }
}

// The second chunk fails with 107. The first 48 z's stay on paper, and neither the remaining
// chunks nor "next" are sent. 107 is not a busy code, so nothing pauses.
TEST_F(DriverPrinting, AFailingChunkStopsTheTextAfterTheChunksBeforeIt)
{
    int call = 0;
    emu::EmulatorControl::script(Method::PrintStringWithFont,
                                 [&call](emu::CallContext& ctx) { return ++call == 2 ? 107 : ctx.runDefault(); });
    SleepCounter sleeps;
    EXPECT_THROW(drv().PrintText(QString(100, QLatin1Char('z')) + QStringLiteral("\nnext"), 1), SilentAbort);
    EXPECT_EQ(emu::EmulatorControl::paperLines(), QStringList{QString(48, QLatin1Char('z'))});
    EXPECT_EQ(call, 2);
    EXPECT_TRUE(sleeps.pauses.empty());
}

// Each pair gives a width below one: 10/12 = 0, -576/12 = -48, and 576 over 0. Each falls back to
// 40, so 90 characters print as 40, 40 and 10.
TEST_F(DriverPrinting, AWidthBelowOneUsesForty)
{
    for (const auto& [printWidth, charWidth] : std::vector<std::pair<int, int>>{{10, 12}, {-576, 12}, {576, 0}}) {
        SCOPED_TRACE(testing::Message() << printWidth << "/" << charWidth);
        scriptMetrics(printWidth, charWidth);
        emu::EmulatorControl::clearJournal();
        drv().PrintText(QString(90, QLatin1Char('w')), 1);
        EXPECT_EQ(printedWithFont(), (QStringList{QString(40, QLatin1Char('w')), QString(40, QLatin1Char('w')),
                                                  QString(10, QLatin1Char('w'))}));
    }
}

// Font 0 sends the whole text to PrintStringWithWrap unchanged and asks for no metrics. The
// register breaks it into 48 + 2 q's and "end". A busy 80 there ends at once with SilentAbort and
// no pause.
TEST_F(DriverPrinting, FontZeroLeavesTheLineBreakingToTheComponent)
{
    const QString text = QString(50, QLatin1Char('q')) + QStringLiteral("\r\nend");
    drv().PrintText(text, 0);
    const auto calls = callsOf(Method::PrintStringWithWrap);
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].written(Prop::StringForPrinting), kelvane::DriverVariant(text));
    EXPECT_TRUE(callsOf(Method::GetFontMetrics).empty());
    EXPECT_TRUE(callsOf(Method::PrintStringWithFont).empty());
    EXPECT_EQ(emu::EmulatorControl::paperLines(),
              (QStringList{QString(48, QLatin1Char('q')), QStringLiteral("qq"), QStringLiteral("end")}));

    emu::EmulatorControl::forceResult(Method::PrintStringWithWrap, 80);
    SleepCounter sleeps;
    EXPECT_THROW(drv().PrintText(text, 0), SilentAbort); // no retries in this form
    EXPECT_TRUE(sleeps.pauses.empty());
}

} // namespace
