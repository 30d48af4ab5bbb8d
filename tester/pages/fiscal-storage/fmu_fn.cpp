/*
 * Builds the FN page and runs its operations: two edits feed the request type and the document
 * number, a grid of buttons binds each to one handler, and a listing below takes the results
 * through listing_. A handler opens an OperationScope, clears the memo, sets the driver's inputs
 * from the edits, calls the driver and then reads its result properties into listing lines. Most
 * handlers pass the call's code to Check, which ends the handler silently on a non-zero code, so
 * the memo stays empty; a few read ResultCode() instead and list nothing. The fmuFN helpers turn
 * codes and bit fields into text.
 */
#include "tester/pages/fiscal-storage/fmu_fn.h"

#include "common/reason_codes.h"

#include "common/bin_utils.h"
#include "common/code_pages.h"
#include "common/dialogs.h"
#include "common/errors.h"
#include "common/fn_errors.h"
#include "common/format_settings.h"
#include "common/guard.h"
#include "common/util.h"
#include "driver/untdriver.h"
#include "tester/hex_setting.h"
#include "tester/main_window.h"
#include "tester/page_form.h"
#include "tester/settings_persistence.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRegularExpression>

using kelvane::OleDateTime;

namespace {

// The four bytes handed to settings::ReadHexBytes as the default of the service password.
constexpr uint8_t kDefaultServicePassword[] = {0x0A, 0x0B, 0x0C, 0x0D};

// "%.2xh": at least two upper-case hexadecimal digits and "h".
QString hex2h(int32_t value) { return hex(value, 2) + QLatin1Char('h'); }

// A two-valued code: 0 and 1 give the two texts passed in, and any other value gives the
// unknown-value text, so an unexpected code still shows after its hex form.
QString codeText(int32_t value, const char* zero, const char* one)
{
    switch (value) {
    case 0: return R(zero);
    case 1: return R(one);
    default: return R("Неизвестное значение");
    }
}

} // namespace

