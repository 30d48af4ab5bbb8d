/*
 * The operator-exchange page of the fiscal storage: a document number field, a wrapping row of
 * buttons and a memo listing. Each query handler opens an OperationScope, clears the memo, runs
 * one driver command through Check and then reads the properties that command filled into
 * `listing_` lines. The extended status also reads the device tables 16, 18, 19 and 20 and the
 * state of a local service. Printing sends the memo's text to the device and closes the document,
 * and saving writes it to a file.
 */
#include "tester/pages/fiscal-storage/fmu_fn_ofd.h"

#include "common/bin_utils.h"
#include "common/code_pages.h"
#include "common/dialogs.h"
#include "common/util.h"
#include "driver/untdriver.h"
#include "platform/service_manager.h"
#include "tester/base_form.h"
#include "tester/page_form.h"

#include <QCoreApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScopeGuard>

namespace fmuFNOFD {

// A zero flag means no error whatever the code holds. Otherwise the code is shown with its text
// and unlisted codes get the generic one: flag 1, code 5 gives "5, Неверный CRC", and flag 1, code
// 9 gives "9, Неизвестный код ошибки".
QString OFDErrorText(int32_t flag, int32_t code)
{
    if (flag == 0)
        return QStringLiteral("0, Нет ошибок");
    QString text;
    switch (code) {
    case 1: text = QStringLiteral("Неверный фискальный признак"); break;
    case 2: text = QStringLiteral("Неверный формат квитанции"); break;
    case 3: text = QStringLiteral("Неверный номер ФД"); break;
    case 4: text = QStringLiteral("Неверный номер ФН"); break;
    case 5: text = QStringLiteral("Неверный CRC"); break;
    case 6: text = QStringLiteral("Неверный ИНН ОФД"); break;
    default: text = QStringLiteral("Неизвестный код ошибки"); break;
    }
    return QString::number(code) + QStringLiteral(", ") + text;
}

QString NotificationStateText(int32_t state)
{
    switch (state) {
    case 0: return QStringLiteral("нет активного обмена");
    case 1: return QStringLiteral("начато чтение уведомления");
    case 2: return QStringLiteral("ожидание квитанции на уведомление");
    default: return QStringLiteral("неизвестное значение");
    }
}

// Reads only the driver's current properties, so it must follow FNGetKMServerExchangeStatus. A
// date and time whose `days` is 0 is shown as the text that every notification has a receipt, not
// as a date.
QStringList NotificationExchangeLines(TDriver& d)
{
    const int32_t state = d.MessageState();
    const kelvane::OleDateTime at = driverDateTime(d.Date(), d.Time());
    return {QStringLiteral("Состояние передачи уведомлений   : %1, %2").arg(state).arg(NotificationStateText(state)),
            QStringLiteral("Количество уведомлений в очереди : %1").arg(d.MessageCount()),
            QStringLiteral("Номер текущего уведомления       : %1").arg(d.MessageNumber()),
            QStringLiteral("Дата и время текущего уведомления: ") +
                (at.days != 0 ? dateTimeText(at) : QStringLiteral("на все уведомления получена квитанция")),
            QStringLiteral("Заполн. обл. хранения уведомлений  : %1%").arg(d.FreeMemorySize())};
}

QString ServiceStateText(const QString& service)
{
    // Installation is tested first, so a service that is not installed is never reported as
    // stopped or running.
    if (!ServiceManager::ServiceInstalled(service))
        return R("Служба не установлена");
    if (ServiceManager::ServiceRunning(service))
        return R("Служба запущена");
    return R("Служба остановлена");
}

} // namespace fmuFNOFD

namespace {

QString textOf(const QByteArray& ansi) { return cp1251::toUnicode(ansi); }

QString address(TDriver& d, int table, int firstField)
{
    QStringList parts;
    for (int field = firstField; field < firstField + 4; ++field)
        parts << QString::number(d.ReadTableInt(table, 1, field));
    return parts.join(QLatin1Char('.'));
}

} // namespace

