/*
 * Gives each presenter command a button. Three of them set ReceiptOutputType to 0, 1 or 2 before
 * OutputReceipt; two open and close the shutter; one reads the register's status and lists the
 * lines that fmuPresenter::StatusLines builds from the driver. Each runs inside an OperationScope.
 * The answers of the commands are not examined here, and only the status button writes to the
 * listing.
 */
#include "tester/pages/service/fmu_presenter.h"

#include "driver/untdriver.h"
#include "tester/page_form.h"
#include "tester/page_helpers.h"
#include "tester/pages/service/printer_status.h"

#include <QPlainTextEdit>

TfmPresenter::TfmPresenter(QWidget* parent) : TPage(parent)
{
    using T = TfmPresenter;
    PageForm f(this, "fmPresenter", "Презентер", Texts::Resource);
    // The buttons above the listing, which takes the rest of the page.
    f.flow([&] {
        btnOutputReceipt0 =
            f.button("btnOutputReceipt0", "Выдать чек", QStringLiteral("OutputReceipt0"), &T::btnOutputReceipt0Click);
        btnOutputReceipt1 = f.button("btnOutputReceipt1", "Фиксировать чек", QStringLiteral("OutputReceipt1"),
                                     &T::btnOutputReceipt1Click);
        btnOutputReceipt2 = f.button("btnOutputReceipt2", "Выдать чек с фиксацией", QStringLiteral("OutputReceipt2"),
                                     &T::btnOutputReceipt2Click);
        btnOpenScreen =
            f.button("btnOpenScreen", "Открыть заслонку", QStringLiteral("OpenScreen"), &T::btnOpenScreenClick);
        btnCloseScreen =
            f.button("btnCloseScreen", "Закрыть заслонку", QStringLiteral("CloseScreen"), &T::btnCloseScreenClick);
        btnGetECRStatus =
            f.button("btnGetECRStatus", "Получить состояние", QStringLiteral("GetECRStatus"), &T::btnGetECRStatusClick);
    });
    Memo = f.listing("Memo", ScrollBars::Vertical);
}

// OutputReceipt takes no argument, so the type is set on the driver just before it.
void TfmPresenter::OutputReceipt(int type)
{
    OperationScope scope(this);
    TDriver& d = Driver();
    d.setReceiptOutputType(type);
    d.OutputReceipt();
}

// By the captions: 0 outputs, 1 fixes, and 2 outputs with fixing.
void TfmPresenter::btnOutputReceipt0Click() { OutputReceipt(0); }
void TfmPresenter::btnOutputReceipt1Click() { OutputReceipt(1); }
void TfmPresenter::btnOutputReceipt2Click() { OutputReceipt(2); }

void TfmPresenter::btnOpenScreenClick()
{
    OperationScope scope(this);
    Driver().OpenScreen();
}

void TfmPresenter::btnCloseScreenClick()
{
    OperationScope scope(this);
    Driver().CloseScreen();
}

void TfmPresenter::btnGetECRStatusClick()
{
    OperationScope scope(this);
    // The listing is cleared first, so a failed status request leaves it empty.
    memoClear(Memo);
    TDriver& d = Driver();
    // A nonzero result stops before any line is built from the driver's properties.
    if (d.GetECRStatus() != 0)
        return;
    for (const QString& line : fmuPresenter::StatusLines(d))
        memoAdd(Memo, line);
}