namespace fmuFN {

// Read under kServicePasswordKey with the four default bytes as the default; btnUpdateOKPKeysClick
// appends it, as returned, after the two command bytes.
QByteArray ServicePassword()
{
    return settings::ReadHexBytes(QLatin1String(kServicePasswordKey),
                                  QByteArray(reinterpret_cast<const char*>(kDefaultServicePassword), 4));
}

// The code picks the first line: 254 and 255 have fixed texts, and any other non-zero code gets
// the FN error's description. Bits 1 and 0 of the status may add a second line. For example, code
// 0 and status 13 (binary 1101) give a key count of 13 >> 2 = 3; bit 1 is clear and bit 0 is set,
// so the short failure line is added.
QString GetUpdateKeysResult(int32_t code, int32_t status)
{
    QString text;
    switch (code) {
    case 0: // the resource keeps its format directive
        // The cast to unsigned shifts zeros in, so status -1 counts 1073741823 keys, not -1.
        text = FormatRes(R("ОБНОВЛЕНО КЛЮЧЕЙ: %d, ОШИБОК НЕТ"), {QString::number(uint32_t(status) >> 2)});
        break;
    case 254: text = R("Обновление не требуется"); break;
    case 255: text = R("НЕТ СВЯЗИ"); break;
    default: text = GetFNErrorDescription(code); break;
    }
    // Bit 1 is tested first and wins, so at most one extra line is added even with both bits set.
    if (untUtil::TestBit(status, 1))
        text +=
            QLatin1Char('\n') + R("Обновление ключей проверки не выполнено. Обратитесь в службу технической поддержки");
    else if (untUtil::TestBit(status, 0))
        text += QLatin1Char('\n') + R("Обновление ключей проверки не выполнено.");
    return text;
}

// Maps the first byte of the key update's reply: 0 to 2 keys updated, 254 a three-line failure
// text, 255 no connection, and anything else the unknown-answer text.
QString OKPKeyUpdateText(uint8_t firstByte)
{
    switch (firstByte) {
    case 0: return R("Успешно. 0 ключей обновлено");
    case 1: return R("Успешно. 1 ключ обновлен");
    case 2: return R("Успешно. 2 ключа обновлено");
    case 254:
        return R("Ошибка. См. напечатанное.") + QLatin1Char('\n') + R(" Либо не поддерживается данной прошивкой,") +
               QLatin1Char('\n') + R(" либо ключи уже обновлены");
    case 255: return R("Нет связи с сервером ОКП");
    default: return R("Неизвестный ответ");
    }
}

// The code always goes first, then its text: 1 gives "1, " and the active-function text, and an
// unknown 7 gives "7, " and the unknown-code text.
QString OSUStatusText(int32_t status)
{
    QString text;
    switch (status) {
    case 0: text = R("ФН поддерживает ОСУ, функция не активна"); break;
    case 1: text = R("ФН поддерживает ОСУ, функция активна"); break;
    case 255: text = R("ФН не поддерживает ОСУ"); break;
    default: text = R("Неизвестный код ответа"); break;
    }
    return QString::number(status) + QStringLiteral(", ") + text;
}

// A bit with no message gives an empty string, which AddReasonCodeEx takes as a bit to skip.
QString ReasonCodeExBitText(int bit)
{
    const char* text = ReasonCodeExMessage(bit);
    return text ? R(text) : QString();
}

// The code is shown as unsigned, so a set bit 31 gives a large positive number, not a negative
// one. Then each of the 32 bits that is set and has a message gets its own indented yes line;
// clear bits are not listed at all.
void AddReasonCodeEx(const MemoListing& listing, int32_t reasonCodeEx)
{
    listing.AddLine(R("Код причины изменения сведений о ККТ"), QString::number(uint32_t(reasonCodeEx)));
    for (int bit = 0; bit < 32; ++bit) {
        const QString text = ReasonCodeExBitText(bit);
        if (!text.isEmpty() && untUtil::TestBit(reasonCodeEx, bit))
            listing.AddBool(QStringLiteral("  ") + text, true);
    }
}

namespace {

// The code's line, then one yes/no line per bit from bit 0 for the first `bits` texts.
void AddCodeBits(const MemoListing& listing, const char* heading, int32_t value,
                 std::initializer_list<const char*> texts, int bits)
{
    // The bit counter moves only while lines are added. With bits 6 and eight texts, bits 0 to 5
    // are listed and the last two texts are skipped; with more bits than texts, there is one line
    // per text.
    listing.AddLine(R(heading), value);
    int bit = 0;
    for (const char* text : texts)
        if (bit < bits)
            listing.AddBool(QStringLiteral("  ") + R(text), untUtil::TestBit(value, bit++));
}

} // namespace

// All six texts are listed, for bits 0 to 5.
void AddTaxSystem(const MemoListing& listing, int32_t taxType)
{
    AddCodeBits(listing, "Код сист. налогообложения", taxType,
                {"ОСН", "УСН доход", "УСН доход минус расход", "ЕНВД", "ЕСХН", "Патент"}, 6);
}

// The caller picks how many of the eight mode bits to list; btnFNFindDocumentClick passes 6.
void AddWorkMode(const MemoListing& listing, int32_t workMode, int bits)
{
    AddCodeBits(listing, "Режим работы", workMode,
                {"Шифрование", "Автономный режим", "Автоматический режим", "Применение в сфере услуг", "Режим БСО",
                 "Применение в Интернет", "ККТ в общественном питании", "Оптовая торговля с организациями и ИП"},
                bits);
}

// btnFNFindDocumentClick passes 4, so only the first four extended flags are listed.
void AddWorkModeEx(const MemoListing& listing, int32_t workModeEx, int bits)
{
    AddCodeBits(listing, "Расширенные признаки работы ККТ", workModeEx,
                {"Продажа подакцизного товара", "Признак проведения азартных игр", "Признак проведения лотереи",
                 "Признак установки принтера в автомате", "Признак торговли маркиров. товарами (1.2)",
                 "Признак ломбардной деятельности (1.2)", "Признак страховой деятельности (1.2)",
                 "ККТ с торговым автоматом (1.2)"},
                bits);
}

} // namespace fmuFN

using namespace fmuFN;

