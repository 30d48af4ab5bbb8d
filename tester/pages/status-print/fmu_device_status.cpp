/*
 * Answers the status page's buttons by calling the driver and writing the answers into Memo
 * through listing_, together with the small code-to-text helpers those listings use. Most listing
 * handlers clear the memo, issue their query and return at once on a non-zero result, so a failed
 * query leaves the memo empty and its code is left to the result panel. After a successful query
 * the handler reads the properties the query filled. CapFNOnce gates the fiscal-memory lines, and
 * CapCashCore, CapSKNO and CapLastPrintResult gate further sections.
 */
#include "tester/pages/status-print/fmu_device_status.h"

#include "common/fn_errors.h"
#include "common/format_settings.h"
#include "common/guard.h"
#include "common/util.h"
#include "driver/untdriver.h"
#include "tester/page_form.h"

#include <QPlainTextEdit>

namespace fmuDeviceStatus {

QString PortNumToStr(int portNumber)
{
    switch (portNumber) {
    case 0: return QStringLiteral("RS-232");
    case 1: return QStringLiteral("USB vCOM");
    case 2: return QStringLiteral("TCP сокет (RNDIS, Ethernet, WI-FI, ppp)");
    case 3: return QStringLiteral("I2C (Основная плата)");
    default: return QStringLiteral("неизвестный тип");
    }
}

QString FMRecordTypeToStr(int recordType)
{
    return recordType == 0 ? QStringLiteral("Фиск./активиз. ЭКЛЗ") : QStringLiteral("Сменный итог");
}

// Bits 0 and 1 carry the update flags read by UpdateKeysStatusToStr, and the cast to unsigned
// makes the shift fill with zeros: status 13 gives 3 keys, and a negative status gives a large
// positive count, not a negative one.
uint32_t GetKeysCount(int32_t status) { return uint32_t(status) >> 2; }

QString UpdateKeysErrorCodeToStr(int32_t code, int32_t status)
{
    switch (code) {
    // The key count comes from the status argument, not from the code.
    case 0: return QStringLiteral("ОБНОВЛЕНО КЛЮЧЕЙ: %1, ОШИБОК НЕТ").arg(GetKeysCount(status));
    case 254: return QStringLiteral("Обновление не производилось, потому что не требуется");
    case 255: return QStringLiteral("Нет связи с сервером АС ОКП");
    default: return GetFNErrorDescription(code);
    }
}

QString UpdateKeysStatusToStr(int32_t status)
{
    // Bit 1 is tested first, so when both bits are set the urgent text wins: status 3 gives
    // "Требуется срочное обновление".
    if (TestBit(status, 1))
        return QStringLiteral("Требуется срочное обновление");
    if (TestBit(status, 0))
        return QStringLiteral("Требуется обновление");
    return {};
}

} // namespace fmuDeviceStatus

using namespace fmuDeviceStatus;

namespace {

// A model parameter's value: "[да]"/"[нет]" for a boolean, else its text, a floating-point value
// unrounded with the program's decimal separator.
QString modelParamText(const kelvane::DriverVariant& value)
{
    // Booleans are caught before variantText so that a flag shows as the yes/no text.
    if (const bool* flag = std::get_if<bool>(&value))
        return BoolToYesNo(*flag);
    QString text = kelvane::variantText(value);
    // Only a double gets the program's separator: 2.5 becomes "2,5" with a comma separator, while
    // an integer or a string holding a dot keeps it as it is.
    if (std::holds_alternative<double>(value))
        text.replace(QLatin1Char('.'), formatSettings().decimalSeparator);
    return text;
}

// The date and the time of a driver value as the listings show them.
QString dateText(kelvane::OleDateTime value) { return DateToStr(value.date()); }
// Only the time part of the value is used.
QString timeText(kelvane::OleDateTime value) { return TimeToStr(value.time()); }

} // namespace

TfmDeviceStatus::TfmDeviceStatus(QWidget* parent) : TPage(parent)
{
    using T = TfmDeviceStatus;
    PageForm f(this, "fmDeviceStatus", "Запросы");
    // The buttons above the listing, which takes the rest of the page.
    f.flow([&] {
        btnEcrStatus = f.button("btnEcrStatus", "Длинный запрос", "GetECRStatus", &T::btnEcrStatusClick);
        btnShortEcrStatus =
            f.button("btnShortEcrStatus", "Краткий запрос", "GetShortECRStatus", &T::btnShortEcrStatusClick);
        btnDeviceMetrics =
            f.button("btnDeviceMetrics", "Параметры устройства", "GetDeviceMetrics", &T::btnDeviceMetricsClick);
        btnResetPrinter = f.button("btnResetPrinter", "Сбросить состояние", "ResetECR", &T::btnResetPrinterClick);
        btnGetModelParams = f.button("btnGetModelParams", "Параметры модели", {}, &T::btnGetModelParamsClick);
        btnDriverVersion = f.button("btnDriverVersion", "Версия драйвера", {}, &T::btnDriverVersionClick);
        btnTables = f.button("btnTables", "Таблицы...", "ShowTablesDlg", &T::btnTablesClick);
        btnErrorList = f.button("btnErrorList", "Описания ошибок", {}, &T::btnErrorListClick);
        btnSerial = f.button("btnSerial", "Заводской номер", "ReadSerialNumber", &T::btnSerialClick);
    });
    // Memo is the widget the listing_ helpers write into, scrollable both ways for the fixed-width
    // lines.
    Memo = f.listing("Memo", listing_, ScrollBars::Both);
}

