#include "tester/pages/status-print/fmu_full_status.h"

#include "common/code_pages.h"
#include "common/dialogs.h"
#include "common/format_settings.h"
#include "common/lang_utils.h"
#include "common/util.h"
#include "driver/untdriver.h"
#include "tester/guard.h"

#include <QApplication>
#include <QEvent>
#include <QFile>
#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

namespace fmuFullStatus {

QString FloatText(double value)
{
    QString text = QString::number(value, 'g', 15);
    return text.replace(QLatin1Char('.'), formatSettings().decimalSeparator);
}

QString DateTimeText(kelvane::OleDateTime value)
{
    const QDateTime dt = value.toQDateTime();
    if (dt.date() == kelvane::OleDateTime::epoch())
        return TimeToStr(dt.time());
    return DateTimeToStr(dt);
}

} // namespace fmuFullStatus

using namespace fmuFullStatus;

namespace {

QString R(const char* text) { return GetRes(text); }

// Hexadecimal with at least `digits` upper-case digits ("%.4x").
QString hex(int32_t value, int digits)
{
    return QString::number(uint32_t(value), 16).toUpper().rightJustified(digits, QLatin1Char('0'));
}

QString codeAndText(int32_t code, const QString& text) { return QString::number(code) + QStringLiteral(", ") + text; }

// A model parameter's value taken as a boolean: a boolean as it is, a number when not zero.
bool variantAsBool(const kelvane::DriverVariant& v)
{
    if (const auto* b = std::get_if<bool>(&v))
        return *b;
    if (const auto* i = std::get_if<int32_t>(&v))
        return *i != 0;
    if (const auto* d = std::get_if<double>(&v))
        return *d != 0.0;
    return false;
}

// " %3d.%-44s : %s"
QString registerLine(int number, const QString& name, const QString& value)
{
    return QStringLiteral(" ") + QString::number(number).rightJustified(3, QLatin1Char(' ')) + QLatin1Char('.') +
           name.leftJustified(44, QLatin1Char(' ')) + QStringLiteral(" : ") + value;
}

} // namespace

TfmFullStatus::TfmFullStatus(QWidget* parent) : TPage(parent)
{
    setObjectName(QStringLiteral("fmFullStatus"));
    setWindowTitle(QStringLiteral("Полное состояние"));

    auto* layout = new QVBoxLayout(this);
    auto* buttons = new QHBoxLayout;
    btnFullEcrStatus = makeButton(this, QStringLiteral("btnFullEcrStatus"), QStringLiteral("Получить"));
    btnInterrupt = makeButton(this, QStringLiteral("btnInterrupt"), QStringLiteral("Прервать"));
    btnSaveToFile = makeButton(this, QStringLiteral("btnSaveToFile"), QStringLiteral("Сохранить"));
    btnSaveToFile->setIcon(style()->standardIcon(QStyle::SP_DialogSaveButton));
    buttons->addWidget(btnFullEcrStatus);
    buttons->addWidget(btnInterrupt);
    buttons->addStretch(1);
    buttons->addWidget(btnSaveToFile);
    layout->addLayout(buttons);

    Memo = makeMemo(this, QStringLiteral("Memo"));
    Memo->setReadOnly(true);
    Memo->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Memo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    layout->addWidget(Memo, 1);

    listing_ = std::make_unique<MemoListing>(Memo, 24, 33, 52);

    connectClick(btnFullEcrStatus, this, &TfmFullStatus::btnFullEcrStatusClick);
    connectClick(btnInterrupt, this, &TfmFullStatus::btnInterruptClick);
    connectClick(btnSaveToFile, this, &TfmFullStatus::btnSaveToFileClick);
}

TfmFullStatus::~TfmFullStatus()
{
    FStopFlag = true;
    if (watchedWindow_)
        watchedWindow_->removeEventFilter(this);
}

bool TfmFullStatus::eventFilter(QObject* watched, QEvent* event)
{
    if (running_ && watched == watchedWindow_ && event->type() == QEvent::Close)
        FStopFlag = true;
    return TPage::eventFilter(watched, event);
}

void TfmFullStatus::btnInterruptClick() { FStopFlag = true; }

void TfmFullStatus::Check2(int32_t code)
{
    QCoreApplication::processEvents();
    if (FStopFlag)
        throw ListingAbort(R("<Прервано пользователем>"));
    Check(code);
}

bool TfmFullStatus::WithoutFN()
{
    if (!capFN_)
        capFN_ = Driver().CapFN();
    return !*capFN_;
}

