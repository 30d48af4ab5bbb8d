/*
 * Builds the extended service page from two button columns and a grid, and turns each click into
 * one driver call. Field writes go through SetServiceValue to table 10, the two print-form presets
 * through WriteTableValues, and prepared commands through SendCommand; the two reads fill their
 * read-only edits. Every handler opens an OperationScope for the length of its call, either itself
 * or through the helper it calls. Buttons come in pairs on the same field or command, so the last
 * one pressed decides the setting. No handler reads the register's current state before it writes.
 */
#include "tester/pages/service/fmu_extended_service.h"

#include "driver/untdriver.h"
#include "tester/page_form.h"
#include "tester/pages/service/extended_service.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

using namespace fmuExtendedService;

TfmExtendedService::TfmExtendedService(QWidget* parent) : TPage(parent)
{
    using T = TfmExtendedService;
    // Widgets are created in the order the lambdas call f, which is also their layout order: two
    // button columns side by side, then the grid of the logging combo, the two reads and their
    // edits, and a stretch that takes the rest of the page.
    PageForm f(this, "fmExtendedService", "Расширенное", Texts::Resource);
    f.row([&] {
        f.buttonColumn([&] {
            btnSetNarrowTape = f.button("btnSetNarrowTape", "Включить узкую ленту", {}, &T::btnSetNarrowTapeClick);
            btnSetWideTape = f.button("btnSetWideTape", "Включить широкую ленту", {}, &T::btnSetWideTapeClick);
            btnSetFNTimeout2sec =
                f.button("btnSetFNTimeout2sec", "Установить таймаут ФН 2 сек",
                         QStringLiteral("Для быстрой работы аппарата без ФН"), &T::btnSetFNTimeout2secClick);
            btnSetFNTimeout30sec =
                f.button("btnSetFNTimeout30sec", "Установить таймаут ФН 30 сек", {}, &T::btnSetFNTimeout30secClick);
            btnDecreaseReceiptSensorSensitive =
                f.button("btnDecreaseReceiptSensorSensitive", "Понизить чувств. датчика чековой ленты", {},
                         &T::btnDecreaseReceiptSensorSensitiveClick);
            btnResetReceiptSensorSensitive =
                f.button("btnResetReceiptSensorSensitive", "Вернуть значение чувств. датчика чеков. ленты", {},
                         &T::btnResetReceiptSensorSensitiveClick);
            btnEnableWorkaroundBugFN = f.button("btnEnableWorkaroundBugFN", "Включить обход бага ФН 996044050x", {},
                                                &T::btnEnableWorkaroundBugFNClick);
            btnDisableWorkaroundBugFN =
                f.button("btnDisableWorkaroundBugFN", "Выключить обход бага ФН", {}, &T::DisableWorkaroundBugFNClick);
        });
        f.buttonColumn([&] {
            bntEnableClassicPrint = f.button("bntEnableClassicPrint", "Включить классическую форму печати", {},
                                             &T::bntEnableClassicPrintClick);
            bntEnableCompactPrint = f.button("bntEnableCompactPrint", "Включить компактную форму печати", {},
                                             &T::bntEnableCompactPrintClick);
            btnSetDFU = f.button("btnSetDFU", "Перейти в режим DFU", {}, &T::btnSetDFUClick);
            btnFormatSD = f.button("btnFormatSD", "Отформатировать карту SD", {}, &T::btnFormatSDClick);
            btnEnable100Mbit =
                f.button("btnEnable100Mbit", "Включить 100 Мбит", QStringLiteral("Требуется прошивка 04.10.22 и новее"),
                         &T::btnEnable100MbitClick);
            btnDisable100Mbit = f.button("btnDisable100Mbit", "Выключить 100 Мбит", {}, &T::btnDisable100MbitClick);
            btnSetLastFDDate = f.button("btnSetLastFDDate", "Установить дату последнего ФД",
                                        QStringLiteral("Требуется прошивка 23.04.21 и новее"), &T::SetLastFDDateClick);
        });
        f.stretch();
    });
    // With 2 per row, each control sits beside the one added after it: the combo beside its write
    // button, and each read button beside its edit.
    f.grid(2, [&] {
        // The combo's index is the value that btnSetLoggingClick writes, so the items must stay in
        // the order 0 to 3 that their texts begin with; index 0 is selected at start.
        cbLogSettings =
            f.combo("cbLogSettings", {}, {"0 - Выключено ", "1 - COM порт ", "2 - По сети ", "3 - На SD"}, 0);
        btnSetLogging = f.button("btnSetLogging", "Записать настроойку логирования", {}, &T::btnSetLoggingClick);
        btnGetFwVersion =
            f.button("btnGetFwVersion", "Запрос версии прошивки платы",
                     QStringLiteral("Только для аппаратов с Устройством Модернизации"), &T::btnGetFwVersionClick);
        edtFwVersion = f.edit("edtFwVersion", {}, {}, {.readOnly = true});
        btnFNOSUSupport = f.button("btnFNOSUSupport", "Поддержка ФН-ом ОСУ:", {}, &T::btnFNOSUSupportClick);
        edtOSUSupport = f.edit("edtOSUSupport", {}, {}, {.readOnly = true});
    });
    f.stretch();
}

