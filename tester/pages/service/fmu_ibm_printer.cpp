/*
 * Asks the register for its short or long IBM status and lists the decoded lines that the
 * printer_status helpers build from the driver's answer. Each request clears the memo first, and a
 * non-zero result leaves it empty.
 */
#include "tester/pages/service/fmu_ibm_printer.h"

#include "driver/untdriver.h"
#include "tester/page_form.h"
#include "tester/page_helpers.h"
#include "tester/pages/service/printer_status.h"

#include <QPlainTextEdit>

TfmIBMPrinter::TfmIBMPrinter(QWidget* parent) : TPage(parent)
{
    using T = TfmIBMPrinter;
    PageForm f(this, "fmIBMPrinter", "Принтер IBM", Texts::Resource);
    f.row([&] {
        Memo = f.listing("Memo", ScrollBars::Both);
        f.buttonColumn([&] {
            btnGetShortIBMStatus = f.button("btnGetShortIBMStatus", "Краткий запрос",
                                            QStringLiteral("GetShortIBMStatus"), &T::btnGetShortIBMStatusClick);
            btnGetIBMStatus =
                f.button("btnGetIBMStatus", "Длинный запрос", QStringLiteral("GetIBMStatus"), &T::btnGetIBMStatusClick);
            btnClear = f.button("btnClear", "Очистить", {}, &T::btnClearClick);
        });
    });
}

void TfmIBMPrinter::ShowLines(const QStringList& lines)
{
    // Updates are turned off around the loop, so the lines are painted once rather than after each
    // memoAdd.
    Memo->setUpdatesEnabled(false);
    for (const QString& line : lines)
        memoAdd(Memo, line);
    Memo->setUpdatesEnabled(true);
}

void TfmIBMPrinter::btnGetShortIBMStatusClick()
{
    OperationScope scope(this);
    memoClear(Memo);
    TDriver& d = Driver();
    if (d.GetShortIBMStatus() == 0)
        ShowLines(fmuIBMPrinter::ShortStatusLines(d));
}

void TfmIBMPrinter::btnGetIBMStatusClick()
{
    OperationScope scope(this);
    memoClear(Memo);
    TDriver& d = Driver();
    if (d.GetIBMStatus() == 0)
        ShowLines(fmuIBMPrinter::LongStatusLines(d));
}

// Runs without an operation scope, since it touches only the memo.
void TfmIBMPrinter::btnClearClick() { memoClear(Memo); }
