// Work type, status checks, serial number, client type and FFD version against the emulator.
#include "wizard_window_fixture.h"

#include "common/errors.h"
#include "common/format_settings.h"
#include "platform/emulator/area_fiscal_status.h"
#include "wizard/page_list.h"
#include "wizard/pages_work.h"
#include "wizard/wizard_guard.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QTest>

using namespace wizard;
using namespace wizardtest;
using emu::EmulatorControl;
using kelvane::Method;
using Kind = testsupport::ScriptedDialogs::Kind;

namespace {

// Puts the emulator's fiscal status into a state with n unsent messages. When n is positive, the
// first unsent document gets the fixed number 17; otherwise it gets 0. The first unsent time is
// set one day behind the device clock, so the age of the queue is never zero.
void setUnsent(int n)
{
    EmulatorControl::withDevice([n](emu::EmulatedDevice& d) {
        auto& st = d.state<emu::FiscalStatusState>();
        st.unsentCount = n;
        st.firstUnsentNumber = n > 0 ? 17 : 0;
        st.firstUnsentAt = d.now().addDays(-1);
    });
}

// The open time follows the device clock, not the PC clock. The document flag defaults to false,
// so setSession(true) opens a shift with no document pending.
void setSession(bool open, bool document = false)
{
    EmulatorControl::withDevice([=](emu::EmulatedDevice& d) {
        d.sessionOpen = open;
        d.sessionOpenedAt = d.now();
        d.documentOpen = document;
    });
}

// --- Work type --------------------------------------------------------------------------

class WorkTypeTest : public WizardWindowTest {
protected:
    // Runs FormShow through Guarded. An error raised while the page shows therefore ends up as a
    // scripted error dialog, which is what FailedParameterReadIsShown counts, rather than as an
    // exception in the test.
    TfmSelectWorkType* show()
    {
        auto* p = page<TfmSelectWorkType>();
        Guarded(nullptr, [p] { p->FormShow(); });
        return p;
    }
};

// Model parameter 73 decides the list length. With 0 the list has five items and OFD is off. With
// 19 a sixth item appears and OFDEnabled is set. A second show on the same page rebuilds the list
// and still drops the link at the end.
TEST_F(WorkTypeTest, SixthItemOnlyWithTheOperatorTable)
{
    EmulatorControl::presetModelParam(73, int32_t(0));
    auto* p = show();
    EXPECT_EQ(p->listBox->count(), 5);
    EXPECT_FALSE(Controller().RegParams.OFDEnabled);
    EXPECT_EQ(p->listBox->currentRow(), 0);
    EXPECT_EQ(p->listBox->item(4)->text(), QStringLiteral("Закрытие архива ФН"));

    EmulatorControl::presetModelParam(73, int32_t(19));
    p = show();
    EXPECT_EQ(p->listBox->count(), 6);
    EXPECT_TRUE(Controller().RegParams.OFDEnabled);
    EXPECT_EQ(p->listBox->item(5)->text(), QStringLiteral("Настройка связи с ОФД"));
    EXPECT_EQ(p->PrevPage, window->Pages().GetItem(0));
    EXPECT_EQ(EmulatorControl::calledMethods().last(), QStringLiteral("Disconnect"));
}

// Showing the page resets the registration record: INN is emptied and FFD goes back to 255.
// Choosing row 2 sets NewFN. Choosing row 0 afterwards sets FirstTime and clears NewFN again. Row
// 5 turns IsOFDSettingMode on, and row 3 turns it off.
TEST_F(WorkTypeTest, ShowClearsTheRecordAndRegistrationForgetsAnEarlierReplacement)
{
    auto& rp = Controller().RegParams;
    rp.INN = QStringLiteral("7707083893");
    rp.FFD = 4;
    auto* p = show();
    EXPECT_TRUE(rp.INN.isEmpty());
    EXPECT_EQ(rp.FFD, 255);
    p->listBox->setCurrentRow(2);
    p->Next();
    EXPECT_TRUE(rp.NewFN);
    EXPECT_FALSE(rp.FirstTime);
    p->listBox->setCurrentRow(0);
    p->Next();
    EXPECT_TRUE(rp.FirstTime);
    EXPECT_FALSE(rp.NewFN);
    p->listBox->setCurrentRow(5);
    p->Next();
    EXPECT_TRUE(Controller().IsOFDSettingMode);
    p->listBox->setCurrentRow(3);
    p->Next();
    EXPECT_FALSE(Controller().IsOFDSettingMode);
}

// When reading the model parameter fails, exactly one error dialog appears. Its text begins with
// the forced code, and the link is still closed afterwards.
TEST_F(WorkTypeTest, FailedParameterReadIsShown)
{
    EmulatorControl::forceResult(Method::ReadModelParamValue, 114);
    show();
    ASSERT_EQ(dialogs.count(Kind::Error), 1);
    EXPECT_TRUE(dialogs.shown().last().text.startsWith(QStringLiteral("Ошибка 114, ")));
    EXPECT_EQ(EmulatorControl::calledMethods().last(), QStringLiteral("Disconnect"));
}

// --- Status check -----------------------------------------------------------------------

TEST(TimeDiffTextTest, Texts)
{
    // A difference under one second, such as 900 ms, counts as matching. The sign is ignored, so
    // 75 s behind and 75 s ahead both give "1 мин. 15 сек.". Under a minute, the minutes part is
    // left out and the leading blank stays. There is no hour unit, so 3600 s becomes "60 мин. 0
    // сек.".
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
    // Next is enabled first so that each test can see whether the page disables it. The journal is
    // cleared so that calledMethods holds only the calls made by this show.
    TFmCheckStatusBeforeRegistration* check()
    {
        auto* p = page<TFmCheckStatusBeforeRegistration>();
        window->EnableNext(true); // as the main window leaves it before a show
        EmulatorControl::clearJournal();
        Guarded(nullptr, [p] { p->FormShow(); });
        return p;
    }
    // Returns false on an empty journal. So "not disconnected" also covers a show that made no
    // calls at all.
    bool disconnectedAfterCheck() const
    {
        const QStringList c = EmulatorControl::calledMethods();
        return !c.isEmpty() && c.last() == QStringLiteral("Disconnect");
    }
    // The page signals its verdict through the label's WindowText colour: black, red or green, as
    // the tests check.
    QColor colorOf(QLabel* l) const { return l->palette().color(QPalette::WindowText); }
};

// The emulator's default is a closed shift with nothing unsent. This is the only status case where
// Next stays enabled without a click. The close and refresh buttons stay disabled and the exchange
// is not suspended.
TEST_F(CheckStatusTest, ClosedShiftAndNothingUnsentLetsTheWizardGoOn)
{
    auto* p = check();
    EXPECT_TRUE(window->btnNext->isEnabled());
    EXPECT_TRUE(p->btnSkip->isHidden());
    EXPECT_FALSE(p->btnCloseSession->isEnabled());
    EXPECT_FALSE(p->btnUpdataState->isEnabled());
    EXPECT_EQ(p->lblOFDStatus->text(), QStringLiteral("Смена закрыта. Все сообщения отправлены в ОФД.\r\nНажмите \"Далее\" для продолжения"));
    EXPECT_EQ(colorOf(p->lblOFDStatus), QColor(Qt::black));
    EXPECT_TRUE(disconnectedAfterCheck());
    EXPECT_FALSE(WizardDriver().OFDExchangeSuspended());
    EXPECT_EQ(dialogs.messageCount(), 0);
}

// When the shift is open, the message speaks only of the shift, even though three messages are
// also unsent. Close and refresh become available. No Disconnect appears anywhere in the journal
// since check(), so the link stays open.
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

// With the shift closed, the unsent count appears in the text ("2 шт."). Only this case reveals
// the Skip button, and the link again stays open.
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

// Unlike the unsent case, an open shift with an empty queue still blocks Next but drops the link.
TEST_F(CheckStatusTest, OpenShiftWithNothingUnsentDisconnects)
{
    setSession(true);
    auto* p = check();
    EXPECT_FALSE(window->btnNext->isEnabled());
    EXPECT_TRUE(p->btnSkip->isHidden());
    EXPECT_TRUE(disconnectedAfterCheck());
}

// A query to fail during the status check, and the result code the emulator forces on it.
struct ForcedCase {
    Method method;
    int code;
};

class CheckStatusFailureTest : public CheckStatusTest, public ::testing::WithParamInterface<ForcedCase> {};

// Whichever query fails, Next stays disabled and Skip stays hidden. One error dialog shows the
// forced code, and the link is closed.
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

// The cases cover both status queries, a negative code (-1) and a small positive code (2).
INSTANTIATE_TEST_SUITE_P(Cases, CheckStatusFailureTest,
                         ::testing::Values(ForcedCase{Method::GetECRStatus, 115}, ForcedCase{Method::GetECRStatus, -1},
                                           ForcedCase{Method::FNGetInfoExchangeStatus, 2},
                                           ForcedCase{Method::FNGetInfoExchangeStatus, 115}));

TEST_F(CheckStatusTest, DeviceClockBehindShowsTheDifferenceInRed)
{
    // The device clock is set 75.2 s behind. Whole seconds are 75, which shows as 1 min 15 s, so
    // the fraction is dropped rather than rounded up.
    EmulatorControl::withDevice([](emu::EmulatedDevice& d) { d.setNow(QDateTime::currentDateTime().addMSecs(-75200)); });
    auto* p = check();
    EXPECT_EQ(p->lblTimeDiff->text(), QStringLiteral("1 мин. 15 сек."));
    EXPECT_EQ(colorOf(p->lblTimeDiff), QColor(Qt::red));
    // Both clocks in the program's date-and-time text (the device's is about 75 s behind).
    const QDateTime behind = QDateTime::currentDateTime().addMSecs(-75200);
    // Real time passes between setting the clock and reading the label. So any of four
    // whole-second stamps, from 2 s before to 1 s after the expected device time, is accepted.
    QStringList near;
    for (int s = -2; s <= 1; ++s)
        near << DateTimeToStr(behind.addSecs(s));
    EXPECT_TRUE(near.contains(p->lblTimeKKT->text())) << p->lblTimeKKT->text().toStdString();
    EXPECT_TRUE(window->btnNext->isEnabled()); // the difference does not block
}

TEST_F(CheckStatusTest, CloseSessionCancelsAnOpenDocumentPrintsTheReportAndChecksAgain)
{
    setSession(true, true);
    auto* p = check();
    ASSERT_FALSE(window->btnNext->isEnabled());
    // The report methods belong to other areas of the emulator; here they move the state.
    EmulatorControl::script(Method::SysAdminCancelCheck, [](emu::CallContext& ctx) {
        // A nonzero link result is returned unchanged. The device state only changes when the call
        // itself succeeds.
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
    // The journal is cleared after scripting so that the expected sequence starts with the
    // button's first call.
    EmulatorControl::clearJournal();
    // Status is read first, and it finds the open document. The document is cancelled before the
    // report. Each printing step is followed by WaitForPrinting, and the link drops before the
    // check runs again. Only the first six calls are compared, because the repeated check adds
    // more.
    p->btnCloseSession->click();
    const QStringList c = EmulatorControl::calledMethods();
    const QStringList expectedStart = {QStringLiteral("GetECRStatus"), QStringLiteral("SysAdminCancelCheck"),
                                       QStringLiteral("WaitForPrinting"), QStringLiteral("PrintReportWithCleaning"),
                                       QStringLiteral("WaitForPrinting"), QStringLiteral("Disconnect")};
    EXPECT_EQ(c.mid(0, 6), expectedStart);
    EXPECT_TRUE(window->btnNext->isEnabled());
    EXPECT_EQ(dialogs.messageCount(), 0);
}

// When the report fails, one error dialog appears and FNGetInfoExchangeStatus is never reached.
// The status check is not repeated, but the link is still closed.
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

TEST_F(CheckStatusTest, SyncSetsTheClock)
{
    // The device clock is set one hour behind, so a sync visibly changes the difference.
    EmulatorControl::withDevice([](emu::EmulatedDevice& d) { d.setNow(QDateTime::currentDateTime().addSecs(-3600)); });
    auto* p = check();
    // SetDate and ConfirmDate succeed without touching the device. Only SetTime moves the clock in
    // this scripted run.
    for (Method m : {Method::SetDate, Method::ConfirmDate})
        EmulatorControl::script(m, [](emu::CallContext&) { return 0; });
    EmulatorControl::script(Method::SetTime, [](emu::CallContext& ctx) {
        // The new clock value joins the date from the Date property with the time from the Time
        // property. It is read before the link call and applied only if that call succeeds.
        const QDateTime t(ctx.getDate(kelvane::Prop::Date).date(), ctx.getDate(kelvane::Prop::Time).time());
        if (const int32_t r = ctx.link(); r != 0)
            return r;
        ctx.device().setNow(t);
        return 0;
    });
    p->btnSyncDateTime->click();
    // After the sync, the label shows the matching text in dark green (0, 128, 0) instead of red.
    EXPECT_EQ(p->lblTimeDiff->text(), QStringLiteral("время совпадает"));
    EXPECT_EQ(colorOf(p->lblTimeDiff), QColor(0, 128, 0));
}

TEST_F(CheckStatusTest, SkipGoesOnDespiteUnsentMessages)
{
    // A closed shift with two unsent messages is the one state that offers Skip.
    setUnsent(2);
    // From the work type by Next, as the user gets there.
    auto* work = page<TfmSelectWorkType>();
    // The work page is made current and shown, as the user would see it. btnNextClick then
    // navigates to the status page through the window's own logic.
    Controller().CurrentPage = work;
    Guarded(nullptr, [work] { work->FormShow(); });
    window->btnNext->setEnabled(true);
    window->btnNextClick();
    ASSERT_EQ(shownClass(), QByteArray(pc::TFmCheckStatusBeforeRegistration));
    auto* p = page<TFmCheckStatusBeforeRegistration>();
    ASSERT_FALSE(window->btnNext->isEnabled());
    ASSERT_FALSE(p->btnSkip->isHidden());
    // Skip moves on to the serial page even though Next is disabled.
    p->btnSkip->click();
    EXPECT_EQ(shownClass(), QByteArray(pc::TfmEnterSerial));
}

// --- Serial number ----------------------------------------------------------------------

TEST(SerialTest, Entered)
{
    // An empty text, or one made only of zeros, counts as not entered. Any other character, even a
    // single blank or a trailing 1 after zeros, counts as entered.
    EXPECT_FALSE(SerialEntered(QString()));
    EXPECT_FALSE(SerialEntered(QStringLiteral("000000")));
    EXPECT_FALSE(SerialEntered(QStringLiteral("0")));
    EXPECT_TRUE(SerialEntered(QStringLiteral("0000001")));
    EXPECT_TRUE(SerialEntered(QStringLiteral(" ")));
}

struct ExtractCase {
    const char* text;
    const char* serial;
};

class ExtractSerialTest : public ::testing::TestWithParam<ExtractCase> {};

// With three or more items, the result is the third item. With fewer, the whole text is returned
// unchanged, separators included.
TEST_P(ExtractSerialTest, ThirdItemOrWholeText)
{
    EXPECT_EQ(ExtractSerial(QString::fromUtf8(GetParam().text)), QString::fromUtf8(GetParam().serial)) << GetParam().text;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ExtractSerialTest,
    ::testing::Values(ExtractCase{"A;B;0012345678;D", "0012345678"},   // four items by ";"
                      ExtractCase{"A B 0012345678", "0012345678"},     // three items by blanks
                      ExtractCase{"A  B   C", "C"},                    // runs of blanks count once
                      ExtractCase{"A;0012345678", "A;0012345678"},     // two items: the whole text
                      ExtractCase{"0012345678", "0012345678"},
                      ExtractCase{"\"A B\" C 777", "777"},             // a quoted item stays one
                      ExtractCase{"\"A B\";\"C D\";\"7 7\"", "7 7"},   // quotes removed
                      ExtractCase{"A;;C;D", "C"},                      // ";;" gives an empty item
                      ExtractCase{";;X", "X"},
                      ExtractCase{"A;B;", ""},                         // a trailing ";" gives an empty third
                      ExtractCase{"A ; B ; C", "C"},                   // blanks around ";" add nothing
                      ExtractCase{"", ""}));

TEST(SerialTest, SplitRules)
{
    // A ';' separates items and keeps empty ones, so "A;" gives a second, empty item. Runs of
    // blanks collapse, and leading and trailing blanks are dropped. Inside quotes, a doubled quote
    // gives one quote character.
    EXPECT_EQ(SplitScannerText(QStringLiteral("A;;C")), (QStringList{"A", "", "C"}));
    EXPECT_EQ(SplitScannerText(QStringLiteral("  A  B ")), (QStringList{"A", "B"}));
    EXPECT_EQ(SplitScannerText(QStringLiteral("A;")), (QStringList{"A", ""}));
    EXPECT_EQ(SplitScannerText(QStringLiteral("\"a\"\"b\" c")), (QStringList{"a\"b", "c"}));
}

// A typed character, and whether the serial field must keep it.
struct KeyCase {
    char16_t c;
    bool accepted;
};

class SerialKeyTest : public ::testing::TestWithParam<KeyCase> {};

// The page is built on its own, without a wizard window. A real key event with the character as
// its text goes to the edit, and the field keeps the character only if it is accepted.
// SerialKeyAllowed must give the same verdict as the event filter.
TEST_P(SerialKeyTest, Filter)
{
    QLineEdit* edit = nullptr;
    TfmEnterSerial page;
    edit = page.edtSerial;
    edit->setEnabled(true);
    const QString text(QChar(GetParam().c));
    QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, text);
    QApplication::sendEvent(edit, &press);
    EXPECT_EQ(edit->text(), GetParam().accepted ? text : QString()) << int(GetParam().c);
    EXPECT_EQ(SerialKeyAllowed(QChar(GetParam().c)), GetParam().accepted);
}

// Accepted here: digits, '-', ';', Latin letters, '{' and codes 233 and 255. Rejected: space,
// Cyrillic letters, '.', '/', '@' and code 256.
INSTANTIATE_TEST_SUITE_P(Cases, SerialKeyTest,
                         ::testing::Values(KeyCase{u'7', true}, KeyCase{u'-', true}, KeyCase{u';', true},
                                           KeyCase{u'Z', true}, KeyCase{u'a', true}, KeyCase{u'{', true},
                                           KeyCase{char16_t(233), true}, KeyCase{char16_t(255), true},
                                           KeyCase{u' ', false}, KeyCase{u'Ж', false}, KeyCase{u'ж', false},
                                           KeyCase{u'.', false}, KeyCase{u'/', false}, KeyCase{u'@', false},
                                           KeyCase{char16_t(256), false}));

// Return replaces the field with the third item of "t=1;s=2;SN777;x". The cursor goes to the end
// (five characters), and Backspace keeps editing normally after that.
TEST(SerialKeyEnterTest, EnterExtractsTheSerialAndBackspaceEdits)
{
    TfmEnterSerial page;
    page.edtSerial->setText(QStringLiteral("t=1;s=2;SN777;x"));
    QTest::keyClick(page.edtSerial, Qt::Key_Return);
    EXPECT_EQ(page.edtSerial->text(), QStringLiteral("SN777"));
    EXPECT_EQ(page.edtSerial->cursorPosition(), 5);
    QTest::keyClick(page.edtSerial, Qt::Key_Backspace);
    EXPECT_EQ(page.edtSerial->text(), QStringLiteral("SN77"));
}

class EnterSerialTest : public WizardWindowTest {
protected:
    void SetUp() override
    {
        // The profile's serial is all zeros, which SerialEntered treats as not entered. So the
        // page opens with the edit enabled.
        emu::EmulatorProfile p;
        p.serialNumber = QStringLiteral("000000");
        open(false, p);
        serial = page<TfmEnterSerial>();
    }
    void show() { Guarded(nullptr, [this] { serial->FormShow(); }); }
    TfmEnterSerial* serial = nullptr;
};

// From scanned text, only the third item "SN777" is written, in a single SetSerialNumber call. An
// information dialog asks for a restart. The link drops, and the emulator then reports SN777 as
// its serial.
TEST_F(EnterSerialTest, NotEnteredSerialIsWrittenWithTheSuccessMessage)
{
    show();
    EXPECT_TRUE(serial->lblSerialEntered->isHidden());
    EXPECT_TRUE(serial->edtSerial->isEnabled());
    serial->edtSerial->setText(QStringLiteral("t=1;s=2;SN777;x"));
    EmulatorControl::clearJournal();
    ASSERT_NO_THROW(serial->Next());
    EXPECT_EQ(Controller().NextPageClass, QByteArray(pc::TfmSelectClientType));
    ASSERT_EQ(wizardtest::callCount(Method::SetSerialNumber), 1);
    EXPECT_EQ(wizardtest::writtenBefore(Method::SetSerialNumber, kelvane::Prop::SerialNumber),
              kelvane::DriverVariant(QStringLiteral("SN777")));
    ASSERT_EQ(dialogs.count(Kind::Information), 1);
    EXPECT_EQ(dialogs.shown().last().text, QStringLiteral("Заводской номер успешно введен!\r\nПерезагрузите устройство"));
    EXPECT_EQ(EmulatorControl::calledMethods().last(), QStringLiteral("Disconnect"));
    EmulatorControl::withDevice([](emu::EmulatedDevice& d) {
        EXPECT_EQ(emu::effectiveSerialNumber(d), QStringLiteral("SN777"));
    });
}

TEST_F(EnterSerialTest, SerialEnteredMeanwhileIsNotOverwritten)
{
    show();
    serial->edtSerial->setText(QStringLiteral("SN777"));
    int reads = 0;
    // The first read after this script reports the unset value, and every later read reports
    // 0012345. Next reads again before writing, so it sees the number set by someone else and
    // writes nothing.
    EmulatorControl::script(Method::ReadSerialNumber, [&reads](emu::CallContext& ctx) {
        ctx.setString(kelvane::Prop::SerialNumber, ++reads == 1 ? QStringLiteral("000000") : QStringLiteral("0012345"));
        return 0;
    });
    ASSERT_NO_THROW(serial->Next());
    EXPECT_EQ(wizardtest::callCount(Method::SetSerialNumber), 0);
    ASSERT_EQ(dialogs.count(Kind::Error), 1);
    EXPECT_EQ(dialogs.shown().last().title, QStringLiteral("Внимание"));
    // The text names the serial found on that later read, not the one typed. Even so, the wizard
    // still moves on to the client type page.
    EXPECT_EQ(dialogs.shown().last().text, QStringLiteral("Заводской номер уже введен!\r\n0012345"));
    EXPECT_EQ(Controller().NextPageClass, QByteArray(pc::TfmSelectClientType));
}

// An empty field means no write and no message, and the wizard simply goes on.
TEST_F(EnterSerialTest, EmptyEditWritesNothingAndGoesOn)
{
    show();
    serial->edtSerial->clear();
    ASSERT_NO_THROW(serial->Next());
    EXPECT_EQ(wizardtest::callCount(Method::SetSerialNumber), 0);
    EXPECT_EQ(dialogs.messageCount(), 0);
    EXPECT_EQ(Controller().NextPageClass, QByteArray(pc::TfmSelectClientType));
}

// The emptiness check applies to the typed text, not to the extracted item. So an empty third item
// is still sent, and the register's refusal reaches the caller as an exception starting "Ошибка ".
TEST_F(EnterSerialTest, EmptyScannedSerialIsSentAndTheRegisterRefusesIt)
{
    show();
    serial->edtSerial->setText(QStringLiteral("t=1;s=2;;x")); // the third item is empty
    EmulatorControl::clearJournal();
    QString message;
    try {
        serial->Next();
    } catch (const std::exception& e) {
        message = exceptionText(e);
    }
    EXPECT_TRUE(message.startsWith(QStringLiteral("Ошибка "))) << message.toStdString();
    ASSERT_EQ(wizardtest::callCount(Method::SetSerialNumber), 1);
    EXPECT_EQ(wizardtest::writtenBefore(Method::SetSerialNumber, kelvane::Prop::SerialNumber),
              kelvane::DriverVariant(QString()));
    EXPECT_EQ(dialogs.count(Kind::Information), 0);
    EXPECT_EQ(EmulatorControl::calledMethods().last(), QStringLiteral("Disconnect"));
}

// A refused write reaches the caller as an exception instead of a move to the next page. The link
// is closed anyway.
TEST_F(EnterSerialTest, RefusedWriteKeepsTheWizardOnThePage)
{
    show();
    serial->edtSerial->setText(QStringLiteral("SN777"));
    EmulatorControl::forceResult(Method::SetSerialNumber, 115);
    EXPECT_THROW(serial->Next(), std::exception);
    EXPECT_EQ(EmulatorControl::calledMethods().last(), QStringLiteral("Disconnect"));
}

// With the default profile the serial is already set. The label appears, the edit is disabled and
// shows the device's number, and Next writes nothing.
TEST_F(WizardWindowTest, EnteredSerialIsShownReadOnly)
{
    auto* serial = page<TfmEnterSerial>();
    Guarded(nullptr, [serial] { serial->FormShow(); });
    EXPECT_FALSE(serial->lblSerialEntered->isHidden());
    EXPECT_FALSE(serial->edtSerial->isEnabled());
    EXPECT_EQ(serial->edtSerial->text(), EmulatorControl::profile().serialNumber);
    EXPECT_EQ(EmulatorControl::calledMethods().last(), QStringLiteral("Disconnect"));
    ASSERT_NO_THROW(serial->Next());
    EXPECT_EQ(wizardtest::callCount(Method::SetSerialNumber), 0);
}

// --- Client type and FFD -------------------------------------------------------------------

TEST_F(WizardWindowTest, ClientTypeSetsTheLegalEntityFlag)
{
    auto* p = page<TfmSelectClientType>();
    p->FormShow();
    EXPECT_EQ(p->listBox->currentRow(), 0);
    p->Next();
    EXPECT_TRUE(Controller().Yur);
    p->listBox->setCurrentRow(1);
    p->Next();
    EXPECT_FALSE(Controller().Yur);
    EXPECT_EQ(Controller().NextPageClass, QByteArray(pc::TfmFFD));
}

// The FFD code stored in the table, and the combo index expected after a show.
struct PreselectCase {
    int stored;
    int index;
};

class FfdPreselectTest : public WizardWindowTest, public ::testing::WithParamInterface<PreselectCase> {};

// The combo is first set to the other index (1 - index, since index is 0 or 1), so the expectation
// proves that FormShow chose the row. Code 4 selects index 1. Codes 2, 3 and 0 all land on index
// 0. FormShow leaves the link open.
TEST_P(FfdPreselectTest, ItemCarryingTheStoredCode)
{
    EmulatorControl::presetModelParam(28, false);
    EmulatorControl::presetTableValue(17, 1, 17, int32_t(GetParam().stored));
    auto* p = page<TfmFFD>();
    p->cbbFFD->setCurrentIndex(1 - GetParam().index);
    EmulatorControl::clearJournal();
    p->FormShow();
    EXPECT_EQ(p->cbbFFD->currentIndex(), GetParam().index);
    EXPECT_EQ(EmulatorControl::calledMethods().count(QStringLiteral("Disconnect")), 0);
}

INSTANTIATE_TEST_SUITE_P(Cases, FfdPreselectTest,
                         ::testing::Values(PreselectCase{2, 0}, PreselectCase{4, 1}, PreselectCase{3, 0},
                                           PreselectCase{0, 0}));

// One firmware case: the device model, the table-layout flag passed to model parameter 28, the
// firmware version text, the FFD row chosen, and whether a warning is expected.
struct WarnCase {
    int model;
    bool newLayout;
    const char* soft;
    int index; // 0 FFD 1.05, 1 FFD 1.2
    bool warns;
};

class FfdWarningTest : public WizardWindowTest, public ::testing::WithParamInterface<WarnCase> {
protected:
    // The base fixture's own SetUp is skipped, so that each case opens the window with its own
    // model and firmware profile.
    void SetUp() override {}
};

TEST_P(FfdWarningTest, OldFirmwareWarnsBeforeFfd12)
{
    const auto& c = GetParam();
    emu::EmulatorProfile profile;
    profile.modelId = c.model;
    profile.softVersion = QString::fromLatin1(c.soft);
    open(false, profile);
    EmulatorControl::presetModelParam(28, c.newLayout);
    auto* p = page<TfmFFD>();
    p->cbbFFD->setCurrentIndex(c.index);
    // Row 0 stores code 2 and row 1 stores code 4.
    const int code = c.index == 0 ? 2 : 4;

    // The first answer declines. A warning case must then abort silently and leave FFD at 255.
    // Only the second answer, "yes", lets Next store the code.
    dialogs.answerQuestions({false});
    // The target page and FFD are reset so that the final expectations show only what Next itself
    // set.
    Controller().NextPageClass.clear();
    Controller().RegParams.FFD = 255;
    if (c.warns) {
        EXPECT_THROW(p->Next(), SilentAbort);
        ASSERT_EQ(dialogs.count(Kind::WarningOkCancelDefaultCancel), 1);
        EXPECT_EQ(dialogs.shown().last().title, QStringLiteral("Внимание!"));
        EXPECT_EQ(dialogs.shown().last().text, QStringLiteral("Установленная в ККТ версия прошивки\r\nскорее всего несовместима ФФД 1.2\r\nВы уверены, что хотите продолжить?"));
        EXPECT_EQ(Controller().RegParams.FFD, 255);
        dialogs.answerQuestions({true});
        ASSERT_NO_THROW(p->Next());
    } else {
        ASSERT_NO_THROW(p->Next());
        EXPECT_EQ(dialogs.count(Kind::WarningOkCancelDefaultCancel), 0);
    }
    EXPECT_EQ(Controller().RegParams.FFD, code);
    EXPECT_EQ(Controller().NextPageClass, QByteArray(pc::TfmOFDParams));
}

INSTANTIATE_TEST_SUITE_P(Cases, FfdWarningTest,
                         ::testing::Values(WarnCase{19, false, "C.1", 1, true}, WarnCase{19, false, "C.1", 0, false},
                                           WarnCase{152, false, "C.1", 1, false}, // model 152 never warns
                                           WarnCase{19, true, "C.1", 1, false},   // new table layout
                                           WarnCase{19, false, "D.7", 1, false}, WarnCase{19, false, "C.4", 1, false},
                                           WarnCase{19, false, "C.3", 1, false}, WarnCase{19, false, "E.3", 1, false},
                                           WarnCase{19, false, "E.4", 1, true}));

} // namespace
