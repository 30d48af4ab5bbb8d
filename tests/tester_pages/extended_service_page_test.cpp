// The extended service page against the emulated register: each switch of table 10 written under
// the service password with the driver's password put back, the print-form presets, each raw
// service command as sent, the board's firmware version and the OSU support, and the failures
// shown by the result panel alone.
#include "tests/support/page_test_fixture.h"

#include "platform/emulator/area_fiscal_storage.h"
#include "platform/emulator/area_raw_commands.h"
#include "platform/emulator/area_tables.h"
#include "platform/emulator/emulator_codes.h"
#include "tester/pages/service/extended_service.h"
#include "tester/pages/service/fmu_extended_service.h"

#include <QComboBox>
#include <QLineEdit>

namespace {

using emu::EmulatorControl;
using kelvane::DriverVariant;
using kelvane::Method;
using kelvane::Prop;
using Page = TfmExtendedService;

class TfmExtendedServicePageTest : public PageTest {};

TEST_F(TfmExtendedServicePageTest, EachSwitchWritesItsFieldOfTable10UnderTheServicePassword)
{
    Page* p = open<Page>();
    // The log combo holds four modes and starts at index 0; choosing index 2 here is what makes
    // btnSetLogging write field 15 with 2 in the table of cases below.
    ASSERT_EQ(p->cbLogSettings->count(), 4);
    EXPECT_EQ(p->cbLogSettings->itemText(0), QStringLiteral("0 - Выключено "));
    EXPECT_EQ(p->cbLogSettings->itemText(3), QStringLiteral("3 - На SD"));
    EXPECT_EQ(p->cbLogSettings->currentIndex(), 0);
    p->cbLogSettings->setCurrentIndex(2);

    // One switch: a member pointer to its button, so one table serves every instance of the page,
    // and the table-10 field and value that a click must write.
    struct Case {
        QPushButton* Page::*button;
        int32_t field, value;
    };
    const Case cases[] = {
        {&Page::btnSetNarrowTape, 7, 1},
        {&Page::btnSetWideTape, 7, 0},
        {&Page::btnSetFNTimeout2sec, 10, 2},
        {&Page::btnSetFNTimeout30sec, 10, 30},
        {&Page::btnDecreaseReceiptSensorSensitive, 11, 50},
        {&Page::btnResetReceiptSensorSensitive, 11, 130},
        {&Page::btnEnableWorkaroundBugFN, 14, 1},
        {&Page::btnDisableWorkaroundBugFN, 14, 0},
        {&Page::btnSetLogging, 15, 2},
    };
    // The driver's password is taken before any click so that each pass can check that the switch
    // left it as it was.
    const int32_t password = Driver().Password();
    for (const Case& c : cases) {
        // The member pointer is resolved on this page instance; the object name then labels any
        // failure inside the pass.
        QPushButton* button = p->*c.button;
        SCOPED_TRACE(button->objectName().toStdString());
        // The journal is emptied so that call 0 is this click's GetFieldStruct and call 1 its
        // WriteTable, whatever the earlier passes sent.
        EmulatorControl::clearJournal();
        button->click();
        // ASSERT rather than EXPECT: if the click sent anything other than these two calls, the
        // written() reads below would look at calls that are not there.
        ASSERT_EQ(called(), QStringList({"GetFieldStruct", "WriteTable"}));
        // Every switch goes to row 1 of table 10. The field and the integer value are set on the
        // field query, and the write reuses them.
        EXPECT_EQ(written(0, Prop::TableNumber), DriverVariant(int32_t(10)));
        EXPECT_EQ(written(0, Prop::RowNumber), DriverVariant(int32_t(1)));
        EXPECT_EQ(written(0, Prop::FieldNumber), DriverVariant(c.field));
        EXPECT_EQ(written(0, Prop::ValueOfFieldInteger), DriverVariant(c.value));
        // The WriteTable call carries the default service password's value, which is the same
        // constant the groundwork test gets from the bytes 0A 0B 0C 0D. The field query before it
        // carries no password at all.
        EXPECT_EQ(written(1, Prop::Password), DriverVariant(int32_t(0x0D0C0B0A)));
        EXPECT_EQ(panel(), panelText(0));
        // The service password is masked in "Передано", as the other secrets are.
        EXPECT_TRUE(window_->edtInput->text().startsWith(QStringLiteral("02 0A 1E ** ** ** ** 0A")))
            << window_->edtInput->text().toStdString();
        EXPECT_EQ(Driver().Password(), password) << "put back";
    }
    // Checked once, after all nine switches have run one after another on the same page.
    EXPECT_TRUE(allEnabled(p));
}

TEST_F(TfmExtendedServicePageTest, AServiceSettingUnderAnotherPasswordIsRefused)
{
    {
        // The block ends reg before the page opens. The stored text parses as four bytes, so the
        // write is sent under that value instead of the default service password.
        auto reg = settings::openParams(settings::OpenMode::Save);
        ASSERT_TRUE(reg);
        reg->setValue(QLatin1String(fmuExtendedService::kServicePasswordKey), QStringLiteral("1E 00 00 00"));
    }
    Page* p = open<Page>();
    p->btnSetNarrowTape->click();
    // The emulator refuses the WriteTable, and the refusal's code is what the result panel shows.
    EXPECT_EQ(panel(), panelText(emu::codes::kWrongPassword));
    DriverVariant tape;
    // The cell is read straight from the emulated device, so the check adds no driver call. Table
    // 10, row 1, field 7 is the one that btnSetNarrowTape writes.
    device([&tape](emu::EmulatedDevice& d) { tape = emu::tableCellValue(d, 10, 1, 7); });
    EXPECT_EQ(tape, DriverVariant(int32_t(0))) << "the setting stays as it was";
}

TEST_F(TfmExtendedServicePageTest, PresetsWriteTheirPrintFormsUnderTheDriversPassword)
{
    Page* p = open<Page>();
    // Each preset is paired with the value that its first write must put into table 1, field 16: 1
    // for the classic form and 3 for the compact one.
    for (const auto& [button, first] :
         {std::pair{p->bntEnableClassicPrint, 1}, std::pair{p->bntEnableCompactPrint, 3}}) {
        SCOPED_TRACE(button->objectName().toStdString());
        EmulatorControl::clearJournal();
        button->click();
        const QStringList calls = called();
        // A preset makes 28 field queries and 28 writes, one pair per entry of its form, as the
        // groundwork test counts them.
        EXPECT_EQ(calls.count(QStringLiteral("GetFieldStruct")), 28);
        EXPECT_EQ(calls.count(QStringLiteral("WriteTable")), 28);
        EXPECT_EQ(written(0, Prop::TableNumber), DriverVariant(int32_t(1)));
        EXPECT_EQ(written(0, Prop::FieldNumber), DriverVariant(int32_t(16)));
        EXPECT_EQ(written(0, Prop::ValueOfFieldInteger), DriverVariant(int32_t(first)));
        // Unlike the table-10 switches, a preset write carries no password of its own, so it goes
        // under whatever password the driver already holds.
        EXPECT_FALSE(written(1, Prop::Password).has_value());
        EXPECT_EQ(panel(), panelText(0));
    }
}

TEST_F(TfmExtendedServicePageTest, EachRawCommandSendsItsSixBytes)
{
    Page* p = open<Page>();
    // Each raw-command button is paired with the hex text that must reach TransferBytes.
    const std::pair<QPushButton * Page::*, const char*> cases[] = {
        {&Page::btnSetDFU, "FE ED 00 00 00 00"},        {&Page::btnFormatSD, "FE 04 00 00 00 00"},
        {&Page::btnEnable100Mbit, "FE 0E 01 01 00 00"}, {&Page::btnDisable100Mbit, "FE 0E 01 00 00 00"},
        {&Page::btnGetFwVersion, "FE EB 00 00 00 00"},  {&Page::btnSetLastFDDate, "FE E2 0A 0B 0C 0D"},
    };
    for (const auto& [button, bytes] : cases) {
        SCOPED_TRACE(bytes);
        EmulatorControl::clearJournal();
        (p->*button)->click();
        ASSERT_EQ(called(), QStringList({"ExchangeBytes"}));
        // BinaryConversion 1 goes with the hex text in TransferBytes for every raw command.
        EXPECT_EQ(written(0, Prop::BinaryConversion), DriverVariant(int32_t(1)));
        EXPECT_EQ(written(0, Prop::TransferBytes), DriverVariant(QString::fromLatin1(bytes)));
        EXPECT_EQ(panel(), panelText(0));
        // The date command ends with the four service-password bytes, so "Передано" must not show
        // them in the clear for any command.
        EXPECT_FALSE(window_->edtInput->text().contains(QStringLiteral("0A 0B 0C 0D")))
            << window_->edtInput->text().toStdString();
    }
    bool on = false;
    // The list sends 100 Mbit on and then off, so the emulator's state after the loop must read
    // off.
    device([&](emu::EmulatedDevice& d) { on = d.state<emu::RawCommandsState>().ethernet100Mbit; });
    EXPECT_FALSE(on) << "switched on, then off";
}

TEST_F(TfmExtendedServicePageTest, FirmwareVersionAndOSUSupportAreShownBesideTheirButtons)
{
    Page* p = open<Page>();
    EXPECT_TRUE(p->edtFwVersion->isReadOnly());
    EXPECT_TRUE(p->edtOSUSupport->isReadOnly());

    p->btnGetFwVersion->click();
    // The emulator's default board answer gives the text 3.1.20.
    EXPECT_EQ(p->edtFwVersion->text(), QStringLiteral("3.1.20"));
    device([](emu::EmulatedDevice& d) {
        // Only the two header bytes, with no text after them: FirmwareVersionText gives an empty
        // string for this, yet the exchange itself succeeds, so the panel still shows 0.
        d.state<emu::RawCommandsState>().boardFirmwareAnswer = QByteArray("\x01\x00", 2);
    });
    p->btnGetFwVersion->click();
    EXPECT_EQ(p->edtFwVersion->text(), QString()) << "an answer of two bytes has no version";
    EXPECT_EQ(panel(), panelText(0));

    struct Case {
        int status;
        QString text;
    };
    // Statuses 0, 1 and 255 have their own texts. Any other status, such as 7, is printed in
    // decimal without 0x and followed by the unknown-value text.
    for (const Case& c : {Case{0, "0x00, ФН поддерживает ОСУ, режим ОСУ не активен"},
                          Case{1, "0x01, ФН поддерживает ОСУ и ОСУ активна"}, Case{255, "0xFF, ФН не поддерживает ОСУ"},
                          Case{7, "7, Неизвестное значение"}}) {
        SCOPED_TRACE(c.status);
        device([&](emu::EmulatedDevice& d) { d.state<emu::FiscalStorageState>().osuSupportStatus = c.status; });
        EmulatorControl::clearJournal();
        p->btnFNOSUSupport->click();
        EXPECT_EQ(called(), QStringList({"FNGetOSUSupportStatus"}));
        EXPECT_EQ(p->edtOSUSupport->text(), c.text);
    }
}

TEST_F(TfmExtendedServicePageTest, FailuresGoToThePanelAndThePasswordIsPutBack)
{
    Page* p = open<Page>();
    const int32_t password = Driver().Password();
    // Each pair names a button and the driver method listed for it. The before and after hooks
    // below run around each pair.
    checkFailures(p,
                  {{&Page::btnSetNarrowTape, Method::WriteTable},
                   {&Page::btnSetFNTimeout2sec, Method::GetFieldStruct},
                   {&Page::btnSetLogging, Method::WriteTable},
                   {&Page::bntEnableClassicPrint, Method::WriteTable},
                   {&Page::bntEnableCompactPrint, Method::GetFieldStruct},
                   {&Page::btnSetDFU, Method::ExchangeBytes},
                   {&Page::btnFormatSD, Method::ExchangeBytes},
                   {&Page::btnEnable100Mbit, Method::ExchangeBytes},
                   {&Page::btnDisable100Mbit, Method::ExchangeBytes},
                   {&Page::btnSetLastFDDate, Method::ExchangeBytes},
                   {&Page::btnGetFwVersion, Method::ExchangeBytes},
                   {&Page::btnFNOSUSupport, Method::FNGetOSUSupportStatus}},
                  {.before =
                       [](Page* page, const auto&) {
                           // Both read-only fields are filled first, so the after hook can tell
                           // that a failed read cleared them and did not leave the old text.
                           page->edtFwVersion->setText(QStringLiteral("старое"));
                           page->edtOSUSupport->setText(QStringLiteral("старое"));
                       },
                   .after =
                       [password](Page* page, const auto& line) {
                           EXPECT_EQ(Driver().Password(), password);
                           if (line.button == &Page::btnGetFwVersion) {
                               EXPECT_TRUE(page->edtFwVersion->text().isEmpty());
                           }
                           if (line.button == &Page::btnFNOSUSupport) {
                               EXPECT_TRUE(page->edtOSUSupport->text().isEmpty());
                           }
                           // The classic preset is listed with WriteTable. The journal ending
                           // after the first query and write shows that the other 27 entries were
                           // never sent.
                           if (line.button == &Page::bntEnableClassicPrint) {
                               EXPECT_EQ(called(), QStringList({"GetFieldStruct", "WriteTable"}))
                                   << "a preset stops at its first failure";
                           }
                       }});
}

} // namespace
