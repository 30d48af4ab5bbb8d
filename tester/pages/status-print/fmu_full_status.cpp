/*
 * Builds the full-status page, which in one interruptible run writes into the memo the long and
 * short status, the printer parameters, every field of every table, the cash totalizers and the
 * operation registers, in that order. btnFullEcrStatusClick hands the sequence to run_, and Check2
 * calls run_.step() before Check, which lets window messages through; there "Прервать" can call
 * run_.stop(). Because another page's operation may run during those messages, each section reads
 * its driver answers first, holds the lines with listing_.Hold, and writes them with Show only
 * after its checks pass.
 */
#include "tester/pages/status-print/fmu_full_status.h"

#include "common/format_settings.h"
#include "common/input_gate.h"
#include "common/util.h"
#include "driver/untdriver.h"
#include "tester/page_form.h"

#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyle>

namespace fmuFullStatus {

QString FloatText(double value)
{
    // Up to 15 significant digits with no trailing zeros, then the program's separator: 12.5 gives
    // "12,5" with a comma and 3.0 gives "3".
    QString text = QString::number(value, 'g', 15);
    return text.replace(QLatin1Char('.'), formatSettings().decimalSeparator);
}

QString DateTimeText(kelvane::OleDateTime value)
{
    const QDateTime dt = value.toQDateTime();
    // A value dated on the OLE epoch shows only its time, e.g. a time-only driver value; any other
    // date shows both date and time.
    if (dt.date() == kelvane::OleDateTime::epoch())
        return TimeToStr(dt.time());
    return DateTimeToStr(dt);
}

} // namespace fmuFullStatus

using namespace fmuFullStatus;

namespace {

QString codeAndText(int32_t code, const QString& text) { return QString::number(code) + QStringLiteral(", ") + text; }

// A model parameter's value taken as a boolean: a boolean as it is, a number when not zero.
bool variantAsBool(const kelvane::DriverVariant& v)
{
    // A string or any other alternative counts as false.
    if (const auto* b = std::get_if<bool>(&v))
        return *b;
    if (const auto* i = std::get_if<int32_t>(&v))
        return *i != 0;
    if (const auto* d = std::get_if<double>(&v))
        return *d != 0.0;
    return false;
}

} // namespace

TfmFullStatus::TfmFullStatus(QWidget* parent) : TPage(parent), run_(this)
{
    using T = TfmFullStatus;
    PageForm f(this, "fmFullStatus", "Полное состояние");
    f.row([&] {
        btnFullEcrStatus = f.button("btnFullEcrStatus", "Получить", {}, &T::btnFullEcrStatusClick);
        btnInterrupt = f.button("btnInterrupt", "Прервать", {}, &T::btnInterruptClick);
        f.stretch();
        btnSaveToFile = f.button("btnSaveToFile", "Сохранить", {}, &T::btnSaveToFileClick);
        btnSaveToFile->setIcon(style()->standardIcon(QStyle::SP_DialogSaveButton));
    });
    Memo = f.listing("Memo", listing_, ScrollBars::Both);
    // The run's end line goes into the memo; "Прервать" comes back on with the other buttons.
    run_.setStyle({Memo, btnInterrupt, false});
}

void TfmFullStatus::btnInterruptClick() { run_.stop(); }

void TfmFullStatus::Check2(int32_t code)
{
    // The step comes before Check even for a zero code, so Check2(0) alone serves as a message and
    // stop point.
    run_.step();
    Check(code);
}

void TfmFullStatus::btnFullEcrStatusClick()
{
    run_.run([this] {
        // Reset at the start of each run, before any section asks withoutFN().
        capFN_.reset();
        memoClear(Memo);
        const MemoListing& L = listing_;
        L.AddText(QString());
        L.AddSeparator();
        L.AddText(R(" Полное состояние"));
        L.AddSeparator();
        // A failed Check in any section ends the run, so the later sections are not written.
        AddFullStatus();
        AddShortStatus();
        AddDeviceMetrics();
        AddTables();
        AddCashTotalizers();
        AddOperationRegisters();
        L.AddSeparator();
    });
}

