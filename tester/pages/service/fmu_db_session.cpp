#include "tester/pages/service/fmu_db_session.h"

#include "common/dialogs.h"
#include "common/format_settings.h"
#include "common/guard.h"
#include "common/util.h"
#include "driver/untdriver.h"
#include "tester/page_form.h"
#include "tester/page_helpers.h"
#include "tester/pages/service/fmu_db.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

namespace fmuDBSession {

QString DBDocTypeToStr(int docType)
{
    switch (docType) {
    case 1: return R("ПРИХОД");
    case 2: return R("РАСХОД");
    case 3: return R("ВОЗВРАТ ПРИХОДА");
    case 4: return R("ВОЗВРАТ РАСХОДА");
    default: return {};
    }
}

} // namespace fmuDBSession

using namespace fmuDBSession;

namespace {

// The driver's answer past the session's last document.
constexpr int32_t kNoMoreDocuments = -41;

void noDocuments(QWidget* page)
{
    dialogs::current().message(page, dialogs::MessageKind::Information, {}, R("Нет найденных документов"));
}

} // namespace

TfmDBSession::TfmDBSession(QWidget* parent) : TPage(parent)
{
    using T = TfmDBSession;
    PageForm f(this, "fmDBSession", "Контрольная лента", Texts::Resource);
    f.row([&] {
        f.form(
            [&] {
                edtSessionNumber = f.edit("edtSessionNumber", "Номер смены:", QStringLiteral("1"));
                edtSerialNumber = f.edit("edtSerialNumber", "ЗН ФН*:");
                edtDBFilePath = f.edit("edtDBFilePath", "Путь к файлам БД*:");
                f.note("lblSelectionNote", fmuDB::SelectionNote());
            },
            1);
        f.buttonColumn([&] {
            btnDBPrintKL = f.button("btnDBPrintKL", "Распечатать контрольную ленту", {}, &T::btnDBPrintKLClick);
            btn1 = f.button("btn1", "Суммы чеков за смену", {}, &T::btn1Click);
            btnStopPrintKL = f.button("btnStopPrintKL", "Прервать", {}, &T::btnStopPrintKLClick);
        });
    });
    Memo = f.listing("Memo", ScrollBars::Both);
    // As the page framework leaves it: "Прервать" stays on after a run.
    run_.setStyle({nullptr, btnStopPrintKL, false});
}

void TfmDBSession::btnStopPrintKLClick() { run_.stop(); }

int TfmDBSession::WalkSession(int32_t (TDriver::*next)(), const std::function<void()>& each)
{
    TDriver& d = Driver();
    fmuDB::SetSelection(&TDriver::setSessionNumber, StrToInt(edtSessionNumber), edtDBFilePath->text(),
                        edtSerialNumber->text());
    if (d.DBQueryDocumentsInSession() != 0)
        return -1;
    int found = 0;
    int32_t code = 0;
    do {
        code = (d.*next)();
        if (code == 0) {
            ++found;
            each();
        }
        run_.processEvents();
    } while (code == 0 && !run_.stopRequested());
    if (code == kNoMoreDocuments)
        d.ClearResult();
    return found;
}

void TfmDBSession::btnDBPrintKLClick()
{
    run_.run([this] {
        TDriver& d = Driver();
        const int printed = WalkSession(&TDriver::DBPrintNextDocument, [&d] {
            d.setStringQuantity(2);
            d.FeedDocument();
        });
        if (printed == 0)
            noDocuments(this);
        else if (printed > 0)
            d.FinishDocument();
    });
}

void TfmDBSession::btn1Click()
{
    run_.run([this] {
        TDriver& d = Driver();
        memoClear(Memo);
        const int read = WalkSession(&TDriver::DBGetNextDocument, [this, &d] {
            const int type = d.DBDocType();
            if (type < 1 || type > 4)
                return;
            memoAdd(Memo, QStringLiteral("СМЕНА %1/ФД %2").arg(d.SessionNumber()).arg(d.DocumentNumber()));
            memoAdd(Memo, DateTimeToStr(QDateTime(d.Date().date(), d.Time().time())) +
                              QStringLiteral("  КАССОВЫЙ ЧЕК/") + DBDocTypeToStr(type));
            memoAdd(Memo, QStringLiteral("ИТОГ =") + amountText(d.Summ1()));
            memoAdd(Memo, QString());
        });
        if (read == 0)
            noDocuments(this);
    });
}