TfmFNOFD::TfmFNOFD(QWidget* parent) : TPage(parent)
{
    using T = TfmFNOFD;
    PageForm f(this, "fmFNOFD", "ОФД");
    f.row([&] {
        f.form([&] { edtDocumentNumber = f.edit("edtDocumentNumber", "№ФД:", QStringLiteral("0")); });
        f.stretch(2);
    });
    // The buttons wrap at the tab's width.
    f.flow([&] {
        btnGetInfoExchangeStatus = f.button("btnGetInfoExchangeStatus", "Получить статус инф. обмена",
                                            "FNGetInfoExchangeStatus", &T::btnGetInfoExchangeStatusClick);
        btnGetInfoExchangeStatusEx = f.button("btnGetInfoExchangeStatusEx", "Получить статус инф. обмена (расш.)",
                                              "FNGetInfoExchangeStatus", &T::btnGetInfoExchangeStatusExClick);
        btnGetUnconfirmedDocCount = f.button("btnGetUnconfirmedDocCount", "Запрос кол-ва неподтвержденных ФД",
                                             "FNGetUnconfirmedDocCount", &T::btnGetUnconfirmedDocCountClick);
        btnGetOFDTicket = f.button("btnGetOFDTicket", "Получить квитанцию ОФД по номеру ФД",
                                   "FNGetOFDTicketByDocNumber", &T::btnGetOFDTicketClick);
        btnGetKMServerExchangeStatus = f.button("btnGetKMServerExchangeStatus", "Получить сост. передачи уведомлений",
                                                "FNGetKMServerExchangeStatus", &T::btnGetKMServerExchangeStatusClick);
        btnPrintOperatorConfirm = f.button("btnPrintOperatorConfirm", "Распечатать подтв. оператора по номеру ФД",
                                           "FNPrintOperatorConfirm", &T::btnPrintOperatorConfirmClick);
        btnPrint = f.button("btnPrint", "Печать", {}, &T::btnPrintClick);
        btnSave = f.button("btnSave", "Сохранить...", {}, &T::btnSaveClick);
    });
    Memo = f.listing("Memo", listing_, ScrollBars::Both);
}

// Works on the properties left by a preceding FNGetInfoExchangeStatus, so both click handlers call
// that command before this method.
void TfmFNOFD::AddInfoExchangeStatus()
{
    TDriver& d = Driver();
    const MemoListing& L = listing_;
    const int32_t status = d.InfoExchangeStatus();
    L.AddSeparator();
    L.AddLine(QStringLiteral("Статус инф. обмена"), hex(status, 1) + QLatin1Char('h'));
    L.AddSeparator();
    static const char* const bits[] = {"Транспортное соединение установлено",   "Есть сообщение для передачи в ОФД",
                                       "Ожидание ответного сообщения от ОФД",   "Есть команда от ОФД",
                                       "Изменились настройки соединения с ОФД", "Ожидание ответа на команду от ОФД"};
    // Only bits 0 to 5 get a line and higher bits are not shown. A status of 05h marks the first
    // and third lines as set.
    for (int bit = 0; bit < 6; ++bit)
        L.AddBool(QString::fromUtf8(bits[bit]), BinUtils::TestBit(status, bit));
    L.AddSeparator();
    // Only state 1 counts as reading a message; any other value lists as false.
    L.AddBool(QStringLiteral("Состояние чтения сообщения"), d.MessageState() == 1);
    L.AddLine(QStringLiteral("Количество сообщений для ОФД"), QString::number(d.MessageCount()));
    L.AddLine(QStringLiteral("Номер документа для ОФД первого в очереди"), unsignedText(d.DocumentNumber()));
    L.AddLine(QStringLiteral("Дата и время документа для ОФД первого в очереди"),
              dateTimeText(driverDateTime(d.Date(), d.Time())));
}

void TfmFNOFD::btnGetInfoExchangeStatusClick()
{
    OperationScope scope(this);
    memoClear(Memo);
    Check(Driver().FNGetInfoExchangeStatus());
    AddInfoExchangeStatus();
}

void TfmFNOFD::btnGetInfoExchangeStatusExClick()
{
    OperationScope scope(this);
    memoClear(Memo);
    // Lets the cleared memo repaint before its updates are switched off for the long table reads.
    QCoreApplication::processEvents();
    Memo->setUpdatesEnabled(false);
    // The guard turns updates back on at every exit from the function, including the early return
    // below.
    const auto restore = qScopeGuard([this] { Memo->setUpdatesEnabled(true); });
    TDriver& d = Driver();
    Check(d.FNGetInfoExchangeStatus());
    AddInfoExchangeStatus();
    // Stops after the status lines when CapCashCore is true, so no tables or service state are
    // read in that case.
    if (d.CapCashCore())
        return;
    AddExchangeTables();
}