// Every listing opens this way: an empty line, a separator, the title, a separator.
void TfmDeviceStatus::AddOpening(const QString& title)
{
    listing_.AddText(QString());
    listing_.AddSeparator();
    listing_.AddText(title);
    listing_.AddSeparator();
}

void TfmDeviceStatus::btnEcrStatusClick()
{
    OperationScope scope(this);
    MemoUpdatesSuspended update(Memo);
    const MemoListing& L = listing_;
    TDriver& d = Driver();
    memoClear(Memo);
    // Returns before any text is written, so a failed status query leaves the memo cleared.
    if (d.GetECRStatus() != 0)
        return;
    // Created only after the query succeeded; its withoutFN() decides each fiscal-memory block
    // below.
    CapFNOnce capFN;
    AddOpening(R(" Запрос состояния:"));
    L.AddText(R(" Режим: "));
    L.AddText(QStringLiteral("  ") + QString::number(d.ECRMode()) + QStringLiteral(", ") + d.ECRModeDescription());
    L.AddSeparator();
    L.AddLine(R("Версия ПО"), d.ECRSoftVersion());
    L.AddLine(R("Сборка ПО"), d.ECRBuild());
    L.AddLine(R("Дата ПО"), dateText(d.ECRSoftDate()));
    if (capFN.withoutFN()) {
        L.AddSeparator();
        L.AddLine(R("Версия ПО ФП"), d.FMSoftVersion());
        L.AddLine(R("Сборка ПО ФП"), d.FMBuild());
        L.AddLine(R("Дата ПО ФП"), dateText(d.FMSoftDate()));
    }
    L.AddSeparator();
    L.AddLine(R("Подрежим"),
              QString::number(d.ECRAdvancedMode()) + QStringLiteral(", ") + d.ECRAdvancedModeDescription());
    L.AddLine(R("Статус режима"), d.ECRModeStatus());
    L.AddLine(R("Номер ККМ в зале"), d.LogicalNumber());
    L.AddLine(R("Номер документа"), d.OpenDocumentNumber());
    const int32_t port = d.PortNumber();
    // Both the number and its text are shown, e.g. port 1 gives "1, USB vCOM".
    L.AddLine(R("Интерфейс подключения"), QString::number(port) + QStringLiteral(", ") + PortNumToStr(port));
    if (capFN.withoutFN()) {
        L.AddLine(R("Количество фискализаций"), d.RegistrationNumber());
        L.AddLine(R("Осталось фискализаций"), d.FreeRegistration());
    }
    L.AddLine(R("Последняя закрытая смена"), d.SessionNumber());
    if (capFN.withoutFN())
        L.AddLine(R("Свободных записей в ФП"), d.FreeRecordInFM());
    L.AddLine(R("Дата"), dateText(d.Date()));
    L.AddLine(R("Время"), timeText(d.Time()));
    L.AddLine(R("Заводской номер"), GetSerialNumber(d.SerialNumber()));
    L.AddLine(R("ИНН"), GetINN(d.INN()));
    AddDeviceFlags(L, R("Флаги") + QStringLiteral(" кассовой техники"), capFN);
    if (capFN.withoutFN()) {
        const int32_t fmFlags = d.FMFlags();
        L.AddSeparator();
        // Two hex digits with an "h", then the same flags in decimal.
        L.AddLine(R("Флаги ФП"), hex(fmFlags, 2) + QStringLiteral("h, ") + QString::number(fmFlags));
        L.AddSeparator();
        L.AddBool(R("24 часа в ФП кончились"), d.IsFM24HoursOver());
        L.AddBool(R("Смена в ФП открыта"), d.IsFMSessionOpen());
        L.AddBool(R("Последняя запись в ФП повреждена"), d.IsLastFMRecordCorrupted());
        // The label asks whether the battery is charged, so the low-battery flag is inverted: a
        // false IsBatteryLow prints yes.
        L.AddBool(R("Батарея ФП заряжена более 80 %"), !d.IsBatteryLow());
        L.AddBool(R("Переполнение ФП"), d.FMOverflow());
        L.AddBool(R("ФП2 есть"), d.FM2IsPresent());
        L.AddBool(R("ФП1 есть"), d.FM1IsPresent());
    }
    // The cash-core lines need CapCashCore; the three record lines inside also need the device to
    // be without FN.
    if (d.CapCashCore()) {
        L.AddSeparator();
        L.AddBool(R("Режим АСПД"), d.IsASPDMode());
        L.AddBool(R("Блокировка ККТ по неверному паролю НИ"), d.IsBlockedByWrongTaxPassword());
        if (capFN.withoutFN()) {
            L.AddBool(R("Повреждены 3 или более записей"), d.IsCorruptedFMRecords());
            L.AddBool(R("Повреждена запись фискализации"), d.IsCorruptedFiscalizationInfo());
            L.AddLine(R("Тип последней записи ФП"), FMRecordTypeToStr(d.LastFMRecordType()));
        }
    }
    L.AddSeparator();
    // The SKNO block appears only when the device reports CapSKNO; the separator above it is
    // written in either case.
    if (d.CapSKNO())
        AddSKNOStatus(d.SKNOStatus());
    // Scrolls the memo back to its first line after the listing is built.
    memoToTop(Memo);
}

