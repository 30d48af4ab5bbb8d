// A small page driven end to end against the emulated register: one operation through the
// bracket, the guard and Check.

#include "common/errors.h"
#include "common/guard.h"
#include "driver/kelvane.h"
#include "platform/emulator/emulator_control.h"
#include "tester/page_form.h"
#include "tester/pages.h"
#include "tests/support/page_fixture.h"
#include "tests/support/scripted_dialogs.h"

#include <QLineEdit>
#include <QPushButton>

#include <gtest/gtest.h>

#include <functional>
#include <utility>
#include <vector>

using testsupport::ScriptedDialogs;

namespace {

// Minimal page built through PageForm with a password field, a mode field and two buttons; the
// tests reach its widgets directly, so those stay public.
class StatusPage : public TPage {
public:
    // The password field starts as "30", which the first test expects to find written to the
    // emulated register as the Password property.
    explicit StatusPage(kelvane::Kelvane& driver, QWidget* parent = nullptr) : TPage(parent), driver_(driver)
    {
        PageForm f(this, "fmStatus", "Запросы");
        f.form([&] {
            edtPassword = f.edit("edtPassword", "Пароль:", "30");
            edtMode = f.edit("edtMode", "Режим:");
        });
        f.buttonRow([&] {
            btnGetStatus = f.button("btnGetStatus", "Запрос", {}, &StatusPage::btnGetStatusClick);
            btnBeep = f.button("btnBeep", "Гудок", {}, &StatusPage::btnBeepClick);
        });
    }

    // Has no body; the second test only needs a second button, which it disables before the click
    // to see whether the operation enables it again.
    void btnBeepClick() {}

    void btnGetStatusClick()
    {
        // The scope opens before any driver call, so the ctStart and ctStop the tests record
        // bracket the whole handler, including a failure thrown by Check or by the driver.
        OperationScope scope(this);
        driver_.setPassword(edtPassword->text().toInt());
        // Per the tests, a non-zero result code ends the handler here without a dialog, so the
        // mode field stays empty; a component failure instead yields exactly one error dialog.
        Check(driver_.GetECRStatus());
        // Writes the mode and its description, for example "4, " followed by the description when
        // ECRMode returns 4; the first test checks only the part up to the comma and space.
        edtMode->setText(QStringLiteral("%1, %2").arg(driver_.ECRMode()).arg(driver_.ECRModeDescription()));
    }