// PageForm lays the page out from top to bottom in call order. Each f.button call names the
// control, gives its caption and binds the member handler, and the pointer it returns is kept in
// the matching member.
TfmFN::TfmFN(QWidget* parent) : TPage(parent)
{
    using T = TfmFN;
    PageForm f(this, "fmFN", "Состояние ФН");
    // The inputs and the buttons on top, the listing below over the page's whole width (its
    // lines are long).
    f.row([&] {
        f.form([&] {
            // Both edits start at "0" and accept digits only; the handlers read them with StrToInt
            // right before the driver call.
            edtRequestType = f.edit("edtRequestType", "Код запроса:", "0", {.digits = true});
            edtDocumentNumber = f.edit("edtDocumentNumber", "№ документа:", "0", {.digits = true});
        });
        f.stretch();
    });
    f.grid(3, [&] {
        btnFNGetStatus = f.button("btnFNGetStatus", "Запрос статуса ФН", "FNGetStatus", &T::btnFNGetStatusClick);
        btnFNGetSerial = f.button("btnFNGetSerial", "Запрос номера ФН", "FNGetSerial", &T::btnFNGetSerialClick);
        btnFNGetExpirationTime = f.button("btnFNGetExpirationTime", "Запрос срока действ. ФН", "FNGetExpirationTime",
                                          &T::btnFNGetExpirationTimeClick);
        btnFNGetVersion = f.button("btnFNGetVersion", "Запрос версии ФН", "FNGetVersion", &T::btnFNGetVersionClick);
        btnFNReadFiscalBarcode = f.button("btnFNReadFiscalBarcode", "Прочитать QR чека", "FNReadFiscalBarcode",
                                          &T::btnFNReadFiscalBarcodeClick);
        btnFNResetState =
            f.button("btnFNResetState", "Сбросить состояние ФН", "FNResetState", &T::btnFNResetStateClick);
        btnFNCancelDocument =
            f.button("btnFNCancelDocument", "Отменить документ в ФН", "FNCancelDocument", &T::btnFNCancelDocumentClick);
        btnFNFindDocument =
            f.button("btnFNFindDocument", "Найти фиск. документ", "FNFindDocument", &T::btnFNFindDocumentClick);
        btnOpenSession = f.button("btnOpenSession", "Открыть смену в ФН", "OpenSession", &T::btnOpenSessionClick);
        btnFNBeginOpenSession = f.button("btnFNBeginOpenSession", "Начать откр. смены в ФН", "FNBeginOpenSession",
                                         &T::btnFNBeginOpenSessionClick);
        btnFNBeginCloseSession = f.button("btnFNBeginCloseSession", "Начать закр. смены в ФН", "FNBeginCloseSession",
                                          &T::btnFNBeginCloseSessionClick);
        btnCloseSession =
            f.button("btnCloseSession", "Закрыть смену в ФН", "PrintReportWithCleaning", &T::btnCloseSessionClick);
        btnFNGetCurrentSessionParams = f.button("btnFNGetCurrentSessionParams", "Параметры текущей смены",
                                                "FNGetCurrentSessionParams", &T::btnFNGetCurrentSessionParamsClick);
        btnFNBeginCloseFiscalMode = f.button("btnFNBeginCloseFiscalMode", "Начать закр. фиск. режима",
                                             "FNBeginCloseFiscalMode", &T::btnFNBeginCloseFiscalModeClick);
        btnFNCloseFiscalMode =
            f.button("btnFNCloseFiscalMode", "Закрыть фиск. режим", "FNCloseFiscalMode", &T::btnFNCloseFiscalModeClick);
        btnFNBeginCalculationStateReport =
            f.button("btnFNBeginCalculationStateReport", "Начать отчет о сост. расчетов",
                     "FNBeginCalculationStateReport", &T::btnFNBeginCalculationStateReportClick);
        btnFNBuildCalculationStateReport =
            f.button("btnFNBuildCalculationStateReport", "Сформ. отчет о сост. расчетов",
                     "FNBuildCalculationStateReport", &T::btnFNBuildCalculationStateReportClick);
        btnFNCountersSync =
            f.button("btnFNCountersSync", "Синхр регистры со счетч. ФН", "FNCountersSync", &T::btnFNCountersSyncClick);
        btnFNGetFreeMemoryResource = f.button("btnFNGetFreeMemoryResource", "Запр. ресурса своб. памяти ФН",
                                              "FNGetFreeMemoryResource", &T::btnFNGetFreeMemoryResourceClick);
        btnUpdateOKPKeys = f.button("btnUpdateOKPKeys", "Обновление ключей ОКП", "Требуется прошивка 13.02.23 и новее",
                                    &T::btnUpdateOKPKeysClick);
        btnFNGetImplementation = f.button("btnFNGetImplementation", "Запрос исполнения ФН", "FNGetImplementation",
                                          &T::btnFNGetImplementationClick);
        btnFNGetDocumentSize = f.button("btnFNGetDocumentSize", "Запрос размера док-та в ФН", "FNGetDocumentSize",
                                        &T::btnFNGetDocumentSizeClick);
        btnFNGetOSUSupportStatus = f.button("btnFNGetOSUSupportStatus", "Запрос статуса поддержки ОСУ",
                                            "FNGetOSUSupportStatus", &T::btnFNGetOSUSupportStatusClick);
        btnSave = f.button("btnSave", "Сохранить...", {}, &T::btnSaveClick);
    });
    // Memo is the widget that listing_ writes into; the handlers that list results clear it
    // through memoClear before their call.
    Memo = f.listing("Memo", listing_);
}

