/*
 * Builds the receipt-database page and looks up one fiscal document by its number. Each button
 * first runs Select, which clears the read-only answers and the memo, then writes DocumentNumber,
 * DBFilePath and SerialNumber through SetSelection. It then calls DBFindDocument or
 * DBPrintDocument and fills the answers only when that returns zero. Finding shows the fiscal
 * sign, the date and time, the session, the sum and the document's text; printing shows only the
 * sign and the date and time. SetSelection and SelectionNote are also used by the session page.
 */
#include "tester/pages/service/fmu_db.h"

#include "common/format_settings.h"
#include "common/guard.h"
#include "common/util.h"
#include "driver/untdriver.h"
#include "tester/page_form.h"
#include "tester/page_helpers.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

namespace fmuDB {

// The number setter comes in as a member pointer, so one function serves both DocumentNumber and
// SessionNumber; the number is written before the path and the serial number.
void SetSelection(void (TDriver::*number)(int32_t), int32_t value, const QString& path, const QString& serial)
{
    TDriver& d = Driver();
    (d.*number)(value);
    d.setDBFilePath(path);
    d.setSerialNumber(serial);
}

QString SelectionNote()
{
    return R("* Поле можно оставить пустым: заводской номер ФН читается из подключенной ККТ,\n"
             "путь к файлам БД - из настройки драйвера \"Доп. параметры - БД чеков\"");
}

} // namespace fmuDB

using namespace fmuDB;

TfmDB::TfmDB(QWidget* parent) : TPage(parent)
{
    using T = TfmDB;
    PageForm f(this, "fmDB", "БД чеков", Texts::Resource);
    f.row([&] {
        f.form(
            [&] {
                edtSerialNumber = f.edit("edtSerialNumber", "ЗН ФН*:");
                edtDBFilePath = f.edit("edtDBFilePath", "Путь к файлам БД*:");
                f.note("lblSelectionNote", SelectionNote());
                edtDocumentNumber = f.edit("edtDocumentNumber", "Номер ФД:", QStringLiteral("0"));
                edtFiscalSign = f.edit("edtFiscalSign", "ФП документа:", {}, {.readOnly = true});
                edtDateTime = f.edit("edtDateTime", "Дата и время ФД:", {}, {.readOnly = true});
                edtSessionNumber = f.edit("edtSessionNumber", "Номер смены:", {}, {.readOnly = true});
                edtSumm = f.edit("edtSumm", "Сумма чека:", {}, {.readOnly = true});
            },
            1);
        f.buttonColumn([&] {
            btnDBFindDocument = f.button("btnDBFindDocument", "Найти документ", {}, &T::btnDBFindDocumentClick);
            btnDBFindDocumentDBPrintDocument =
                f.button("btnDBFindDocumentDBPrintDocument", "Найти и распечатать документ", {},
                         &T::btnDBFindDocumentDBPrintDocumentClick);
        });
    });
    f.label("lblMemo", "Текст документа:");
    Memo = f.listing("Memo", ScrollBars::Both);
}

void TfmDB::Select()
{
    // The answers are emptied before the number is parsed, so a bad number or a failed search
    // leaves no figures from an earlier document.
    for (QLineEdit* e : {edtFiscalSign, edtDateTime, edtSessionNumber, edtSumm})
        e->clear();
    memoClear(Memo);
    // The arguments are evaluated before SetSelection runs, so a number that fails to convert
    // raises before any of the three properties is written.
    SetSelection(&TDriver::setDocumentNumber, StrToInt(edtDocumentNumber), edtDBFilePath->text(),
                 edtSerialNumber->text());
}

void TfmDB::ShowSignAndDate()
{
    TDriver& d = Driver();
    edtFiscalSign->setText(d.FiscalSignAsString());
    // The driver gives the document's moment as two values, the date part of Date and the time
    // part of Time, joined here into one QDateTime for display.
    edtDateTime->setText(DateTimeToStr(QDateTime(d.Date().date(), d.Time().time())));
}

void TfmDB::btnDBFindDocumentClick()
{
    OperationScope scope(this);
    Select();
    TDriver& d = Driver();
    // On any nonzero answer the cleared fields stay empty.
    if (d.DBFindDocument() != 0)
        return;
    ShowSignAndDate();
    edtSessionNumber->setText(QString::number(d.SessionNumber()));
    edtSumm->setText(CurrToStr(d.Summ1()));
    // The document's lines end with CR LF: one line break each in the memo.
    Memo->setPlainText(d.StringForPrinting().replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
}

void TfmDB::btnDBFindDocumentDBPrintDocumentClick()
{
    OperationScope scope(this);
    Select();
    // After a failed print the answers stay cleared; printing never fills the session or the sum.
    if (Driver().DBPrintDocument() == 0)
        ShowSignAndDate();
}