// Writes the value to the given field of table 10 through SetServiceTableValue. For example, the
// 2-second timeout button calls it with field 10 and value 2.
void TfmExtendedService::SetServiceValue(int32_t field, int32_t value)
{
    OperationScope scope(this);
    SetServiceTableValue(Driver(), 10, field, value);
}

// Hands the bytes of a prepared command to SendServiceCommand; the bytes come from builders such
// as DFUCommand().
void TfmExtendedService::SendCommand(const QByteArray& command)
{
    OperationScope scope(this);
    SendServiceCommand(Driver(), command);
}

// Each pair below writes one field with two values: field 7 takes 1 or 0, field 10 takes 2 or 30
// (the seconds in the button texts), field 11 takes 50 or 130, and field 14 takes 1 or 0.
void TfmExtendedService::btnSetNarrowTapeClick() { SetServiceValue(7, 1); }
void TfmExtendedService::btnSetWideTapeClick() { SetServiceValue(7, 0); }
void TfmExtendedService::btnSetFNTimeout2secClick() { SetServiceValue(10, 2); }
void TfmExtendedService::btnSetFNTimeout30secClick() { SetServiceValue(10, 30); }
void TfmExtendedService::btnDecreaseReceiptSensorSensitiveClick() { SetServiceValue(11, 50); }
void TfmExtendedService::btnResetReceiptSensorSensitiveClick() { SetServiceValue(11, 130); }
void TfmExtendedService::btnEnableWorkaroundBugFNClick() { SetServiceValue(14, 1); }
void TfmExtendedService::DisableWorkaroundBugFNClick() { SetServiceValue(14, 0); }
// The combo's current index goes to field 15 as it is, so the selected item's leading digit is the
// value sent; for example "2 - По сети " writes 2.
void TfmExtendedService::btnSetLoggingClick() { SetServiceValue(15, cbLogSettings->currentIndex()); }

// Writes the whole preset that ClassicPrintForm() returns in one WriteTableValues call; the
// compact handler below differs only in its preset.
void TfmExtendedService::bntEnableClassicPrintClick()
{
    OperationScope scope(this);
    WriteTableValues(Driver(), ClassicPrintForm());
}

void TfmExtendedService::bntEnableCompactPrintClick()
{
    OperationScope scope(this);
    WriteTableValues(Driver(), CompactPrintForm());
}

// Ethernet100MbitCommand takes true for the enabling button and false for the disabling one; the
// other command builders take no argument.
void TfmExtendedService::btnSetDFUClick() { SendCommand(DFUCommand()); }
void TfmExtendedService::btnFormatSDClick() { SendCommand(FormatSDCommand()); }
void TfmExtendedService::btnEnable100MbitClick() { SendCommand(Ethernet100MbitCommand(true)); }
void TfmExtendedService::btnDisable100MbitClick() { SendCommand(Ethernet100MbitCommand(false)); }
void TfmExtendedService::SetLastFDDateClick() { SendCommand(SetLastFDDateCommand()); }

void TfmExtendedService::btnGetFwVersionClick()
{
    OperationScope scope(this);
    // The edit is emptied before the read, so if the read does not return, the edit shows no
    // earlier version.
    edtFwVersion->clear();
    edtFwVersion->setText(ReadFirmwareVersion(Driver()));
}

void TfmExtendedService::btnFNOSUSupportClick()
{
    OperationScope scope(this);
    // Emptied first for the same reason, so a read that does not return leaves no earlier answer
    // in the edit.
    edtOSUSupport->clear();
    edtOSUSupport->setText(ReadOSUSupport(Driver()));
}