void TfmFullStatus::AddFullStatus()
{
    TDriver& d = Driver();
    // A failed device-metrics query ends the run before the status is asked.
    Check2(d.GetDeviceMetrics());
    // The status's answer and the model parameter are read and listed before Check2 lets window
    // messages through: another page's operation run from them would leave its own answers. The
    // model parameter's request comes between the status and its listing: no messages there either.
    const inputgate::Unbroken unbroken;
    const int32_t status = d.GetECRStatus();
    int32_t code = 0;
    QStringList lines;
    if (status == 0) {
        run_.checkStop();
        // Model parameter 28, taken as a boolean, becomes cashCore and decides the extra
        // fiscal-memory flags and the ASPD lines.
        d.setModelParamNumber(28);
        code = d.ReadModelParamValue();
        if (code == 0)
            listing_.Hold(lines, [&](const MemoListing& L) { ListFullStatus(L, variantAsBool(d.ModelParamValue())); });
    }
    // The status is checked before the parameter's code; when the status failed, code stays 0 and
    // the status's own code is the one reported.
    Check2(status);
    Check2(code);
    // The held lines appear only when both checks passed; a failure ends the run here and they are
    // dropped.
    listing_.Show(lines);
    memoToTop(Memo);
}

void TfmFullStatus::ListFullStatus(const MemoListing& L, bool cashCore)
{
    TDriver& d = Driver();
    L.AddText(QString());
    L.AddSeparator();
    L.AddText(R(" Запрос состояния:"));
    L.AddSeparator();
    L.AddText(R(" Режим: "));
    L.AddText(QStringLiteral(" ") + codeAndText(d.ECRMode(), d.ECRModeDescription()));
    L.AddSeparator();
    L.AddLine(R("Версия ПО"), d.ECRSoftVersion());
    L.AddLine(R("Сборка ПО"), d.ECRBuild());
    L.AddLine(R("Дата ПО"), DateTimeText(d.ECRSoftDate()));
    if (capFN_.withoutFN()) {
        L.AddSeparator();
        L.AddLine(R("Версия ПО ФП"), d.FMSoftVersion());
        L.AddLine(R("Сборка ПО ФП"), d.FMBuild());
        L.AddLine(R("Дата ПО ФП"), DateTimeText(d.FMSoftDate()));
    }
    L.AddSeparator();
    L.AddLine(R("Подрежим"), codeAndText(d.ECRAdvancedMode(), d.ECRAdvancedModeDescription()));
    L.AddLine(R("Статус режима"), d.ECRModeStatus());
    L.AddLine(R("Номер ККМ в зале"), d.LogicalNumber());
    L.AddLine(R("Номер документа"), d.OpenDocumentNumber());
    // Only the port number is shown here, without its text.
    L.AddLine(R("Интерфейс подключения"), d.PortNumber());
    if (capFN_.withoutFN()) {
        L.AddLine(R("Количество фискализаций"), d.RegistrationNumber());
        L.AddLine(R("Осталось фискализаций"), d.FreeRegistration());
    }
    L.AddLine(R("Последняя закрытая смена"), d.SessionNumber());
    if (capFN_.withoutFN())
        L.AddLine(R("Свободных записей в ФП"), d.FreeRecordInFM());
    L.AddLine(R("Дата"), DateTimeText(d.Date()));
    L.AddLine(R("Время"), DateTimeText(d.Time()));
    // Unlike the status page, the serial number is listed only when the device is without FN.
    if (capFN_.withoutFN())
        L.AddLine(R("Заводской номер"), GetSerialNumber(d.SerialNumber()));
    L.AddLine(R("ИНН"), GetINN(d.INN()));
    AddDeviceFlags(L, R("Флаги"), capFN_);
    L.AddSeparator();
    if (capFN_.withoutFN()) {
        const int32_t fmFlags = d.FMFlags();
        L.AddLine(R("Флаги ФП"), hex(fmFlags, 2) + QStringLiteral("h, ") + QString::number(fmFlags));
        // The extended fiscal-memory flags need both the absence of FN and cashCore.
        if (cashCore) {
            const int32_t fmFlagsEx = d.FMFlagsEx();
            L.AddLine(R("Доп. Флаги ФП"), hex(fmFlagsEx, 2) + QStringLiteral("h, ") + QString::number(fmFlagsEx));
        }
    }
    L.AddSeparator();
    if (capFN_.withoutFN()) {
        L.AddBool(R("24 часа в ФП кончились"), d.IsFM24HoursOver());
        L.AddBool(R("Смена в ФП открыта"), d.IsFMSessionOpen());
        L.AddBool(R("Последняя запись в ФП повреждена"), d.IsLastFMRecordCorrupted());
        L.AddBool(R("Батарея ФП заряжена более 80 %"), !d.IsBatteryLow());
        L.AddBool(R("Переполнение ФП"), d.FMOverflow());
        L.AddBool(R("ФП2 есть"), d.FM2IsPresent());
        L.AddBool(R("ФП1 есть"), d.FM1IsPresent());
    }
    if (cashCore) {
        L.AddBool(R("Режим АСПД"), d.IsASPDMode());
        if (capFN_.withoutFN()) {
            L.AddBool(R("Повреждены 3 или более записей"), d.IsCorruptedFMRecords());
            L.AddBool(R("Повреждена запись фискализации"), d.IsCorruptedFiscalizationInfo());
        }
    }
    L.AddSeparator();
}