void TfmFullStatus::btnFullEcrStatusClick()
{
    // One listing at a time: a second start while one runs does nothing.
    if (running_)
        return;
    OperationScope scope(this);
    struct Running {
        TfmFullStatus* page;
        explicit Running(TfmFullStatus* p) : page(p)
        {
            page->running_ = true;
            page->watchedWindow_ = page->window();
            page->watchedWindow_->installEventFilter(page);
        }
        ~Running()
        {
            if (page->watchedWindow_)
                page->watchedWindow_->removeEventFilter(page);
            page->watchedWindow_.clear();
            page->running_ = false;
        }
    } running(this);
    FStopFlag = false;
    capFN_.reset();
    btnInterrupt->setEnabled(true);
    memoClear(Memo);

    const MemoListing& L = *listing_;
    L.AddText(QString());
    L.AddSeparator();
    L.AddText(R(" Полное состояние"));
    L.AddSeparator();
    try {
        AddFullStatus();
        AddShortStatus();
        AddDeviceMetrics();
        AddTables();
        AddCashTotalizers();
        AddOperationRegisters();
        L.AddSeparator();
        memoToTop(Memo);
    } catch (const SilentAbort& e) {
        memoAdd(Memo, QString::fromUtf8(e.what()));
    }
}

void TfmFullStatus::AddFullStatus()
{
    const MemoListing& L = *listing_;
    TDriver& d = Driver();
    Check2(d.GetDeviceMetrics());
    Check2(d.GetECRStatus());
    d.setModelParamNumber(28);
    Check2(d.ReadModelParamValue());
    const bool cashCore = variantAsBool(d.ModelParamValue());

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
    if (WithoutFN()) {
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
    L.AddLine(R("Интерфейс подключения"), d.PortNumber());
    if (WithoutFN()) {
        L.AddLine(R("Количество фискализаций"), d.RegistrationNumber());
        L.AddLine(R("Осталось фискализаций"), d.FreeRegistration());
    }
    L.AddLine(R("Последняя закрытая смена"), d.SessionNumber());
    if (WithoutFN())
        L.AddLine(R("Свободных записей в ФП"), d.FreeRecordInFM());
    L.AddLine(R("Дата"), DateTimeText(d.Date()));
    L.AddLine(R("Время"), DateTimeText(d.Time()));
    if (WithoutFN())
        L.AddLine(R("Заводской номер"), GetSerialNumber(d.SerialNumber()));
    L.AddLine(R("ИНН"), GetINN(d.INN()));
    AddDeviceFlags();
    L.AddSeparator();
    if (WithoutFN()) {
        const int32_t fmFlags = d.FMFlags();
        L.AddLine(R("Флаги ФП"), hex(fmFlags, 2) + QStringLiteral("h, ") + QString::number(fmFlags));
        if (cashCore) {
            const int32_t fmFlagsEx = d.FMFlagsEx();
            L.AddLine(R("Доп. Флаги ФП"), hex(fmFlagsEx, 2) + QStringLiteral("h, ") + QString::number(fmFlagsEx));
        }
    }
    L.AddSeparator();
    if (WithoutFN()) {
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
        if (WithoutFN()) {
            L.AddBool(R("Повреждены 3 или более записей"), d.IsCorruptedFMRecords());
            L.AddBool(R("Повреждена запись фискализации"), d.IsCorruptedFiscalizationInfo());
        }
    }
    L.AddSeparator();
    memoToTop(Memo);
}

void TfmFullStatus::AddDeviceFlags()
{
    const MemoListing& L = *listing_;
    TDriver& d = Driver();
    const int32_t flags = d.ECRFlags();
    L.AddSeparator();
    L.AddLine(R("Флаги"), hex(flags, 4) + QStringLiteral("h, ") + QString::number(flags));
    L.AddSeparator();
    L.AddBool(R("Увеличенная точность количества"), d.QuantityPointPosition());
    L.AddBool(R("Бумага на выходе из накопителя"), d.PresenterOut());
    L.AddBool(R("Бумага на входе в накопитель"), d.PresenterIn());
    if (WithoutFN())
        L.AddBool(R("ЭКЛЗ почти заполнена"), d.IsEKLZOverflow());
    L.AddBool(R("Денежный ящик открыт"), d.IsDrawerOpen());
    L.AddBool(R("Крышка корпуса поднята"), d.LidPositionSensor());
    L.AddBool(R("Рычаг термоголовки чека опущен"), d.ReceiptRibbonLever());
    L.AddBool(R("Рычаг термоголовки журнала опущен"), d.JournalRibbonLever());
    L.AddBool(R("Оптический датчик чека"), d.ReceiptRibbonOpticalSensor());
    L.AddBool(R("Оптический датчик журнала"), d.JournalRibbonOpticalSensor());
    if (WithoutFN())
        L.AddBool(R("ЭКЛЗ есть"), d.EKLZIsPresent());
    L.AddBool(R("2 знака после запятой в цене"), d.PointPosition());
    L.AddBool(R("Нижний датчик ПД"), d.SlipDocumentIsPresent());
    L.AddBool(R("Верхний датчик ПД"), d.SlipDocumentIsMoving());
    L.AddBool(R("Рулон чековой ленты"), d.ReceiptRibbonIsPresent());
    L.AddBool(R("Рулон контрольной ленты"), d.JournalRibbonIsPresent());
}

void TfmFullStatus::AddShortStatus()
{
    const MemoListing& L = *listing_;
    TDriver& d = Driver();
    Check2(d.GetDeviceMetrics());
    Check2(d.GetShortECRStatus());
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
    if (WithoutFN()) {
        L.AddLine(R("Ошибка ФП"), d.FMResultCode());
        L.AddLine(R("Ошибка ЭКЛЗ"), d.EKLZResultCode());
    }
    AddDeviceFlags();
    L.AddSeparator();
}

void TfmFullStatus::AddDeviceMetrics()
{
    const MemoListing& L = *listing_;
    TDriver& d = Driver();
    Check2(d.GetDeviceMetrics());
    L.AddText(QString());
    L.AddSeparator();
    L.AddText(R(" Параметры принтера:"));
    L.AddSeparator();
    L.AddText(R(" Кодовая страница    : ") + QString::number(d.UCodePage()));
    L.AddText(R(" Описание устройства : ") + d.UDescription());
    L.AddText(R(" Версия протокола    : ") + QString::number(d.UMajorProtocolVersion()));
    L.AddText(R(" Подверсия протокола : ") + QString::number(d.UMinorProtocolVersion()));
    L.AddText(R(" Тип устройства      : ") + QString::number(d.UMajorType()));
    L.AddText(R(" Подтип устройства   : ") + QString::number(d.UMinorType()));
    L.AddText(R(" Модель устройства   : ") + QString::number(d.UModel()));
}

void TfmFullStatus::AddTables()
{
    // The register answers this code for the first table number it does not have.
    constexpr int32_t kTableNotDefined = 93;
    const MemoListing& L = *listing_;
    L.AddText(QString());
    L.AddSeparator();
    L.AddText(R(" ТАБЛИЦЫ:"));
    L.AddSeparator();
    int32_t code = 0;
    for (int32_t n = 1; code == 0; ++n)
        code = AddTable(n);
    if (code == kTableNotDefined)
        code = 0;
    Check(code);
}

int32_t TfmFullStatus::AddTable(int32_t number)
{
    const MemoListing& L = *listing_;
    TDriver& d = Driver();
    Check2(0);
    d.setTableNumber(number);
    if (const int32_t r = d.GetTableStruct(); r != 0)
        return r;
    L.AddText(QString());
    L.AddSeparator();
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
    for (int32_t row = 1; row <= rows; ++row) {
        d.setRowNumber(row);
        for (int32_t field = 1; field <= fields; ++field) {
            Check2(0);
            d.setFieldNumber(field);
            if (const int32_t r = d.GetFieldStruct(); r != 0)
                return r;
            const QString name = d.FieldName();
            if (const int32_t r = d.ReadTable(); r != 0)
                return r;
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
    TDriver& d = Driver();
    memoAdd(Memo, QString());
    memoAdd(Memo, R(" ДЕНЕЖНЫЕ РЕГИСТРЫ:"));
    memoAdd(Memo, QStringLiteral(" ") + QString(54, QLatin1Char('-')));
    for (int32_t i = 0; i <= 255; ++i) {
        if (FStopFlag)
            throw ListingAbort(R("<Прервано пользователем>"));
        d.setRegisterNumber(i);
        if (d.GetCashReg() != 0)
            throw ListingAbort(FormatRes(R("<Прервано в результате ошибки: %d %s>"),
                                         {QString::number(d.ResultCode()), d.ResultCodeDescription()}));
        memoAdd(Memo, registerLine(i, d.NameCashReg(), d.AmountToStr(d.ContentsOfCashRegister())));
        QCoreApplication::processEvents();
    }
    memoToTop(Memo);
}

void TfmFullStatus::AddOperationRegisters()
{
    const MemoListing& L = *listing_;
    TDriver& d = Driver();
    L.AddText(QString());
    L.AddSeparator();
    L.AddText(R(" ОПЕРАЦИОННЫЕ РЕГИСТРЫ:"));
    L.AddSeparator();
    for (int32_t i = 0; i <= 255; ++i) {
        d.setRegisterNumber(i);
        Check2(d.GetOperationReg());
        // The count shown as an amount of that many whole units.
        const QString value = d.AmountToStr(kelvane::Currency::fromUnits(d.ContentsOfOperationRegister()));
        memoAdd(Memo, registerLine(i, d.NameOperationReg(), value));
    }
}

void TfmFullStatus::btnSaveToFileClick()
{
    dialogs::FileRequest request;
    request.filter = QStringLiteral("Текстовые файлы (*.txt);;Все файлы (*.*)");
    const QString fileName = dialogs::current().saveFileName(this, request);
    if (fileName.isEmpty())
        return;
    memoSaveToFile(Memo, fileName);
}
