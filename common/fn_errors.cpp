/*
 * Turns result codes reported for the fiscal storage into Russian texts by linear search in three
 * fixed code-to-text tables. Two tables map two different numberings of document types onto one
 * shared set of texts, and a code in neither gives the unknown-document text; the third holds the
 * error texts, with its own fallback.
 */
#include "common/fn_errors.h"

#include "common/lang_utils.h"

namespace {
// One table row; find returns the first row whose code matches.
struct CodeText {
    int32_t code;
    const char* text;
};

// Walks the table in order, so the cost is linear in N; the array reference takes N from the
// table's own size.
template <size_t N>
const char* find(const CodeText (&table)[N], int32_t code, const char* otherwise)
{
    for (const CodeText& e : table)
        if (e.code == code)
            return e.text;
    return otherwise;
}

// Each text is named once and shared by both document-type tables, so a document type reads the
// same in either numbering.
constexpr const char* kNoDocument = "Нет открытого документа";
constexpr const char* kRegistration = "Отчет о регистрации";
constexpr const char* kRegistrationChange = "Отчет об изменении параметров регистрации";
constexpr const char* kRegistrationChangeFN = "Отчет об изменении параметров регистрации в связи с заменой ФН";
constexpr const char* kSessionOpen = "Отчет об открытии смены";
constexpr const char* kCalcState = "Отчет о текущем состоянии расчетов";
constexpr const char* kReceipt = "Кассовый чек";
constexpr const char* kCorrection = "Кассовый чек коррекции";
constexpr const char* kBso = "Бланк строгой отчетности";
constexpr const char* kBsoCorrection = "Бланк строгой отчетности коррекции";
constexpr const char* kSessionClose = "Отчет о закрытии смены";
constexpr const char* kFnClose = "Отчет о закрытии фискального накопителя";
constexpr const char* kOperatorConfirm = "Подтверждение оператора";
constexpr const char* kUnknownDocument = "Неизвестный тип документа";

// Codes of a document found by number. Here 11 is the registration-change report, while in
// kStatusTypes below 0x11 is the strict-reporting form, so one number means different documents in
// the two tables.
constexpr CodeText kFindTypes[] = {
    {0, kNoDocument},   {1, kRegistration}, {11, kRegistrationChange},
    {2, kSessionOpen},  {21, kCalcState},   {3, kReceipt},
    {31, kCorrection},  {4, kBso},          {41, kBsoCorrection},
    {5, kSessionClose}, {6, kFnClose},      {7, kOperatorConfirm},
};

// The registration-change text appears twice here: 0x12 for the form tied to a storage replacement
// and 0x13 for the plain one.
constexpr CodeText kStatusTypes[] = {
    {0x00, kNoDocument},         {0x01, kRegistration}, {0x02, kSessionOpen},   {0x04, kReceipt},
    {0x08, kSessionClose},       {0x10, kFnClose},      {0x11, kBso},           {0x12, kRegistrationChangeFN},
    {0x13, kRegistrationChange}, {0x14, kCorrection},   {0x15, kBsoCorrection}, {0x17, kCalcState},
};

// A code missing from this table, such as 15 or 19, gives the unknown-error text.
constexpr CodeText kErrors[] = {
    {1, "Неизвестная команда, неверный формат посылки или неизвестные параметры"},
    {2, "Другое состояние ФН"},
    {3, "Отказ ФН"},
    {4, "Отказ КС"},
    {5, "Параметры команды не соответствуют сроку жизни ФН"},
    {6, "Архив ФН переполнен"},
    {7, "Неверные дата и/или время"},
    {8, "Нет запрошенных данных"},
    {9, "Некорректное значение параметров команды"},
    {10, "Некорректная команда"},
    {11, "Неразрешенные реквизиты"},
    {12, "Дублирование данных"},
    {13, "Отсутствуют данные, необходимые для корректного учета в ФН"},
    {14, "Количество позиций в документе превысило допустимый предел"},
    {16, "Превышение размеров TLV данных"},
    {17, "Нет транспортного соединения"},
    {18, "Исчерпан ресурс ФН"},
    {20, "Ограничение ресурса ФН"},
    {21, "Исчерпан ресурс Ожидания передачи сообщения"},
    {22, "Продолжительность смены более 24 часов"},
    {23, "Некорректные данные о промежутке времени между фискальными документами"},
    {24, "Некорректный реквизит, переданный ККТ в ФН"},
    {25, "Реквизит не соответствует установкам при регистрации"},
    {32, "Ошибка при обработке ответа в ФН"},
    {33, "Нет связи с ФН. Фатальная ошибка !!!"},
    {35, "Ошибка сервиса обновления ключей проверки кодов маркировки"},
    {36, "Неизвестный ответ сервиса обновления ключей проверки"},
    {48, "ФН не отвечает"},
    {121, "Ошибка часов"},
    {160, "Запрещена работа с маркированным товарами"},
    {161, "Неверная последовательность команд группы Bxh"},
    {162, "Работа с маркированными товарами временно заблокирована"},
    {163, "Переполнена таблица хранения КМ"},
    {170, "В блоке TLV отсутствуют необходимые реквизиты"},
    {172, "В реквизите 2007 содержится КМ, который ранее не проверялся в ФН"},
};
} // namespace

// An unknown code becomes kUnknownDocument, and the chosen text then goes through GetRes, as in
// the status lookup below.
QString FNFindDocumentTypeToStr(int32_t code) { return GetRes(find(kFindTypes, code, kUnknownDocument)); }

QString FNStatusDocumentTypeToStr(int32_t code) { return GetRes(find(kStatusTypes, code, kUnknownDocument)); }

// The error text is converted by QString::fromUtf8 alone, with its own unknown-code fallback
// rather than kUnknownDocument.
QString GetFNErrorDescription(int32_t code) { return QString::fromUtf8(find(kErrors, code, "Неизвестный код ошибки")); }
