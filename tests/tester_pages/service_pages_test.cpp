// The small service pages against the emulated register: date and time (one at a time and the
// computer's clock in one go, stopping at the first refusal), the live clock, the serial number,
// the decimal point, the service centre's password (converted before any call, never repeated),
// the resets, the cash drawer, the authorisation key (emptied only when taken) and the reboot.
#include "tests/support/page_test_fixture.h"
#include "tests/support/secret_field.h"

#include "driver/kelvane_meta.h"
#include "tester/pages/service/fmu_auth_key.h"
#include "tester/pages/service/fmu_cash_drawer.h"
#include "tester/pages/service/fmu_date_time.h"
#include "tester/pages/service/fmu_reboot.h"
#include "tester/pages/service/fmu_reset_settings.h"
#include "tester/pages/service/fmu_write_serial.h"

#include <QComboBox>
#include <QDateEdit>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QSettings>
#include <QSpinBox>
#include <QTimeEdit>
#include <QTimer>

#include <algorithm>

namespace {

using emu::EmulatorControl;
using kelvane::DriverVariant;
using kelvane::Method;
using kelvane::OleDateTime;
using kelvane::Prop;
using Kind = testsupport::ScriptedDialogs::Kind;

// Two different 32-digit hex keys of the length the register accepts;
// MalformedAuthKeyIsRefusedAndKept shows that one byte more is refused.
const QString kKey = QStringLiteral("00112233445566778899AABBCCDDEEFF");
const QString kOtherKey = QStringLiteral("FFEEDDCCBBAA99887766554433221100");

QString name(Method m) { return QString::fromLatin1(kelvane::info(m).name); }

// Each accessor opens its page anew. Opening a page frees the one shown, so a pointer from an
// earlier accessor must not be used after the next one is called.
class ServicePagesTest : public PageTest {
protected:
    TfmDateTime* dateTime() { return open<TfmDateTime>(); }
    TfmWriteSerial* writeSerial() { return open<TfmWriteSerial>(); }
    TfmResetSettings* resets() { return open<TfmResetSettings>(); }
    TfmCashDrawer* drawer() { return open<TfmCashDrawer>(); }
    TfmAuthKey* authKey() { return open<TfmAuthKey>(); }
    TfmReboot* reboot() { return open<TfmReboot>(); }