void TfmDeviceStatus::AddSKNOStatus(int32_t status)
{
    // The array index is the bit number: bit 0 "Занят" through bit 11 "СКНО исправно". The loop
    // below reads only these 12 bits, so higher bits of the status are never listed.
    static const char* const kBits[] = {
        "Занят",
        "СКЗИ",
        "Соединение с сервером",
        "Запрет обслуживания по окончанию сертификата СКЗИ",
        "Запрет обслуживания по не переданным суточным (сменным) отчетам (Z-отчетам)",
        "Запрет обслуживания по переполнению памяти СКНО",
        "Идентификация прошла успешно",
        "Смена открыта",
        "Не завершена процедура по переданному документу",
        "Наличие в памяти СКНО не переданных документов",
        "Превышен максимальный размер электронного кассового документа",
        "СКНО исправно",
    };
    const MemoListing& L = listing_;
    // The raw status comes first as four hex digits with an "h".
    L.AddText(R("Статус СКНО:") + QStringLiteral(" ") + hex(status, 4) + QStringLiteral("h"));
    for (int bit = 0; bit < 12; ++bit)
        L.AddText(R(kBits[bit]) + QStringLiteral(": ") + yesNoText(TestBit(status, bit)));
}

void TfmDeviceStatus::btnShortEcrStatusClick()
{
    OperationScope scope(this);
    MemoUpdatesSuspended update(Memo);
    const MemoListing& L = listing_;
    TDriver& d = Driver();
    memoClear(Memo);
    // The same rule as the long status: a failed query leaves the memo empty.
    if (d.GetShortECRStatus() != 0)
        return;
    CapFNOnce capFN;
    AddOpening(R(" Краткий запрос состояния:"));
    L.AddText(R(" Режим: "));
    L.AddText(QStringLiteral(" ") + QString::number(d.ECRMode()) + QStringLiteral(", ") + d.ECRModeDescription());
    L.AddSeparator();
    L.AddLine(R("Подрежим"),
              QString::number(d.ECRAdvancedMode()) + QStringLiteral(", ") + d.ECRAdvancedModeDescription());
    L.AddLine(R("Статус режима"), d.ECRModeStatus());
    L.AddLine(R("Количество операций в чеке"), d.QuantityOfOperations());
    // Voltages are shown with two decimals.
    L.AddLine(R("Напряжение батареи, В"), fixedText(d.BatteryVoltage(), 2));
    L.AddLine(R("Напряжение источника, В"), fixedText(d.PowerSourceVoltage(), 2));
    L.AddLine(R("Предыдущий режим ККТ"), d.PreviousECRMode());
    L.AddLine(R("Температура ТПГ"), d.PrinterHeadTemperature());
    // The key-update lines are listed only for model ID 254; the count line repeats GetKeysCount
    // of the same status.
    if (d.GetModelID() == 254) {
        const int32_t code = d.UpdateKeysResultCode();
        const int32_t status = d.UpdateKeysStatus();
        L.AddLine(R("Код ошибки при обновлении ключей"),
                  QString::number(code) + QStringLiteral(", ") + UpdateKeysErrorCodeToStr(code, status));
        L.AddLine(R("Статус обновления ключей"),
                  QString::number(status) + QStringLiteral(", ") + UpdateKeysStatusToStr(status));
        L.AddLine(R("Кол-во обновленных ключей"), qint64(GetKeysCount(status)));
    }
    // Listed only when the device reports the capability.
    if (d.CapLastPrintResult())
        L.AddLine(R("Результат последней печати"), d.LastPrintResult());
    AddDeviceFlags(L, R("Флаги") + QStringLiteral(" кассовой техники"), capFN);
    L.AddSeparator();
    memoToTop(Memo);
}