void TfmFNOFD::AddExchangeTables()
{
    TDriver& d = Driver();
    const MemoListing& L = listing_;
    L.AddSeparator();
    L.AddText(R(" Лог обмена с ОФД"));
    L.AddSeparator();
    // Field 6 of table 20 is the error flag and field 7 the code, which OFDErrorText combines into
    // one line.
    const int32_t flag = d.ReadTableInt(20, 1, 6);
    const int32_t code = d.ReadTableInt(20, 1, 7);
    L.AddText(QStringLiteral(" Код ответа ОФД: ") + fmuFNOFD::OFDErrorText(flag, code));
    // Fields 8 to 17 hold up to ten log lines; any that decode to empty text are skipped.
    for (int field = 8; field <= 17; ++field) {
        const QString line = textOf(d.ReadTableStr(20, 1, field));
        if (!line.isEmpty())
            L.AddMemoLine(line);
    }
    L.AddSeparator();
    L.AddText(R(" Параметры обмена с ОФД"));
    L.AddSeparator();
    L.AddText(QStringLiteral(" ИНН ОФД    : ") + textOf(d.ReadTableStr(18, 1, 12)));
    L.AddText(QStringLiteral(" Сервер ОФД : ") + textOf(d.ReadTableStr(19, 1, 1)));
    L.AddText(QStringLiteral(" Порт ОФД   : ") + QString::number(d.ReadTableInt(19, 1, 2)));
    L.AddText({});
    // A nonzero field 1 of table 16 lists the address as static and zero as dynamic; the address
    // itself comes from fields 3 to 6.
    L.AddText(d.ReadTableInt(16, 1, 1) != 0 ? QStringLiteral(" IP KKT     : Статический")
                                            : QStringLiteral(" IP KKT     : Динамический"));
    L.AddText(QStringLiteral(" IP ККТ     : ") + address(d, 16, 3));
    L.AddText({});
    // Field 19 switches the Socks5 client, fields 20 to 23 are its address and field 24 its port.
    L.AddText(d.ReadTableInt(16, 1, 19) != 0 ? QStringLiteral(" Socks5 клиент: Включен")
                                             : QStringLiteral(" Socks5 клиент: Выключен"));
    L.AddText(QStringLiteral(" IP Socks5  : ") + address(d, 16, 20));
    L.AddText(QStringLiteral(" Порт Socks5: ") + QString::number(d.ReadTableInt(16, 1, 24)));
    L.AddText({});
    L.AddText(QStringLiteral(" Nemrix    : ") + fmuFNOFD::ServiceStateText(QStringLiteral("Nemrix")));
}

void TfmFNOFD::btnGetUnconfirmedDocCountClick()
{
    OperationScope scope(this);
    TDriver& d = Driver();
    memoClear(Memo);
    Check(d.FNGetUnconfirmedDocCount());
    listing_.AddLine(QStringLiteral("Кол-во неподтвержденных документов"), QString::number(d.DocumentCount()));
}

void TfmFNOFD::btnGetOFDTicketClick()
{
    OperationScope scope(this);
    TDriver& d = Driver();
    // The number is read from the field before the memo is cleared and is set on the driver before
    // the command that uses it.
    const int32_t number = StrToInt(edtDocumentNumber);
    memoClear(Memo);
    d.setDocumentNumber(number);
    Check(d.FNGetOFDTicketByDocNumber());
    const MemoListing& L = listing_;
    L.AddSeparator();
    L.AddText(QStringLiteral("Квитанция"));
    L.AddSeparator();
    L.AddLine(QStringLiteral("Дата и время"), dateTimeText(driverDateTime(d.Date(), d.Time())));
    // The fiscal sign string is turned back into code page 1251 bytes and shown as hexadecimal
    // text.
    L.AddLine(QStringLiteral("Фискальный признак ОФД"),
              QString::fromLatin1(BinUtils::StrToHex(cp1251::fromUnicode(d.FiscalSignOFD()))));
    L.AddLine(QStringLiteral("Номер ФД"), unsignedText(d.DocumentNumber()));
}

void TfmFNOFD::btnGetKMServerExchangeStatusClick()
{
    OperationScope scope(this);
    TDriver& d = Driver();
    memoClear(Memo);
    Check(d.FNGetKMServerExchangeStatus());
    for (const QString& line : fmuFNOFD::NotificationExchangeLines(d))
        listing_.AddText(line);
}

// Unlike the query buttons, this handler leaves the memo as it is and does not pass the command's
// result to Check.
void TfmFNOFD::btnPrintOperatorConfirmClick()
{
    OperationScope scope(this);
    TDriver& d = Driver();
    d.setDocumentNumber(StrToInt(edtDocumentNumber));
    d.FNPrintOperatorConfirm();
}

void TfmFNOFD::btnPrintClick()
{
    OperationScope scope(this);
    TDriver& d = Driver();
    // The memo's lines, each with its line end: an empty memo prints one empty line.
    d.PrintText(memoText(Memo) + QLatin1Char('\n'), 5);
    // Only the closing of the document goes through Check; the result of PrintText is not tested.
    Check(d.FinishDocument());
}

void TfmFNOFD::btnSaveClick() { memoSaveAsText(this, Memo); }
