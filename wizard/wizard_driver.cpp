#include "wizard/wizard_driver.h"

#include "common/errors.h"
#include "common/storage_phase.h"
#include "driver/busy_retry.h"

#include <memory>

namespace wizard {

namespace {

std::unique_ptr<kelvane::Kelvane>& instance()
{
    static std::unique_ptr<kelvane::Kelvane> driver;
    return driver;
}

constexpr int kResultNoField = 93;

// The storage's answers to a command its state does not take and to a report without the data
// it must name.
constexpr int32_t kResultWrongStorageState = 2;
constexpr int32_t kResultInvalidValue = 114;

// The report's kind as the storage is told it: 0 registration, 1 replacement of the storage,
// 2 re-registration.
int32_t reportType(const TRegParams& p) { return p.FirstTime ? 0 : (p.NewFN ? 1 : 2); }

[[noreturn]] void refuseAsStorage(int32_t code, const QString& text)
{
    throw UserError(QStringLiteral("Ошибка %1, %2").arg(code).arg(text));
}

// The storage refuses a report without a registration number or without a tax system (bits 0-5).
void checkReportData(const TRegParams& p)
{
    if (p.RNM.trimmed().isEmpty())
        refuseAsStorage(kResultInvalidValue, QStringLiteral("Не задан регистрационный номер ККТ"));
    if ((p.TaxSystem & 0x3F) == 0)
        refuseAsStorage(kResultInvalidValue, QStringLiteral("Не задана система налогообложения"));
}

void retry(int32_t (kelvane::Kelvane::*method)())
{
    auto& d = WizardDriver();
    CheckResult(CallWhileBusy([&d, method] { return (d.*method)(); }));
}

void setCell(kelvane::Kelvane& d, int32_t table, int32_t row, int32_t field)
{
    const int32_t real = CorrectTableNumber(table);
    d.setTableNumber(real);
    d.setRowNumber(row);
    d.setFieldNumber(field);
}

int32_t variantToInt(const kelvane::DriverVariant& v)
{
    if (const auto* i = std::get_if<int32_t>(&v))
        return *i;
    if (const auto* b = std::get_if<bool>(&v))
        return *b ? 1 : 0;
    if (const auto* d = std::get_if<double>(&v))
        return int32_t(*d);
    if (const auto* s = std::get_if<QString>(&v)) {
        bool ok = false;
        const int32_t x = s->trimmed().toInt(&ok);
        if (ok)
            return x;
    }
    throw UserError(QStringLiteral("Неверное значение параметра модели: \"%1\"").arg(kelvane::variantText(v)));
}

} // namespace

void CreateDriver()
{
    auto& d = instance();
    if (d)
        return;
    auto created = std::make_unique<kelvane::Kelvane>();
    created->setOFDExchangeSuspended(true);
    d = std::move(created);
}

void FreeDriver() { instance().reset(); }

bool DriverCreated() { return instance() != nullptr; }

kelvane::Kelvane& WizardDriver()
{
    auto& d = instance();
    if (!d)
        throw UserError(QStringLiteral("Драйвер ФР не создан"));
    return *d;
}

void DisconnectDriver()
{
    if (auto& d = instance())
        d->Disconnect();
}

void CheckResult(int32_t code)
{
    if (code == 0)
        return;
    throw UserError(QStringLiteral("Ошибка %1, %2").arg(code).arg(WizardDriver().ResultCodeDescription()));
}

bool IsNewTableModel()
{
    auto& d = WizardDriver();
    CheckResult(d.GetDeviceMetrics());
    d.setModelParamNumber(28);
    if (d.ReadModelParamValue() != 0)
        return false; // the parameter is unknown: the old table layout
    return kelvane::variantIsTrue(d.ModelParamValue());
}

bool IsModel19()
{
    auto& d = WizardDriver();
    CheckResult(d.GetDeviceMetrics());
    return d.UModel() == 19;
}

int32_t CorrectTableNumber(int32_t table)
{
    int32_t param = 0;
    switch (table) {
    case 18: param = 72; break;
    case 19: param = 73; break;
    case 24: param = 75; break;
    default: return table;
    }
    return ReadModelParamInt(param);
}

int32_t ReadModelParamInt(int32_t number)
{
    auto& d = WizardDriver();
    d.setModelParamNumber(number);
    CheckResult(d.ReadModelParamValue());
    return variantToInt(d.ModelParamValue());
}

void WriteTableStr(int32_t table, int32_t row, int32_t field, const QString& value)
{
    auto& d = WizardDriver();
    setCell(d, table, row, field);
    d.setValueOfFieldString(value);
    CheckResult(d.WriteTable());
}

void WriteTableValue(int32_t table, int32_t row, int32_t field, int32_t value)
{
    auto& d = WizardDriver();
    setCell(d, table, row, field);
    CheckResult(d.GetFieldStruct());
    if (d.FieldType())
        d.setValueOfFieldString(QString::number(value));
    else
        d.setValueOfFieldInteger(value);
    CheckResult(d.WriteTable());
}

void WriteFieldInt(int32_t table, int32_t field, int32_t value)
{
    auto& d = WizardDriver();
    setCell(d, table, 1, field);
    d.setValueOfFieldInteger(value);
    CheckResult(d.WriteTable());
}

QString ReadTableStr(int32_t table, int32_t row, int32_t field)
{
    auto& d = WizardDriver();
    setCell(d, table, row, field);
    CheckResult(d.ReadTable());
    return d.ValueOfFieldString();
}

int32_t ReadTableInt(int32_t table, int32_t row, int32_t field)
{
    auto& d = WizardDriver();
    setCell(d, table, row, field);
    CheckResult(d.ReadTable());
    return d.ValueOfFieldInteger();
}

QString ReadTableStrOrEmpty(int32_t table, int32_t row, int32_t field)
{
    auto& d = WizardDriver();
    setCell(d, table, row, field);
    const int32_t code = d.ReadTable();
    if (code == kResultNoField)
        return {};
    CheckResult(code);
    return d.ValueOfFieldString();
}

int32_t ReadTableIntOrZero(int32_t table, int32_t row, int32_t field)
{
    auto& d = WizardDriver();
    setCell(d, table, row, field);
    const int32_t code = d.ReadTable();
    if (code == kResultNoField)
        return 0;
    CheckResult(code);
    return d.ValueOfFieldInteger();
}

int32_t GetFFDVersion() { return IsNewTableModel() ? ReadTableInt(10, 1, 4) : ReadTableInt(17, 1, 17); }

void SetFFDVersion(int32_t code)
{
    if (IsNewTableModel()) {
        WriteTableValue(10, 1, 29, code == 1 ? 0 : code);
        return;
    }
    WriteTableValue(17, 1, 17, code);
    if (code > 0)
        WriteTableValue(17, 1, 3, 2);
}

void SendTagString(int32_t tag, const QString& value)
{
    auto& d = WizardDriver();
    d.setTagNumber(tag);
    d.setTagValueStr(value);
    d.setTagType(7);
    RetrySendTag();
}

void SendTagByte(int32_t tag, uint8_t value)
{
    auto& d = WizardDriver();
    d.setTagNumber(tag);
    d.setTagValueInt(value);
    d.setTagType(0);
    RetrySendTag();
}

void RetryBeginRegistrationReport() { retry(&kelvane::Kelvane::FNBeginRegistrationReport); }
void RetryBuildRegistrationReport() { retry(&kelvane::Kelvane::FNBuildRegistrationReport); }
void RetryBuildReregistrationReport() { retry(&kelvane::Kelvane::FNBuildReregistrationReport); }
void RetrySendTag() { retry(&kelvane::Kelvane::FNSendTag); }

int32_t CallWhileBusy(const std::function<int32_t()>& call)
{
    return busyretry::CallWhileBusy(call, busyretry::PrinterBusy, busyretry::kShortPauses);
}

int32_t WaitForPrintingDone()
{
    auto& d = WizardDriver();
    return busyretry::CallWhilePrinting([&d] { return d.WaitForPrinting(); });
}

void WriteOperatorServers(const TRegParams& p)
{
    if (p.OFDEnabled) {
        WriteTableStr(19, 1, 1, p.OFDServer);
        WriteTableValue(19, 1, 2, p.OFDPort);
    }
    if (p.FFD == 4) {
        WriteTableStr(19, 1, 5, p.ServerKM);
        WriteTableValue(19, 1, 6, p.PortKM);
    }
}

void CheckStoragePhase(const TRegParams& p)
{
    auto& d = WizardDriver();
    CheckResult(d.FNGetStatus());
    if (d.FNLifeState() != fnphase::phaseForReport(reportType(p)))
        refuseAsStorage(kResultWrongStorageState, QStringLiteral("Данная команда требует другого состояния ФН"));
}

namespace {

// Cancels the document a registration began. A printer still at an earlier print refuses the
// cancel (80): it is waited out as for the report's own commands. Returns what to tell the user
// when the document stays open, else nothing: the wizard has no cancel of its own, and a repeated
// step would be refused on the open document, so the text names the test program's button.
QString CancelBegunDocument()
{
    auto& d = WizardDriver();
    const int32_t code = busyretry::CancelWhilePrinting([&d] { return d.FNCancelDocument(); });
    if (code == 0)
        return {};
    QString text =
        QStringLiteral("Документ в ФН остался открытым: ошибка %1, %2. ").arg(code).arg(d.ResultCodeDescription());
    if (busyretry::PrinterBusy(code))
        text += QStringLiteral("Когда принтер освободится, отмените его");
    else
        text += QStringLiteral("Отмените его");
    return text + QStringLiteral(" кнопкой «Отменить документ в ФН» на странице «Состояние ФН» программы «Тест "
                                 "драйвера кассовой техники», затем повторите шаг");
}

} // namespace

void RegisterKKT(const TRegParams& p)
{
    auto& d = WizardDriver();
    // 1-8: settings written before the document; a failure here leaves nothing open. What the
    // storage would refuse is found out before the first write, so that a refused registration
    // leaves the register's tables as they were.
    d.setTimeout(10000);
    const bool isNew = IsNewTableModel();
    CheckStoragePhase(p);
    checkReportData(p);
    // The register prints the report at the end: a printer still at an earlier print is waited
    // out before the first write, and when it does not finish the registration ends here, with
    // nothing written and nothing begun.
    if (const int32_t code = WaitForPrintingDone(); busyretry::PrinterBusy(code))
        CheckResult(code);
    if (isNew)
        WriteTableValue(10, 1, 32, 1);
    SetFFDVersion(p.FFD);
    WriteTableStr(18, 1, 7, p.User);
    WriteTableStr(18, 1, 8, p.Cashier);
    WriteTableStr(18, 1, 9, p.Address);
    WriteTableStr(18, 1, 10, p.OFDName);
    WriteTableStr(18, 1, 11, p.OFDUrl);
    WriteTableStr(18, 1, 12, p.OFDINN);
    WriteTableStr(18, 1, 13, p.TaxOfficeURL);
    WriteTableStr(18, 1, 14, p.PayPlace);
    WriteTableStr(18, 1, 15, p.SenderEmail);
    const bool automat = p.WorkModeBit(2);
    if (isNew) {
        WriteTableValue(13, 1, 21, p.WorkModeEx);
        if (automat)
            WriteTableStr(16, 1, 1, p.AutomatNumber);
    } else {
        if (p.FFD == 2)
            WriteTableValue(18, 1, 16, p.Agent);
        WriteTableValue(18, 1, 21, p.WorkModeEx);
        if (automat)
            WriteTableStr(24, 1, 1, p.AutomatNumber);
    }
    WriteOperatorServers(p);
    d.setReportTypeInt(reportType(p));

    // 9: the document is open from here on; any failure cancels it.
    try {
        RetryBeginRegistrationReport();
        if (!p.CashierINN.isEmpty())
            SendTagString(1203, p.CashierINN);
        if (p.FFD == 2 && p.Agent != 0 && isNew)
            SendTagByte(1057, p.Agent);
        if (!p.FirstTime && p.FFD >= 3)
            WriteFieldInt(isNew ? 13 : 18, 22, int32_t(p.ReasonCodesEx));
        d.setINN(p.INN);
        d.setKKTRegistrationNumber(p.RNM);
        d.setTaxType(p.TaxSystem);
        d.setWorkMode(p.WorkMode);
        d.setRegistrationReasonCode(p.NewFN ? 1 : p.ReasonCode);
        // The register prints the report: a printer still at an earlier print is waited out, and
        // when it does not finish the registration ends here, the document begun cancelled. Other
        // answers of the wait are left to the report's own command.
        if (const int32_t code = WaitForPrintingDone(); busyretry::PrinterBusy(code))
            CheckResult(code);
        if (fnphase::buildsReregistrationReport(reportType(p), isNew))
            RetryBuildReregistrationReport();
        else
            RetryBuildRegistrationReport();
    } catch (const UserError& e) {
        if (const QString open = CancelBegunDocument(); !open.isEmpty())
            throw UserError(e.message() + QStringLiteral("\n") + open);
        throw;
    } catch (...) {
        CancelBegunDocument();
        throw;
    }
}

} // namespace wizard