void TfmDeviceStatus::btnDeviceMetricsClick()
{
    OperationScope scope(this);
    const MemoListing& L = listing_;
    TDriver& d = Driver();
    memoClear(Memo);
    // Unlike the other listing handlers this one does not suspend memo updates; a failed query
    // still leaves the memo empty.
    if (d.GetDeviceMetrics() != 0)
        return;
    AddOpening(R(" Параметры принтера:"));
    L.AddText(R(" Кодовая страница    : ") + QString::number(d.UCodePage()) + QStringLiteral(", ") + d.UCodePageText());
    // The printer-parameter lines are shared with the full-status page.
    AddDeviceMetricsLines(L, d);
}

void TfmDeviceStatus::btnResetPrinterClick()
{
    OperationScope scope(this);
    // The result is not examined here; the result panel shows it.
    Driver().ResetECR();
}

void TfmDeviceStatus::btnGetModelParamsClick()
{
    OperationScope scope(this);
    MemoUpdatesSuspended update(Memo);
    const MemoListing& L = listing_;
    TDriver& d = Driver();
    memoClear(Memo);
    // The model parameters are read only after a successful device-metrics query.
    if (d.GetDeviceMetrics() != 0)
        return;
    AddOpening(R(" Параметры Модели:"));
    const int32_t count = d.ModelParamCount();
    // Parameters are read by index 0 to count-1, and the first failed read stops the loop, keeping
    // the lines already written.
    for (int32_t i = 0; i < count; ++i) {
        d.setModelParamIndex(i);
        if (d.ReadModelParam() != 0)
            break;
        // The parameter number is right-justified to four places, e.g. 55 gives "  55. " followed
        // by the description.
        const QString name = QString::number(d.ModelParamNumber()).rightJustified(4, QLatin1Char(' ')) +
                             QStringLiteral(". ") + d.ModelParamDescription();
        L.AddLineWidth(name, modelParamText(d.ModelParamValue()), 44);
    }
}

void TfmDeviceStatus::btnDriverVersionClick()
{
    OperationScope scope(this);
    MemoUpdatesSuspended update(Memo);
    const MemoListing& L = listing_;
    TDriver& d = Driver();
    memoClear(Memo);
    AddOpening(R(" Версия драйвера:"));
    // No query is made: the driver's own version properties are listed with a name column 14 wide.
    L.AddLineWidth(R("Версия"), QString::number(d.DriverMajorVersion()), 14);
    L.AddLineWidth(R("Подверсия"), QString::number(d.DriverMinorVersion()), 14);
    L.AddLineWidth(R("Релиз"), QString::number(d.DriverRelease()), 14);
    L.AddLineWidth(R("Сборка"), QString::number(d.DriverBuild()), 14);
    L.AddLineWidth(R("Полная версия"), d.DriverVersion(), 14);
}

void TfmDeviceStatus::btnTablesClick()
{
    OperationScope scope(this);
    TDriver& d = Driver();
    // The handle of the window the page sits in: the editor is modal to it.
    d.setParentWnd(int32_t(window()->winId()));
    // The editor's result is left to the result panel.
    d.ShowTablesDlg();
}

void TfmDeviceStatus::btnErrorListClick()
{
    OperationScope scope(this);
    MemoUpdatesSuspended update(Memo);
    const MemoListing& L = listing_;
    TDriver& d = Driver();
    memoClear(Memo);
    if (d.GetDeviceMetrics() != 0)
        return;
    AddOpening(QStringLiteral(" ") + R("Описания ошибок"));
    // Every code from 0 to 255 is shown as two hex digits and its text; the first failed
    // description read ends the list.
    for (int code = 0; code <= 255; ++code) {
        d.setErrorCode(code);
        if (d.ReadErrorDescription() != 0)
            break;
        L.AddText(QStringLiteral(" ") + hex(code, 2) + QStringLiteral(": ") + d.ErrorDescription());
    }
}

void TfmDeviceStatus::btnSerialClick()
{
    OperationScope scope(this);
    TDriver& d = Driver();
    memoClear(Memo);
    d.ReadSerialNumber();
    // Written whatever the result code: the result panel shows a failure.
    listing_.AddLine(R("Заводской номер"), GetSerialNumber(d.SerialNumber()));
}