// The memo is cleared before the Check, so a failing call leaves it empty. On success the life
// state is shown as hex and decimal (5 gives "05h, 5"), with its bits 0 to 3 listed below.
void TfmFN::btnFNGetStatusClick()
{
    OperationScope scope(this);
    const MemoListing& L = listing_;
    TDriver& d = Driver();
    memoClear(Memo);
    Check(d.FNGetStatus());
    const int32_t life = d.FNLifeState();
    L.AddSeparator();
    L.AddLine(R("Состояние фазы жизни"), hex2h(life) + QStringLiteral(", ") + QString::number(life));
    L.AddSeparator();
    AddBitLines(life, {"Проведена настройка ФН", "Открыт фискальный режим", "Закрыт фискальный режим",
                       "Закончена передача фискальных данных в ОФД"});
    L.AddSeparator();
    const int32_t current = d.FNCurrentDocument();
    // The current document goes through FNStatusDocumentTypeToStr; the document data and the
    // session state are two-valued codes read through codeText.
    L.AddLine(R("Текущий документ"), hex2h(current) + QStringLiteral(", ") + FNStatusDocumentTypeToStr(current));
    const int32_t data = d.FNDocumentData();
    L.AddLine(R("Данные документа"),
              hex2h(data) + QStringLiteral(", ") + codeText(data, "Нет данных документа", "Получены данные документа"));
    const int32_t session = d.FNSessionState();
    L.AddLine(R("Состояние смены"),
              hex2h(session) + QStringLiteral(", ") + codeText(session, "Смена закрыта", "Смена открыта"));
    const int32_t warnings = d.FNWarningFlags();
    L.AddLine(R("Флаги предупреждения"), hex2h(warnings) + QStringLiteral(", ") + QString::number(warnings));
    // Date() and Time() are joined into one moment before formatting.
    L.AddLine(R("Дата и время ФН"), dateTimeText(driverDateTime(d.Date(), d.Time())));
    L.AddLine(R("Номер ФН"), d.SerialNumber());
    L.AddLine(R("Номер последнего ФД"), unsignedText(d.DocumentNumber()));
}

// One line per text from bit 0, with the bit's state from GetBitStr; unlike AddCodeBits, it writes
// no heading line and sets no limit on the bits.
void TfmFN::AddBitLines(int32_t value, std::initializer_list<const char*> texts)
{
    int bit = 0;
    for (const char* text : texts)
        listing_.AddLine(QStringLiteral("  ") + R(text), untUtil::GetBitStr(value, bit++));
}

void TfmFN::btnFNGetSerialClick()
{
    OperationScope scope(this);
    TDriver& d = Driver();
    memoClear(Memo);
    Check(d.FNGetSerial());
    listing_.AddLine(R("Номер ФН"), d.SerialNumber());
}

