/*
 * Builds the "Отчеты" page: a wrapping row of report buttons above a listing memo. Most buttons
 * clear the memo and make one driver call through RunOneCall. Opening a session and the
 * calculation-state report also write their results into the listing through listing_. The
 * fmuReports helpers turn the register's key-update result code and status bits into the text
 * shown after a session opens.
 */
#include "tester/pages/status-print/fmu_reports.h"

#include "common/fn_errors.h"
#include "common/guard.h"
#include "common/lang_utils.h"
#include "common/util.h"
#include "driver/untdriver.h"
#include "tester/page_form.h"
#include "tester/pages/status-print/fmu_device_status.h"

#include <QPlainTextEdit>

namespace fmuReports {

uint32_t GetKeysCount(int32_t status) { return fmuDeviceStatus::GetKeysCount(status); }

// The code picks the main text: 0 reports the key count taken from status, 254 and 255 give fixed
// texts, and anything else gets the FN error description. Status bit 0 or bit 1 then adds a line,
// and bit 1 takes precedence. Example: code 255 with bit 1 set gives "НЕТ СВЯЗИ", CR LF, then the
// sentence asking to contact support.
QString GetUpdateKeysResult(int32_t code, int32_t status)
{
    QString text;
    switch (code) {
    case 0:
        text = FormatRes(GetRes("ОБНОВЛЕНО КЛЮЧЕЙ: %d, ОШИБОК НЕТ"), {QString::number(GetKeysCount(status))});
        break;
    case 254: text = GetRes("Обновление не требуется"); break;
    case 255: text = GetRes("НЕТ СВЯЗИ"); break;
    default: text = GetFNErrorDescription(code); break;
    }
    if (fmuDeviceStatus::TestBit(status, 0) || fmuDeviceStatus::TestBit(status, 1)) {
        text += QStringLiteral("\r\n");
        text += fmuDeviceStatus::TestBit(status, 1)
                    ? GetRes("Обновление ключей проверки не выполнено. Обратитесь в службу технической поддержки")
                    : GetRes("Обновление ключей проверки не выполнено.");
    }
    return text;
}

} // namespace fmuReports

using namespace fmuReports;

TfmReports::TfmReports(QWidget* parent) : TPage(parent)
{
    using T = TfmReports;
    PageForm f(this, "fmReports", "Отчеты");
    // The buttons above the listing, which takes the rest of the page.
    f.flow([&] {
        btnPrintDepartmentReport = f.button("btnPrintDepartmentReport", "Снять отчёт по отделам",
                                            "PrintDepartmentReport", &T::btnPrintDepartmentReportClick);
        btnPrintReportWithCleaning = f.button("btnPrintReportWithCleaning", "Закрыть смену", "PrintReportWithCleaning",
                                              &T::btnPrintReportWithCleaningClick);
        btnPrintTaxReport =
            f.button("btnPrintTaxReport", "Снять отчет по налогам", "PrintTaxReport", &T::btnPrintTaxReportClick);
        btnPrintOperationReg = f.button("btnPrintOperationReg", "Печать операционных регистров", "PrintOperationReg",
                                        &T::btnPrintOperationRegClick);
        btnPrintReportWithoutCleaning = f.button("btnPrintReportWithoutCleaning", "Снять отчёт без гашения",
                                                 "PrintReportWithoutCleaning", &T::btnPrintReportWithoutCleaningClick);
        btnOpenSession = f.button("btnOpenSession", "Открыть смену", "OpenSession", &T::btnOpenSessionClick);
        btnPrintZReportInBuffer = f.button("btnPrintZReportInBuffer", "Снять отчёт с гашением в буфер",
                                           "PrintZReportInBuffer", &T::btnPrintZReportInBufferClick);
        btnPrintZReportFromBuffer = f.button("btnPrintZReportFromBuffer", "Распечатать отчёт с гашением из буфера",
                                             "PrintZReportFromBuffer", &T::btnPrintZReportFromBufferClick);
        btnPrintCashierReport = f.button("btnPrintCashierReport", "Снять отчёт по кассирам", "PrintCashierReport",
                                         &T::btnPrintCashierReportClick);
        btnPrintHourlyReport = f.button("btnPrintHourlyReport", "Снять отчёт почасовой", "PrintHourlyReport",
                                        &T::btnPrintHourlyReportClick);
        btnPrintWareReport =
            f.button("btnPrintWareReport", "Снять отчёт по товарам", "PrintWareReport", &T::btnPrintWareReportClick);
        btnBuildCalculationStateReport =
            f.button("btnBuildCalculationStateReport", "Отчет о состоянии расчетов", "BuildCalculationStateReport",
                     &T::btnBuildCalculationStateReportClick);
    });
    // The memo is bound to listing_, so the AddText and AddLine calls below write into it.
    memResult = f.listing("memResult", listing_, ScrollBars::Both);
}

