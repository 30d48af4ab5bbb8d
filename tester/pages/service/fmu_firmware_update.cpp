/*
 * Checks the connection, the fiscal storage version and the session before it lets the driver
 * start a firmware update, then polls the driver's status every 300 ms. The click handler asks up
 * to three warnings in turn, and Cancel on any of them ends it before the method and file name are
 * set. Only a click that gets through every warning starts the timer. TimerTimer writes the status
 * code and message to the read-only edit and stops on any code other than 1; the cancel button
 * only asks the driver to cancel, and the next tick shows what follows.
 */
#include "tester/pages/service/fmu_firmware_update.h"

#include "common/dialogs.h"
#include "common/guard.h"
#include "common/input_gate.h"
#include "driver/untdriver.h"
#include "tester/page_form.h"
#include "tester/page_helpers.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

namespace fmuFirmwareUpdate {

bool IsFNCompatibleToFFD12(const QString& version)
{
    // An empty version matches neither text, so a storage that answers with no version text still
    // gets the FFD 1.2 warning.
    return version.contains(QStringLiteral("fn 1.2")) || version.contains(QStringLiteral("fn_v_1_2"));
}

} // namespace fmuFirmwareUpdate

using namespace fmuFirmwareUpdate;

namespace {

// These are compared with the driver's answers: PortNumber() values for RS-232 and I2C, the
// ECRMode() that counts as a closed session, and the UpdateFirmwareStatus() that keeps the poll
// going.
constexpr int kPortRs232 = 0;
constexpr int kPortI2C = 3;
constexpr int kSessionClosed = 4;
constexpr int kInProgress = 1;

// The warnings, one text each, lines broken as the boxes show them.
const char* const kNoDfuOnPort = "Данный тип подключения не поддерживает прошивку по dfu.\n"
                                 "Выберите xmodem или подключите аппарат по USB.\n"
                                 "Все равно продолжить?";
// Of the two I2C texts, this one is chosen when table 14 reads a non-zero value or the read fails
// with a register error; kNoDfuOnI2C is chosen when it reads zero.
const char* const kNoDfuOnI2CCard = "Данный тип подключения не поддерживает прошивку по dfu.\n"
                                    "Следует подключиться к УМ напрямую по MicroUSB\n"
                                    "или установите карту памяти\n"
                                    "и прошейте через меню \"10. Сервис - SD-Карта\".\n"
                                    "Все равно продолжить?";
const char* const kNoDfuOnI2C = "Данный тип подключения не поддерживает прошивку по dfu.\n"
                                "Прошейте через меню \"10. Сервис - SD-Карта\n"
                                "или подключите напрямую к УМ кабель MicroUSB\n"
                                "Все равно продолжить?";
// The "c" of "c прошивкой" is a Latin letter.
const char* const kFnNotFfd12 = "Установленная в ККТ версия ФН скорее всего\n"
                                "несовместима c прошивкой для ФФД 1.2.\n"
                                "Если вы пытаетесь установить прошивку \n"
                                "для ФФД 1.2, то это может привести к \n"
                                "блокировке ККТ.\n"
                                "Вы уверены, что хотите продолжить?";
const char* const kSessionOpen = "Смена не закрыта. Продолжить?";

} // namespace

TfmFirmwareUpdate::TfmFirmwareUpdate(QWidget* parent) : TPage(parent)
{
    using T = TfmFirmwareUpdate;
    PageForm f(this, "fmFirmwareUpdate", "Прошивка", Texts::Resource);
    f.form([&] {
        edtFileName = f.edit("edtFileName", "Файл прошивки:", {}, {.maxLength = 100});
        btnOpenFile = f.button("btnOpenFile", "...", {}, &T::btnOpenFileClick);
        cbUpdateMethod =
            f.combo("cbUpdateMethod",
                    "Метод обновления прошивки:", {"DFU (подключение по USB)", "XMODEM (подключение по RS-232)"}, 0);
        edtFWUpdateStatus =
            f.edit("edtFWUpdateStatus", "Состояние обновления:", {}, {.readOnly = true, .maxLength = 100});
    });
    f.buttonRow([&] {
        btnUpdateFirmware = f.button("btnUpdateFirmware", "Начать обновление прошивки", {}, &T::btnUpdateFirmwareClick);
        btnCancelFirmwareUpdate =
            f.button("btnCancelFirmwareUpdate", "Прервать обновление прошивки", {}, &T::btnCancelFirmwareUpdateClick);
    });
    f.stretch();
    Timer = new QTimer(this);
    Timer->setObjectName(QStringLiteral("Timer"));
    // 300 ms between polls. The timer is started only at the end of btnUpdateFirmwareClick, and
    // TimerTimer stops it.
    Timer->setInterval(300);
    connect(Timer, &QTimer::timeout, this, guarded(this, &T::TimerTimer));
}