    // Reads the emulated register's clock, not the computer's.
    static QDateTime deviceNow()
    {
        QDateTime now;
        device([&](emu::EmulatedDevice& d) { now = d.now(); });
        return now;
    }
};

// ---- Date and time ----

TEST_F(ServicePagesTest, DateIsSetConfirmedAndTimeSetFromThePickers)
{
    TfmDateTime* page = dateTime();
    const QDate date(2025, 3, 14);
    page->dtpDate->setDate(date);

    // SetDate alone only stores a pending date; the register's clock keeps its old date until
    // ConfirmDate comes with the same date.
    page->btnSetDate->click();
    EXPECT_EQ(called(), QStringList({"SetDate"}));
    // written(i, prop) is what the i-th journal entry wrote; entry 0 here is SetDate.
    EXPECT_EQ(written(0, Prop::Date), DriverVariant(OleDateTime::fromDate(date)));
    EXPECT_EQ(panel(), panelText(0));
    EXPECT_NE(deviceNow().date(), date); // waits for the confirmation

    page->btnConfirmDate->click();
    EXPECT_EQ(called(), QStringList({"SetDate", "ConfirmDate"}));
    EXPECT_EQ(written(1, Prop::Date), DriverVariant(OleDateTime::fromDate(date)));
    EXPECT_EQ(panel(), panelText(0));
    EXPECT_EQ(deviceNow().date(), date);

    const QTime time(10, 20, 30);
    page->dtpTime->setTime(time);
    page->btnSetTime->click();
    // The third call. Only hour and minute are checked afterwards, since the seconds run on after
    // the set.
    EXPECT_EQ(written(2, Prop::Time), DriverVariant(OleDateTime::fromTime(time)));
    EXPECT_EQ(panel(), panelText(0));
    const QDateTime now = deviceNow();
    EXPECT_EQ(now.date(), date);
    EXPECT_EQ(now.time().hour(), 10);
    EXPECT_EQ(now.time().minute(), 20);
    EXPECT_EQ(dialogs_.messageCount(), 0);
}

TEST_F(ServicePagesTest, CurrentDateAndTimeButtonsFillThePickersWithoutACall)
{
    TfmDateTime* page = dateTime();
    page->dtpDate->setDate(QDate(2001, 1, 1));
    page->dtpTime->setTime(QTime(0, 0, 1));
    // Taken before the clicks, so the picker's time is at most two seconds later: secsTo(before)
    // falls between -2 and 0.
    const QTime before = QTime::currentTime();
    page->btnCurrentDate->click();
    page->btnCurrentTime->click();
    EXPECT_EQ(page->dtpDate->date(), QDate::currentDate());
    EXPECT_GE(page->dtpTime->time().secsTo(before), -2);
    EXPECT_LE(page->dtpTime->time().secsTo(before), 0);
    // Both buttons only fill the pickers from the computer's clock.
    EXPECT_TRUE(called().isEmpty());
}

TEST_F(ServicePagesTest, CurrentDateTimeSetsTheSameDateTwiceThenTheTime)
{
    TfmDateTime* page = dateTime();
    page->dtpDate->setDate(QDate(2001, 1, 1)); // the pickers play no part
    page->btnSetCurrentDateTime->click();
    const QDate today = QDate::currentDate();
    // The computer's date is set and confirmed, then the time, regardless of the pickers.
    EXPECT_EQ(called(), QStringList({"SetDate", "ConfirmDate", "SetTime"}));
    EXPECT_EQ(written(0, Prop::Date), DriverVariant(OleDateTime::fromDate(today)));
    EXPECT_EQ(written(1, Prop::Date), DriverVariant(OleDateTime::fromDate(today)));
    ASSERT_TRUE(written(2, Prop::Time).has_value());
    EXPECT_EQ(panel(), panelText(0));
    EXPECT_EQ(deviceNow().date(), today);
    // The register's clock ends within two seconds of the computer's.
    EXPECT_LE(std::abs(deviceNow().secsTo(QDateTime::currentDateTime())), 2);
}

// The time is read again once the date is set and confirmed, so that it does not lag by those
// two calls; across midnight the new day's date goes first, never a date with the next day's time.
TEST_F(ServicePagesTest, CurrentDateTimeReadsTheClockAgainForTheTime)
{
    struct Case {
        const char* name;
        // Successive clock readings; if the page reads more often, the last one repeats.
        QList<QDateTime> readings;
        QStringList calls;
        QList<QDate> dates; // each date set and confirmed, in order
        QTime time;
    };
    const QDateTime noon(QDate(2026, 6, 15), QTime(12, 0, 0, 100));
    const QDateTime beforeMidnight(QDate(2026, 12, 31), QTime(23, 59, 59, 900));
    // 23:59:59.900 on 31 December plus 2 s is 00:00:01.900 on the next day, a new year.
    const QDateTime afterMidnight = beforeMidnight.addSecs(2);
    // Within a day the page reads twice, once for the date and again for the time after SetDate
    // and ConfirmDate. Across midnight the second reading shows a new date, so that date is set
    // and confirmed too, and a third reading gives the time.
    const Case cases[] = {
        {"within a day",
         {noon, noon.addMSecs(1500)},
         {"SetDate", "ConfirmDate", "SetTime"},
         {noon.date()},
         noon.addMSecs(1500).time()},
        {"across midnight",
         {beforeMidnight, afterMidnight, afterMidnight.addMSecs(700)},
         {"SetDate", "ConfirmDate", "SetDate", "ConfirmDate", "SetTime"},
         {beforeMidnight.date(), afterMidnight.date()},
         afterMidnight.addMSecs(700).time()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EmulatorControl::reset();
        TfmDateTime* page = dateTime();
        int readings = 0;
        // The lambda counts the readings and clamps the index to the last one, so extra reads
        // repeat it rather than run out of range. The count equal to size then proves every
        // reading was taken.
        page->setClock([&] { return c.readings.at(std::min<qsizetype>(readings++, c.readings.size() - 1)); });
        page->btnSetCurrentDateTime->click();
        EXPECT_EQ(readings, c.readings.size());
        EXPECT_EQ(called(), c.calls);
        // Date calls come in pairs: SetDate at 2i and ConfirmDate at 2i+1, both carrying the i-th
        // date.
        for (int i = 0; i < c.dates.size(); ++i) {
            EXPECT_EQ(written(size_t(2 * i), Prop::Date), DriverVariant(OleDateTime::fromDate(c.dates[i])));
            EXPECT_EQ(written(size_t(2 * i + 1), Prop::Date), DriverVariant(OleDateTime::fromDate(c.dates[i])));
        }
        // SetTime is the last call and carries the last reading's time; within a day that is
        // 12:00:00.100 + 1500 ms = 12:00:01.600.
        EXPECT_EQ(written(size_t(c.calls.size() - 1), Prop::Time), DriverVariant(OleDateTime::fromTime(c.time)));
        EXPECT_EQ(panel(), panelText(0));
    }
}

TEST_F(ServicePagesTest, CurrentDateTimeStopsAtTheFirstRefusal)
{
    struct Case {
        const char* name;
        std::function<void()> setUp;
        QStringList calls;
        QString panelStart;
    };
    // A refusal ends the sequence, so no call follows the refused one.
    const std::vector<Case> cases = {
        {"SetDate forced", [] { EmulatorControl::forceResult(Method::SetDate, 93); }, {"SetDate"}, "(93)"},
        {"SetDate in an open receipt",
         [] { device([](emu::EmulatedDevice& d) { d.documentOpen = true; }); },
         {"SetDate"},
         "(115)"},
        {"ConfirmDate forced",
         [] { EmulatorControl::forceResult(Method::ConfirmDate, 93); },
         {"SetDate", "ConfirmDate"},
         "(93)"},
        {"SetTime forced",
         [] { EmulatorControl::forceResult(Method::SetTime, 93); },
         {"SetDate", "ConfirmDate", "SetTime"},
         "(93)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Reset per case, so a forced result or an open document does not carry into the next
        // case.
        EmulatorControl::reset();
        TfmDateTime* page = dateTime();
        c.setUp();
        page->btnSetCurrentDateTime->click();
        EXPECT_EQ(called(), c.calls);
        EXPECT_TRUE(panel().startsWith(c.panelStart)) << panel().toStdString();
        // The buttons are enabled again even after a refusal.
        EXPECT_TRUE(allEnabled(page));
    }
    EXPECT_EQ(dialogs_.messageCount(), 0);
}

TEST_F(ServicePagesTest, ClockRunsOnlyWhileThePageIsShown)
{
    // Made directly rather than through open(), so that its own show and hide drive the timer.
    auto page = std::make_unique<TfmDateTime>();
    EXPECT_FALSE(page->Timer->isActive());
    EXPECT_EQ(page->Timer->interval(), 1000);
    page->lblDateTime->setText(QStringLiteral("-"));
    page->show();
    EXPECT_TRUE(page->Timer->isActive());
    EXPECT_NE(page->lblDateTime->text(), QStringLiteral("-")); // shown at once, not a second later
    page->hide();
    EXPECT_FALSE(page->Timer->isActive());

    page->lblDateTime->setText(QStringLiteral("-"));
    // Called by hand while hidden: it still writes the label, the date followed by two spaces.
    page->TimerTimer();
    const QDateTime now = QDateTime::currentDateTime();
    EXPECT_TRUE(page->lblDateTime->text().startsWith(DateToStr(now.date()) + QStringLiteral("  ")))
        << page->lblDateTime->text().toStdString();
    page->show();
    page.reset(); // destroyed while running: the timer goes with the page
}

// ---- Serial number, decimal point, service centre's password ----

TEST_F(ServicePagesTest, SerialNumberIsWrittenAsTypedAtMostSixteenCharacters)
{
    emu::EmulatorProfile profile = emu::EmulatorProfile::defaults();
    // An all-zero serial shows on the page as "0".
    profile.serialNumber = QStringLiteral("0000000000000000");
    EmulatorControl::reset(profile);
    TfmWriteSerial* page = writeSerial();
    EXPECT_EQ(page->edtSerialNumber->text(), "0");
    page->edtSerialNumber->setText(QStringLiteral("12345678901234567890"));
    // The field takes at most sixteen characters, so the twenty typed are cut to the first
    // sixteen.
    EXPECT_EQ(page->edtSerialNumber->text(), "1234567890123456");
    page->btnSetSerialNumber->click();
    EXPECT_EQ(called(), QStringList({"SetSerialNumber"}));
    EXPECT_EQ(written(0, Prop::SerialNumber), DriverVariant(QStringLiteral("1234567890123456")));
    EXPECT_EQ(panel(), panelText(0));

    // Entered once: the register refuses the next one, and the page stays silent.
    page->btnSetSerialNumber->click();
    // The register takes the serial number only once.
    EXPECT_TRUE(panel().startsWith("(115)")) << panel().toStdString();
    EXPECT_EQ(dialogs_.messageCount(), 0);
    EXPECT_TRUE(allEnabled(page));
}

TEST_F(ServicePagesTest, PointPositionFollowsTheSelectedDigits)
{
    TfmWriteSerial* page = writeSerial();
    EXPECT_EQ(page->cbPointPosition->currentText(), "0");
    // Text "2" writes true and "0" writes false: PointPosition is sent as a flag, and the device
    // keeps that same flag.
    for (const auto& [text, two] : std::vector<std::pair<QString, bool>>{{"2", true}, {"0", false}, {"2", true}}) {
        SCOPED_TRACE(text.toStdString());
        EmulatorControl::clearJournal();
        page->cbPointPosition->setCurrentText(text);
        page->btnSetPointPosition->click();
        EXPECT_EQ(called(), QStringList({"SetPointPosition"}));
        EXPECT_EQ(written(0, Prop::PointPosition), DriverVariant(two));
        EXPECT_EQ(panel(), panelText(0));
        // two is copied into an init-capture because structured bindings cannot be captured by
        // lambdas before C++20.
        device([&, two = two](emu::EmulatedDevice& d) { EXPECT_EQ(d.pointPosition, two); });
    }
    // Not while a session is open.
    device([](emu::EmulatedDevice& d) { d.sessionOpen = true; });
    // The session is open, so the change to "0" is refused, and the flag stays true from the last
    // pass.
    page->cbPointPosition->setCurrentText("0");
    page->btnSetPointPosition->click();
    EXPECT_TRUE(panel().startsWith("(115)"));
    device([](emu::EmulatedDevice& d) { EXPECT_TRUE(d.pointPosition); });
}

TEST_F(ServicePagesTest, ServiceCentrePasswordChangesAndTheOldOneStopsWorking)
{
    TfmWriteSerial* page = writeSerial();
    EXPECT_EQ(page->edtSCPassword->text(), "0");
    EXPECT_EQ(page->edtNewSCPassword->text(), "0");
    page->edtNewSCPassword->setText(QStringLiteral("12345678"));
    page->btnSetSCPassword->click();
    EXPECT_EQ(called(), QStringList({"SetSCPassword"}));
    // The current password is written before the new one, and both go as integers.
    EXPECT_EQ(EmulatorControl::journal()[0].writtenNames(), QStringList({"SCPassword", "NewSCPassword"}));
    EXPECT_EQ(written(0, Prop::SCPassword), DriverVariant(int32_t(0)));
    EXPECT_EQ(written(0, Prop::NewSCPassword), DriverVariant(int32_t(12345678)));
    EXPECT_EQ(panel(), panelText(0));

    page->edtNewSCPassword->setText(QStringLiteral("1"));
    page->btnSetSCPassword->click(); // still "0" as the current password
    // The register refuses the old password "0" once it has been changed.
    EXPECT_TRUE(panel().startsWith("(79)")) << panel().toStdString();

    // With the new password as the current one, the change to "1" succeeds.
    page->edtSCPassword->setText(QStringLiteral("12345678"));
    page->btnSetSCPassword->click();
    EXPECT_EQ(panel(), panelText(0));

    // Longer than eight digits: the register refuses it.
    page->edtSCPassword->setText(QStringLiteral("1"));
    page->edtNewSCPassword->setText(QStringLiteral("123456789"));
    page->btnSetSCPassword->click();
    EXPECT_TRUE(panel().startsWith("(114)")) << panel().toStdString();
    EXPECT_EQ(dialogs_.messageCount(), 0);
}

TEST_F(ServicePagesTest, PasswordsThatAreNotIntegersCallNothingAndAreNotRepeated)
{
    struct Case {
        const char* current;
        const char* next;
    };
    // Letters in the current field, letters in the new field, an empty new field, and 11 digits,
    // which exceed the int32_t maximum of 2147483647. In every case the page refuses before any
    // call.
    for (const Case& c : {Case{"12a", "0"}, Case{"0", "secret7"}, Case{"0", ""}, Case{"0", "99999999999"}}) {
        SCOPED_TRACE(std::string(c.current) + " / " + c.next);
        dialogs_.clear();
        TfmWriteSerial* page = writeSerial();
        page->edtSCPassword->setText(QString::fromUtf8(c.current));
        page->edtNewSCPassword->setText(QString::fromUtf8(c.next));
        page->btnSetSCPassword->click();
        EXPECT_TRUE(called().isEmpty());
        // The message names the field, never what it holds.
        const char* field = std::string(c.current) == "0" ? "Новый пароль ЦТО" : "Пароль ЦТО";
        EXPECT_EQ(dialogs_.texts(Kind::Error),
                  QStringList{QStringLiteral("Некорректное значение в поле \"%1\"").arg(QString::fromUtf8(field))});
        EXPECT_TRUE(allEnabled(page));
    }
}

TEST_F(ServicePagesTest, SecretsAreMaskedWithASwitchAndNeverStored)
{
    TfmWriteSerial* serial = writeSerial();
    testsupport::expectMaskedSecretField(serial->edtSCPassword, QStringLiteral("3"), QStringLiteral("0"));
    testsupport::expectMaskedSecretField(serial->edtNewSCPassword, QStringLiteral("2410"), QStringLiteral("5"));
    // The names saved for the page include the serial-number field but no password field.
    const QStringList serialNames = settings::ControlParamNames(QStringLiteral("fmWriteSerial"), serial);
    EXPECT_TRUE(serialNames.filter("SCPassword").isEmpty()) << serialNames.join(' ').toStdString();
    EXPECT_FALSE(serialNames.filter("edtSerialNumber").isEmpty());
    // The password typed goes to the register as typed.
    serial->btnSetSCPassword->click();
    // The fields' contents after the helper, 30 and 24105, reach the register as integers.
    EXPECT_EQ(written(0, Prop::SCPassword), DriverVariant(int32_t(30)));
    EXPECT_EQ(written(0, Prop::NewSCPassword), DriverVariant(int32_t(24105)));
    // Saved before the next page is opened: opening a page frees the one shown.
    settings::SaveParams(QStringLiteral("fmWriteSerial"), serial);

    TfmAuthKey* key = authKey();
    const QString hex = QStringLiteral("00112233445566778899AABBCCDDEEF");
    testsupport::expectMaskedSecretField(key->edtAuthKey, hex, QStringLiteral("0"));
    EXPECT_TRUE(settings::ControlParamNames(QStringLiteral("fmAuthKey"), key).filter("AuthKey").isEmpty());

    settings::SaveParams(QStringLiteral("fmAuthKey"), key);
    // The saved file holds the serial field but no password value, no part of the key, and no name
    // of a secret field.
    QFile file(settings::paramsFileOverride());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray text = file.readAll();
    EXPECT_TRUE(text.contains("edtSerialNumber")) << text.toStdString();
    for (const char* secret : {"24105", "AABBCCDDEEF0", "SCPassword", "edtAuthKey"})
        EXPECT_FALSE(text.contains(secret)) << secret;
}

// ---- Resets, drawer, reboot ----

TEST_F(ServicePagesTest, ResetButtonsSendTheirMethodAtOnce)
{
    using Button = QPushButton* TfmResetSettings::*;
    const std::vector<std::pair<Button, Method>> cases = {
        {&TfmResetSettings::btnResetSettings, Method::ResetSettings},
        {&TfmResetSettings::btnResetSummary, Method::ResetSummary},
        {&TfmResetSettings::btnInitEEPROM, Method::InitEEPROM},
    };
    TfmResetSettings* page = resets();
    for (const auto& [button, method] : cases) {
        SCOPED_TRACE(name(method).toStdString());
        // Cleared per button, so called() holds only this press.
        EmulatorControl::clearJournal();
        (page->*button)->click();
        EXPECT_EQ(called(), QStringList({name(method)}));
        EXPECT_EQ(panel(), panelText(0));
    }
    EXPECT_TRUE(dialogs_.shown().isEmpty()); // no question, no message
}

TEST_F(ServicePagesTest, ResetsFollowTheSessionState)
{
    TfmResetSettings* page = resets();
    // An open session numbered 7 makes the summary reset and the EEPROM init refuse.
    device([](emu::EmulatedDevice& d) {
        d.sessionOpen = true;
        d.sessionNumber = 7;
    });
    page->btnResetSummary->click();
    EXPECT_TRUE(panel().startsWith("(115)"));
    page->btnInitEEPROM->click();
    EXPECT_TRUE(panel().startsWith("(115)"));
    // The refused resets leave the session count untouched.
    device([](emu::EmulatedDevice& d) { EXPECT_EQ(d.sessionNumber, 7); });

    page->btnResetSettings->click(); // the technological reset closes everything
    EXPECT_EQ(panel(), panelText(0));
    // Once the technological reset has closed the session, the summary reset succeeds and sets the
    // count to 0.
    page->btnResetSummary->click();
    EXPECT_EQ(panel(), panelText(0));
    device([](emu::EmulatedDevice& d) {
        EXPECT_FALSE(d.sessionOpen);
        EXPECT_EQ(d.sessionNumber, 0);
    });
    EXPECT_TRUE(allEnabled(page));
}

TEST_F(ServicePagesTest, DrawerOpensByItsNumber)
{
    TfmCashDrawer* page = drawer();
    EXPECT_EQ(page->seDrawer->value(), 0);
    // The range reaches far below -1, so the page passes negative numbers on for the register to
    // judge.
    EXPECT_LT(page->seDrawer->minimum(), -1000000);
    page->seDrawer->setValue(1);
    page->btnOpenDrawer->click();
    EXPECT_EQ(called(), QStringList({"OpenDrawer"}));
    EXPECT_EQ(written(0, Prop::DrawerNumber), DriverVariant(int32_t(1)));
    EXPECT_EQ(panel(), panelText(0));
    // GetECRStatus refreshes the driver's state before IsDrawerOpen reads it.
    ASSERT_EQ(Driver().GetECRStatus(), 0);
    EXPECT_TRUE(Driver().IsDrawerOpen());

    // Drawer 1 opened; -1 and 2 are passed as typed and refused by the register.
    for (int number : {-1, 2}) {
        SCOPED_TRACE(number);
        EmulatorControl::clearJournal();
        page->seDrawer->setValue(number);
        page->btnOpenDrawer->click();
        EXPECT_EQ(written(0, Prop::DrawerNumber), DriverVariant(int32_t(number)));
        EXPECT_TRUE(panel().startsWith("(114)")) << panel().toStdString();
    }
}

TEST_F(ServicePagesTest, RebootForgetsAnUnconfirmedDate)
{
    // A pending date and an open drawer; the reboot clears both.
    device([](emu::EmulatedDevice& d) {
        d.pendingDate = QDate(2025, 1, 1);
        d.sensors.drawerOpen = true;
    });
    TfmReboot* page = reboot();
    page->btnReboot->click();
    EXPECT_EQ(called(), QStringList({"RebootKKT"}));
    EXPECT_EQ(panel(), panelText(0));
    device([](emu::EmulatedDevice& d) {
        EXPECT_FALSE(d.pendingDate.has_value());
        EXPECT_FALSE(d.sensors.drawerOpen);
    });
}

// ---- Authorisation key ----

TEST_F(ServicePagesTest, AuthKeyIsClearedOnlyWhenTheRegisterTakesIt)
{
    TfmAuthKey* page = authKey();
    page->edtAuthKey->setText(kKey);
    page->btnWriteAuthKey->click();
    EXPECT_EQ(called(), QStringList({"WriteAuthKey"}));
    EXPECT_EQ(written(0, Prop::AuthKey), DriverVariant(kKey));
    EXPECT_EQ(panel(), panelText(0));
    // The field is emptied only after the register has taken the key.
    EXPECT_TRUE(page->edtAuthKey->text().isEmpty());

    // Written already: writing again fails and keeps the text; rewriting takes it.
    page->edtAuthKey->setText(kOtherKey);
    // A second write is refused, and the typed key stays in the field.
    page->btnWriteAuthKey->click();
    EXPECT_TRUE(panel().startsWith("(115)")) << panel().toStdString();
    EXPECT_EQ(page->edtAuthKey->text(), kOtherKey);
    // A rewrite is accepted over the written key and empties the field.
    page->btnRewriteAuthKey->click();
    EXPECT_EQ(panel(), panelText(0));
    EXPECT_TRUE(page->edtAuthKey->text().isEmpty());

    // After a reset there is nothing to rewrite, but a write works again.
    EmulatorControl::clearJournal();
    page->btnResetAuthKey->click();
    EXPECT_EQ(called(), QStringList({"ResetAuthKey"}));
    // The reset sends no key.
    EXPECT_FALSE(written(0, Prop::AuthKey).has_value());
    EXPECT_EQ(panel(), panelText(0));
    page->edtAuthKey->setText(kKey);
    page->btnRewriteAuthKey->click();
    // After a reset there is no key to rewrite, so the rewrite is refused and the text is kept.
    EXPECT_TRUE(panel().startsWith("(115)"));
    EXPECT_EQ(page->edtAuthKey->text(), kKey);
    page->btnWriteAuthKey->click();
    EXPECT_EQ(panel(), panelText(0));
    EXPECT_EQ(dialogs_.messageCount(), 0);
}

TEST_F(ServicePagesTest, MalformedAuthKeyIsRefusedAndKept)
{
    // An empty key, four digits, 32 characters with non-hex letters, and 34 digits. Each reaches
    // the register unchanged, is refused, and stays in the field.
    for (const QString& key : {QString(), QStringLiteral("0011"), QStringLiteral("00112233445566778899AABBCCDDEEZZ"),
                               kKey + QStringLiteral("00")}) {
        SCOPED_TRACE(key.toStdString());
        TfmAuthKey* page = authKey();
        page->edtAuthKey->setText(key);
        page->btnWriteAuthKey->click();
        EXPECT_EQ(written(0, Prop::AuthKey), DriverVariant(key)); // passed as typed
        EXPECT_TRUE(panel().startsWith("(114)")) << panel().toStdString();
        EXPECT_EQ(page->edtAuthKey->text(), key);
    }
    EXPECT_EQ(dialogs_.messageCount(), 0);
}

// ---- Forced codes end silently on every page ----

TEST_F(ServicePagesTest, ForcedCodesEndSilently)
{
    // Every button makes its one call; the key is kept when it is not taken.
    const auto onlyCall = [](auto*, const auto& line) { EXPECT_EQ(called(), QStringList({name(line.method)})); };
    // Each row forces code 93 on its method; onlyCall checks that only that method was called.
    checkFailures(dateTime(),
                  {{&TfmDateTime::btnSetDate, Method::SetDate},
                   {&TfmDateTime::btnConfirmDate, Method::ConfirmDate},
                   {&TfmDateTime::btnSetTime, Method::SetTime}},
                  {.code = 93, .after = onlyCall});
    checkFailures(writeSerial(),
                  {{&TfmWriteSerial::btnSetSerialNumber, Method::SetSerialNumber},
                   {&TfmWriteSerial::btnSetPointPosition, Method::SetPointPosition},
                   {&TfmWriteSerial::btnSetSCPassword, Method::SetSCPassword}},
                  {.code = 93, .after = onlyCall});
    checkFailures(resets(),
                  {{&TfmResetSettings::btnResetSettings, Method::ResetSettings},
                   {&TfmResetSettings::btnResetSummary, Method::ResetSummary},
                   {&TfmResetSettings::btnInitEEPROM, Method::InitEEPROM}},
                  {.code = 93, .after = onlyCall});
    checkFailures(drawer(), {{&TfmCashDrawer::btnOpenDrawer, Method::OpenDrawer}}, {.code = 93, .after = onlyCall});
    // The field is empty for the reset row and holds kKey for the others, so after a forced
    // failure the field must be unchanged: a failed write or rewrite keeps the key.
    const auto typed = [](const testsupport::FailureLine<TfmAuthKey>& line) {
        return line.method == Method::ResetAuthKey ? QString() : kKey;
    };
    checkFailures(authKey(),
                  {{&TfmAuthKey::btnWriteAuthKey, Method::WriteAuthKey},
                   {&TfmAuthKey::btnRewriteAuthKey, Method::RewriteAuthKey},
                   {&TfmAuthKey::btnResetAuthKey, Method::ResetAuthKey}},
                  {.code = 93,
                   .before = [&](TfmAuthKey* p, const auto& line) { p->edtAuthKey->setText(typed(line)); },
                   .after =
                       [&](TfmAuthKey* p, const auto& line) {
                           onlyCall(p, line);
                           EXPECT_EQ(p->edtAuthKey->text(), typed(line));
                       }});
    // The reboot makes its one call and ends silently too.
    checkFailures(reboot(), {{&TfmReboot::btnReboot, Method::RebootKKT}}, {.code = 93, .after = onlyCall});
}

} // namespace