void TfmReports::RunOneCall(int32_t (TDriver::*method)())
{
    OperationScope scope(this);
    // The memo is cleared before the call, so nothing from a previous report stays on screen.
    memoClear(memResult);
    (Driver().*method)();
}

void TfmReports::btnPrintDepartmentReportClick() { RunOneCall(&TDriver::PrintDepartmentReport); }
void TfmReports::btnPrintReportWithCleaningClick() { RunOneCall(&TDriver::PrintReportWithCleaning); }
void TfmReports::btnPrintTaxReportClick() { RunOneCall(&TDriver::PrintTaxReport); }
void TfmReports::btnPrintOperationRegClick() { RunOneCall(&TDriver::PrintOperationReg); }
void TfmReports::btnPrintReportWithoutCleaningClick() { RunOneCall(&TDriver::PrintReportWithoutCleaning); }
void TfmReports::btnPrintZReportInBufferClick() { RunOneCall(&TDriver::PrintZReportInBuffer); }
void TfmReports::btnPrintZReportFromBufferClick() { RunOneCall(&TDriver::PrintZReportFromBuffer); }
void TfmReports::btnPrintCashierReportClick() { RunOneCall(&TDriver::PrintCashierReport); }
void TfmReports::btnPrintHourlyReportClick() { RunOneCall(&TDriver::PrintHourlyReport); }
void TfmReports::btnPrintWareReportClick() { RunOneCall(&TDriver::PrintWareReport); }

void TfmReports::btnOpenSessionClick()
{
    OperationScope scope(this);
    TDriver& d = Driver();
    memoClear(memResult);
    // The session is opened for every model; the key-update lines follow only for kKeyUpdateModel.
    Check(d.OpenSession());
    if (d.GetModelID() != kKeyUpdateModel)
        return;
    // The short status is read first, so the update code and status are taken after it.
    Check(d.GetShortECRStatus());
    listing_.AddText(GetRes("Состояние обновления ключей:"));
    // The memo takes the CR LF of the text as one line break.
    listing_.AddText(GetUpdateKeysResult(d.UpdateKeysResultCode(), d.UpdateKeysStatus())
                         .replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
}

void TfmReports::btnBuildCalculationStateReportClick()
{
    OperationScope scope(this);
    // A const alias so the four lines below stay short.
    const MemoListing& L = listing_;
    TDriver& d = Driver();
    memoClear(memResult);
    // After the report is built, four values are read back from the driver and listed one per
    // line.
    Check(d.FNBuildCalculationStateReport());
    L.AddLine(GetRes("Номер ФД"), unsignedText(d.DocumentNumber()));
    L.AddLine(GetRes("Фискальный признак"), unsignedText(d.FiscalSign()));
    L.AddLine(GetRes("Кол-во неподтвержденных документов"), unsignedText(d.DocumentCount()));
    // The date and time properties are combined into one value before formatting.
    L.AddLine(GetRes("Дата первого неподтвержденного документа"), dateTimeText(driverDateTime(d.Date(), d.Time())));
}