    QLineEdit* edtPassword;
    QLineEdit* edtMode;
    QPushButton* btnGetStatus;
    QPushButton* btnBeep;

private:
    // Held by reference, so the driver must outlive the page.
    kelvane::Kelvane& driver_;
};

// Members are built in declaration order: the emulator scope, then the driver the page refers to,
// then the scripted dialogs, then the page; destruction runs in reverse, so the page goes before
// the driver.
class PageAgainstEmulator : public ::testing::Test {
protected:
    emu::EmulatorScope emulator;
    kelvane::Kelvane driver;
    ScriptedDialogs dialogs;
    StatusPage page{driver};
};

TEST_F(PageAgainstEmulator, ASuccessfulOperationFillsThePage)
{
    testsupport::showActive(&page);
    testsupport::NotifierRecorder recorder;

    page.btnGetStatus->click();

    EXPECT_EQ(driver.ResultCode(), 0);
    EXPECT_FALSE(page.edtMode->text().isEmpty());
    EXPECT_TRUE(page.edtMode->text().startsWith(QString::number(driver.ECRMode()) + ", "));
    // The last journal entry must be the status query the click made, carrying the password taken
    // from the field.
    const auto journal = emu::EmulatorControl::journal();
    ASSERT_FALSE(journal.empty());
    EXPECT_STREQ(journal.back().name(), "GetECRStatus");
    const auto password = journal.back().written(kelvane::Prop::Password);
    ASSERT_TRUE(password.has_value());
    EXPECT_EQ(kelvane::variantText(*password), "30");
    EXPECT_EQ(recorder.changes, (std::vector<TChangeType>{ctStart, ctStop}));
    EXPECT_EQ(dialogs.shown().size(), 0);
}

TEST_F(PageAgainstEmulator, ANonZeroCodeEndsTheHandlerSilently)
{
    testsupport::showActive(&page);
    page.btnBeep->setEnabled(false);
    std::vector<int32_t> codeAtStop;
    // Records the result code at each stop, because the stop is where the code reaches the result
    // panel.
    testsupport::NotifierRecorder recorder([&](TChangeType t) {
        if (t == ctStop)
            codeAtStop.push_back(driver.ResultCode()); // what the result panel shows
    });
    // Makes the emulated GetECRStatus return 0x50, so Check sees a non-zero code.
    emu::EmulatorControl::forceResult(kelvane::Method::GetECRStatus, 0x50);

    page.btnGetStatus->click();

    EXPECT_EQ(dialogs.shown().size(), 0) << "no message for a device failure";
    EXPECT_TRUE(page.edtMode->text().isEmpty()) << "nothing after Check ran";
    EXPECT_TRUE(page.btnGetStatus->isEnabled());
    EXPECT_TRUE(page.btnBeep->isEnabled());
    EXPECT_EQ(codeAtStop, std::vector<int32_t>{0x50});
    EXPECT_FALSE(driver.ResultCodeDescription().isEmpty());
}

TEST_F(PageAgainstEmulator, AComponentFailureIsShownOnce)
{
    testsupport::showActive(&page);
    // The emulated component fails the next status call, which should surface as exactly one error
    // message.
    emu::EmulatorControl::failNextCall(kelvane::Method::GetECRStatus);

    page.btnGetStatus->click();

    EXPECT_EQ(dialogs.count(ScriptedDialogs::Kind::Error), 1);
    EXPECT_EQ(dialogs.shown().size(), 1);
    EXPECT_TRUE(page.btnGetStatus->isEnabled());
}

// What the notifier tells at each end: whether the driver was called since that operation's
// start, and whether the operation ends by an exception; operations nest.
TEST_F(PageAgainstEmulator, TheNotifierTellsWhetherAnOperationCalledTheDriver)
{
    std::vector<std::pair<bool, bool>> ends; // DriverCalled, EndsByException at each ctStop
    testsupport::NotifierRecorder recorder([&](TChangeType t) {
        if (t == ctStop)
            ends.emplace_back(PageNotifier().DriverCalled(), PageNotifier().EndsByException());
    });
    TPageNotifier& n = PageNotifier();
    // Mimics a page operation as start, body, stop with no exception handling, so nested calls
    // give nested notifications.
    const auto operation = [&](const std::function<void()>& body) {
        n.DoChange(ctStart);
        body();
        n.DoChange(ctStop);
    };
    const auto beep = [&] { driver.Beep(); };

    operation([] {});
    operation(beep);
    // The inner stop comes first, then the outer one, and both see the beep.
    operation([&] { operation(beep); }); // another page's operation inside a run: both called
    operation([&] {
        beep();
        // Its stop reports no call; the outer stop then reports the beep made before it.
        operation([] {}); // the inner one called nothing
    });
    // Expected to report the driver as called and no exception.
    n.DoChange(ctStop); // an end without a start
    try {
        struct Scope {
            TPageNotifier& n;
            // Sends the stop from the destructor while the UserError unwinds the stack, so the
            // notifier reports an end by exception with no driver call.
            ~Scope() { n.DoChange(ctStop); }
        };
        n.DoChange(ctStart);
        Scope scope{n};
        throw UserError(QStringLiteral("Неверное число"));
    } catch (const UserError&) {
    }
    emu::EmulatorControl::failNextCall(kelvane::Method::Beep);
    // EXPECT_THROW catches the error inside the body, so the stop is a normal end, and the failed
    // call is not counted as a driver call.
    operation([&] { EXPECT_THROW(driver.Beep(), kelvane::DriverComError); }); // not answered

    // Nine stops in order: empty, beep, nested inner and outer beep, inner empty and outer beep,
    // the lone stop, the thrown scope, the unanswered beep.
    EXPECT_EQ(ends, (std::vector<std::pair<bool, bool>>{{false, false},
                                                        {true, false},
                                                        {true, false},
                                                        {true, false},
                                                        {false, false},
                                                        {true, false},
                                                        {true, false},
                                                        {false, true},
                                                        {false, false}}));
}

} // namespace