void TfmFullStatus::AddShortStatus()
{
    TDriver& d = Driver();
    Check2(d.GetDeviceMetrics());
    // Read and listed before Check2 lets window messages through.
    const int32_t status = d.GetShortECRStatus();
    QStringList lines;
    if (status == 0) {
        listing_.Hold(lines, [&](const MemoListing& L) {
            L.AddText(QString());
            L.AddSeparator();
            L.AddText(R(" Краткий запрос состояния:"));
            L.AddSeparator();
            L.AddText(R(" Режим: "));
            L.AddText(QStringLiteral(" ") + codeAndText(d.ECRMode(), d.ECRModeDescription()));
            L.AddSeparator();
            L.AddLine(R("Подрежим"), codeAndText(d.ECRAdvancedMode(), d.ECRAdvancedModeDescription()));
            L.AddLine(R("Статус режима"), d.ECRModeStatus());
            L.AddLine(R("Количество операций в чеке"), d.QuantityOfOperations());
            L.AddLine(R("Напряжение батареи, В"), FloatText(d.BatteryVoltage()));
            L.AddLine(R("Напряжение источника, В"), FloatText(d.PowerSourceVoltage()));
            if (capFN_.withoutFN()) {
                L.AddLine(R("Ошибка ФП"), d.FMResultCode());
                L.AddLine(R("Ошибка ЭКЛЗ"), d.EKLZResultCode());
            }
            AddDeviceFlags(L, R("Флаги"), capFN_);
            L.AddSeparator();
        });
    }
    Check2(status);
    listing_.Show(lines);
}

void TfmFullStatus::AddDeviceMetrics()
{
    TDriver& d = Driver();
    // Read and listed before Check2 lets window messages through.
    const int32_t code = d.GetDeviceMetrics();
    QStringList lines;
    if (code == 0) {
        listing_.Hold(lines, [&](const MemoListing& L) {
            L.AddText(QString());
            L.AddSeparator();
            L.AddText(R(" Параметры принтера:"));
            L.AddSeparator();
            // Only the code page number is shown, without its text.
            L.AddText(R(" Кодовая страница    : ") + QString::number(d.UCodePage()));
            AddDeviceMetricsLines(L, d);
        });
    }
    Check2(code);
    listing_.Show(lines);
}

