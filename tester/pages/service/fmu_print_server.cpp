/*
 * Builds the "Сервер печати" page and routes its buttons to the driver: connecting to and
 * disconnecting from the server, locking and unlocking the port, and creating and freeing the
 * driver object. An input is copied into a driver property just before the call that uses it: the
 * computer name before ServerConnect, the COM number before LockPort. When the page is shown, the
 * driver's values are copied back, but only if the object already exists. Driver commands run
 * inside an OperationScope; creating and freeing do not, and freeing is refused while any run or
 * worker is busy.
 */
#include "tester/pages/service/fmu_print_server.h"

#include "common/errors.h"
#include "common/guard.h"
#include "driver/untdriver.h"
#include "tester/long_run.h"
#include "tester/page_form.h"
#include "tester/page_helpers.h"
#include "tester/pages/service/connection_inputs.h"
#include "tester/pages/service/driver_worker.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

using namespace connectionInputs;

TfmPrintServer::TfmPrintServer(QWidget* parent) : TPage(parent)
{
    using T = TfmPrintServer;
    PageForm f(this, "fmPrintServer", "Сервер печати", Texts::Resource);
    f.row([&] {
        f.column(
            [&] {
                f.form([&] {
                    // The hint names the driver property that the field feeds.
                    edtComputerName =
                        f.edit("edtComputerName", "Имя компьютера:", {}, {.hint = QStringLiteral("ComputerName")});
                    btnBrowse = f.button("btnBrowse", QStringLiteral("..."), {}, &T::btnBrowseClick);
                    // The list starts empty and Initialize fills it through FillComList. Index i
                    // stands for ComNumber i + 1.
                    cbCOMNumber = f.combo("cbCOMNumber", "COM порт:", QStringList{}, -1, QStringLiteral("ComNumber"));
                });
                f.stretch();
            },
            1);
        f.buttonColumn([&] {
            btnServerConnect = f.button("btnServerConnect", "Подключиться к серверу", QStringLiteral("ServerConnect"),
                                        &T::btnServerConnectClick);
            btnServerDisconnect = f.button("btnServerDisconnect", "Отключиться от сервера",
                                           QStringLiteral("ServerDisconnect"), &T::btnServerDisconnectClick);
            btnLockPort = f.button("btnLockPort", "Занять порт", QStringLiteral("LockPort"), &T::btnLockPortClick);
            btnUnlockPort =
                f.button("btnUnlockPort", "Освободить порт", QStringLiteral("UnlockPort"), &T::btnUnlockPortClick);
            btnAdminUnlockPort = f.button("btnAdminUnlockPort", "Освободить порт (администратор)",
                                          QStringLiteral("AdminUnlockPort"), &T::btnAdminUnlockPortClick);
            btnAdminUnlockPorts = f.button("btnAdminUnlockPorts", "Освободить порты (администратор)",
                                           QStringLiteral("AdminUnlockPorts"), &T::btnAdminUnlockPortsClick);
            btnCreateDriver = f.button("btnCreateDriver", "Создать драйвер", {}, &T::btnCreateDriverClick);
            btnFreeDriver = f.button("btnFreeDriver", "Удалить драйвер", {}, &T::btnFreeDriverClick);
        });
    });
}

void TfmPrintServer::Initialize() { FillComList(cbCOMNumber); }

void TfmPrintServer::showEvent(QShowEvent* event)
{
    TPage::showEvent(event);
    // The base handler runs first; the copy back is wrapped in runGuarded.
    runGuarded([this] {
        // Driver() creates the object, as btnCreateDriverClick relies on, so merely showing the
        // page must not call it when there is no object.
        if (!DriverExists())
            return;
        TDriver& d = Driver();
        // ComNumber 3 selects index 2.
        cbCOMNumber->setCurrentIndex(d.ComNumber() - 1);
        edtComputerName->setText(d.ComputerName());
    });
}

void TfmPrintServer::btnServerConnectClick()
{
    OperationScope scope(this);
    TDriver& d = Driver();
    // The name goes into the driver only here, not when it is edited or browsed.
    d.setComputerName(edtComputerName->text());
    d.ServerConnect();
}

void TfmPrintServer::btnServerDisconnectClick()
{
    OperationScope scope(this);
    Driver().ServerDisconnect();
}

void TfmPrintServer::btnLockPortClick()
{
    OperationScope scope(this);
    TDriver& d = Driver();
    // Index 2 becomes ComNumber 3.
    d.setComNumber(cbCOMNumber->currentIndex() + 1);
    d.LockPort();
}

void TfmPrintServer::btnUnlockPortClick()
{
    OperationScope scope(this);
    Driver().UnlockPort();
}

void TfmPrintServer::btnAdminUnlockPortClick()
{
    OperationScope scope(this);
    Driver().AdminUnlockPort();
}

void TfmPrintServer::btnAdminUnlockPortsClick()
{
    OperationScope scope(this);
    Driver().AdminUnlockPorts();
}

// Calling Driver() alone is enough to create a missing object.
void TfmPrintServer::btnCreateDriverClick() { Driver(); }

void TfmPrintServer::btnFreeDriverClick()
{
    // A run or a worker holds the object between its calls: freeing it then would pull it away
    // under them. The refusal names the run's page and how to end it.
    if (const QString busy = RunningOperationText(); !busy.isEmpty())
        throw UserError(busy);
    // Checked after the long run, so that case gets its own message.
    if (DriverWorker::anyRunning())
        throw UserError(R("Драйвер занят: дождитесь окончания операции"));
    FreeDriver();
}

// Fills the edit only; the driver learns the name at the next connect.
void TfmPrintServer::btnBrowseClick() { BrowseComputerInto(this, edtComputerName); }
