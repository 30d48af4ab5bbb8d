#include "tester/begun_document.h"

#include "common/dialogs.h"
#include "common/input_gate.h"
#include "common/lang_utils.h"
#include "driver/busy_retry.h"
#include "driver/untdriver.h"
#include "tester/pages.h"

#include <QApplication>

namespace {

// What the result panel adds to the answer of a cancel still refused (`code`): the document stays
// open, and the button the user has to cancel it, with the page it is on.
QString StaysOpenText(BegunDocument::Cancel cancel, int32_t code)
{
    QString text = cancel == &TDriver::FNCancelDocument
                       ? GetRes("Документ остался открытым: документ в ФН не отменен. Отмените его кнопкой "
                                "«Отменить документ в ФН» на странице «Состояние ФН» (группа «ФН сервис»)")
                       : GetRes("Документ остался открытым: чек не отменен. Отмените его кнопкой «Адм. отмена "
                                "чека» на странице «Регистрация (устаревш.)»");
    if (busyretry::PrinterBusy(code))
        text += GetRes(", когда принтер освободится");
    return text;
}

} // namespace

BegunDocument::~BegunDocument()
{
    if (!begun_)
        return;
    // The answer that ended the press stays on the panel; whatever the cancel meets stays here,
    // so that the press ends on what ended it.
    try {
        PageNotifier().KeepResult(
            {driver_.ResultCode(), driver_.ResultCodeDescription(), driver_.ECRInput(), driver_.ECROutput()});
    } catch (...) {
    }
    try {
        // A printer still at an earlier print refuses the cancel (80): it is waited out as for any
        // printing command, and the stop or the window's close that ended the press does not end
        // this wait.
        const int32_t code = busyretry::CancelWhilePrinting([this] { return (driver_.*cancel_)(); });
        if (code == 0)
            return;
        // Still refused: the panel shows the register's answer and that the document stays open,
        // never the success of an earlier call.
        QString description = driver_.ResultCodeDescription();
        if (!description.isEmpty())
            description += description.endsWith(u'.') ? QStringLiteral(" ") : QStringLiteral(". ");
        const QString text = description + StaysOpenText(cancel_, code);
        PageNotifier().KeepResult({code, text, driver_.ECRInput(), driver_.ECROutput()});
        // The user closed the window, which closes once the press has ended: the panel is read no
        // more, a box says it before the program ends.
        if (inputgate::CloseRequested())
            dialogs::warning(QStringLiteral("(%1) %2").arg(code).arg(text), QApplication::activeWindow());
    } catch (...) {
    }
}