void TfmFN::btnFNGetExpirationTimeClick()
{
    OperationScope scope(this);
    const MemoListing& L = listing_;
    TDriver& d = Driver();
    memoClear(Memo);
    Check(d.FNGetExpirationTime());
    L.AddLine(R("Срок действия ФН"), dateTimeText(d.Date()));
    L.AddLine(R("Кол-во оставшихся отчетов о перерегистрации"), d.FreeRegistration());
    L.AddLine(R("Выполнено отчетов о перерегистрации"), d.RegistrationNumber());
}

void TfmFN::btnFNGetVersionClick()
{
    OperationScope scope(this);
    const MemoListing& L = listing_;
    TDriver& d = Driver();
    memoClear(Memo);
    Check(d.FNGetVersion());
    L.AddLine(R("Версия ПО ФН"), d.FNSoftVersion());
    const int32_t type = d.FNSoftType();
    L.AddLine(R("Тип ПО ФН"),
              hex2h(type) + QStringLiteral(", ") + codeText(type, "Отладочная версия", "Серийная версия"));
}

void TfmFN::btnFNReadFiscalBarcodeClick()
{
    OperationScope scope(this);
    TDriver& d = Driver();
    memoClear(Memo);
    // The document to read is taken from the edit and set on the driver before the call.
    d.setDocumentNumber(StrToInt(edtDocumentNumber));
    Check(d.FNReadFiscalBarcode());
    // The barcode text replaces the memo's whole content rather than being added as a listing
    // line.
    Memo->setPlainText(d.BarCode());
}

void TfmFN::btnFNResetStateClick()
{
    OperationScope scope(this);
    TDriver& d = Driver();
    memoClear(Memo);
    // The request type comes from its edit; the call's result is only checked and never listed.
    d.setRequestType(StrToInt(edtRequestType));
    Check(d.FNResetState());
}

void TfmFN::btnFNCancelDocumentClick()
{
    OperationScope scope(this);
    memoClear(Memo);
    Check(Driver().FNCancelDocument());
}

void TfmFN::btnFNFindDocumentClick()
{
    OperationScope scope(this);
    const MemoListing& L = listing_;
    TDriver& d = Driver();
    memoClear(Memo);
    d.setDocumentNumber(StrToInt(edtDocumentNumber));
    Check(d.FNFindDocument());
    // The type and the ticket flag are listed for every document found. The first switch then
    // stops for any type it does not name, so a type such as 41 shows only those two lines.
    const int32_t type = d.DocumentType();
    L.AddLine(R("Тип фиск. документа"), QString::number(type) + QStringLiteral(", ") + FNFindDocumentTypeToStr(type));
    L.AddLine(R("Получена ли квитанция из ОФД"), BoolToYesNo(d.OFDTicketReceived()));
    switch (type) {
    case 1:
    case 2:
    case 3:
    case 4:
    case 5:
    case 6:
    case 11:
    case 21:
    case 31: break;
    default: return; // nothing more (41 included)
    }
    // Lines shared by the named types: date, number and fiscal sign. The second switch adds each
    // type's own fields.
    L.AddLine(R("Дата"), dateTimeText(driverDateTime(d.Date(), d.Time())));
    L.AddLine(R("Номер ФД"), unsignedText(d.DocumentNumber()));
    L.AddLine(R("Фискальный признак"), unsignedText(d.FiscalSign()));
    switch (type) {
    case 1:
    case 11:
        L.AddLine(R("ИНН"), d.INN());
        L.AddLine(R("ИНН ОФД"), d.INNOFD());
        L.AddLine(R("Рег. номер ККТ"), d.KKTRegistrationNumber());
        AddTaxSystem(L, d.TaxType());
        // Six work-mode bits and four extended ones are listed for these documents.
        AddWorkMode(L, d.WorkMode(), 6);
        AddWorkModeEx(L, d.WorkModeEx(), 4);
        // Type 11 lists everything type 1 does, then the re-registration reason code and its
        // extended bits.
        if (type == 11) {
            L.AddLine(R("Код причины перерегистрации"), d.RegistrationReasonCode());
            AddReasonCodeEx(L, d.RegistrationReasonCodeEx());
        }
        break;
    case 2:
    // Types 2 and 5 add only the session number.
    case 5: L.AddLine(R("Номер смены"), d.SessionNumber()); break;
    case 3:
    case 4:
    case 31:
        // Types 3, 4 and 31 add the operation type and the Summ1 amount through amountText.
        L.AddLine(R("Тип операции"), d.OperationType());
        L.AddLine(R("Сумма операции"), amountText(d.Summ1()));
        break;
    case 6:
        L.AddLine(R("ИНН"), d.INN());
        L.AddLine(R("Рег. номер ККТ"), d.KKTRegistrationNumber());
        break;
    case 21:
        L.AddLine(R("Кол-во неподтвержд. документов"), d.DocumentCount());
        // The first unconfirmed document's moment comes from Date2 and Time2, not from Date and
        // Time.
        L.AddLine(R("Дата 1-го неподтвержд. документа"), dateTimeText(driverDateTime(d.Date2(), d.Time2())));
        break;
    default: break;
    }
}

