#include "tester/pages/service/fmu_db_session.h"

#include "common/dialogs.h"
#include "common/format_settings.h"
#include "common/guard.h"
#include "common/util.h"
#include "driver/busy_retry.h"
#include "driver/untdriver.h"
#include "tester/page_form.h"
#include "tester/page_helpers.h"
#include "tester/pages/service/fmu_db.h"
#include "tester/pages/status-print/print_runs.h"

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

int TfmDBSession::WalkSession(int32_t (TDriver::*next)(), const std::function<bool()>& each, int32_t& last)
{
    TDriver& d = Driver();
    fmuDB::SetSelection(&TDriver::setSessionNumber, StrToInt(edtSessionNumber), edtDBFilePath->text(),
                        edtSerialNumber->text());
    last = d.DBQueryDocumentsInSession();
    if (last != 0)
        return -1;
    int found = 0;
    bool goOn = true;
    do {
        // A document printed again waits a printer still busy with an earlier print out; a stop
        // meanwhile ends the walk before it, as after the previous document.
        last = printRuns::WhenFree(d, next, &LongRun::processEvents, [this] { return run_.stopRequested(); });
        if (last == 0) {
            ++found;
            goOn = each();
        }
        run_.processEvents();
    } while (last == 0 && goOn && !run_.stopRequested());
    if (last == kNoMoreDocuments)
        d.ClearResult();
    return found;
}

void TfmDBSession::btnDBPrintKLClick()
{
    run_.run([this] {
        TDriver& d = Driver();
        // The gaps and the end of the tape wait the printer out as the copies do, but a stop does
        // not end these waits: a stopped tape is still fed and finished.
        const auto whenFree = [&d](printRuns::Command command) {
            return printRuns::WhenFree(d, command, &LongRun::processEvents);
        };
        int32_t last = 0;
        int32_t feed = 0;
        const int printed = WalkSession(
            &TDriver::DBPrintNextDocument,
            [&] {
                d.setStringQuantity(2);
                // Its result is not looked at, but a printer still busy at the wait's bound ends
                // the tape on that refusal.
                feed = whenFree(&TDriver::FeedDocument);
                return !busyretry::PrinterBusy(feed);
            },
            last);
        // Ended on the printer's refusal (not on a stop while it was awaited): nothing more is
        // sent, and the panel shows the refusal.
        if (busyretry::PrinterBusy(feed) || (busyretry::PrinterBusy(last) && !run_.stopRequested()))
            return;
        if (printed > 0)
            whenFree(&TDriver::FinishDocument);
        else if (printed == 0 && !busyretry::PrinterBusy(last))
            noDocuments(this); // not when stopped before the first document could print
    });
}

void TfmDBSession::btn1Click()
{
    run_.run([this] {
        TDriver& d = Driver();
        memoClear(Memo);
        int32_t last = 0;
        const int read = WalkSession(
            &TDriver::DBGetNextDocument,
            [this, &d] {
                const int type = d.DBDocType();
                if (type < 1 || type > 4)
                    return true;
                memoAdd(Memo, QStringLiteral("СМЕНА %1/ФД %2").arg(d.SessionNumber()).arg(d.DocumentNumber()));
                memoAdd(Memo, DateTimeToStr(QDateTime(d.Date().date(), d.Time().time())) +
                                  QStringLiteral("  КАССОВЫЙ ЧЕК/") + DBDocTypeToStr(type));
                memoAdd(Memo, QStringLiteral("ИТОГ =") + amountText(d.Summ1()));
                memoAdd(Memo, QString());
                return true;
            },
            last);
        if (read == 0)
            noDocuments(this);
    });
}
