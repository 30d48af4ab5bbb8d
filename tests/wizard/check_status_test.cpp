// The status check before registration, re-registration and archive closing.
#include "wizard_window_fixture.h"

#include "common/format_settings.h"
#include "common/guard.h"
#include "platform/emulator/area_fiscal_status.h"
#include "wizard/fmu_check_status.h"
#include "wizard/fmu_select_work_type.h"
#include "wizard/page_list.h"

#include <QLabel>
#include <QPushButton>

using namespace wizard;
using namespace wizardtest;
using emu::EmulatorControl;
using kelvane::Method;
using Kind = testsupport::ScriptedDialogs::Kind;

namespace {

// Sets the emulator's count of messages not yet sent to the operator. When the count is positive,
// the first unsent document gets a fixed nonzero number; when it is zero, the number is 0. In both
// cases the first unsent time is one day before the device clock, so only the count and number
// depend on n.
void setUnsent(int n)
{
    EmulatorControl::withDevice([n](emu::EmulatedDevice& d) {
        auto& st = d.state<emu::FiscalStatusState>();
        st.unsentCount = n;
        st.firstUnsentNumber = n > 0 ? 17 : 0;
        st.firstUnsentAt = d.now().addDays(-1);
    });
}

// Sets the device's shift flag and its receipt-open flag, and stamps the shift opening with the
// device's own clock. The lambda captures by value because it may run after this call returns. The
// document flag defaults to false, so a plain open shift has no receipt in progress.
void setSession(bool open, bool document = false)
{
    EmulatorControl::withDevice([=](emu::EmulatedDevice& d) {
        d.sessionOpen = open;
        d.sessionOpenedAt = d.now();
        d.documentOpen = document;
    });
}

// Pins the wording of the clock difference. Anything under one second counts as matching. The sign
// is ignored, so 75 s behind or ahead both read "1 мин. 15 сек.". Under a minute the seconds keep
// a leading space. An hour is still given in minutes ("60 мин. 0 сек."), with no larger unit.
TEST(TimeDiffTextTest, Texts)
{
    const QDateTime pc(QDate(2026, 1, 10), QTime(12, 0, 0));
    EXPECT_EQ(TimeDiffText(pc, pc), QStringLiteral("время совпадает"));
    EXPECT_EQ(TimeDiffText(pc, pc.addMSecs(900)), QStringLiteral("время совпадает"));
    EXPECT_EQ(TimeDiffText(pc, pc.addSecs(-75)), QStringLiteral("1 мин. 15 сек."));
    EXPECT_EQ(TimeDiffText(pc, pc.addSecs(75)), QStringLiteral("1 мин. 15 сек."));
    EXPECT_EQ(TimeDiffText(pc, pc.addSecs(-5)), QStringLiteral(" 5 сек."));
    EXPECT_EQ(TimeDiffText(pc, pc.addSecs(3600)), QStringLiteral("60 мин. 0 сек."));
}

class CheckStatusTest : public WizardWindowTest {
protected:
    // Enables Next first, so the test can tell whether FormShow disables it. It then clears the
    // journal, so calledMethods() holds only the calls of this one show. FormShow runs under
    // runGuarded.
    TFmCheckStatusBeforeRegistration* check()
    {
        auto* p = page<TFmCheckStatusBeforeRegistration>();
        window->EnableNext(true); // as the main window leaves it before a show
        EmulatorControl::clearJournal();
        runGuarded([p] { p->FormShow(); });
        return p;
    }
    // Returns true only when the last journalled call is Disconnect. An empty journal gives false.
    bool disconnectedAfterCheck() const
    {
        const QStringList c = EmulatorControl::calledMethods();
        return !c.isEmpty() && c.last() == QStringLiteral("Disconnect");
    }
    // The status labels signal their state by text colour, read here from the WindowText palette
    // role.
    QColor colorOf(QLabel* l) const { return l->palette().color(QPalette::WindowText); }
};

// The emulator's defaults give a closed shift and nothing unsent. The check passes: Next stays
// enabled, the skip and shift buttons stay unused, the link is dropped, and no message box
// appears.
TEST_F(CheckStatusTest, ClosedShiftAndNothingUnsentLetsTheWizardGoOn)
{
    auto* p = check();
    EXPECT_TRUE(window->btnNext->isEnabled());
    EXPECT_TRUE(p->btnSkip->isHidden());
    EXPECT_FALSE(p->btnCloseSession->isEnabled());
    EXPECT_FALSE(p->btnUpdataState->isEnabled());
    EXPECT_EQ(p->lblOFDStatus->text(),
              QStringLiteral("Смена закрыта. Все сообщения отправлены в ОФД.\r\nНажмите \"Далее\" для продолжения"));
    EXPECT_EQ(colorOf(p->lblOFDStatus), QColor(Qt::black));
    EXPECT_TRUE(disconnectedAfterCheck());
    EXPECT_FALSE(WizardDriver().OFDExchangeSuspended());
    EXPECT_EQ(dialogs.messageCount(), 0);
}

// An open shift with unsent messages blocks Next in red. Closing the shift and refreshing stay
// available, and no Disconnect is journalled at all, so the link stays open for those buttons.
TEST_F(CheckStatusTest, OpenShiftWithUnsentMessagesKeepsNextDisabledAndTheLinkOpen)
{
    setSession(true);
    setUnsent(3);
    auto* p = check();
    EXPECT_FALSE(window->btnNext->isEnabled());
    EXPECT_TRUE(p->btnSkip->isHidden());
    EXPECT_TRUE(p->btnCloseSession->isEnabled());
    EXPECT_TRUE(p->btnUpdataState->isEnabled());
    EXPECT_EQ(p->lblOFDStatus->text(), QStringLiteral("Внимание! Смена не закрыта.\r\nПродолжение невозможно"));
    EXPECT_EQ(colorOf(p->lblOFDStatus), QColor(Qt::red));
    EXPECT_FALSE(disconnectedAfterCheck());
    EXPECT_EQ(EmulatorControl::calledMethods().count(QStringLiteral("Disconnect")), 0);
}

// With the shift closed, unsent messages alone still block Next, but the skip button appears. The
// count (2 here) is put into the warning text.
TEST_F(CheckStatusTest, ClosedShiftWithUnsentMessagesOffersTheSkip)
{
    setUnsent(2);
    auto* p = check();
    EXPECT_FALSE(window->btnNext->isEnabled());
    EXPECT_FALSE(p->btnSkip->isHidden());
    EXPECT_EQ(p->lblOFDStatus->text(),
              QStringLiteral("Внимание! Есть неотправленные сообщения для ОФД (2 шт.)\r\nПродолжение невозможно"));
    EXPECT_FALSE(disconnectedAfterCheck());
}

// An open shift with nothing unsent also blocks Next, but the check ends with Disconnect, unlike
// the case with unsent messages.
TEST_F(CheckStatusTest, OpenShiftWithNothingUnsentDisconnects)
{
    setSession(true);
    auto* p = check();
    EXPECT_FALSE(window->btnNext->isEnabled());
    EXPECT_TRUE(p->btnSkip->isHidden());
    EXPECT_TRUE(disconnectedAfterCheck());
}

// One forced failure: the emulator method whose result is forced and the code it returns instead
// of running.
struct ForcedCase {
    Method method;
    int code;
};

class CheckStatusFailureTest : public CheckStatusTest, public ::testing::WithParamInterface<ForcedCase> {};

// Whichever status query fails, Next stays disabled and the skip stays hidden. Exactly one error
// box appears, its text starting with "Ошибка <code>, ". The link is still dropped afterwards.
TEST_P(CheckStatusFailureTest, AFailedQueryLeavesNextDisabledAndIsShown)
{
    EmulatorControl::forceResult(GetParam().method, GetParam().code);
    auto* p = check();
    EXPECT_FALSE(window->btnNext->isEnabled());
    EXPECT_TRUE(p->btnSkip->isHidden());
    ASSERT_EQ(dialogs.count(Kind::Error), 1);
    EXPECT_TRUE(dialogs.shown().last().text.startsWith(QStringLiteral("Ошибка %1, ").arg(GetParam().code)));
    EXPECT_TRUE(disconnectedAfterCheck());
}

// Both status queries are covered, with positive and negative result codes.
INSTANTIATE_TEST_SUITE_P(Cases, CheckStatusFailureTest,
                         ::testing::Values(ForcedCase{Method::GetECRStatus, 115}, ForcedCase{Method::GetECRStatus, -1},
                                           ForcedCase{Method::FNGetInfoExchangeStatus, 2},
                                           ForcedCase{Method::FNGetInfoExchangeStatus, 115}));

// The device clock is set 75.2 s behind. The label shows "1 мин. 15 сек.", dropping the fraction,
// in red. Next stays enabled.
TEST_F(CheckStatusTest, DeviceClockBehindShowsTheDifferenceInRed)
{
    EmulatorControl::withDevice(
        [](emu::EmulatedDevice& d) { d.setNow(QDateTime::currentDateTime().addMSecs(-75200)); });
    auto* p = check();
    EXPECT_EQ(p->lblTimeDiff->text(), QStringLiteral("1 мин. 15 сек."));
    EXPECT_EQ(colorOf(p->lblTimeDiff), QColor(Qt::red));
    // Both clocks in the program's date-and-time text (the device's is about 75 s behind).
    const QDateTime behind = QDateTime::currentDateTime().addMSecs(-75200);
    // The device time label is matched against four seconds of candidates, from 2 s before to 1 s
    // after the expected time, because real time passes between setting the clock and reading the
    // label.
    QStringList near;
    for (int s = -2; s <= 1; ++s)
        near << DateTimeToStr(behind.addSecs(s));
    EXPECT_TRUE(near.contains(p->lblTimeKKT->text())) << p->lblTimeKKT->text().toStdString();
    EXPECT_TRUE(window->btnNext->isEnabled()); // the difference does not block
}

// A shift with an open receipt is closed by one click. The emulator's cancel and report methods
// are scripted to clear the document and shift flags. Next being enabled at the end shows that the
// re-check after closing saw a closed shift.
TEST_F(CheckStatusTest, CloseSessionCancelsAnOpenDocumentPrintsTheReportAndChecksAgain)
{
    setSession(true, true);
    auto* p = check();
    ASSERT_FALSE(window->btnNext->isEnabled());
    // The report methods belong to other areas of the emulator; here they move the state.
    EmulatorControl::script(Method::SysAdminCancelCheck, [](emu::CallContext& ctx) {
        // The link result comes first. A non-zero code is returned unchanged, so forced failures
        // still apply, and the state changes only when the call succeeds.
        if (const int32_t r = ctx.link(); r != 0)
            return r;
        ctx.device().documentOpen = false;
        return 0;
    });
    EmulatorControl::script(Method::PrintReportWithCleaning, [](emu::CallContext& ctx) {
        if (const int32_t r = ctx.link(); r != 0)
            return r;
        ctx.device().sessionOpen = false;
        return 0;
    });
    EmulatorControl::clearJournal();
    p->btnCloseSession->click();
    const QStringList c = EmulatorControl::calledMethods();
    const QStringList expectedStart = {QStringLiteral("GetECRStatus"),    QStringLiteral("SysAdminCancelCheck"),
                                       QStringLiteral("WaitForPrinting"), QStringLiteral("PrintReportWithCleaning"),
                                       QStringLiteral("WaitForPrinting"), QStringLiteral("Disconnect")};
    // Only the first six calls are compared, so later calls from the re-check do not matter.
    EXPECT_EQ(c.mid(0, 6), expectedStart);
    EXPECT_TRUE(window->btnNext->isEnabled());
    EXPECT_EQ(dialogs.messageCount(), 0);
}

// When the report fails, one error box appears and the re-check never runs:
// FNGetInfoExchangeStatus is not called. The link is still dropped at the end.
TEST_F(CheckStatusTest, FailedCloseSessionRaisesBeforeCheckingAgain)
{
    setSession(true);
    auto* p = check();
    EmulatorControl::forceResult(Method::PrintReportWithCleaning, 115);
    EmulatorControl::clearJournal();
    p->btnCloseSession->click();
    EXPECT_EQ(dialogs.count(Kind::Error), 1);
    EXPECT_EQ(EmulatorControl::calledMethods().count(QStringLiteral("FNGetInfoExchangeStatus")), 0);
    EXPECT_EQ(EmulatorControl::calledMethods().last(), QStringLiteral("Disconnect"));
}

// The device starts an hour behind. SetDate and ConfirmDate are scripted as plain successes, and
// SetTime moves the device clock. After the click the label reads as matching, in green (0,128,0),
// not red.
TEST_F(CheckStatusTest, SyncSetsTheClock)
{
    EmulatorControl::withDevice([](emu::EmulatedDevice& d) { d.setNow(QDateTime::currentDateTime().addSecs(-3600)); });
    auto* p = check();
    for (Method m : {Method::SetDate, Method::ConfirmDate})
        EmulatorControl::script(m, [](emu::CallContext&) { return 0; });
    EmulatorControl::script(Method::SetTime, [](emu::CallContext& ctx) {
        // Date and time are read from the call's properties before the link call, then combined
        // into the new device time.
        const QDateTime t(ctx.getDate(kelvane::Prop::Date).date(), ctx.getDate(kelvane::Prop::Time).time());
        if (const int32_t r = ctx.link(); r != 0)
            return r;
        ctx.device().setNow(t);
        return 0;
    });
    p->btnSyncDateTime->click();
    EXPECT_EQ(p->lblTimeDiff->text(), QStringLiteral("время совпадает"));
    EXPECT_EQ(colorOf(p->lblTimeDiff), QColor(0, 128, 0));
}

// The check page is reached by Next from the work type page, as a user would reach it. Next is
// enabled by hand before the click.
TEST_F(CheckStatusTest, SkipGoesOnDespiteUnsentMessages)
{
    setUnsent(2);
    // From the work type by Next, as the user gets there.
    auto* work = page<TfmSelectWorkType>();
    Controller().CurrentPage = work;
    runGuarded([work] { work->FormShow(); });
    window->btnNext->setEnabled(true);
    window->btnNextClick();
    // With 2 messages unsent, the page must block Next and offer the skip before the click.
    ASSERT_EQ(shownClass(), QByteArray(pc::TFmCheckStatusBeforeRegistration));
    auto* p = page<TFmCheckStatusBeforeRegistration>();
    ASSERT_FALSE(window->btnNext->isEnabled());
    ASSERT_FALSE(p->btnSkip->isHidden());
    EmulatorControl::clearJournal();
    p->btnSkip->click();
    EXPECT_EQ(shownClass(), QByteArray(pc::TfmEnterSerial));
    // The page's Next ran once: one Disconnect before the serial-number page reads the register.
    const QStringList c = EmulatorControl::calledMethods();
    // ASSERT_GE stops the test if ReadSerialNumber was never called, since indexOf then returns -1
    // and mid() would take the whole journal.
    const qsizetype serialRead = c.indexOf(QStringLiteral("ReadSerialNumber"));
    ASSERT_GE(serialRead, 0);
    // Exactly one call, a Disconnect, comes before the serial number is read, showing the page's
    // Next logic ran once.
    EXPECT_EQ(c.mid(0, serialRead), QStringList{QStringLiteral("Disconnect")});
}

} // namespace
