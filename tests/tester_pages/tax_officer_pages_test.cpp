// The tax inspector's pages against the emulated register: the password question (only on a
// register that locks on a wrong password on the first page, always on the second; none when the
// register reports the driver's password as entered), the irreversible fiscalisation only after
// its warning, the new password's conversion before anything is sent, the ranges answered back,
// the short reports' sums, and the fields each failure empties.
#include "tests/support/modal_answer.h"
#include "tests/support/page_test_fixture.h"
#include "tests/support/queued_input.h"
#include "tests/support/register_sessions.h"

#include "common/dialogs.h"

#include "platform/emulator/area_tax_officer.h"
#include "platform/emulator/emulator_codes.h"
#include "tester/pages/service/fmu_tax_officer.h"
#include "tester/pages/service/fmu_tax_officer_2.h"

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QMessageBox>
#include <QSpinBox>
#include <QTest>

namespace {

using emu::EmulatorControl;
using kelvane::Currency;
using kelvane::DriverVariant;
using kelvane::Method;
using kelvane::Prop;
using Kind = testsupport::ScriptedDialogs::Kind;

// The warning's exact text, line break included. It is compared whole against the recorded
// WarningYesNoDefaultNo texts, so any change to the page's wording fails that check.
const QString kWarning = QStringLiteral("Фискализацию аппарата нельзя отменить.\nВы хотите продолжить?");

// Builds the password question as the pages word it, with the driver's current password put in at
// %1. question(30) is what a driver still holding 30 is asked.
QString question(int password)
{
    return QStringLiteral("Будет введен пароль налогового инспектора (%1)\n"
                          "В случае ошибки принтер будет заблокирован до ввода правильного пароля.\nПродолжить?")
        .arg(password);
}

// Session 2 with a sale of 100 and a return of sale of 30, and session 3 with a buy of 7.
void twoMoreSessions(emu::EmulatedDevice& d)
{
    // Each pair is an operation kind and its sum. Each addSession call adds one session after the
    // register's preset first one, so the register ends with sessions 1 to 3. The ranges and sums
    // checked in FiscalReportsAnswerTheRangeBack and ShortReportsShowTheSums follow from this.
    testsupport::addSession(d, {{1, Currency::fromUnits(100)}, {2, Currency::fromUnits(30)}});
    testsupport::addSession(d, {{3, Currency::fromUnits(7)}});
}

class TaxOfficerPagesTest : public PageTest {
protected:
    // The driver's password made the inspector's one the register knows (0).
    static void inspectorPassword() { Driver().setPassword(0); }
    // Reads the register's mode through withDevice, which hands the emulated device to the
    // callback; the value is copied out into m there. The tests expect 5 right after a refused
    // password and 4 once the right one is given.
    static int mode()
    {
        int m = 0;
        EmulatorControl::withDevice([&m](emu::EmulatedDevice& d) { m = d.ecrMode(); });
        return m;
    }
};

TEST_F(TaxOfficerPagesTest, ThePasswordQuestionOnEachPage)
{
    struct Case {
        const char* name;
        bool locks; // model parameter 40
        bool equal; // Password = EnteredTaxPassword
        // What each page is expected to do when its button is clicked: ask the password question
        // (true) or send its method at once (false).
        bool firstAsks;
        bool secondAsks;
    };
    // Read row by row: equal passwords suppress the question on both pages even on a register that
    // locks. With different passwords the first page asks only when parameter 40 is set, and the
    // second asks either way.
    const Case cases[] = {{"equal passwords: never", true, true, false, false},
                          {"a register that locks: both ask", true, false, true, true},
                          {"a register that does not lock: only the second", false, false, false, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from a reset register with parameter 40 preset anew and from an empty
        // dialog record, so the counts below belong to this case alone.
        EmulatorControl::reset();
        EmulatorControl::presetModelParam(40, c.locks);
        dialogs_.clear();
        // Two No answers are queued, one for each question a case can raise. No means the page
        // sends nothing after asking.
        dialogs_.answerQuestions({false, false});
        // A new window frees the driver of the one before: the password is set after each.
        auto* first = open<TfmTaxOfficer>();
        // 0 is what the equal case needs, the password the register reports as entered. 30 differs
        // from it and so brings the question wherever the page asks.
        Driver().setPassword(c.equal ? 0 : 30);
        first->btnGetRangeDatesAndSessions->click();
        // The WarningYesNo count runs on over both pages since the clear above, which is why the
        // check after the second page adds both expectations.
        EXPECT_EQ(dialogs_.count(Kind::WarningYesNo), c.firstAsks ? 1 : 0);
        // A question answered No keeps the method from being sent. With no question, the first
        // page sends it at once.
        EXPECT_EQ(called().contains(QStringLiteral("GetRangeDatesAndSessions")), !c.firstAsks);
        auto* second = open<TfmTaxOfficer2>();
        Driver().setPassword(c.equal ? 0 : 30);
        second->btnReadEKLZActivizationParams->click();
        EXPECT_EQ(dialogs_.count(Kind::WarningYesNo), (c.firstAsks ? 1 : 0) + (c.secondAsks ? 1 : 0));
        // In the case where the first page sent its method and the second asked, this list is
        // empty. So called() counts only from the second page's opening.
        EXPECT_EQ(called(), c.secondAsks ? QStringList() : QStringList{"ReadEKLZActivizationParams"});
        if (c.secondAsks) {
            EXPECT_EQ(dialogs_.texts(Kind::WarningYesNo).last(), question(30));
            EXPECT_EQ(dialogs_.shown().last().title, QStringLiteral("Внимание!"));
        }
    }
}

TEST_F(TaxOfficerPagesTest, AWrongPasswordAfterYesLocksTheRegisterUntilTheRightOne)
{
    auto* p = open<TfmTaxOfficer2>();
    // Yes is given while the driver still holds its starting password, which the register refuses.
    // The panel then starts with the bracketed refusal code and the mode changes from 4 to 5.
    dialogs_.answerQuestions({true});
    p->btnReadEKLZActivizationParams->click();
    EXPECT_EQ(called(), QStringList{"ReadEKLZActivizationParams"});
    EXPECT_TRUE(panel().startsWith(QStringLiteral("(79)")));
    EXPECT_EQ(mode(), 5);

    // Now with the password the register knows, the same button succeeds, the mode is 4 again and
    // the register reports 0 as entered.
    inspectorPassword();
    p->btnReadEKLZActivizationParams->click();
    EXPECT_EQ(panel(), panelText(0));
    EXPECT_EQ(mode(), 4);
    EXPECT_EQ(Driver().EnteredTaxPassword(), 0);
    // The page fills its fields from the register's activation data as the emulator holds it; the
    // session number 0 comes back as text.
    EXPECT_EQ(p->edtEKLZNumber->text(), QStringLiteral("0000000001"));
    EXPECT_EQ(p->edtECRDate->text(), DateToStr(QDate(2025, 1, 15)));
    EXPECT_EQ(p->edtSessionNumber->text(), QStringLiteral("0"));
}

// A key pressed with the click that asks the question is no answer to it: Enter typed at once
// with the click, still waiting when the question shows and takes the keyboard, leaves the
// question up, and "Нет" afterwards sends nothing.
TEST_F(TaxOfficerPagesTest, AKeyPressedWithTheClickDoesNotAnswerThePasswordQuestion)
{
    // Real Qt message boxes replace the scripted dialogs for as long as real lives, so the
    // question is an actual QMessageBox that can take the keyboard.
    dialogs::QtDialogs boxes;
    const dialogs::ScopedDialogs real(boxes);
    auto* p = open<TfmTaxOfficer2>();
    // The window is shown and its events handled first, so the box opened later becomes the active
    // window and receives the queued keys.
    window_->show();
    QApplication::processEvents();
    // The password as the program starts with it, the system administrator's (30).
    QString asked;
    // When the box appears, its text is saved and Escape is queued to the focused widget, which
    // closes the box without Yes.
    testsupport::whenModalShows<QMessageBox>(p, [&asked](QMessageBox* box) {
        asked = box->text();
        testsupport::queueKeyToFocus(Qt::Key_Escape);
    });
    const testsupport::WindowSystemAtOnce focusesTheQuestion;
    // The click and Enter are queued together and delivered in one go, so Enter is still pending
    // when the click opens the box.
    testsupport::queueClick(p->btnReadEKLZActivizationParams);
    testsupport::queueKeyToFocus(Qt::Key_Return);
    testsupport::deliverQueuedInput();
    EXPECT_EQ(asked, question(30));
    // No call at all: Escape, not Enter, closed the question, so neither
    // ReadEKLZActivizationParams nor the password went out. The failure message lists whatever was
    // called.
    EXPECT_TRUE(called().isEmpty()) << called().join(u',').toStdString();
    EXPECT_EQ(mode(), 4) << "the register is not locked";
}

TEST_F(TaxOfficerPagesTest, FiscalisationOnlyAfterItsWarning)
{
    auto* p = open<TfmTaxOfficer>();
    inspectorPassword();
    // "1234" is typed as text and must reach the driver as the integer 1234, as checked after the
    // Yes below.
    p->edtNewPasswordTI->setText(QStringLiteral("1234"));
    p->edtRNM->setText(QStringLiteral("0000000002"));
    p->edtINN->setText(QStringLiteral("7701234567"));

    // The warning is answered No first.
    dialogs_.answerQuestions({false});
    p->btnFiscalization->click();
    EXPECT_EQ(dialogs_.texts(Kind::WarningYesNoDefaultNo), QStringList{kWarning});
    // The only call before the warning is a model parameter read. Refusing the warning stops the
    // click before any fiscalisation call.
    EXPECT_EQ(called(), QStringList{"ReadModelParamValue"}) << "No sends nothing";
    // The page gives its controls back after the refusal.
    EXPECT_TRUE(allEnabled(p));

    dialogs_.answerQuestions({true});
    p->btnFiscalization->click();
    const QStringList calls = called();
    ASSERT_FALSE(calls.isEmpty());
    EXPECT_EQ(calls.last(), QStringLiteral("Fiscalization"));
    // Index of the Fiscalization entry, the last one, used to read the properties written for that
    // call.
    const size_t at = size_t(calls.size() - 1);
    EXPECT_EQ(written(at, Prop::NewPasswordTI), DriverVariant(1234));
    EXPECT_EQ(written(at, Prop::RNM), DriverVariant(QStringLiteral("0000000002")));
    EXPECT_EQ(written(at, Prop::INN), DriverVariant(QStringLiteral("7701234567")));
    EXPECT_EQ(panel(), panelText(0));
    // The page fills these from the register after fiscalising: registration 2 follows the preset
    // first one, with 10 free registrations, session 1 and today's date.
    EXPECT_EQ(p->seRegistrationNumber->value(), 2);
    EXPECT_EQ(p->edtFreeRegistration->text(), QStringLiteral("10"));
    EXPECT_EQ(p->edtSessionNumber->text(), QStringLiteral("1"));
    EXPECT_EQ(p->edtDate->text(), DateToStr(QDate::currentDate()));

    // The register now checks the new inspector's password.
    p->btnGetRangeDatesAndSessions->click();
    // The driver still holds 0 while the register now expects 1234, so the next request is refused
    // with the same bracketed code as a wrong password.
    EXPECT_TRUE(panel().startsWith(QStringLiteral("(79)")));
}

TEST_F(TaxOfficerPagesTest, ARegisterThatDoesNotLockFiscalisesWithoutAQuestion)
{
    // With parameter 40 off and the inspector's password set, no question and no warning of any
    // kind appear, yet Fiscalization is sent and succeeds.
    EmulatorControl::presetModelParam(40, false);
    auto* p = open<TfmTaxOfficer>();
    inspectorPassword();
    p->btnFiscalization->click();
    EXPECT_TRUE(dialogs_.shown().isEmpty());
    EXPECT_EQ(called().last(), QStringLiteral("Fiscalization"));
    EXPECT_EQ(panel(), panelText(0));
}

TEST_F(TaxOfficerPagesTest, TheNewPasswordIsConvertedBeforeAnythingIsSentAndNamedByItsField)
{
    EmulatorControl::presetModelParam(40, false);
    auto* p = open<TfmTaxOfficer>();
    inspectorPassword();
    // Two texts that are no integer: a decimal and an empty field. Each pass clears the dialogs
    // and the journal so its checks see only its own click.
    for (const QString& text : {QStringLiteral("12.5"), QString()}) {
        SCOPED_TRACE(text.toStdString());
        dialogs_.clear();
        EmulatorControl::clearJournal();
        p->edtNewPasswordTI->setText(text);
        p->btnFiscalization->click();
        EXPECT_FALSE(called().contains(QStringLiteral("Fiscalization")));
        // The error names the field by its label, not by its object name.
        EXPECT_EQ(dialogs_.texts(Kind::Error), QStringList{"Некорректное значение в поле \"Новый пароль НИ\""});
        // The controls come back enabled after the refusal, though nothing was sent.
        EXPECT_TRUE(allEnabled(p));
    }
}

TEST_F(TaxOfficerPagesTest, ParametersOfAFiscalisation)
{
    EmulatorControl::presetModelParam(40, false);
    auto* p = open<TfmTaxOfficer>();
    inspectorPassword();
    // RNM and INN are cleared so the fiscalisation made here has neither, which is what
    // registration 2 reads back below.
    p->edtRNM->clear();
    p->edtINN->clear();
    // The password typed is an edit like the others: in clear, a digit typed at its end appends.
    EXPECT_EQ(p->edtNewPasswordTI->echoMode(), QLineEdit::Normal);
    p->edtNewPasswordTI->setText(QStringLiteral("123"));
    // end(false) puts the cursor at the end without selecting, so the typed "4" appends to "123"
    // and the driver gets the int32_t 1234.
    p->edtNewPasswordTI->end(false);
    QTest::keyClicks(p->edtNewPasswordTI, QStringLiteral("4"));
    p->btnFiscalization->click();
    EXPECT_EQ(lastCall("Fiscalization").written(Prop::NewPasswordTI), DriverVariant(int32_t(1234)));
    EXPECT_EQ(panel(), panelText(0));
    // From now on the inspector's password is the new one.
    Driver().setPassword(1234);
    // Stale values in every field show that the read overwrites them. Registration 2 asks for the
    // fiscalisation just made.
    p->edtNewPasswordTI->setText(QStringLiteral("0"));
    p->edtRNM->setText(QStringLiteral("1"));
    p->edtINN->setText(QStringLiteral("1"));
    p->seRegistrationNumber->setValue(2);
    p->btnGetFiscalizationParameters->click();
    // An RNM and INN that were sent empty are shown as "не задан".
    EXPECT_EQ(p->edtRNM->text(), QStringLiteral("не задан"));
    EXPECT_EQ(p->edtINN->text(), QStringLiteral("не задан"));
    // One of the results: the password read back is shown as it is, and is never stored.
    EXPECT_EQ(p->edtNewPasswordTI->displayText(), QStringLiteral("1234"));
    // ControlParamNames lists the names of the page's controls whose values are kept. None
    // containing PasswordTI means the password field is never among them.
    EXPECT_TRUE(settings::ControlParamNames(QStringLiteral("fmTaxOfficer"), p).filter("PasswordTI").isEmpty());
    EXPECT_EQ(p->edtDate->text(), DateToStr(QDate::currentDate()));

    // Registration 1 is the register's preset fiscalisation: its RNM is the emulator profile's and
    // its date the preset 2025-01-15.
    p->seRegistrationNumber->setValue(1);
    p->btnGetFiscalizationParameters->click();
    EXPECT_EQ(p->edtRNM->text(), EmulatorControl::profile().rnm);
    EXPECT_EQ(p->edtDate->text(), DateToStr(QDate(2025, 1, 15)));
}

TEST_F(TaxOfficerPagesTest, FiscalReportsAnswerTheRangeBack)
{
    // twoMoreSessions runs on the emulated device before the page opens, so the register holds
    // sessions 1 to 3.
    device(twoMoreSessions);
    auto* p = open<TfmTaxOfficer>();
    inspectorPassword();
    p->btnGetRangeDatesAndSessions->click();
    // The register answers with its whole range: sessions 1 to 3, from the preset session's date
    // to today, when the two added sessions were made.
    EXPECT_EQ(p->seFirstSessionNumber->value(), 1);
    EXPECT_EQ(p->seLastSessionNumber->value(), 3);
    EXPECT_EQ(p->dtpFirstSessionDate->date(), QDate(2025, 1, 15));
    EXPECT_EQ(p->dtpLastSessionDate->date(), QDate::currentDate());

    // A range beyond the sessions is narrowed to them.
    p->cbReportType->setCurrentIndex(1);
    // Index 1 of the report type goes out as true and gives the report whose paper shows "ПОЛНЫЙ";
    // index 0 below goes out as false.
    p->seFirstSessionNumber->setValue(2);
    // 99 reaches the driver unchanged. The boxes are then set to what the register answers, 2 to
    // 3.
    p->seLastSessionNumber->setValue(99);
    EmulatorControl::clearJournal();
    EmulatorControl::clearPaper();
    p->btnFiscalReportforSessionRange->click();
    EXPECT_EQ(called().last(), QStringLiteral("FiscalReportForSessionRange"));
    // Index 1 in the journal cleared just before: the report is the second call recorded and the
    // last.
    EXPECT_EQ(written(1, Prop::ReportType), DriverVariant(true));
    EXPECT_EQ(written(1, Prop::LastSessionNumber), DriverVariant(99));
    EXPECT_EQ(p->seFirstSessionNumber->value(), 2);
    EXPECT_EQ(p->seLastSessionNumber->value(), 3);
    const QStringList paper = EmulatorControl::paperLines();
    EXPECT_TRUE(paper.contains(QStringLiteral("ПОЛНЫЙ")));
    // Sessions 2 and 3 together: the sale of 100 and the buy of 7 both appear on the paper.
    EXPECT_TRUE(paper.contains(QStringLiteral("ПРОДАЖИ: 100,00")));
    EXPECT_TRUE(paper.contains(QStringLiteral("ПОКУПКИ: 7,00")));

    p->cbReportType->setCurrentIndex(0);
    // January 2025 holds only the preset session, so the boxes come back as 1 to 1, with its date
    // 2025-01-15 as the last.
    p->dtpFirstSessionDate->setDate(QDate(2025, 1, 1));
    p->dtpLastSessionDate->setDate(QDate(2025, 2, 1));
    EmulatorControl::clearJournal();
    p->btnFiscalReportforDatesRange->click();
    EXPECT_EQ(written(1, Prop::ReportType), DriverVariant(false));
    EXPECT_EQ(written(1, Prop::FirstSessionDate), DriverVariant(kelvane::OleDateTime::fromDate(QDate(2025, 1, 1))));
    EXPECT_EQ(p->seFirstSessionNumber->value(), 1);
    EXPECT_EQ(p->seLastSessionNumber->value(), 1);
    EXPECT_EQ(p->dtpLastSessionDate->date(), QDate(2025, 1, 15));

    // A range without sessions is refused and leaves the controls.
    p->dtpFirstSessionDate->setDate(QDate(2024, 1, 1));
    // 2024 has no session, so the register refuses with (114) and the dates typed stay in the
    // boxes.
    p->dtpLastSessionDate->setDate(QDate(2024, 2, 1));
    p->btnFiscalReportforDatesRange->click();
    EXPECT_TRUE(panel().startsWith(QStringLiteral("(114)")));
    EXPECT_EQ(p->dtpFirstSessionDate->date(), QDate(2024, 1, 1));

    // Nothing to interrupt; the operational report prints.
    p->btnInterruptFullReport->click();
    // Interrupting with no full report under way is refused with (115). The operational report
    // then prints, its last paper line the buy returns at 0,00.
    EXPECT_TRUE(panel().startsWith(QStringLiteral("(115)")));
    p->btnOperationalTaxReport->click();
    EXPECT_EQ(panel(), panelText(0));
    EXPECT_EQ(EmulatorControl::paperLines().last(), QStringLiteral("ВОЗВРАТЫ ПОКУПОК: 0,00"));
}

TEST_F(TaxOfficerPagesTest, ShortReportsShowTheSums)
{
    device(twoMoreSessions);
    auto* p = open<TfmTaxOfficer2>();
    inspectorPassword();
    // Sessions 1 to 2: session 2 adds 100 to the first sum, so session 1 gives 223,45 − 100 =
    // 123,45 of it. Session 2's return of 30 is the second sum, and the buy of 7 in session 3
    // stays out.
    p->seFirstSessionNumber->setValue(1);
    p->seLastSessionNumber->setValue(2);
    p->btnGetShortReportInSessionRange->click();
    EXPECT_EQ(written(0, Prop::FirstSessionNumber), DriverVariant(1));
    EXPECT_EQ(p->edtSumm1->text(), QStringLiteral("223,45"));
    EXPECT_EQ(p->edtSumm2->text(), QStringLiteral("30,00"));
    EXPECT_EQ(p->edtSumm3->text(), QStringLiteral("0,00"));
    EXPECT_EQ(p->edtSumm4->text(), QStringLiteral("0,00"));
    // The register's answer also sets the last date to session 2's, today.
    EXPECT_EQ(p->dtpLastSessionDate->date(), QDate::currentDate());

    // Today holds sessions 2 and 3 only, so the range comes back as 2 to 3 and the sums are the
    // sale of 100 and the buy of 7.
    p->dtpFirstSessionDate->setDate(QDate::currentDate());
    p->dtpLastSessionDate->setDate(QDate::currentDate());
    p->btnGetShortReportInDatesRange->click();
    EXPECT_EQ(p->seFirstSessionNumber->value(), 2);
    EXPECT_EQ(p->seLastSessionNumber->value(), 3);
    EXPECT_EQ(p->edtSumm1->text(), QStringLiteral("100,00"));
    EXPECT_EQ(p->edtSumm3->text(), QStringLiteral("7,00"));
}

TEST_F(TaxOfficerPagesTest, FailuresEmptyTheListedFields)
{
    auto* first = open<TfmTaxOfficer>();
    inspectorPassword();
    // Puts "x" into the edits and 5 into the first session number before each failing call, so the
    // checks after show which of them a failure empties.
    const auto fill = [](TfmTaxOfficer* p, const auto&) {
        for (QLineEdit* e : {p->edtFreeRegistration, p->edtSessionNumber, p->edtDate, p->edtRNM})
            e->setText(QStringLiteral("x"));
        p->seFirstSessionNumber->setValue(5);
    };
    // checkFailures takes pairs of button and method, with these before and after steps. A failed
    // fiscalisation empties the free registrations, session and date, but keeps the RNM typed.
    checkFailures(first, {{&TfmTaxOfficer::btnFiscalization, Method::Fiscalization}},
                  {.before = fill, .after = [](TfmTaxOfficer* p, const auto&) {
                       EXPECT_TRUE(p->edtFreeRegistration->text().isEmpty());
                       EXPECT_TRUE(p->edtSessionNumber->text().isEmpty());
                       EXPECT_TRUE(p->edtDate->text().isEmpty());
                       EXPECT_EQ(p->edtRNM->text(), QStringLiteral("x"));
                   }});
    // When reading the parameters fails, session and date are emptied and the free registrations
    // kept.
    checkFailures(first, {{&TfmTaxOfficer::btnGetFiscalizationParameters, Method::GetFiscalizationParameters}},
                  {.before = fill, .after = [](TfmTaxOfficer* p, const auto&) {
                       EXPECT_EQ(p->edtFreeRegistration->text(), QStringLiteral("x"));
                       EXPECT_TRUE(p->edtSessionNumber->text().isEmpty());
                       EXPECT_TRUE(p->edtDate->text().isEmpty());
                   }});
    // The range read and the reports leave the filled session number and date as they were.
    checkFailures(first,
                  {{&TfmTaxOfficer::btnGetRangeDatesAndSessions, Method::GetRangeDatesAndSessions},
                   {&TfmTaxOfficer::btnFiscalReportforDatesRange, Method::FiscalReportForDatesRange},
                   {&TfmTaxOfficer::btnFiscalReportforSessionRange, Method::FiscalReportForSessionRange},
                   {&TfmTaxOfficer::btnInterruptFullReport, Method::InterruptFullReport},
                   {&TfmTaxOfficer::btnOperationalTaxReport, Method::PrintOperationalTaxReport}},
                  {.before = fill, .after = [](TfmTaxOfficer* p, const auto&) {
                       EXPECT_EQ(p->seFirstSessionNumber->value(), 5);
                       EXPECT_EQ(p->edtDate->text(), QStringLiteral("x"));
                   }});

    // Opening the second page frees the driver of the first, so the inspector's password is set
    // again. The dialog record is cleared so the last check counts only these failures.
    auto* second = open<TfmTaxOfficer2>();
    inspectorPassword();
    dialogs_.clear();
    checkFailures(
        second,
        {{&TfmTaxOfficer2::btnGetShortReportInSessionRange, Method::GetShortReportInSessionRange},
         {&TfmTaxOfficer2::btnGetShortReportInDatesRange, Method::GetShortReportInDatesRange},
         {&TfmTaxOfficer2::btnReadEKLZActivizationParams, Method::ReadEKLZActivizationParams}},
        {.before =
             [](TfmTaxOfficer2* p, const auto&) {
                 for (QLineEdit* e : {p->edtSumm1, p->edtSumm4, p->edtSessionNumber, p->edtECRDate, p->edtEKLZNumber})
                     e->setText(QStringLiteral("x"));
                 p->seFirstSessionNumber->setValue(5);
             },
         .after =
             [](TfmTaxOfficer2* p, const auto&) {
                 // On the second page every filled edit is emptied, whichever method failed, while
                 // the session number is kept.
                 for (QLineEdit* e : {p->edtSumm1, p->edtSumm4, p->edtSessionNumber, p->edtECRDate, p->edtEKLZNumber})
                     EXPECT_TRUE(e->text().isEmpty()) << e->objectName().toStdString();
                 EXPECT_EQ(p->seFirstSessionNumber->value(), 5);
             }});
    // None of these failures raises a dialog.
    EXPECT_TRUE(dialogs_.shown().isEmpty());
}

} // namespace