void TfmFullStatus::AddTables()
{
    // The register answers this code for the first table number it does not have.
    constexpr int32_t kTableNotDefined = 93;
    const MemoListing& L = listing_;
    L.AddText(QString());
    L.AddSeparator();
    L.AddText(R(" ТАБЛИЦЫ:"));
    L.AddSeparator();
    int32_t code = 0;
    // Tables are asked from 1 upward until one answers a non-zero code.
    for (int32_t n = 1; code == 0; ++n)
        code = AddTable(n);
    // Code 93 is the normal end of the list; any other code reaches Check and ends the run. Tables
    // 1 to N answering 0 and table N+1 answering 93 give Check(0).
    if (code == kTableNotDefined)
        code = 0;
    Check(code);
}

int32_t TfmFullStatus::AddTable(int32_t number)
{
    const MemoListing& L = listing_;
    TDriver& d = Driver();
    // Each table begins with a step, so messages and a stop request are handled between tables.
    Check2(0);
    d.setTableNumber(number);
    if (const int32_t r = d.GetTableStruct(); r != 0)
        return r;
    L.AddText(QString());
    L.AddSeparator();
    // The four values fill the format's placeholders in order: number, name, rows, fields.
    L.AddText(FormatRes(R(" ТАБЛИЦА %d. %s. Рядов:%d Полей:%d"),
                        {QString::number(d.TableNumber()), d.TableName(), QString::number(d.RowNumber()),
                         QString::number(d.FieldNumber())}));
    L.AddText(R(" Ряд.Поле. Наименование:Значение"));
    L.AddSeparator();
    // The row and field counts once more: the header's reads may have left other values.
    if (const int32_t r = d.GetTableStruct(); r != 0)
        return r;
    const int32_t rows = d.RowNumber();
    const int32_t fields = d.FieldNumber();
    // Rows and fields count from 1; a table with no rows lists only its header.
    for (int32_t row = 1; row <= rows; ++row) {
        for (int32_t field = 1; field <= fields; ++field) {
            Check2(0);
            // The messages Check2 processes may run another page's operation, which leaves its own
            // table and row in the driver: the whole address is set again before each field.
            d.setTableNumber(number);
            d.setRowNumber(row);
            d.setFieldNumber(field);
            if (const int32_t r = d.GetFieldStruct(); r != 0)
                return r;
            const QString name = d.FieldName();
            if (const int32_t r = d.ReadTable(); r != 0)
                return r;
            // Row and field are padded to two digits, e.g. row 3 field 12 gives " 03.12.
            // name:value".
            L.AddText(QStringLiteral(" %1.%2. %3:%4")
                          .arg(row, 2, 10, QLatin1Char('0'))
                          .arg(field, 2, 10, QLatin1Char('0'))
                          .arg(name, d.ValueOfFieldString()));
        }
        L.AddSeparator();
    }
    return 0;
}

void TfmFullStatus::AddCashTotalizers()
{
    AddRegisterCaption(Memo, R(" ДЕНЕЖНЫЕ РЕГИСТРЫ:"));
    AddCashRegisters(run_, Memo, 0, 255, 44, false);
    memoToTop(Memo);
}

void TfmFullStatus::AddOperationRegisters()
{
    const MemoListing& L = listing_;
    TDriver& d = Driver();
    L.AddText(QString());
    L.AddSeparator();
    L.AddText(R(" ОПЕРАЦИОННЫЕ РЕГИСТРЫ:"));
    L.AddSeparator();
    // All 256 operation registers, 0 to 255, are listed in order.
    for (int32_t i = 0; i <= 255; ++i) {
        d.setRegisterNumber(i);
        const int32_t code = d.GetOperationReg();
        // The answer is taken before Check2 processes messages: another page's operation run from
        // them would leave its own.
        const QString name = d.NameOperationReg();
        const int32_t count = d.ContentsOfOperationRegister();
        // A failed read ends the run here, before that register's line is added.
        Check2(code);
        // The count shown as an amount of that many whole units.
        memoAdd(Memo, RegisterLine(i, name, 44, d.AmountToStr(kelvane::Currency::fromUnits(count))));
    }
}

// Saves the memo's current text through a save dialog.
void TfmFullStatus::btnSaveToFileClick() { memoSaveAs(this, Memo, textFileRequest()); }
