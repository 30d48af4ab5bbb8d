/*
 * Page over the fmuCommand helpers. Send runs one exchange under OperationScope and shows its
 * reply text. Ping hands the URL to the driver and fills its two fields after Check. The
 * unsupported-command scan runs through run_, clearing memOut and adding each reported line to it.
 */
#include "tester/pages/service/fmu_command.h"

#include "driver/untdriver.h"
#include "tester/page_form.h"
#include "tester/page_helpers.h"
#include "tester/pages/service/raw_command.h"

#include <QLineEdit>
#include <QPlainTextEdit>

TfmCommand::TfmCommand(QWidget* parent) : TPage(parent), run_(this)
{
    using T = TfmCommand;
    PageForm f(this, "fmCommand", "Команда", Texts::Resource);
    f.form([&] {
        // Starts filled with fmuCommand::kDefaultCommand, so Send works without typing.
        edtTxData = f.edit("edtTxData", "Команда, HEX:", QLatin1String(fmuCommand::kDefaultCommand));
        edtRxData = f.edit("edtRxData", "Ответ, HEX:");
    });
    f.buttonRow([&] { btnSend = f.button("btnSend", "Передать", {}, &T::btnSendClick); });
    f.form([&] {
        edtURL = f.edit("edtURL", "URL:");
        edtPingResult = f.edit("edtPingResult", "Результат пинга:", {}, {.readOnly = true});
        edtPingTime = f.edit("edtPingTime", "Время пинга, мс:", {}, {.readOnly = true});
    });
    f.buttonRow([&] { btnPing = f.button("btnPing", "Пинг", {}, &T::btnPingClick); });
    // The list of the commands below every button, taking the rest of the page.
    f.buttonRow([&] {
        btnSupportedCommands =
            f.button("btnSupportedCommands", "Список неподдерживаемых команд", {}, &T::btnSupportedCommandsClick);
    });
    memOut = f.listing("memOut", ScrollBars::Both);
    // The scan has no stop button: only closing the window ends it early.
    run_.setStyle({memOut, nullptr});
}

void TfmCommand::btnSendClick()
{
    OperationScope scope(this);
    edtRxData->setText(fmuCommand::Send(Driver(), edtTxData->text()).reply);
}

void TfmCommand::btnSupportedCommandsClick()
{
    run_.run([this] {
        memoClear(memOut);
        fmuCommand::ScanUnsupported(
            Driver(), [this](const QString& line) { memoAdd(memOut, line); },
            [this] {
                // Each progress call gives run_ a step, and the scan is told to go on.
                run_.step();
                return true;
            });
    });
}

void TfmCommand::btnPingClick()
{
    OperationScope scope(this);
    TDriver& d = Driver();
    d.setURL(edtURL->text());
    Check(d.Ping());
    // Both fields are filled only after Check has returned.
    edtPingResult->setText(QString::number(d.PingResult()));
    // The time goes through fmuCommand::PingTimeText, not QString::number.
    edtPingTime->setText(fmuCommand::PingTimeText(d.PingTime()));
}
