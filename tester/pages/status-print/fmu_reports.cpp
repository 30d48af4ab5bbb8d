#include "tester/pages/status-print/fmu_reports.h"

#include "common/fn_errors.h"
#include "common/format_settings.h"
#include "common/lang_utils.h"
#include "common/util.h"
#include "driver/untdriver.h"
#include "tester/guard.h"
#include "tester/pages/status-print/fmu_device_status.h"

#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace fmuReports {

uint32_t GetKeysCount(int32_t status) { return fmuDeviceStatus::GetKeysCount(status); }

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

namespace {

QString unsignedText(int32_t value) { return QString::number(uint32_t(value)); }

kelvane::OleDateTime sum(kelvane::OleDateTime date, kelvane::OleDateTime time)
{
    return kelvane::OleDateTime{date.days + time.days};
}

} // namespace

TfmReports::TfmReports(QWidget* parent) : TPage(parent)
{
    setObjectName(QStringLiteral("fmReports"));
    setWindowTitle(QStringLiteral("Отчеты"));

    auto* layout = new QHBoxLayout(this);
    memResult = makeMemo(this, QStringLiteral("memResult"));
    memResult->setReadOnly(true);
    memResult->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    memResult->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    QFont font(QStringLiteral("Courier New"));
    font.setStyleHint(QFont::Monospace);
    memResult->setFont(font);
    layout->addWidget(memResult, 1);

    auto* buttons = new QVBoxLayout;
    auto add = [this, buttons](const char* name, const QString& caption, const QString& hint) {
        QPushButton* b = makeButton(this, QString::fromLatin1(name), caption);
        b->setToolTip(hint);
        buttons->addWidget(b);
        return b;
    };
    btnPrintDepartmentReport = add("btnPrintDepartmentReport", QStringLiteral("Снять отчёт по отделам"),
                                   QStringLiteral("PrintDepartmentReport"));
    btnPrintReportWithCleaning =
        add("btnPrintReportWithCleaning", QStringLiteral("Закрыть смену"), QStringLiteral("PrintReportWithCleaning"));
    btnPrintTaxReport =
        add("btnPrintTaxReport", QStringLiteral("Снять отчет по налогам"), QStringLiteral("PrintTaxReport"));
    btnPrintOperationReg = add("btnPrintOperationReg", QStringLiteral("Печать операционных регистров"),
                               QStringLiteral("PrintOperationReg"));
    btnPrintReportWithoutCleaning = add("btnPrintReportWithoutCleaning", QStringLiteral("Снять отчёт без гашения"),
                                        QStringLiteral("PrintReportWithoutCleaning"));
    btnOpenSession = add("btnOpenSession", QStringLiteral("Открыть смену"), QStringLiteral("OpenSession"));
    btnPrintZReportInBuffer = add("btnPrintZReportInBuffer", QStringLiteral("Снять отчёт с гашением в буфер"),
                                  QStringLiteral("PrintZReportInBuffer"));
    btnPrintZReportFromBuffer =
        add("btnPrintZReportFromBuffer", QStringLiteral("Распечатать отчёт с гашением из буфера"),
            QStringLiteral("PrintZReportFromBuffer"));
    btnPrintCashierReport =
        add("btnPrintCashierReport", QStringLiteral("Снять отчёт по кассирам"), QStringLiteral("PrintCashierReport"));
    btnPrintHourlyReport =
        add("btnPrintHourlyReport", QStringLiteral("Снять отчёт почасовой"), QStringLiteral("PrintHourlyReport"));
    btnPrintWareReport =
        add("btnPrintWareReport", QStringLiteral("Снять отчёт по товарам"), QStringLiteral("PrintWareReport"));
    btnBuildCalculationStateReport =
        add("btnBuildCalculationStateReport", QStringLiteral("Отчет о состоянии расчетов"),
            QStringLiteral("BuildCalculationStateReport"));
    buttons->addStretch(1);
    layout->addLayout(buttons);

    listing_ = std::make_unique<MemoListing>(memResult, 24, 24, 40);

    connectClick(btnPrintDepartmentReport, this, &TfmReports::btnPrintDepartmentReportClick);
    connectClick(btnPrintReportWithCleaning, this, &TfmReports::btnPrintReportWithCleaningClick);
    connectClick(btnPrintTaxReport, this, &TfmReports::btnPrintTaxReportClick);
    connectClick(btnPrintOperationReg, this, &TfmReports::btnPrintOperationRegClick);
    connectClick(btnPrintReportWithoutCleaning, this, &TfmReports::btnPrintReportWithoutCleaningClick);
    connectClick(btnOpenSession, this, &TfmReports::btnOpenSessionClick);
    connectClick(btnPrintZReportInBuffer, this, &TfmReports::btnPrintZReportInBufferClick);
    connectClick(btnPrintZReportFromBuffer, this, &TfmReports::btnPrintZReportFromBufferClick);
    connectClick(btnPrintCashierReport, this, &TfmReports::btnPrintCashierReportClick);
    connectClick(btnPrintHourlyReport, this, &TfmReports::btnPrintHourlyReportClick);
    connectClick(btnPrintWareReport, this, &TfmReports::btnPrintWareReportClick);
    connectClick(btnBuildCalculationStateReport, this, &TfmReports::btnBuildCalculationStateReportClick);
}

TfmReports::~TfmReports() = default;

void TfmReports::RunOneCall(int32_t (TDriver::*method)())
{
    OperationScope scope(this);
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
    Check(d.OpenSession());
    if (d.GetModelID() != kKeyUpdateModel)
        return;
    Check(d.GetShortECRStatus());
    listing_->AddText(GetRes("Состояние обновления ключей:"));
    // The memo takes the CR LF of the text as one line break.
    listing_->AddText(GetUpdateKeysResult(d.UpdateKeysResultCode(), d.UpdateKeysStatus())
                          .replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
}

void TfmReports::btnBuildCalculationStateReportClick()
{
    OperationScope scope(this);
    const MemoListing& L = *listing_;
    TDriver& d = Driver();
    memoClear(memResult);
    Check(d.FNBuildCalculationStateReport());
    L.AddLine(GetRes("Номер ФД"), unsignedText(d.DocumentNumber()));
    L.AddLine(GetRes("Фискальный признак"), unsignedText(d.FiscalSign()));
    L.AddLine(GetRes("Кол-во неподтвержденных документов"), unsignedText(d.DocumentCount()));
    L.AddLine(GetRes("Дата первого неподтвержденного документа"),
              DateTimeToStr(sum(d.Date(), d.Time()).toQDateTime()));
}