// Opens the session, then asks for the short status; both calls are checked, and the key update
// fields are read only after GetShortECRStatus.
void TfmFN::btnOpenSessionClick()
{
    OperationScope scope(this);
    TDriver& d = Driver();
    memoClear(Memo);
    Check(d.OpenSession());
    Check(d.GetShortECRStatus());
    listing_.AddText(R("Состояние обновления ключей:"));
    // One item: a second line follows when the keys still need an update.
    listing_.AddText(GetUpdateKeysResult(d.UpdateKeysResultCode(), d.UpdateKeysStatus()));
}

void TfmFN::btnFNBeginOpenSessionClick()
{
    OperationScope scope(this);
    memoClear(Memo);
    Check(Driver().FNBeginOpenSession());
}

void TfmFN::btnFNBeginCloseSessionClick()
{
    OperationScope scope(this);
    memoClear(Memo);
    Check(Driver().FNBeginCloseSession());
}

void TfmFN::btnCloseSessionClick()
{
    OperationScope scope(this);
    memoClear(Memo);
    // Closing the session is done by the PrintReportWithCleaning call.
    Check(Driver().PrintReportWithCleaning());
}

void TfmFN::btnFNGetCurrentSessionParamsClick()
{
    OperationScope scope(this);
    const MemoListing& L = listing_;
    TDriver& d = Driver();
    memoClear(Memo);
    Check(d.FNGetCurrentSessionParams());
    L.AddLine(R("Номер смены"), d.SessionNumber());
    // The session state is listed as a plain number here, not through codeText as on the status
    // button.
    L.AddLine(R("Состояние смены"), d.FNSessionState());
    L.AddLine(R("Номер чека"), d.ReceiptNumber());
}

void TfmFN::btnFNBeginCloseFiscalModeClick()
{
    OperationScope scope(this);
    memoClear(Memo);
    Check(Driver().FNBeginCloseFiscalMode());
}

void TfmFN::btnFNCloseFiscalModeClick()
{
    // Asked before anything else: a refusal calls nothing and leaves the memo.
    if (!dialogs::current().question(this, dialogs::MessageKind::WarningOkCancel, R("Закрытие фискального режима?"),
                                     R("Вы уверены, что хотите произвести закрытие фискального режима?") +
                                         QLatin1Char('\n') + R("Данное действие необратимо.")))
        return;
    // The scope opens only after a yes, so a refused question opens no operation scope.
    OperationScope scope(this);
    TDriver& d = Driver();
    memoClear(Memo);
    Check(d.FNCloseFiscalMode());
    // The number and fiscal sign of the document the closing produced.
    listing_.AddLine(R("Номер ФД"), unsignedText(d.DocumentNumber()));
    listing_.AddLine(R("Фискальный признак"), unsignedText(d.FiscalSign()));
}

void TfmFN::btnFNBeginCalculationStateReportClick()
{
    OperationScope scope(this);
    memoClear(Memo);
    Check(Driver().FNBeginCalculationStateReport());
}

