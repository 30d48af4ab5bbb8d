/*
 * Maps a result code to the component's text: each known code gets a fixed text, and any other
 * code gets a generic text that carries its number.
 */
#include "platform/emulator/emulator_codes.h"

namespace emu::codes {

QString describe(int32_t code)
{
    switch (code) {
    case kOk: return QStringLiteral("Ошибок нет");
    case kNoConnection: return QStringLiteral("Нет связи");
    case kPortUnavailable: return QStringLiteral("Порт недоступен");
    case kBadParameter: return QStringLiteral("Неверное значение параметра");
    case kNotSupported: return QStringLiteral("Метод не поддерживается");
    case kPortLocked: return QStringLiteral("Порт заблокирован");
    case kWaitTimedOut: return QStringLiteral("Истек таймаут ожидания");
    case kNoLogicalDevice: return QStringLiteral("Логическое устройство не найдено");
    case kFileError: return QStringLiteral("Ошибка работы с файлом");
    case kFileFormat: return QStringLiteral("Неверный формат файла");
    case kPaymentShort: return QStringLiteral("Сумма всех типов оплаты меньше итога чека");
    case kNoCash: return QStringLiteral("Не хватает наличности в кассе");
    case kSessionExpired: return QStringLiteral("Смена превысила 24 часа");
    case kNoMoreDocuments: return QStringLiteral("Документ не найден");
    case kWrongPassword: return QStringLiteral("Неверный пароль");
    case kNoReceiptPaper: return QStringLiteral("Нет чековой ленты");
    case kNoJournalPaper: return QStringLiteral("Нет контрольной ленты");
    case kNoStation: return QStringLiteral("Не выбрана лента для печати");
    case kNotInThisMode: return QStringLiteral("Команда не поддерживается в данном режиме");
    case kInvalidValue: return QStringLiteral("Неверное значение параметра команды");
    case kHostUnreachable: return QStringLiteral("Узел сети недоступен");
    // These five register answers are matched by literal number; 8 is also the value of kFnNoData,
    // so that code gets this text.
    case 8: return QStringLiteral("Нет запрошенных данных");
    case 51: return QStringLiteral("Некорректные параметры в команде");
    case 75: return QStringLiteral("Буфер печати переполнен");
    case 80: return QStringLiteral("Идет печать предыдущей команды");
    case 93: return QStringLiteral("Таблица не определена");
    default: break;
    }
    // The sign picks the generic text: -99 gets the driver-error text with -99, and 200 gets the
    // device-error text with 200. 0 never gets here because it is kOk. Codes missing from the
    // switch, such as kFnWrongState (2) or kComFailure, also end here.
    return code < 0 ? QStringLiteral("Ошибка драйвера %1").arg(code) : QStringLiteral("Ошибка устройства %1").arg(code);
}

} // namespace emu::codes