void TfmFirmwareUpdate::btnOpenFileClick()
{
    // The dialog starts at the current file name, and an empty name leaves the edit as it was.
    const QString name = dialogs::current().openFileName(
        this, {QString(), edtFileName->text(), QStringLiteral("*.bin (*.bin);;*.* (*)"), QStringLiteral("bin")});
    if (!name.isEmpty())
        edtFileName->setText(name);
}

bool TfmFirmwareUpdate::Confirm(const QString& text)
{
    return dialogs::current().question(this, dialogs::MessageKind::WarningOkCancelDefaultCancel, R("Внимание!"), text);
}

// Each check: a driver failure (a negative code) ends the handler; an error of the register (a
// positive code) skips that check only; Cancel on any warning sends nothing more.
void TfmFirmwareUpdate::btnUpdateFirmwareClick()
{
    OperationScope scope(this);
    TDriver& d = Driver();
    // A positive code makes the lambda false, which skips only that check's warning. For example,
    // GetECRStatus returning 5 skips both connection warnings, but the storage check still runs.
    const auto checked = [](int32_t code) {
        if (code < 0)
            Check(code);
        return code == 0;
    };
    if (checked(d.GetECRStatus())) {
        const int port = d.PortNumber();
        if (port == kPortRs232 && !Confirm(R(kNoDfuOnPort)))
            return;
        if (port == kPortI2C) {
            // Reads table 14, row 1, field 1, and the answer picks between the two I2C texts.
            d.setTableNumber(14);
            d.setRowNumber(1);
            d.setFieldNumber(1);
            const int32_t code = d.ReadTable();
            if (code < 0)
                Check(code);
            // A positive code also counts as the card case, so a failed read never leads to the
            // shorter text.
            const bool cardText = code > 0 || d.ValueOfFieldInteger() != 0;
            if (!Confirm(R(cardText ? kNoDfuOnI2CCard : kNoDfuOnI2C)))
                return;
        }
    }
    // The FFD 1.2 warning appears only when the version was read and names neither text; a failed
    // read asks nothing.
    if (checked(d.FNGetVersion()) && !IsFNCompatibleToFFD12(d.FNSoftVersion()) && !Confirm(R(kFnNotFfd12)))
        return;
    // GetECRStatus is asked again rather than reused, so the mode is the register's mode after the
    // earlier reads. Any mode other than 4 warns.
    if (checked(d.GetECRStatus()) && d.ECRMode() != kSessionClosed && !Confirm(R(kSessionOpen)))
        return;
    // The combo index is passed as the method, so DFU is 0 and XMODEM is 1, in the combo's order.
    d.setUpdateFirmwareMethod(cbUpdateMethod->currentIndex());
    d.setFileName(edtFileName->text());
    d.UpdateFirmware();
    // The timer starts once UpdateFirmware returns; from here on, the status edit is the page's
    // only report.
    Timer->start();
}

void TfmFirmwareUpdate::btnCancelFirmwareUpdateClick()
{
    OperationScope scope(this);
    Driver().CancelFirmwareUpdate();
}

void TfmFirmwareUpdate::TimerTimer()
{
    // An operation under way that lets the window's messages through (another page's run) keeps
    // the driver's answers to itself: the poll waits for the next tick.
    if (inputgate::Midway())
        return;
    TDriver& d = Driver();
    // Example: status 1 keeps the poll going and shows "1, " followed by the message; any other
    // value, including a negative one, is shown once and stops the timer.
    const int32_t status = d.UpdateFirmwareStatus();
    edtFWUpdateStatus->setText(QString::number(status) + QStringLiteral(", ") + d.UpdateFirmwareStatusMessage());
    if (status != kInProgress)
        Timer->stop();
}