void TfmFN::btnFNBuildCalculationStateReportClick()
{
    OperationScope scope(this);
    const MemoListing& L = listing_;
    TDriver& d = Driver();
    memoClear(Memo);
    Check(d.FNBuildCalculationStateReport());
    L.AddLine(R("Номер ФД"), unsignedText(d.DocumentNumber()));
    L.AddLine(R("Фискальный признак"), unsignedText(d.FiscalSign()));
    L.AddLine(R("Кол-во неподтвержденных документов"), unsignedText(d.DocumentCount()));
    L.AddLine(R("Дата первого неподтвержденного документа"), dateTimeText(driverDateTime(d.Date(), d.Time())));
}

void TfmFN::btnFNCountersSyncClick()
{
    // The result is left to the result panel; the memo stays.
    OperationScope scope(this);
    // The call's return value is ignored rather than passed to Check, so a failure does not end
    // the handler.
    Driver().FNCountersSync();
}

void TfmFN::btnFNGetFreeMemoryResourceClick()
{
    OperationScope scope(this);
    const MemoListing& L = listing_;
    TDriver& d = Driver();
    memoClear(Memo);
    // The code is read from ResultCode() instead of going through Check: on a failure the handler
    // just returns and the memo stays empty.
    d.FNGetFreeMemoryResource();
    if (d.ResultCode() != 0)
        return;
    L.AddLine(R("Ресурс данных 5 летнего хранения"),
              unsignedText(d.FN5YearResource()) + QStringLiteral(" ") + R("документов"));
    L.AddLine(R("Ресурс данных 30 дневного хранения"),
              unsignedText(d.FN30DayResource()) + QStringLiteral(" ") + R("Кб"));
    const int32_t percentage = d.FNMarkingFillPercentage();
    // A negative percentage leaves its line out; zero and above are listed with a percent sign.
    if (percentage >= 0)
        L.AddLine(R("Процент заполнения оласти хранения увед. о реализации маркир. товара"),
                  QString::number(percentage) + QStringLiteral(" %"));
}

void TfmFN::btnUpdateOKPKeysClick()
{
    OperationScope scope(this);
    TDriver& d = Driver();
    memoClear(Memo);
    // The command code FE E1, then the four bytes of the service password.
    const QByteArray command = QByteArray("\xFE\xE1", 2) + ServicePassword();
    QByteArray reply;
    // The raw command goes through SendCommand and is checked; an empty reply lists nothing.
    Check(d.SendCommand(command, reply));
    if (reply.isEmpty())
        return;
    listing_.AddText(R("Результат обновления ключей ОКП: "));
    // Only the first reply byte is interpreted, read as unsigned so that 254 and 255 reach their
    // cases.
    listing_.AddText(OKPKeyUpdateText(uint8_t(reply.at(0))));
}

void TfmFN::btnFNGetImplementationClick()
{
    OperationScope scope(this);
    TDriver& d = Driver();
    memoClear(Memo);
    // As with the memory resource: no Check, and the implementation line appears only on a zero
    // code.
    d.FNGetImplementation();
    if (d.ResultCode() == 0)
        listing_.AddLine(R("Исполнение ФН:"), d.FNImplementation());
}

void TfmFN::btnFNGetDocumentSizeClick()
{
    OperationScope scope(this);
    TDriver& d = Driver();
    memoClear(Memo);
    // Both sizes are listed only when the call's code is 0.
    d.FNGetDocumentSize();
    if (d.ResultCode() != 0)
        return;
    listing_.AddLine(R("Размер текущего документа для ОФД, байт"), d.DocumentSize());
    listing_.AddLine(R("Размер текущего уведомления о реализации маркированных товаров для ОИСМ, байт"),
                     d.NotificationSize());
}

void TfmFN::btnFNGetOSUSupportStatusClick()
{
    OperationScope scope(this);
    TDriver& d = Driver();
    memoClear(Memo);
    // The status is listed only on code 0; OSUStatusText puts the raw code before its text.
    d.FNGetOSUSupportStatus();
    if (d.ResultCode() == 0)
        listing_.AddLine(R("Статус поддержки ОСУ:"), OSUStatusText(d.FNOSUSupportStatus()));
}

// Saves the memo's text, with no operation scope and no driver call.
void TfmFN::btnSaveClick() { memoSaveAsText(this, Memo); }
